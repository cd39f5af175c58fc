/*
 * Returns the text inside the first square-bracket pair of a style or swatch reference, using an
 * ICU pattern compiled once. Whenever there is no '[', compilation fails, nothing matches or
 * conversion fails, it returns the whole input instead.
 */
#include "StyleIdentifier.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace Tarnwick {

std::string styleIdentifier(std::string_view identifier)
{
    // This fast path keeps plain identifiers away from ICU entirely.
    if (identifier.find('[') == std::string_view::npos)
        return std::string(identifier);
    // The ICU rules decide what "." (no line terminators) means here.
    UErrorCode status = U_ZERO_ERROR;
    // The function-local static is compiled on first call and then shared by every later call.
    static const std::unique_ptr<icu::RegexPattern> pattern(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8("\\[(.*?)\\]"), 0, status));
    if (!pattern)
        return std::string(identifier);
    // The status is reset so that a code left by compilation cannot make the match below look
    // failed.
    status = U_ZERO_ERROR;
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(identifier.data(), static_cast<int32_t>(identifier.size())));
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
    // With no closing bracket, as in "a[b", nothing matches. The lazy group means "a[b]c]" gives
    // "b".
    if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status))
        return std::string(identifier);
    std::string result;
    matcher->group(1, status).toUTF8String(result);
    return U_FAILURE(status) ? std::string(identifier) : result;
}

} // namespace Tarnwick
