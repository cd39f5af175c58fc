#pragma once

#include "Decoder.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Quillet::json {

// Reads JSON text front to back, once, decoding as it goes. Arrays and objects that a decoder
// enters, and every level of a value that it buffers, take one unit of a nesting budget of 128;
// skipped values take none and are passed over without recursion.
struct ContainerSpan
{
    std::size_t begin;
    std::size_t end;
};

class TextDecoder final : public Decoder
{
public:
    static constexpr int nestingBudget = 128;

    explicit TextDecoder(std::string_view text);

    double readNumber() override;
    std::uint64_t readUnsigned(std::uint64_t max, std::string_view kindName) override;
    std::int64_t readSigned(std::int64_t min, std::int64_t max, std::string_view kindName) override;
    bool readBoolean() override;
    std::string readString() override;
    bool readNull() override;
    RecordForm beginRecord(std::string_view expectation) override;
    bool nextKey(std::string_view& key) override;
    void skipValue() override;
    void beginList(std::string_view expectation) override;
    bool nextElement() override;
    void endFixedArray(std::size_t count) override;
    std::size_t readEnum(std::span<const std::string_view> names) override;
    Tagged readTagged(std::string_view tagKey, std::span<const std::string_view> names) override;
    BufferedValue readValue() override;

    // Accepts only whitespace up to the end of the text.
    void finish();
    // Gives an error without a position the position that the reader has reached.
    void locate(DecodeError& error) const;

private:
    friend class CheckedTextDecoder;

    struct Number
    {
        BufferedValue::Kind kind;
        std::uint64_t unsignedValue = 0;
        std::int64_t negativeValue = 0;
        double floatValue = 0.0;

        double asDouble() const;
        std::string describe() const;
    };
    // Skip passes over a value; Check also spends the nesting budget on it, as keeping it
    // would; Keep builds it.
    enum class Mode { Skip, Check, Keep };
    struct Frame
    {
        bool object;
        bool first;
    };

    [[noreturn]] void fail(std::string_view message, std::size_t offset) const;
    [[noreturn]] void fail(DecodeError error, std::size_t offset) const;
    [[noreturn]] void failInvalidType(std::string_view expected);
    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek() const { return m_text[m_pos]; }
    // Inline: it runs before every token, and compact text has nothing to skip.
    void skipWhitespace()
    {
        while (m_pos < m_text.size()
            && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n'
                || m_text[m_pos] == '\r'))
            ++m_pos;
    }
    void enter();
    void leave();
    void parseLiteral(std::string_view rest);
    std::string parseString();
    template <bool Keep> void scanString(std::string* out);
    void passKey(std::string_view eofMessage);
    void passValue(bool budgeted);
    Number parseNumber();
    std::string_view parseKey(std::string_view eofMessage);
    // The string at the reading position, as a view into the text when it holds nothing to
    // unescape, else into m_keyBuffer; valid until the next key is read.
    std::string_view parseKeyText();
    void expectColon(std::string_view eofMessage);
    std::size_t readTag(std::span<const std::string_view> names);
    BufferedValue parseValue(Mode mode);

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_budget = nestingBudget;
    std::vector<Frame> m_frames;
    std::vector<bool> m_passStack;
    std::vector<std::size_t> m_passOpen;
    // Where each container checked for the current tagged value begins and ends, in order of
    // their beginnings: the decoder of its rest passes over them without reading them again.
    std::vector<ContainerSpan> m_containerSpans;
    std::string m_keyBuffer;
};

} // namespace Quillet::json
