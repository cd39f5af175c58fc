/*
 * Turns a URL into an absolute local path. It trims the text, checks for a scheme and drops the
 * query and fragment. An authority is accepted only when it is empty or localhost, and the path is
 * then rebuilt segment by segment with each segment percent-decoded. Text with no valid scheme
 * fails with UrlParseFailed, while URLs that parse but name no local file fail with
 * UrlConversionFailed.
 */
#include "FileUrl.h"

namespace Quillet::xdfile {

namespace {

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns -1 for any non-hex character, which percentDecoded takes as a malformed escape.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two characters after the '%'. A '%' near the end, or one followed by
        // non-hex characters as in "%zz", is copied through unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (auto& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

} // namespace

Result<std::string, XDFileError> localPathOfUrl(std::string_view url)
{
    using Kind = XDFileError::Kind;
    // Leading and trailing spaces and control characters are not part of a URL.
    while (!url.empty() && static_cast<unsigned char>(url.front()) <= 0x20)
        url.remove_prefix(1);
    while (!url.empty() && static_cast<unsigned char>(url.back()) <= 0x20)
        url.remove_suffix(1);

    const auto colon = url.find(':');
    // A scheme must start with a letter, so "1:x" and ":x" are refused here. A Windows path such
    // as "C:\x" passes as scheme "C" and fails below for lacking a leading '/'.
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(url.front()))
        return XDFileError(Kind::UrlParseFailed, "relative URL without a base");
    for (char c : url.substr(0, colon)) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return XDFileError(Kind::UrlParseFailed, "relative URL without a base");
    }

    auto rest = url.substr(colon + 1);
    // The query and fragment are no part of a file's path.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const auto pathStart = rest.find('/');
        auto authority = rest.substr(0, pathStart);
        rest = pathStart == std::string_view::npos ? std::string_view {} : rest.substr(pathStart);
        if (const auto at = authority.rfind('@'); at != std::string_view::npos)
            return XDFileError(Kind::UrlConversionFailed);
        if (!authority.empty() && lowered(authority) != "localhost")
            return XDFileError(Kind::UrlConversionFailed);
        if (rest.empty())
            rest = "/";
    } else if (rest.empty() || rest.front() != '/') {
        // "mailto:x" and the like have no hierarchical path.
        return XDFileError(Kind::UrlConversionFailed);
    }

    std::string path;
    // The leading '/' is dropped so that each segment gets its own '/' back in the loop, including
    // an empty last one from a trailing slash: "/a/" gives segments "a" and "", rebuilt as "/a/".
    rest.remove_prefix(1);
    std::size_t start = 0;
    for (;;) {
        const auto end = rest.find('/', start);
        const auto segment = rest.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        path.push_back('/');
        // Decoding follows the split, so "%2F" becomes a '/' inside the joined path instead of
        // separating segments.
        path.append(percentDecoded(segment));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // A decoded NUL would silently cut the path short when it reaches the file system.
    if (path.find('\0') != std::string::npos)
        return XDFileError(Kind::UrlConversionFailed);
    return path;
}

} // namespace Quillet::xdfile
