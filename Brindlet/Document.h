#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Brindlet {

class DocumentData;
class ExportRequest;
class Layer;

// A document the host opened without showing it. It stays valid until close().
class Document
{
public:
    // Called with no error once the save succeeded, or with the error's description.
    using SaveCompletion = std::function<void(const std::optional<std::string>& error)>;

    virtual ~Document() = default;

    virtual DocumentData& documentData() = 0;
    virtual Layer* currentPage() = 0;
    // Asynchronous: the host calls the completion from a later turn of the calling thread's run
    // loop, or not at all when it hangs.
    virtual void saveToUrl(const std::filesystem::path& path, const std::string& type,
        int saveOperation, SaveCompletion completion)
        = 0;
    virtual bool saveArtboardOrSlice(ExportRequest& request, const std::filesystem::path& path) = 0;
    virtual void close() = 0;
};

} // namespace Brindlet
