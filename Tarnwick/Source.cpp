#include "Source.h"

#include "Layer.h"
#include "Path.h"

#include <Quendle/JsonDocument.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Tarnwick {

namespace {

// Memory for a file's bytes, left uninitialised. A large file gets a mapping of its own, backed
// by huge pages where the system allows and filled in one step: faulting in a page of hundreds of
// megabytes one small page at a time costs more than reading it. Smaller files take memory from
// the allocator, which reuses what an earlier file left mapped.
class ReadBuffer
{
public:
    explicit ReadBuffer(std::size_t size)
        : m_size(size)
    {
#if defined(__linux__)
        if (size >= mappedSize) {
            void* mapped
                = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped != MAP_FAILED) {
                // Both are hints: without them the pages come in on first touch as usual.
                madvise(mapped, size, MADV_HUGEPAGE);
#if defined(MADV_POPULATE_WRITE)
                madvise(mapped, size, MADV_POPULATE_WRITE);
#endif
                m_data = static_cast<char*>(mapped);
                m_mapped = true;
                return;
            }
        }
#endif
        m_data = size ? new char[size] : nullptr;
    }
    ~ReadBuffer()
    {
#if defined(__linux__)
        if (m_mapped) {
            munmap(m_data, m_size);
            return;
        }
#endif
        delete[] m_data;
    }
    ReadBuffer(const ReadBuffer&) = delete;
    ReadBuffer& operator=(const ReadBuffer&) = delete;

    char* data() const
    {
        return m_data;
    }
    std::size_t size() const
    {
        return m_size;
    }

private:
    // Past glibc's largest threshold for serving a block from its own mapping, where the allocator
    // would map fresh memory anyway.
    static constexpr std::size_t mappedSize = 32 * 1024 * 1024;

    char* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false;
};

// The whole file, or a filesystem_error naming it.
class FileContents
{
public:
    explicit FileContents(const std::filesystem::path& url)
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
        std::size_t size = 0;
        if (std::fseek(file.get(), 0, SEEK_END) == 0) {
            const long end = std::ftell(file.get());
            if (end > 0)
                size = static_cast<std::size_t>(end);
            std::rewind(file.get());
        }
        // Room past the text lets the parser read it in place instead of copying it first.
        m_buffer = std::make_unique<ReadBuffer>(size + Quendle::JsonDocument::padding);
        m_size = size ? std::fread(m_buffer->data(), 1, size, file.get()) : 0;
        std::memset(m_buffer->data() + m_size, 0, m_buffer->size() - m_size);
        char chunk[65536];
        while (const std::size_t count = std::fread(chunk, 1, sizeof chunk, file.get())) {
            // The file grew while we read it.
            if (m_buffer) {
                m_grown.assign(m_buffer->data(), m_size);
                m_buffer.reset();
            }
            m_grown.append(chunk, count);
        }
        if (std::ferror(file.get()))
            fail(EIO);
    }

    std::string_view view() const
    {
        return m_buffer ? std::string_view(m_buffer->data(), m_size) : std::string_view(m_grown);
    }
    // How many bytes from view().data() on may be read.
    std::size_t readableSize() const { return m_buffer ? m_buffer->size() : m_grown.size(); }

private:
    std::unique_ptr<ReadBuffer> m_buffer;
    std::size_t m_size = 0;
    std::string m_grown;
};

template <class T> T decodeFile(const std::filesystem::path& url)
{
    auto contents = std::make_unique<FileContents>(url);
    Quendle::JsonDocument json(contents->view(), contents->readableSize());
    // The parsed document needs the text no more.
    contents.reset();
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
