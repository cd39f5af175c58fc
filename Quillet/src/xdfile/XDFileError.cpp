/*
 * Maps each error kind to a fixed one-line text and decides which kinds pass their detail on as a
 * cause.
 */
#include "XDFileError.h"

#include <utility>

namespace Quillet::xdfile {

XDFileError::XDFileError(Kind kind, std::string detail)
    : m_kind(kind)
    , m_detail(std::move(detail))
{ }

std::string XDFileError::text() const
{
    switch (m_kind) {
    case Kind::ReadFailed:
        return "Failed to read XD file";
    case Kind::JsonFailed:
        return "Failed to parse XD file as JSON";
    case Kind::UnexpectedContent:
        // This kind shows its detail inside the text, so cause() gives nothing for it.
        return "XD file content doesn't meet expectations for " + m_detail;
    case Kind::UrlParseFailed:
        return "Failed to parse XD file path";
    case Kind::UrlConversionFailed:
        return "Failed to convert URL to a path";
    case Kind::ExtractFailed:
        return "Failed to extract compressed XD file content";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

std::optional<std::string> XDFileError::cause() const
{
    switch (m_kind) {
    case Kind::ReadFailed:
    case Kind::JsonFailed:
    case Kind::UrlParseFailed:
    case Kind::ExtractFailed:
        return m_detail;
    // UnexpectedContent and UrlConversionFailed land here.
    default:
        return std::nullopt;
    }
}

} // namespace Quillet::xdfile
