#pragma once

#include <Tarnwick/Document.h>
#include <Tarnwick/DocumentKind.h>
#include <Tarnwick/Page.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tarnwick {

class Path;
struct Layer;

// One loaded Sketch document: its document record and selected pages, all decoded at once.
// Nothing changes after loading but the symbol index, built on first use. Use from one thread at
// a time.
class Source
{
public:
    using ArtboardNames = std::map<std::string, std::string>;
    using SymbolIndex = std::unordered_map<std::string, std::shared_ptr<const Layer>>;

    // Reads and decodes "document.json" and every selected page. Raises the failure unchanged:
    // std::filesystem::filesystem_error (naming the file) when a member cannot be read, and
    // Quendle::DecodingError (with its coding path) when one does not decode. A page identifier
    // that reaches outside "pages" is refused as a reading failure.
    Source(const Path& path, std::optional<ArtboardNames> artboardNamesByIdentifier);
    ~Source();

    const DocumentKind& documentKind() const { return m_documentKind; }
    const std::filesystem::path& fileURL() const { return m_fileURL; }
    const Document& document() const { return m_document; }
    const std::vector<Page>& pages() const { return m_pages; }
    const std::optional<ArtboardNames>& artboardNamesByIdentifier() const
    {
        return m_artboardNamesByIdentifier;
    }

    // The symbol masters at the top level of every page, by symbol identifier; a later master of
    // the same identifier replaces an earlier one. Library symbols are not in it.
    const SymbolIndex& symbolsByIdentifier() const;

    // Same kind and same document file; the records are not compared.
    bool operator==(const Source& other) const;

private:
    DocumentKind m_documentKind;
    std::filesystem::path m_fileURL;
    Document m_document;
    std::vector<Page> m_pages;
    std::optional<ArtboardNames> m_artboardNamesByIdentifier;
    mutable std::optional<SymbolIndex> m_symbolsByIdentifier;
};

} // namespace Tarnwick
