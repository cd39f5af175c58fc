#pragma once

#include "TextDecoder.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Quillet::json {

// Decodes a value straight from text that the text reader has already checked whole (syntax,
// numbers and nesting budget), with the rules and wording of a buffered value. The tagged
// families read this way no longer copy their members into buffered values first; what a
// record decoder sees, and every failure it reports, stays what the buffered value gave.
// Failures carry no position: the text reader that checked the value tells where it stopped.
class CheckedTextDecoder final : public Decoder
{
public:
    // Keys left out of the root object, each added by one tagged read of the same value.
    struct SkippedKey
    {
        std::string_view key;
        const SkippedKey* next = nullptr;
    };

    // The value starting at `start`, whose root object leaves out `skipped` (and the keys
    // chained to it) or whose root list leaves out its first `skippedElements` elements.
    // `spans`, when given, tells where the containers of the value end.
    CheckedTextDecoder(std::string_view text, std::size_t start, SkippedKey skipped,
        std::size_t skippedElements, const std::vector<ContainerSpan>* spans = nullptr);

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

private:
    struct Frame
    {
        bool object;
        bool first;
        // The root value, whose skipped keys or elements are passed over.
        bool root;
        std::size_t index;
    };

    char next();
    // Passes over the next value.
    void skip();
    bool isSkippedKey(std::string_view key) const;
    bool startsNumber() const;
    // Moves past the separator before the next member or element of the innermost container;
    // false (and the container closed) at its end.
    bool advance(char close);
    std::string describeNext();
    [[noreturn]] void failInvalidType(std::string_view expected);
    std::size_t matchVariant(std::span<const std::string_view> names);
    bool openRoot();

    TextDecoder m_reader;
    SkippedKey m_skipped;
    std::size_t m_skippedElements;
    const std::vector<ContainerSpan>* m_spans;
    bool m_rootPending = true;
    std::vector<Frame> m_frames;
};

} // namespace Quillet::json
