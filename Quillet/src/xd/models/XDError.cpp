/*
 * Maps XD error tags to kinds and turns an XDError into output and an exit status. parseXDErrorTag
 * scans a fixed table for an exact match. description gives a fixed sentence per kind, or nothing.
 * report writes the optional message to one stream and the description to another, then returns
 * the fixed exit status.
 */
#include "XDError.h"

#include <array>
#include <ostream>
#include <utility>

namespace Quillet::xd::models {

namespace {

// The final empty entry is never matched, because the loop skips empty text. Io and ParseFailed
// have no tag, so parseXDErrorTag never produces them.
constexpr std::array<std::pair<std::string_view, XDErrorKind>, 14> tags { {
    { "api.too_new", XDErrorKind::ApiTooNew },
    { "api.too_old", XDErrorKind::ApiTooOld },
    { "api.bad_request", XDErrorKind::ApiBadRequest },
    { "api.unknown_request", XDErrorKind::ApiUnknownRequest },
    { "api.no_handshake", XDErrorKind::ApiNoHandshake },
    { "input.document_not_found", XDErrorKind::DocumentNotFound },
    { "input.node_not_found", XDErrorKind::NodeNotFound },
    { "io.failed", XDErrorKind::IoFailed },
    { "render.too_large", XDErrorKind::RenderTooLarge },
    { "xd.connection_failed", XDErrorKind::ConnectionFailed },
    { "xd.cloud_document", XDErrorKind::CloudDocument },
    { "mxr.no_open_document", XDErrorKind::NoOpenDocument },
    { "mxr.no_active_document", XDErrorKind::NoActiveDocument },
    { "", XDErrorKind::Unknown },
} };

} // namespace

XDErrorKind parseXDErrorTag(std::string_view tag)
{
    for (const auto& [text, kind] : tags) {
        // The match is exact and case-sensitive, so "API.too_new" gives Unknown.
        if (!text.empty() && text == tag)
            return kind;
    }
    // Reached for any text not in the table, the empty string included.
    return XDErrorKind::Unknown;
}

XDError::XDError(XDErrorKind kind, std::optional<std::string> message, std::string cause)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_cause(std::move(cause))
{ }

std::string_view XDError::description(XDErrorKind kind)
{
    switch (kind) {
    // Both version kinds fall through to the same sentence.
    case XDErrorKind::ApiTooNew:
    case XDErrorKind::ApiTooOld:
        return "Incompatible version, make sure that Moxary is up to date.";
    case XDErrorKind::IoFailed:
        return "Writing images to disk failed, make sure that you have enough disk space or "
               "necessary "
               "permissions.";
    case XDErrorKind::RenderTooLarge:
        return "Exporting image failed due to size, reducing artboard size may help.";
    case XDErrorKind::CloudDocument:
        return "Due to technical limitations, exporting components from cloud documents is "
               "currently "
               "not supported. For now, you can save the file locally and export your components "
               "again.";
    case XDErrorKind::ParseFailed:
        return "Parsing document failed.";
    case XDErrorKind::NoOpenDocument:
        return "Locating document failed, make sure that the document is open.";
    case XDErrorKind::NoActiveDocument:
        return "Locating document failed, make sure that the document is in focus.";
    default:
        // Kinds without a sentence, such as ApiBadRequest or Unknown, give an empty view.
        return {};
    }
}

int XDError::report(std::ostream& out, std::ostream& err) const
{
    // The message goes to err and is flushed before the description is written, so the two lines
    // appear in that order when both streams share a terminal.
    if (m_message)
        err << *m_message << '\n' << std::flush;
    // Written even when the description is empty, which leaves a bare newline on out.
    out << description() << '\n' << std::flush;
    // The same status is returned for every kind.
    return exitStatus;
}

} // namespace Quillet::xd::models
