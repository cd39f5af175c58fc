#include "TestableValues.h"

#include <chrono>

namespace Tarnwick {

const Quendle::Date& testableDate()
{
    // 978307200 seconds after 1970-01-01 is the platform's reference date, 2001-01-01 UTC.
    static const Quendle::Date date { std::chrono::seconds(978307200) };
    return date;
}

const Quendle::Identifier& testableIdentifier()
{
    static const Quendle::Identifier identifier("MACOS-00000000-0000-0000-0000-000000000000");
    return identifier;
}

} // namespace Tarnwick
