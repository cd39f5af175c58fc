#pragma once

#include "Decoder.h"

#include <vector>

namespace Quillet::json {

// Decodes from a value already held in memory. In the generic flavour (the document library's
// elements) the value has been made generic first, and a null and an over-long array are told
// as the generic reader tells them.
class BufferedDecoder final : public Decoder
{
public:
    enum class Flavour { Buffered, Generic };

    explicit BufferedDecoder(BufferedValue value, Flavour flavour = Flavour::Buffered);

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

    // How this decoder tells a value in its messages.
    std::string describe(const BufferedValue& value) const;

private:
    struct Frame
    {
        BufferedValue* container;
        std::size_t index;
    };

    BufferedValue& take();
    [[noreturn]] void failInvalidType(const BufferedValue& value, std::string_view expected) const;
    std::size_t matchVariant(
        const BufferedValue& tag, std::span<const std::string_view> names) const;

    BufferedValue m_root;
    BufferedValue* m_next;
    Flavour m_flavour;
    std::vector<Frame> m_frames;
};

} // namespace Quillet::json
