/*
 * Detaches symbol instances in a working copy of a design file: a Run copies the file or takes the
 * given temporary path, opens it through the host, records the library name of each foreign
 * symbol, picks the artboards to walk, walks each one depth first, then saves and closes the
 * document. The walk passes three things down together: the group being walked, the matching layer
 * on the master side, and a path string built from master-side identifiers, which is hashed into
 * each touched layer's generated identifier. Detached instances become groups that are walked in
 * turn, so instances nested inside them are detached as well.
 */
#include "DetachSymbolInstancesController.h"

#include "Command.h"
#include "DetachSymbolInstancesAction.h"
#include "Digest.h"
#include "Document.h"
#include "DocumentData.h"
#include "ForeignObject.h"
#include "Host.h"
#include "Layer.h"
#include "PluginUserInfoKeys.h"
#include "SymbolComplexityController.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

namespace Brindlet {

namespace {

namespace Keys = PluginUserInfoKeys;

// Wraps text in curly double quotes for log messages.
std::string quoted(const std::string& text)
{
    return "\u201c" + text + "\u201d";
}

std::string describe(const Layer& layer)
{
    // The result reads "<" followed by the kind, a space, the object id and ">"; LayerKind::Layer
    // keeps the word "layer".
    const char* kind = "layer";
    switch (layer.kind()) {
    case LayerKind::Group:
        kind = "group";
        break;
    case LayerKind::Artboard:
        kind = "artboard";
        break;
    case LayerKind::SymbolMaster:
        kind = "symbol master";
        break;
    case LayerKind::SymbolInstance:
        kind = "symbol instance";
        break;
    case LayerKind::Slice:
        kind = "slice";
        break;
    case LayerKind::Page:
        kind = "page";
        break;
    case LayerKind::Layer:
        break;
    }
    return std::string("<") + kind + " " + layer.objectId() + ">";
}

// A set that keeps the order in which layers were first added, so that runs are repeatable.
class LayerSet
{
public:
    // Insertion is a linear search; a layer added again keeps its first position.
    void insert(Layer* layer)
    {
        if (std::find(m_layers.begin(), m_layers.end(), layer) == m_layers.end())
            m_layers.push_back(layer);
    }
    const std::vector<Layer*>& layers() const { return m_layers; }

private:
    std::vector<Layer*> m_layers;
};

// The state of one run, shared by the walks of all artboards.
class Run
{
public:
    // The host is fetched from the command once and reused for the whole run.
    Run(const DetachSymbolInstancesAction& action, Command& command, Logs& logs)
        : m_action(action)
        , m_command(command)
        , m_host(command.host())
        , m_logs(logs)
    { }

    void perform();

private:
    std::optional<std::filesystem::path> prepareWorkingFile();
    void readLibraryNames(Document& document);
    std::vector<Layer*> artboardsToWalk(Document& document);
    void save(Document& document, const std::filesystem::path& workingFile);

    void walkGroup(Layer& group, Layer* masterSide, const std::optional<std::string>& path);
    void walkLayer(Layer& group, Layer& layer, std::size_t index, Layer* masterSide,
        const std::optional<std::string>& path, bool& removedLayer);
    void detachInstance(Layer& instance, const std::optional<std::string>& path);
    void fitGeometry(Layer& group);
    void writeIdentifiers(Layer& layer, const std::string& path);
    void log(std::string message, int type, std::string detail)
    {
        m_logs.push_back(
            LogController::createWithMessage(std::move(message), type, std::move(detail)));
    }

