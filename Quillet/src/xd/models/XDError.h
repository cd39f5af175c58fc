#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace Quillet::xd::models {

enum class XDErrorKind {
    ApiTooNew,
    ApiTooOld,
    ApiBadRequest,
    ApiUnknownRequest,
    ApiNoHandshake,
    DocumentNotFound,
    NodeNotFound,
    IoFailed,
    Io,
    RenderTooLarge,
    ConnectionFailed,
    CloudDocument,
    ParseFailed,
    NoOpenDocument,
    NoActiveDocument,
    Unknown,
};

// The kind whose XD error tag equals the text exactly; Unknown for any other text.
XDErrorKind parseXDErrorTag(std::string_view tag);

// The failure that ends a run: a kind, an optional detail for standard error and, for transfer
// and parse failures, the underlying error, which travels with it but is never printed.
class XDError
{
public:
    explicit XDError(XDErrorKind kind, std::optional<std::string> message = std::nullopt,
        std::string cause = {});

    XDErrorKind kind() const { return m_kind; }
    const std::optional<std::string>& message() const { return m_message; }
    const std::string& cause() const { return m_cause; }

    // The sentence the application shows; empty for most kinds.
    static std::string_view description(XDErrorKind kind);
    std::string_view description() const { return description(m_kind); }

    // Writes the message (if any) to err and the description line to out, and gives the exit
    // status that ends the run.
    int report(std::ostream& out, std::ostream& err) const;

    static constexpr int exitStatus = 42;

private:
    XDErrorKind m_kind;
    std::optional<std::string> m_message;
    std::string m_cause;
};

} // namespace Quillet::xd::models
