/*
 * Carries out an export action by opening each requested file through the host and, for each
 * operation, copying a symbol instance onto a temporary artboard, following the operation's index
 * path through it, and saving the layer it reaches once per format and scale. Control runs action,
 * request, operation, layer, with the document held open from the request's opening step to its
 * closing step. The steps that call into the host run inside LogController::guarded, so an
 * exception in one operation does not stop the others or keep the document from being closed.
 */
#include "AssetExportController.h"

#include "Document.h"
#include "DocumentData.h"
#include "ExportRequest.h"
#include "Host.h"
#include "Layer.h"

namespace Brindlet {

void AssetExportController::exportAssetsWithAction(
    const AssetExportAction& action, Host& host, Logs& logs)
{
    for (const auto& request : action.requests)
        exportAssetsWithRequest(request, action.outputDirectoryPath, host, logs);
}

void AssetExportController::exportAssetsWithRequest(const AssetExportAction::Request& request,
    const std::filesystem::path& outputDirectory, Host& host, Logs& logs)
{
    Document* document = nullptr;
    // document stays null when no type is found, when makeDocument gives null, or when either call
    // raises; all three end the request below, and the host's error text is dropped.
    LogController::guarded(logs, "Opening " + request.filePath, [&] {
        std::string error;
        const auto type = host.typeForContentsOfUrl(request.filePath, error);
        if (type)
            document = host.makeDocument(request.filePath, *type, error);
    });
    if (!document)
        return;
    // Each operation is guarded on its own, so one that raises still lets the later operations and
    // the closing step run.
    for (const auto& operation : request.operations) {
        LogController::guarded(logs, "Exporting assets of " + operation.layerIdentifier,
            [&] { exportAssetsWithOperation(operation, outputDirectory, *document, host, logs); });
    }
    LogController::guarded(logs, "Closing " + request.filePath, [&] { document->close(); });
}

void AssetExportController::exportAssetsWithOperation(const AssetExportAction::Operation& operation,
    const std::filesystem::path& outputDirectory, Document& document, Host& host, Logs& logs)
{
    // Only a symbol instance can start an operation; an identifier that names no layer, or a layer
    // of another kind, ends it with nothing exported.
    Layer* instance = document.documentData().layerWithId(operation.parentSymbolInstanceIdentifier);
    if (!instance || instance->kind() != LayerKind::SymbolInstance)
        return;

    // Working on a duplicate leaves the original instance where it was; the copy is taken out of
    // its parent and then moved onto the new artboard.
    Layer* copy = instance->duplicate();
    if (!copy)
        return;
    copy->removeFromParent();
    Layer* artboard = makeArtboardWithLayer(*copy, document, host);
    if (!artboard)
        return;

    // The temporary artboard must leave the document whatever the host does meanwhile.
    LogController::guarded(logs, "Rendering " + operation.layerIdentifier, [&] {
        Layer* current = copy;
        if (operation.indexes) {
            const auto& indexes = *operation.indexes;
            // One index is used per level; current turning null stops the loop and nothing is
            // exported.
            for (std::size_t i = 0; i < indexes.size() && current; ++i) {
                const auto index = indexes[i];
                if (current->kind() == LayerKind::SymbolInstance) {
                    Layer* master = current->symbolMaster();
                    // Detaching replaces the instance by a group so that its children can be
                    // reached by index.
                    current = detachReplacingWithGroup(*current);
                    if (!current)
                        break;
                    // The index that leads into the master's only group is used up by the group
                    // that detaching made in its place.
                    if (index == 0 && master) {
                        const auto masterLayers = master->layers();
                        if (masterLayers.size() == 1 && masterLayers.front()
                            && holdsLayers(masterLayers.front()->kind()))
                            continue;
                    }
                }
                // Only a layer that holds layers can be indexed; reaching a leaf with indexes
                // still left exports nothing.
                if (!holdsLayers(current->kind())) {
                    current = nullptr;
                    break;
                }
                // A negative index, which the reader lets through, ends the path here instead of
                // being cast to a huge size.
                current
                    = index < 0 ? nullptr : current->layerAtIndex(static_cast<std::size_t>(index));
            }
        }
        if (current)
            exportAssetFromLayer(*current, operation.layerIdentifier, operation.formats,
                outputDirectory, document, host);
    });
    // This runs whether rendering finished or raised, because guarded catches the rendering step's
    // exception.
    LogController::guarded(
        logs, "Removing the temporary artboard", [&] { artboard->removeFromParent(); });
}

void AssetExportController::exportAssetFromLayer(Layer& layer, const std::string& layerIdentifier,
    const std::vector<AssetExportAction::Format>& formats,
    const std::filesystem::path& outputDirectory, Document& document, Host& host)
{
    // When the host gives no export request for the layer, nothing is saved for any format.
    auto request = host.exportRequestForLayer(layer);
    if (!request)
        return;
    // The rect is set once and shared by every format and scale; a layer with no absolute rect
    // uses a default Rect.
    request->setRect(layer.absoluteRect().value_or(Rect {}));
    for (const auto& format : formats) {
        // The same request is reused, so format and scale are overwritten before each save.
        request->setFormat(format.type);
        for (const auto& scale : format.scales) {
            request->setScale(scale.value);
            // The identifier and suffix come from the caller: keep them to one file name inside
            // the output directory.
            const std::string fileName = layerIdentifier + "@" + scale.suffix + "." + format.type;
            // A name containing '/' would make operator/ add more than one path element; such a
            // scale is skipped and the remaining scales are still saved.
            if (fileName.find('/') != std::string::npos || fileName.find('\0') != std::string::npos)
                continue;
            document.saveArtboardOrSlice(*request, outputDirectory / fileName);
        }
    }
}

Layer* AssetExportController::makeArtboardWithLayer(Layer& layer, Document& document, Host& host)
{
    Layer* page = document.currentPage();
    Layer* artboard = host.makeArtboard();
    // Either being missing makes the caller end the operation without rendering.
    if (!page || !artboard)
        return nullptr;
    // The artboard takes the layer's size at the origin: a layer at (40, 60) sized 100 by 50 gives
    // the frame (0, 0, 100, 50).
    Rect frame = layer.absoluteRect().value_or(Rect {});
    frame.x = 0;
    frame.y = 0;
    artboard->setFrame(frame);
    page->addLayers({ artboard });
    artboard->setConstrainProportions(false);
    artboard->setBackgroundColor(Color {});
    layer.moveToLayer(*artboard, nullptr);
    return artboard;
}

} // namespace Brindlet
