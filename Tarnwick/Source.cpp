#include "Source.h"

#include "Layer.h"
#include "Path.h"

#include <Quendle/JsonDocument.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace Tarnwick {

namespace {

// The whole file, or a filesystem_error naming it.
std::string readFile(const std::filesystem::path& url)
{
    const auto fail = [&url](int code) {
        throw std::filesystem::filesystem_error(
            "Reading file failed", url, std::error_code(code, std::generic_category()));
    };
    std::error_code error;
    if (std::filesystem::is_directory(url, error))
        fail(EISDIR);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        std::fopen(url.c_str(), "rb"), &std::fclose);
    if (!file)
        fail(errno);
    // Pages can be hundreds of megabytes: size the buffer once instead of growing it.
    std::string contents;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        if (size > 0)
            contents.resize(static_cast<std::size_t>(size));
        std::rewind(file.get());
    }
    std::size_t filled = std::fread(contents.data(), 1, contents.size(), file.get());
    contents.resize(filled);
    char buffer[65536];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get()))
        contents.append(buffer, count); // the file grew while we read it
    if (std::ferror(file.get()))
        fail(EIO);
    return contents;
}

template <class T> T decodeFile(const std::filesystem::path& url)
{
    std::string contents = readFile(url);
    Quendle::JsonDocument json(contents);
    // The parsed document keeps its own copy of the text.
    std::string().swap(contents);
    return json.root().decode<T>();
}

} // namespace

Source::Source(const Path& path, std::optional<ArtboardNames> artboardNamesByIdentifier)
    : m_documentKind(path.documentKind())
    , m_fileURL(path.fileURL())
{
    m_document = decodeFile<Document>(path.directoryURL() / Path::documentPathComponent);

    // The identifiers come from outside (the plug-in's directives): one that climbs out of
    // "pages" must not make us read some other file.
    if (path.page() && path.page()->identifiers) {
        for (const std::string& identifier : *path.page()->identifiers) {
            if (!Path::isSafePageIdentifier(identifier))
                throw std::filesystem::filesystem_error("Page identifier names no page file",
                    path.directoryURL() / Path::pagesPathComponent,
                    std::make_error_code(std::errc::invalid_argument));
        }
    }
    const std::vector<std::filesystem::path> urls = path.directoryPageURLs();
    m_pages.reserve(urls.size());
    for (const std::filesystem::path& url : urls)
        m_pages.push_back(decodeFile<Page>(url));
    m_artboardNamesByIdentifier = std::move(artboardNamesByIdentifier);
}

Source::~Source() = default;

const Source::SymbolIndex& Source::symbolsByIdentifier() const
{
    if (!m_symbolsByIdentifier) {
        SymbolIndex index;
        for (const Page& page : m_pages) {
            for (const std::shared_ptr<const Layer>& layer : page.layers) {
                if (!layer->kind)
                    continue;
                if (const auto* symbol = layer->kind->get<LayerKind::Symbol>())
                    index.insert_or_assign(symbol->identifier, layer);
            }
        }
        m_symbolsByIdentifier = std::move(index);
    }
    return *m_symbolsByIdentifier;
}

bool Source::operator==(const Source& other) const
{
    return m_documentKind == other.m_documentKind && m_fileURL == other.m_fileURL;
}

} // namespace Tarnwick
