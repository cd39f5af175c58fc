/*
 * Small reading helpers: skipping an array element, the integer-or-boolean flag rule, an
 * object-typed lookup and clamping to 0...1.
 */
#include "DecodingSupport.h"

#include <cmath>

namespace Tarnwick {

void skip(Quendle::UnkeyedDecoder& container)
{
    if (!container.isAtEnd())
        container.next();
}

bool decodeFlagValue(const Quendle::Decoder& value)
{
    if (value.type() == Quendle::JsonType::number) {
        // For example, 1 is true, while 0 and 2 are false.
        try {
            return value.decodeInt64() == 1;
        } catch (const Quendle::DecodingError&) {
            // A fraction is no integer: fall through to the boolean reading, which fails.
        }
    }
    return value.decodeBool();
}

bool decodeFlag(const Quendle::Decoder& object, std::string_view key)
{
    Quendle::Decoder value = object.nested(key);
    return decodeFlagValue(value);
}

std::optional<Quendle::Decoder> objectIfPresent(
    const Quendle::Decoder& object, std::string_view key)
{
    std::optional<Quendle::Decoder> value = object.nestedIfPresent(key);
    // A key that holds another JSON type is treated like a missing one.
    if (!value || value->type() != Quendle::JsonType::object)
        return std::nullopt;
    return value;
}

double clampUnit(double value)
{
    if (std::isnan(value))
        return 0;
    return std::min(1.0, std::max(0.0, value));
}

} // namespace Tarnwick
