#pragma once

#include <Tarnwick/DocumentKind.h>
#include <Tarnwick/Error.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tarnwick {

class Source;

// An unzipped Sketch document on disk: "document.json" and the selected page files under
// "pages". Shared by reference (hold it in a shared_ptr), so that its cached loading outcome is
// shared too. Use from one thread at a time.
class Path
{
public:
    // Which page files to read.
    struct Page
    {
        // Exactly these page files, in this order; nullopt reads every "*.json" of "pages".
        std::optional<std::vector<std::string>> identifiers;

        static Page all() { return Page {}; }
        static Page only(std::vector<std::string> identifiers)
        {
            return Page { std::move(identifiers) };
        }
    };

    using SourceResult = std::variant<std::shared_ptr<Source>, Error>;

    static constexpr std::string_view documentPathComponent = "document.json";
    static constexpr std::string_view pagesPathComponent = "pages";
    static constexpr std::string_view pagePathComponentFormat = "pages/%@.json";

    // Touches no file. `fileURL` is the Sketch document the folder was extracted from: never
    // opened, it names the document in errors and tells loaded documents apart.
    Path(DocumentKind documentKind, std::filesystem::path fileURL,
        std::filesystem::path directoryURL, std::optional<Page> page);
    ~Path();

    const DocumentKind& documentKind() const { return m_documentKind; }
    const std::filesystem::path& fileURL() const { return m_fileURL; }
    const std::filesystem::path& directoryURL() const { return m_directoryURL; }
    const std::optional<Page>& page() const { return m_page; }

    // The page files to read, worked out afresh on each call: the named ones in order, or every
    // entry of "pages" ending in ".json" in listing order (none when it cannot be listed).
    std::vector<std::filesystem::path> directoryPageURLs() const;

    // Loads the document on first access (without artboard names) and keeps the outcome, success
    // or failure, for the life of this object. Never throws.
    const SourceResult& sourceResult() const;

    // A page identifier that could name a file outside "pages" ("/", "..", a NUL character).
    static bool isSafePageIdentifier(std::string_view identifier);

private:
    DocumentKind m_documentKind;
    std::filesystem::path m_fileURL;
    std::filesystem::path m_directoryURL;
    std::optional<Page> m_page;
    mutable std::optional<SourceResult> m_sourceResult;
};

} // namespace Tarnwick
