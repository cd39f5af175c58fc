#pragma once

#include <optional>
#include <string>

namespace Quillet::xdfile {

// Why the document archive could not be read. A dump goes on without the archive when this
// happens; the run flow prints text() and, when there is one, the cause's own text.
class XDFileError
{
public:
    enum class Kind {
        ReadFailed,
        JsonFailed,
        UnexpectedContent,
        UrlParseFailed,
        UrlConversionFailed,
        ExtractFailed
    };

    XDFileError(Kind kind, std::string detail = {});

    Kind kind() const { return m_kind; }
    // The one-line description.
    std::string text() const;
    // The underlying error's text for the kinds that carry one.
    std::optional<std::string> cause() const;

private:
    Kind m_kind;
    // The cause's text, or for UnexpectedContent the name of the missing part.
    std::string m_detail;
};

} // namespace Quillet::xdfile
