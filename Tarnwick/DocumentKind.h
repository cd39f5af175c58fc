#pragma once

#include <optional>
#include <string>

namespace Tarnwick {

// The document being exported, or a library that documents take symbols and styles from.
class DocumentKind
{
public:
    static DocumentKind normal() { return DocumentKind(); }
    // `identifier` is the library's "libraryID" as the documents using it name it.
    static DocumentKind library(std::string identifier)
    {
        return DocumentKind(std::move(identifier));
    }

    bool isLibrary() const { return m_libraryIdentifier.has_value(); }
    const std::optional<std::string>& libraryIdentifier() const { return m_libraryIdentifier; }

    bool operator==(const DocumentKind&) const = default;

private:
    DocumentKind() = default;
    explicit DocumentKind(std::string identifier)
        : m_libraryIdentifier(std::move(identifier))
    { }

    std::optional<std::string> m_libraryIdentifier;
};

} // namespace Tarnwick