    // The action, command and logs are referenced, not owned, so a Run must not outlive them; it
    // lives only inside detachSymbolInstancesWithAction.
    const DetachSymbolInstancesAction& m_action;
    Command& m_command;
    Host& m_host;
    Logs& m_logs;
    // Filled by readLibraryNames before any walk, keyed by the master's symbol id, and looked up
    // by detachInstance through each instance's symbol id.
    std::map<std::string, std::string> m_libraryNameBySymbolIdentifier;
};

void Run::perform()
{
    const auto workingFile = prepareWorkingFile();
    if (!workingFile)
        return;

    // A host exception in these steps is the step's failure: reporting it as a mere warning
    // would let the caller take an untouched copy for a finished one.
    std::optional<std::string> type;
    std::string typeError;
    // If the host raises, type stays empty and the exception's text is left in typeError, so both
    // kinds of failure reach the same error log below.
    LogController::catchingHostExceptions(
        typeError, [&] { type = m_host.typeForContentsOfUrl(*workingFile, typeError); });
    if (!type) {
        log("Getting file type failed.", LogController::Error,
            "Getting file type for " + quoted(fileUrlText(workingFile->string())) + " failed. "
                + typeError);
        return;
    }

    Document* document = nullptr;
    std::string documentError;
    LogController::catchingHostExceptions(
        documentError, [&] { document = m_host.makeDocument(*workingFile, *type, documentError); });
    if (!document) {
        log("Getting document failed.", LogController::Error, documentError);
        return;
    }

    // From here on the document is open: whatever the host raises, it is saved and closed.
    LogController::guarded(m_logs, "Reading foreign objects", [&] { readLibraryNames(*document); });
    std::vector<Layer*> artboards;
    LogController::guarded(
        m_logs, "Finding artboards", [&] { artboards = artboardsToWalk(*document); });
    // A walk that raises part-way keeps the changes it made so far, and the other artboards are
    // still walked.
    for (Layer* artboard : artboards) {
        LogController::guarded(m_logs, "Detaching symbol instances in an artboard",
            [&] { walkGroup(*artboard, nullptr, std::nullopt); });
    }
    // save is not guarded: it catches host exceptions itself and logs them as fatal.
    save(*document, *workingFile);
    LogController::guarded(m_logs, "Closing document", [&] { document->close(); });
}

std::optional<std::filesystem::path> Run::prepareWorkingFile()
{
    // A given temporary path is opened as it stands: nothing is copied to it and the output file
    // path is not used.
    if (m_action.temporaryFilePath)
        return std::filesystem::path(*m_action.temporaryFilePath);

    // Like the host's file manager, never replace an existing file: the destination may be
    // the user's own document.
    std::error_code error;
    const std::filesystem::path source(m_action.filePath);
    const std::filesystem::path destination(m_action.outputFilePath);
    bool copied = false;
    // If existence cannot be checked, exists sets error and no copy is tried.
    if (std::filesystem::exists(destination, error))
        error = std::make_error_code(std::errc::file_exists);
    else if (!error)
        copied = std::filesystem::copy_file(source, destination, error);
    // The fallback text covers copy_file returning false without setting an error.
    if (!copied || error) {
        log("Copying design file failed.", LogController::Error,
            "Copying design file from " + quoted(fileUrlText(m_action.filePath)) + " to "
                + quoted(fileUrlText(m_action.outputFilePath)) + " failed. "
                + (error ? error.message() : std::string("The file was not copied.")));
        return std::nullopt;
    }
    // The output file becomes the working file that is opened, changed and saved over.
    return destination;
}

void Run::readLibraryNames(Document& document)
{
    for (ForeignObject* object : document.documentData().allForeignObjects()) {
        if (!object)
            continue;
        std::string reason;
        // Each object has its own try so that one failure skips only its own name; the continue
        // statements inside the try skip the warning, which is reached only after a catch.
        try {
            if (!object->isForeignSymbol())
                continue;
            Layer* master = object->symbolMaster();
            if (!master)
                continue;
            // A later foreign object with the same symbol id overwrites the earlier name.
            m_libraryNameBySymbolIdentifier[master->symbolId()] = object->sourceLibraryName();
            continue;
        } catch (const std::exception& exception) {
            reason = exception.what();
        } catch (...) {
            reason = "An exception of unknown kind was raised.";
        }
        log("Reading library name of foreign object failed.", LogController::Warning, reason);
    }
}

std::vector<Layer*> Run::artboardsToWalk(Document& document)
{
    // Plain artboards are walked first, in the order found, followed by the requested symbol
    // masters ranked by complexity.
    LayerSet plain;
    LayerSet masters;
    DocumentData& data = document.documentData();
    for (const std::string& identifier : m_action.artboardIdentifiers) {
        LogController::guarded(m_logs, "Getting artboard " + quoted(identifier), [&] {
            Layer* artboard = data.artboardWithId(identifier);
            if (!artboard) {
                log("Getting artboard failed.", LogController::Error,
                    "Getting artboard from id " + quoted(identifier) + " failed.");
                return;
            }
            if (artboard->kind() == LayerKind::SymbolMaster)
                masters.insert(artboard);
            else
                plain.insert(artboard);

            // Instances on neighbours that overlap the artboard show through it, so their
            // artboards are treated too.
            Layer* page = artboard->parentGroup();
            if (!page)
                return;
            // An artboard without a frame is compared as a default Rect.
            const Rect frame = artboard->frame().value_or(Rect {});
            for (Layer* other : page->layers()) {
                if (!other || other == artboard || !isArtboard(other->kind()))
                    continue;
                // An overlapping neighbour always goes into the plain set, never into masters.
                if (other->frame().value_or(Rect {}).intersects(frame))
                    plain.insert(other);
            }
        });
    }

    std::vector<SymbolComplexityController::Entry> entries;
    for (Layer* master : masters.layers()) {
        // If measuring raises, complexity stays 0, so that master sorts after every master with a
        // higher complexity.
        SymbolComplexityController::Entry entry { 0, master };
        LogController::guarded(m_logs, "Measuring symbol " + quoted(master->objectId()),
            [&] { entry = SymbolComplexityController::complexityForSymbol(*master); });
        entries.push_back(entry);
    }
    // stable_sort orders by falling complexity and keeps equal ones in request order: A, B, C with
    // complexities 3, 5, 3 come out B, A, C.
    std::stable_sort(entries.begin(), entries.end(),
        [](const auto& a, const auto& b) { return a.complexity > b.complexity; });

    std::vector<Layer*> artboards = plain.layers();
    for (const auto& entry : entries)
        artboards.push_back(entry.symbol);
    return artboards;
}

void Run::save(Document& document, const std::filesystem::path& workingFile)
{
    // Shared with the completion handler, which a slow host may still call after the wait
    // has given up.
    struct SaveState
    {
        bool finished = false;
        std::optional<std::string> error;
    };
    // The state is held by a shared_ptr so the callback's copy keeps it alive after save returns.
    auto state = std::make_shared<SaveState>();
    std::string exceptionText;
    // The result is true only when the block ran without a host exception.
    const bool finishedWaiting = LogController::catchingHostExceptions(exceptionText, [&] {
        document.saveToUrl(workingFile, DetachSymbolInstancesController::savedDocumentType, 0,
            [state](const std::optional<std::string>& error) {
                state->finished = true;
                state->error = error;
            });

        // A host that never calls back must not hold the command for ever.
        const auto deadline = m_host.now() + DetachSymbolInstancesController::saveTimeout;
        // Each runLoopOnce lets the host work for at most the time left, then the deadline is
        // checked again; with 12.3456 seconds left, ceil asks for 12346 milliseconds.
        while (!state->finished) {
            const auto now = m_host.now();
            if (now >= deadline) {
                // A timeout is recorded as a save error even though the callback may still arrive
                // later.
                state->error = "The save did not finish within "
                    + std::to_string(DetachSymbolInstancesController::saveTimeout.count())
                    + " seconds.";
                break;
            }
            m_host.runLoopOnce(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
        }
    });
    // On a host exception, its text replaces any error the callback had set.
    if (!finishedWaiting)
        state->error = exceptionText;
    // Any save error, timeout or exception is logged as fatal; no error means the callback
    // reported success in time.
    if (state->error) {
        log("Saving design file failed.", LogController::Fatal,
            "Saving design file to " + quoted(fileUrlText(workingFile.string())) + " failed. "
                + *state->error);
    }
}

void Run::walkGroup(Layer& group, Layer* masterSide, const std::optional<std::string>& path)
{
    // The group's own list changes while instances are replaced and hidden layers removed.
    const std::vector<Layer*> layers = group.layers();
    // Set only when a hidden layer directly in this group is removed; removals deeper down are
    // tidied by their own walkGroup.
    bool removedLayer = false;
    // index is the position in the snapshot, the original order, which is what matches layers to
    // the master's layers by index.
    for (std::size_t index = 0; index < layers.size(); ++index) {
        if (!layers[index])
            continue;
        LogController::guarded(m_logs,
            "Detaching symbol instances in layer " + quoted(layers[index]->objectId()),
            [&] { walkLayer(group, *layers[index], index, masterSide, path, removedLayer); });
    }

    // Artboards are never removed or refitted; another group left empty is removed, otherwise its
    // bounds are refitted to what remains.
    if (!removedLayer || isArtboard(group.kind()))
        return;
    LogController::guarded(m_logs, "Tidying group " + quoted(group.objectId()), [&] {
        if (group.layers().empty())
            group.removeFromParent();
        else
            fitGeometry(group);
    });
}

void Run::walkLayer(Layer& group, Layer& layer, std::size_t index, Layer* masterSide,
    const std::optional<std::string>& path, bool& removedLayer)
{
    Layer* counterpart = nullptr;
    std::string part = "(null)";
    // With no master side, part stays "(null)"; outside any instance path is also empty, so no
    // identifiers are written.
    if (masterSide) {
        counterpart = holdsLayers(masterSide->kind()) ? masterSide->layerAtIndex(index) : nullptr;
        if (counterpart) {
            part = counterpart->objectId();
        } else {
            // Without a counterpart the index stands in the path, and the layer's own walk gets no
            // master side below it.
            part = std::to_string(index);
            log("Matching layers by index failed.", LogController::Warning,
                "Matching layers by index failed for index " + std::to_string(index)
                    + " in symbol instance " + quoted(layer.name()) + " and master symbol "
                    + quoted(masterSide->name()));
        }
    }

    std::optional<std::string> layerPath;
    if (path) {
        // Path "abc" with counterpart id "X9" gives "abc-X9"; with no master side it gives
        // "abc-(null)".
        layerPath = *path + "-" + part;
        writeIdentifiers(layer, *layerPath);
    }

    const LayerKind kind = layer.kind();
    // A hidden layer that is a clipping mask is not removed; it is detached or walked like a
    // visible one.
    if (!layer.isVisible() && !layer.hasClippingMask()) {
        layer.removeFromParent();
        removedLayer = true;
    } else if (kind == LayerKind::SymbolInstance) {
        // The instance's children are walked from inside detachInstance, with its master as their
        // master side.
        detachInstance(layer, layerPath);
    } else if (holdsLayers(kind)) {
        // counterpart may be null, in which case the children are walked without matching.
        walkGroup(layer, counterpart, layerPath);
    }
}

void Run::writeIdentifiers(Layer& layer, const std::string& path)
{
    // The generated identifier is the MD5 of the path alone, so the same path always yields the
    // same value; the object id is kept beside it as the export identifier.
    m_command.setValue(md5(path), Keys::generatedIdentifier, layer);
    m_command.setValue(layer.objectId(), Keys::exportIdentifier, layer);
}

void Run::fitGeometry(Layer& group)
{
    // FixGeometry is preferred, the legacy method is the fallback, and with neither the group
    // keeps its geometry and an error is logged.
    if (group.respondsTo(HostMethod::FixGeometry))
        group.fixGeometry(0);
    else if (group.respondsTo(HostMethod::LegacyFixGeometry))
        group.legacyFixGeometry(0);
    else
        log("Fixing geometry after detaching symbols failed.", LogController::Error,
            describe(group) + " " + group.name());
}

void Run::detachInstance(Layer& instance, const std::optional<std::string>& path)
{
    Layer* master = instance.symbolMaster();
    std::optional<std::string> libraryName;
    if (auto found = m_libraryNameBySymbolIdentifier.find(instance.symbolId());
        found != m_libraryNameBySymbolIdentifier.end())
        libraryName = found->second;

    // Formats come from the master only when the instance has none, so the instance's own export
    // settings win.
    if (master && instance.exportFormats().empty()) {
        auto formats = master->exportFormats();
        if (!formats.empty())
            instance.setExportFormats(formats);
    }
    if (master && !m_action.useSymbolInstanceNames)
        instance.setName(master->name());

    // Flow, frame and path are taken before detaching replaces the instance.
    const auto flow = instance.flow();
    const Rect instanceFrame = instance.frame().value_or(Rect {});
    // An instance outside any detached instance starts its path from its own object id; a nested
    // one continues its parent's path.
    const std::string instancePath = path ? *path : instance.objectId();

    Layer* group = detachReplacingWithGroup(instance);
    if (!group) {
        log("Detaching symbol instance group failed.", LogController::Warning,
            "Detaching symbol instance group " + quoted(instance.name()) + " failed.");
        return;
    }

    const std::vector<Layer*> children = group->layers();
    for (Layer* child : children) {
        // Slices in the detached content get export layer option 2, the same value the new slice
        // receives below.
        if (child && child->kind() == LayerKind::Slice)
            child->setExportLayerOptions(2);
    }
    // A lone child that masks would clip nothing but itself, and would hide the group's bounds.
    if (children.size() == 1 && children.front()
        && children.front()->respondsTo(HostMethod::SetHasClippingMask))
        children.front()->setHasClippingMask(false);

    if (flow && !group->flow())
        group->setFlow(flow);

    // The master becomes the master side, so the group's children are matched to the master's
    // layers by index.
    walkGroup(*group, master, instancePath);

    // The group's bounds are its content's; a slice keeps the instance's own bounds for
    // export and hit testing wherever the two differ.
    const Rect groupFrame = group->frame().value_or(Rect {});
    bool needsSlice = true;
    // An instance 100 by 40 and a group 100 by 40 without export formats need no slice; a group 90
    // by 40 always gets one.
    if (instanceFrame.hasSameSize(groupFrame)) {
        needsSlice = !group->exportFormats().empty()
            && !m_host.trimmedRectForLayer(*group).value_or(Rect {}).hasSameSize(instanceFrame);
    }
    if (needsSlice) {
        if (Layer* slice = m_host.makeSliceLayer()) {
            // The slice frame is relative to the group: an instance at (10, 20) and a group at
            // (12, 25) give a slice at (-2, -5), sized as the instance.
            const Rect sliceFrame { instanceFrame.x - groupFrame.x, instanceFrame.y - groupFrame.y,
                instanceFrame.width, instanceFrame.height };
            slice->setFrame(sliceFrame);
            group->insertLayer(*slice, 0);
            // A refit is needed only when the slice reaches beyond the group's old origin or size.
            if (sliceFrame.x != 0 || sliceFrame.y != 0 || !instanceFrame.hasSameSize(groupFrame))
                fitGeometry(*group);
            m_command.setValue(true, Keys::isEphemeral, *slice);
            const auto formats = group->exportFormats();
            // With formats, the slice carries the export and the group's export identifier points
            // at the slice; without them the group is marked interactive instead.
            if (!formats.empty()) {
                slice->setExportFormats(formats);
                slice->setExportLayerOptions(2);
                m_command.setValue(slice->objectId(), Keys::exportIdentifier, *group);
            } else {
                m_command.setValue(true, Keys::isInteractive, *group);
            }
        }
    }

    const auto noValue = UserInfoValue {};
    // These three keys are written on every detached group, with no value when there is no master
    // or no library name.
    m_command.setValue(
        master ? UserInfoValue(master->objectId()) : noValue, Keys::componentIdentifier, *group);
    m_command.setValue(
        master ? UserInfoValue(master->name()) : noValue, Keys::componentName, *group);
    m_command.setValue(
        libraryName ? UserInfoValue(*libraryName) : noValue, Keys::libraryName, *group);
    writeIdentifiers(*group, instancePath);
}

} // namespace

void DetachSymbolInstancesController::detachSymbolInstancesWithAction(
    const DetachSymbolInstancesAction& action, Command& command, Logs& logs)
{
    // A Run exists only for this call, so library names never carry over between actions, and any
    // exception leaving perform is caught by guarded.
    LogController::guarded(logs, "Detaching symbol instances", [&] {
        Run run(action, command, logs);
        run.perform();
    });
}

} // namespace Brindlet
