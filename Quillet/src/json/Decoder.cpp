#include "Decoder.h"

namespace Quillet::json {

std::string RecordShape::expectation() const
{
    return "struct " + std::string(name);
}

std::optional<std::size_t> RecordShape::fieldOf(std::string_view key) const
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key)
            return i;
    }
    for (const auto& alias : aliases) {
        if (alias.key == key)
            return alias.field;
    }
    return std::nullopt;
}

void requireFields(const RecordShape& shape, FieldSet seen, FieldSet required)
{
    for (std::size_t i = 0; i < shape.keys.size(); ++i) {
        if ((required & fieldBit(i)) && !(seen & fieldBit(i)))
            throw DecodeError::missingField(shape.keys[i]);
    }
}

std::vector<double> readNumberList(Decoder& decoder)
{
    return readList<double>(decoder, [](Decoder& d) { return d.readNumber(); });
}

} // namespace Quillet::json
