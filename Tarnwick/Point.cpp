#include "Point.h"

#include <Quendle/Decoder.h>

#include <cstdlib>
#include <string>

namespace Tarnwick {

Point Point::decode(const Quendle::Decoder& decoder)
{
    return Point { decoder.decode<double>("x"), decoder.decode<double>("y") };
}

Point Point::fromString(std::string_view text)
{
    // Like the platform's parser: the first two numbers found, in order; what is missing is 0.
    const std::string buffer(text);
    double values[2] = { 0, 0 };
    int found = 0;
    const char* cursor = buffer.c_str();
    while (*cursor && found < 2) {
        char* end = nullptr;
        const double value = std::strtod(cursor, &end);
        if (end != cursor) {
            values[found++] = value;
            cursor = end;
        } else {
            ++cursor;
        }
    }
    return Point { values[0], values[1] };
}

} // namespace Tarnwick
