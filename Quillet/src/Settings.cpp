/*
 * Reads the limits of one run from environment variables, and keeps each default unless its
 * variable holds a whole, positive number.
 */
#include "Settings.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace Quillet {

namespace {

template <typename T> bool readPositive(const char* name, T& value)
{
    const char* text = std::getenv(name);
    if (!text)
        return false;
    const std::string_view view(text);
    T parsed {};
    const auto result = std::from_chars(view.data(), view.data() + view.size(), parsed);
    // The whole text must parse and be above zero, so "12s", "0" and "-3" are rejected; for a
    // double the negated test also refuses NaN.
    if (result.ec != std::errc {} || result.ptr != view.data() + view.size() || !(parsed > 0))
        return false;
    value = parsed;
    return true;
}

} // namespace

Settings Settings::fromEnvironment()
{
    Settings settings;
    double seconds = 0;
    // Seconds become rounded milliseconds, so 2.5 gives 2500; a value of a year or more keeps the
    // default.
    if (readPositive("QUILLET_READ_DEADLINE_SECONDS", seconds) && seconds < 86400.0 * 365)
        settings.readDeadline
            = std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0 + 0.5));
    readPositive("QUILLET_MAX_REPLY_BYTES", settings.maxReplyBytes);
    readPositive("QUILLET_MAX_MEMBER_BYTES", settings.maxMemberBytes);
    return settings;
}

} // namespace Quillet
