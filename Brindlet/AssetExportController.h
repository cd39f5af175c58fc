#pragma once

#include "AssetExportAction.h"
#include "LogController.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Brindlet {

class Document;
class Host;
class Layer;

// Renders layers that lie inside symbol instances of design files, leaving the files unchanged.
// Nothing it cannot do is reported; only an exception the host raises leaves a warning in logs.
class AssetExportController
{
public:
    static void exportAssetsWithAction(const AssetExportAction& action, Host& host, Logs& logs);
    static void exportAssetsWithRequest(const AssetExportAction::Request& request,
        const std::filesystem::path& outputDirectory, Host& host, Logs& logs);
    static void exportAssetsWithOperation(const AssetExportAction::Operation& operation,
        const std::filesystem::path& outputDirectory, Document& document, Host& host, Logs& logs);
    static void exportAssetFromLayer(Layer& layer, const std::string& layerIdentifier,
        const std::vector<AssetExportAction::Format>& formats,
        const std::filesystem::path& outputDirectory, Document& document, Host& host);
    static Layer* makeArtboardWithLayer(Layer& layer, Document& document, Host& host);
};

} // namespace Brindlet
