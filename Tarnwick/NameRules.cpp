/*
 * Implements the naming and ordering text rules with ICU: path trimming, grapheme-limited
 * prefixes, canonical equivalence through NFC, and two comparators. Most functions take a
 * byte-level shortcut for ASCII or short input before building ICU strings. When an ICU call
 * fails, they return the input unchanged or fall back to byte order. versionCollectionName at the
 * end chains lastPathComponent and prefixOfGraphemes.
 */
#include "NameRules.h"

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace Tarnwick {

namespace {

bool isAscii(std::string_view text)
{
    return std::all_of(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Returns null when ICU cannot supply the instance, and callers then keep the text as it is.
const icu::Normalizer2* nfc()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? normalizer : nullptr;
}

} // namespace

std::string lastPathComponent(std::string_view path)
{
    std::size_t end = path.size();
    // Trailing slashes are dropped first: "Icons/Arrow//" stops at end 11, the slash before it is
    // at 5, and the result is "Arrow".
    while (end > 0 && path[end - 1] == '/')
        --end;
    // A path of only slashes is the root, so "///" gives "/", while empty input stays empty.
    if (end == 0)
        return path.empty() ? std::string() : std::string("/");
    const std::size_t slash = path.rfind('/', end - 1);
    const std::size_t begin = slash == std::string_view::npos ? 0 : slash + 1;
    return std::string(path.substr(begin, end - begin));
}

std::string prefixOfGraphemes(std::string_view text, std::size_t limit)
{
    // Each cluster has at least one byte, so a text of at most limit bytes cannot exceed limit
    // clusters.
    if (text.size() <= limit)
        return std::string(text); // never more clusters than bytes
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> clusters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return std::string(text);
    clusters->setText(unicode);
    std::size_t counted = 0;
    int32_t boundary = clusters->first();
    // Steps limit boundaries forward. boundary holds a UTF-16 index, which is why the cut is taken
    // on the UnicodeString. Running out of boundaries early means the whole text fits.
    while (counted < limit) {
        const int32_t next = clusters->next();
        if (next == icu::BreakIterator::DONE)
            return std::string(text);
        boundary = next;
        ++counted;
    }
    std::string result;
    unicode.tempSubString(0, boundary).toUTF8String(result);
    return result;
}

bool isCanonicallyEqual(std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    // NFC leaves ASCII unchanged, so two different ASCII texts can never become equal.
    if (isAscii(a) && isAscii(b))
        return false;
    return canonicalKey(a) == canonicalKey(b);
}

std::string canonicalKey(std::string_view text)
{
    if (isAscii(text))
        return std::string(text);
    const icu::Normalizer2* normalizer = nfc();
    if (!normalizer)
        return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString normalized = normalizer->normalize(
        icu::UnicodeString::fromUTF8(
            icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))),
        status);
    if (U_FAILURE(status))
        return std::string(text);
    std::string result;
    normalized.toUTF8String(result);
    return result;
}

int compareCaseInsensitiveNumeric(std::string_view a, std::string_view b)
{
    icu::UnicodeString left
        = icu::UnicodeString::fromUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())));
    icu::UnicodeString right
        = icu::UnicodeString::fromUTF8(icu::StringPiece(b.data(), static_cast<int32_t>(b.size())));
    left.foldCase();
    right.foldCase();
    int32_t i = 0;
    int32_t j = 0;
    while (i < left.length() && j < right.length()) {
        const UChar32 c = left.char32At(i);
        const UChar32 d = right.char32At(j);
        // Digit runs compare by value: in "file10" against "file9", "10" is compared with "9" and
        // the longer run wins. "007" and "7" reduce to the same run, so comparison moves on.
        if (u_isdigit(c) && u_isdigit(d)) {
            // Compare the digit runs by value: skip leading zeros, then longer is larger, then
            // digit by digit.
            auto run = [](const icu::UnicodeString& s, int32_t& at) {
                // Leading zeros are skipped but the last digit is kept, so "000" becomes "0"
                // rather than empty.
                while (at < s.length() && u_charDigitValue(s.char32At(at)) == 0
                    && at + 1 < s.length() && u_isdigit(s.char32At(at + 1)))
                    at = s.moveIndex32(at, 1);
                std::u32string digits;
                while (at < s.length() && u_isdigit(s.char32At(at))) {
                    // Stores each digit's value as an ASCII digit, so decimal digits from other
                    // scripts compare by value alongside ASCII ones.
                    digits.push_back(static_cast<char32_t>('0' + u_charDigitValue(s.char32At(at))));
                    at = s.moveIndex32(at, 1);
                }
                return digits;
            };
            const std::u32string x = run(left, i);
            const std::u32string y = run(right, j);
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            if (x != y)
                return x < y ? -1 : 1;
            continue;
        }
        if (c != d)
            return c < d ? -1 : 1;
        i = left.moveIndex32(i, 1);
        j = right.moveIndex32(j, 1);
    }
    // When one text is a prefix of the other, the shorter sorts first.
    if (i < left.length())
        return 1;
    if (j < right.length())
        return -1;
    return 0;
}

int compareLocalizedStandard(std::string_view a, std::string_view b)
{
    static std::once_flag once;
    static std::unique_ptr<icu::Collator> collator;
    static std::mutex mutex;
    // The root-locale collator is built once for all callers, with numeric collation on so that
    // "2" sorts before "10".
    std::call_once(once, [] {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) {
            collator.reset();
            return;
        }
        collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    });
    // If creation failed, plain byte order is used instead.
    if (!collator)
        return a < b ? -1 : (a == b ? 0 : 1);
    UErrorCode status = U_ZERO_ERROR;
    // One collator is shared across threads, so comparisons are serialised.
    std::lock_guard lock(mutex);
    const UCollationResult result
        = collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
            icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

} // namespace Tarnwick

namespace Tarnwick {

std::string versionCollectionName(std::string_view layerName, bool usingLastPathComponent)
{
    constexpr std::size_t maximumLength = 100;
    std::string_view name = layerName;
    // For "-g-Icons/Arrow" with the last component requested, the result is "Arrow". A name of
    // just "-g-" ends empty and becomes "Untitled".
    if (name.starts_with("-g-"))
        name.remove_prefix(3);
    std::string result = usingLastPathComponent ? lastPathComponent(name) : std::string(name);
    result = prefixOfGraphemes(result, maximumLength);
    return result.empty() ? std::string("Untitled") : result;
}

} // namespace Tarnwick
