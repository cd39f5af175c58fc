/*
 * Decodes a named colour and cleans its name with two ICU patterns: one cuts a leading numbering
 * prefix, and the other drops a name that is then only a hex colour code.
 */
#include "SharedSwatch.h"

#include <Quendle/Decoder.h>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace Tarnwick {

namespace {

std::unique_ptr<icu::RegexPattern> compile(const char* pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU gives null when a pattern fails to compile, and cleanedName then skips that step instead
    // of failing.
    return std::unique_ptr<icu::RegexPattern>(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), 0, status));
}

} // namespace

std::optional<std::string> SharedSwatch::cleanedName(std::string_view name)
{
    // Names are matched by ICU's rules so that "." and "$" treat line breaks as the designer's
    // tool does; the digit and hex classes are ASCII only.
    static const auto numbering = compile("(^[0-9]{1,}[.] #?)(.*)");
    static const auto hexCode = compile("^#?(([0-9a-fA-F]){6}|([0-9a-fA-F]){3})$");

    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    UErrorCode status = U_ZERO_ERROR;
    if (numbering) {
        std::unique_ptr<icu::RegexMatcher> matcher(numbering->matcher(text, status));
        if (U_SUCCESS(status)) {
            // Only the second group is kept: "3. #FFF" becomes "FFF", which the hex check then
            // drops.
            icu::UnicodeString replaced = matcher->replaceAll("$2", status);
            if (U_SUCCESS(status))
                text = replaced;
        }
    }
    // The status is reset so that a failure in the first step, which later ICU calls would
    // otherwise carry forward, does not block the hex check.
    status = U_ZERO_ERROR;
    if (hexCode) {
        std::unique_ptr<icu::RegexMatcher> matcher(hexCode->matcher(text, status));
        if (U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status))
            return std::nullopt;
    }
    std::string result;
    text.toUTF8String(result);
    return result;
}

SharedSwatch SharedSwatch::decode(const Quendle::Decoder& decoder)
{
    SharedSwatch swatch;
    swatch.identifier = decoder.decode<std::string>("do_objectID");
    // The override identifier starts equal to the object identifier.
    swatch.matchingOverrideIdentifier = swatch.identifier;
    swatch.name = cleanedName(decoder.decode<std::string_view>("name"));
    swatch.color = decoder.decode<Color>("value");
    return swatch;
}

} // namespace Tarnwick
