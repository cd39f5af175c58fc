/*
 * Records where an unzipped document lives and which page files to read, and creates its Source
 * lazily. directoryPageURLs turns the page selection into file paths. sourceResult builds the
 * Source once and turns any exception into a cached Error.
 */
#include "Path.h"

#include "Source.h"

#include <Quendle/DecodingError.h>

#include <system_error>

namespace Tarnwick {

Path::Path(DocumentKind documentKind, std::filesystem::path fileURL,
    std::filesystem::path directoryURL, std::optional<Page> page)
    : m_documentKind(std::move(documentKind))
    , m_fileURL(std::move(fileURL))
    , m_directoryURL(std::move(directoryURL))
    , m_page(std::move(page))
{ }

Path::~Path() = default;

bool Path::isSafePageIdentifier(std::string_view identifier)
{
    // True only when the identifier has no slash, no backslash, no ".." and no NUL character.
    return identifier.find('/') == std::string_view::npos
        && identifier.find('\\') == std::string_view::npos
        && identifier.find("..") == std::string_view::npos
        && identifier.find('\0') == std::string_view::npos;
}

std::vector<std::filesystem::path> Path::directoryPageURLs() const
{
    std::vector<std::filesystem::path> urls;
    if (!m_page)
        return urls;
    if (m_page->identifiers) {
        urls.reserve(m_page->identifiers->size());
        for (const std::string& identifier : *m_page->identifiers)
            // Joined as text, so that an identifier beginning with "/" cannot replace the folder.
            urls.push_back(m_directoryURL / ("pages/" + identifier + ".json"));
        return urls;
    }
    std::error_code error;
    // Listing failures are not raised. A folder that cannot be opened gives an empty list, and an
    // error while advancing stops the walk, keeping the entries found so far.
    std::filesystem::directory_iterator entries(m_directoryURL / pagesPathComponent, error);
    if (error)
        return urls;
    for (auto entry = entries; entry != std::filesystem::directory_iterator();
         entry.increment(error)) {
        if (error)
            break;
        if (entry->path().extension() == ".json")
            urls.push_back(entry->path());
    }
    return urls;
}

const Path::SourceResult& Path::sourceResult() const
{
    if (!m_sourceResult) {
        try {
            // A DecodingError becomes a decoding error, and any other exception becomes a reading
            // error naming fileURL. The first outcome is kept, so later calls never retry.
            m_sourceResult.emplace(std::make_shared<Source>(*this, std::nullopt));
        } catch (const Quendle::DecodingError& error) {
            m_sourceResult.emplace(Error::decoding(error));
        } catch (...) {
            m_sourceResult.emplace(Error::reading(m_fileURL, std::current_exception()));
        }
    }
    return *m_sourceResult;
}

} // namespace Tarnwick
