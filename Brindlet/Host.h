#pragma once

#include "Rect.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Brindlet {

class Document;
class ExportRequest;
class Layer;

// The design application the plug-in runs in: its document controller, the objects the plug-in
// makes, rendering, and the run loop of the plug-in command's thread. Any call may throw when the
// host raises an exception.
class Host
{
public:
    using Clock = std::chrono::steady_clock;

    virtual ~Host() = default;

    // The document type of a file, or none with the error's description.
    virtual std::optional<std::string> typeForContentsOfUrl(
        const std::filesystem::path& path, std::string& error)
        = 0;
    // Opens a file unseen; null with the error's description when that fails.
    virtual Document* makeDocument(
        const std::filesystem::path& path, const std::string& type, std::string& error)
        = 0;

    virtual Layer* makeSliceLayer() = 0;
    virtual Layer* makeArtboard() = 0;

    // The extent of the visible content in the layer's ancestry; none when the host cannot trim.
    virtual std::optional<Rect> trimmedRectForLayer(Layer& layer) = 0;
    // The first export request the host makes from the layer's ancestry, or null.
    virtual std::unique_ptr<ExportRequest> exportRequestForLayer(Layer& layer) = 0;

    // Runs the calling thread's run loop once, waiting at most the given time for a source.
    virtual void runLoopOnce(std::chrono::milliseconds limit) = 0;
    virtual Clock::time_point now() const { return Clock::now(); }
};

} // namespace Brindlet
