/*
 * Implements the scripted host objects declared in FakeHost.h. Every layer is owned by its
 * FakeDocument, and each tree edit (removal, insertion, duplication, detaching) rewrites both the
 * child's parent pointer and the parent's children vector so the two stay in step. A call whose
 * name is in a throwingCalls set throws before it changes or records anything, so a test can fail
 * a chosen step. The document records what was saved, rendered and detached. FakeHost delivers a
 * held-back save completion only from runLoopOnce, and otherwise advances its clock by the whole
 * wait.
 */
#include "FakeHost.h"

#include <algorithm>
#include <stdexcept>

namespace BrindletTest {

FakeLayer::FakeLayer(FakeDocument& document, LayerKind kind, std::string id, std::string name)
    : document(document)
    , layerKind(kind)
    , id(std::move(id))
    , layerName(std::move(name))
{ }

// Throws when the exact method name was scripted into throwingCalls; callers run it first, so a
// throwing call leaves the layer untouched.
void FakeLayer::call(const char* method) const
{
    if (throwingCalls.count(method))
        throw std::runtime_error(std::string("NSInvalidArgumentException in ") + method);
}

// The child is made by the document, which owns it, and goes to the end of this layer's children;
// it needs no unlinking because make always gives a new layer.
FakeLayer& FakeLayer::add(
    LayerKind kind, std::string childId, std::string childName, std::optional<Rect> frame)
{
    FakeLayer& child = document.make(kind, std::move(childId), std::move(childName));
    child.layerFrame = frame;
    child.parent = this;
    children.push_back(&child);
    return child;
}

std::vector<std::string> FakeLayer::childIds() const
{
    std::vector<std::string> ids;
    for (auto* child : children)
        ids.push_back(child->id);
    return ids;
}

// Only kind, objectId, isVisible, removeFromParent, layers and the detach methods pass through
// call, so only those can be made to throw on a layer.
LayerKind FakeLayer::kind() const
{
    call("kind");
    return layerKind;
}

// A method counts as available unless a test listed it in missingMethods.
bool FakeLayer::respondsTo(HostMethod method) const
{
    return !missingMethods.count(method);
}

std::string FakeLayer::objectId() const
{
    call("objectID");
    return id;
}

std::string FakeLayer::name() const
{
    return layerName;
}

void FakeLayer::setName(const std::string& name)
{
    layerName = name;
}

std::optional<Rect> FakeLayer::frame() const
{
    return layerFrame;
}

void FakeLayer::setFrame(const Rect& frame)
{
    layerFrame = frame;
}

void FakeLayer::setConstrainProportions(bool constrain)
{
    constrainsProportions = constrain;
}

// A scripted absolute rectangle wins; without one the layer's own frame is returned, which may
// itself be empty.
std::optional<Rect> FakeLayer::absoluteRect() const
{
    return absolute ? absolute : layerFrame;
}

bool FakeLayer::isVisible() const
{
    call("isVisible");
    return visible;
}

bool FakeLayer::hasClippingMask() const
{
    return clippingMask;
}

void FakeLayer::setHasClippingMask(bool hasClippingMask)
{
    clippingMask = hasClippingMask;
}

std::optional<Brindlet::FlowLink> FakeLayer::flow() const
{
    return flowLink;
}

void FakeLayer::setFlow(const std::optional<Brindlet::FlowLink>& flow)
{
    flowLink = flow;
}

std::vector<Brindlet::ExportFormat> FakeLayer::exportFormats() const
{
    return formats;
}

void FakeLayer::setExportFormats(const std::vector<Brindlet::ExportFormat>& newFormats)
{
    formats = newFormats;
}

void FakeLayer::setExportLayerOptions(int options)
{
    exportLayerOptions = options;
}

Brindlet::Layer* FakeLayer::parentGroup() const
{
    return parent;
}

void FakeLayer::removeFromParent()
{
    call("removeFromParent");
    // After the throw check, a layer without a parent, such as the page or a layer fresh from
    // make, is left as it is.
    if (!parent)
        return;
    auto& siblings = parent->children;
    // Erase-remove drops every entry of this layer, then the link is cleared so layerWithId no
    // longer finds it.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent = nullptr;
}

Brindlet::Layer* FakeLayer::duplicate()
{
    // Only a layer inside a tree can be duplicated; the page or a detached layer gives nullptr.
    if (!parent)
        return nullptr;
    // copyInto appends the copy at the parent's end, so it is popped and reinserted right after
    // the original: [a, this, b] becomes [a, this, b, copy], then [a, this, copy, b].
    FakeLayer* copy = copyInto(*parent);
    auto& siblings = parent->children;
    siblings.pop_back();
    siblings.insert(std::find(siblings.begin(), siblings.end(), this) + 1, copy);
    return copy;
}

void FakeLayer::moveToLayer(Brindlet::Layer& group, Brindlet::Layer* beforeLayer)
{
    // Unlinking first keeps a move within the same group from leaving two entries, and a scripted
    // throw stops the move before anything changes.
    removeFromParent();
    auto& target = static_cast<FakeLayer&>(group);
    // A beforeLayer that is null or not a child of the target matches end(), so the layer is
    // appended.
    auto position = std::find(target.children.begin(), target.children.end(), beforeLayer);
    target.children.insert(position, this);
    parent = &target;
}

std::vector<Brindlet::Layer*> FakeLayer::layers() const
{
    call("layers");
    // Hands out a copy of the children as base pointers, so later tree edits do not change a
    // vector already returned.
    return { children.begin(), children.end() };
}

Brindlet::Layer* FakeLayer::layerAtIndex(std::size_t index) const
{
    return index < children.size() ? children[index] : nullptr;
}

void FakeLayer::insertLayer(Brindlet::Layer& layer, std::size_t index)
{
    auto& child = static_cast<FakeLayer&>(layer);
    // The child is unlinked before the index is used, so a move within one parent counts positions
    // without it; an index past the end is clamped, e.g. index 5 into two children inserts at
    // position 2.
    child.removeFromParent();
    children.insert(
        children.begin() + static_cast<std::ptrdiff_t>(std::min(index, children.size())), &child);
    child.parent = this;
}

// Only counts the call; the options are ignored.
void FakeLayer::fixGeometry(int)
{
    ++fixGeometryCalls;
}

void FakeLayer::legacyFixGeometry(int)
{
    ++legacyFixGeometryCalls;
}

void FakeLayer::addLayers(const std::vector<Brindlet::Layer*>& layers)
{
    for (auto* layer : layers)
        insertLayer(*layer, children.size());
}

void FakeLayer::setBackgroundColor(const Brindlet::Color& color)
{
    background = color;
}

std::string FakeLayer::symbolId() const
{
    return symbolIdentifier;
}

Brindlet::Layer* FakeLayer::symbolMaster() const
{
    return master;
}

std::size_t FakeLayer::overrideValueCount() const
{
    return overrides;
}

// Recursive copy under newParent: each copy, children included, gets a fresh "made-N" id and keeps
// kind, name, frame, visibility, clipping mask, export formats, flow and symbol fields, while
// absolute rect, background, missing or throwing methods and detach settings take their defaults.
FakeLayer* FakeLayer::copyInto(FakeLayer& newParent) const
{
    FakeLayer& copy = newParent.add(layerKind, document.nextId(), layerName, layerFrame);
    copy.visible = visible;
    copy.clippingMask = clippingMask;
    copy.formats = formats;
    copy.flowLink = flowLink;
    copy.symbolIdentifier = symbolIdentifier;
    copy.master = master;
    copy.overrides = overrides;
    for (const auto* child : children)
        child->copyInto(copy);
    return &copy;
}

// The scripted throw comes first; after it, the method name and this instance's id are recorded
// even when no group comes back.
FakeLayer* FakeLayer::replaceByGroup(const char* method)
{
    call(method);
    document.detachMethods.push_back(method);
    document.detachedInstances.push_back(id);
    // With detachGivesNothing set or no parent, the instance stays where it is.
    if (detachGivesNothing || !parent)
        return nullptr;
    // Like the host, a master that holds a single group gives that group itself.
    const bool singleGroup = master && master->children.size() == 1
        && master->children.front()->layerKind == LayerKind::Group;
    // For a single-group master the copy is made straight into the parent, which appends it, so it
    // is popped below and only takes the instance's slot at the end; otherwise the new group
    // starts without a parent.
    FakeLayer& group = singleGroup ? *master->children.front()->copyInto(*parent)
                                   : document.make(LayerKind::Group, document.nextId(), layerName);
    if (singleGroup) {
        parent->children.pop_back();
        // The copied group takes the instance's name, not the master group's.
        group.layerName = layerName;
    }
    group.layerFrame = detachedGroupFrame ? detachedGroupFrame : layerFrame;
    group.formats = formats;
    group.missingMethods = detachedGroupMissingMethods;
    // A master of any other shape has each child deep-copied into the new group; with no master
    // the group stays empty.
    if (master && !singleGroup) {
        for (const auto* child : master->children)
            child->copyInto(group);
    }
    if (detachedGroupGetsExtraLayer)
        group.add(LayerKind::Layer, document.nextId(), "extra");
    // The group takes the instance's exact slot, so the instance must still be listed among its
    // parent's children here.
    auto& siblings = parent->children;
    *std::find(siblings.begin(), siblings.end(), this) = &group;
    group.parent = parent;
    // The replaced instance stays owned by the document with no parent, so layerWithId stops
    // finding it while find still does.
    parent = nullptr;
    return &group;
}

Brindlet::Layer* FakeLayer::detachStylesAndReplaceWithGroup()
{
    return replaceByGroup("detachStylesAndReplaceWithGroup");
}

Brindlet::Layer* FakeLayer::detachStylesAndReplaceWithGroupRecursively(bool recursively)
{
    // A recursive request returns nullptr at once, with no throw check and no record; only the
    // non-recursive form detaches.
    return recursively ? nullptr : replaceByGroup("detachStylesAndReplaceWithGroupRecursively");
}

Brindlet::Layer* FakeLayer::detachByReplacingWithGroup()
{
    return replaceByGroup("detachByReplacingWithGroup");
}

bool FakeForeignObject::isForeignSymbol() const
{
    return foreignSymbol;
}

std::string FakeForeignObject::sourceLibraryName() const
{
    if (throws)
        throw std::runtime_error("NSRangeException: library is gone");
    return libraryName;
}

Brindlet::Layer* FakeForeignObject::symbolMaster() const
{
    return master;
}

FakeDocument::FakeDocument()
    : page(make(LayerKind::Page, "page", "Page 1"))
{ }

FakeLayer& FakeDocument::make(LayerKind kind, std::string id, std::string name)
{
    // Layers are held by unique_ptr, so references handed out stay valid as the vector grows.
    m_layers.push_back(std::make_unique<FakeLayer>(*this, kind, std::move(id), std::move(name)));
    return *m_layers.back();
}

FakeLayer* FakeDocument::find(const std::string& id) const
{
    // Searches every layer ever made, detached ones included; with duplicate ids the first one
    // made wins.
    for (const auto& layer : m_layers) {
        if (layer->id == id)
            return layer.get();
    }
    return nullptr;
}

std::string FakeDocument::nextId()
{
    // Pre-increment makes the first id "made-1"; one counter serves every layer of this document.
    return "made-" + std::to_string(++m_nextId);
}

FakeForeignObject& FakeDocument::addForeignSymbol(FakeLayer& master, std::string libraryName)
{
    auto object = std::make_unique<FakeForeignObject>();
    object->master = &master;
    object->libraryName = std::move(libraryName);
    foreignObjects.push_back(std::move(object));
    return *foreignObjects.back();
}

Brindlet::DocumentData& FakeDocument::documentData()
{
    // The document is its own DocumentData, so both interfaces reach the same layers and records.
    return *this;
}

Brindlet::Layer* FakeDocument::currentPage()
{
    return &page;
}

void FakeDocument::saveToUrl(
    const std::filesystem::path& path, const std::string& type, int, SaveCompletion completion)
{
    // The throw check comes before recording, so a throwing save leaves savedPaths and savedTypes
    // unchanged.
    if (throwingCalls.count("saveToURL"))
        throw std::runtime_error("NSInternalInconsistencyException: document is busy");
    savedPaths.push_back(path.string());
    savedTypes.push_back(type);
    // The completion runs at once with no error, at once with an error text, later from
    // FakeHost::runLoopOnce (only while this is the host's open document), or never, in which case
    // it is dropped; the save operation is ignored.
    switch (saveAnswer) {
    case SaveAnswer::AtOnce:
        completion(std::nullopt);
        break;
    case SaveAnswer::WithError:
        completion(std::string("The disk is full."));
        break;
    case SaveAnswer::OnLaterTurn:
        pendingCompletion = std::move(completion);
        break;
    case SaveAnswer::Never:
        break;
    }
}

bool FakeDocument::saveArtboardOrSlice(
    Brindlet::ExportRequest& request, const std::filesystem::path& path)
{
    // The request must be a FakeExportRequest; each call records one RenderedFile and reports
    // success.
    auto& fake = static_cast<FakeExportRequest&>(request);
    renderedFiles.push_back({ fake.layerId, path.string(), fake.format, fake.scale, fake.rect });
    return true;
}

void FakeDocument::close()
{
    closed = true;
}

std::vector<Brindlet::ForeignObject*> FakeDocument::allForeignObjects() const
{
    std::vector<Brindlet::ForeignObject*> objects;
    for (const auto& object : foreignObjects)
        objects.push_back(object.get());
    return objects;
}

Brindlet::Layer* FakeDocument::artboardWithId(const std::string& objectId) const
{
    // The throw key carries the id, so one lookup can fail while others succeed, e.g.
    // "artboardWithID:a1".
    if (throwingCalls.count("artboardWithID:" + objectId))
        throw std::runtime_error("NSGenericException: artboard lookup failed");
    auto* layer = find(objectId);
    // Only a layer whose kind Brindlet::isArtboard accepts and that sits directly on the page is
    // returned; a nested or detached one gives nullptr.
    return layer && Brindlet::isArtboard(layer->layerKind) && layer->parent == &page ? layer
                                                                                     : nullptr;
}

Brindlet::Layer* FakeDocument::layerWithId(const std::string& objectId) const
{
    auto* layer = find(objectId);
    // A layer without a parent counts as absent: the page, removed or replaced layers, and new
    // slices or artboards not yet inserted.
    return layer && layer->parent ? layer : nullptr;
}

FakeExportRequest::FakeExportRequest(std::string layerId)
    : layerId(std::move(layerId))
{ }

void FakeExportRequest::setRect(const Rect& newRect)
{
    rect = newRect;
}

void FakeExportRequest::setFormat(const std::string& newFormat)
{
    format = newFormat;
}

void FakeExportRequest::setScale(double newScale)
{
    scale = newScale;
}

void FakeHost::call(const char* method)
{
    // The counter goes up before the throw check, so thrown calls are counted too.
    ++calls;
    if (throwingCalls.count(method))
        throw std::runtime_error(std::string("NSInternalInconsistencyException in ") + method);
}

std::optional<std::string> FakeHost::typeForContentsOfUrl(
    const std::filesystem::path& path, std::string& error)
{
    call("typeForContentsOfURL");
    auto found = typeByPath.find(path.string());
    if (found == typeByPath.end()) {
        error = "The file couldn’t be opened.";
        return std::nullopt;
    }
    return found->second;
}

Brindlet::Document* FakeHost::makeDocument(
    const std::filesystem::path& path, const std::string&, std::string& error)
{
    call("makeDocumentWithContentsOfURL");
    // A missing path leaves any earlier open document in place; a found one becomes the target of
    // makeSliceLayer, makeArtboard and runLoopOnce. The type argument is ignored.
    auto found = documentByPath.find(path.string());
    if (found == documentByPath.end()) {
        error = "The document is damaged.";
        return nullptr;
    }
    m_openDocument = found->second;
    return m_openDocument;
}

Brindlet::Layer* FakeHost::makeSliceLayer()
{
    call("MSSliceLayer");
    // A document must already be open; the new layer has no parent and no frame until it is
    // inserted.
    return &m_openDocument->make(LayerKind::Slice, m_openDocument->nextId(), "Slice");
}

Brindlet::Layer* FakeHost::makeArtboard()
{
    call("MSArtboardGroup");
    return &m_openDocument->make(LayerKind::Artboard, m_openDocument->nextId(), "Artboard");
}

std::optional<Rect> FakeHost::trimmedRectForLayer(Brindlet::Layer&)
{
    call("MSSliceTrimming");
    return trimmedRect;
}

std::unique_ptr<Brindlet::ExportRequest> FakeHost::exportRequestForLayer(Brindlet::Layer& layer)
{
    call("MSExportRequest");
    // Reads the layer's objectId, so a layer scripted to throw on "objectID" makes this throw
    // after the host call was counted.
    return std::make_unique<FakeExportRequest>(layer.objectId());
}

void FakeHost::runLoopOnce(std::chrono::milliseconds limit)
{
    ++runLoopTurns;
    // Only the open document's held completion is delivered, always as success and without moving
    // the clock; it is cleared before running so that a completion starting another save can hold
    // a new one. An empty turn adds the whole limit, e.g. three empty 100 ms turns move now() by
    // 300 ms.
    if (m_openDocument && m_openDocument->pendingCompletion) {
        auto completion = std::move(m_openDocument->pendingCompletion);
        m_openDocument->pendingCompletion = nullptr;
        completion(std::nullopt);
        return;
    }
    // Nothing arrived: the turn waited for as long as it was allowed to.
    currentTime += limit;
}

Brindlet::Host::Clock::time_point FakeHost::now() const
{
    return currentTime;
}

FakeCommand::FakeCommand(FakeHost& host)
    : m_host(host)
{ }

Brindlet::Host& FakeCommand::host()
{
    return m_host;
}

void FakeCommand::setValue(
    const Brindlet::UserInfoValue& value, std::string_view key, Brindlet::Layer& layer)
{
    // The layer must be a FakeLayer; a second value under the same key on the same layer replaces
    // the first.
    userInfo[static_cast<FakeLayer&>(layer).id][std::string(key)] = value;
}

std::string FakeCommand::text(const std::string& layerId, const std::string& key) const
{
    // Looks up by id rather than by layer, so values stay readable after their layer has been
    // removed or replaced.
    auto layer = userInfo.find(layerId);
    if (layer == userInfo.end())
        return "<none>";
    auto value = layer->second.find(key);
    if (value == layer->second.end() || !std::holds_alternative<std::string>(value->second))
        return "<none>";
    return std::get<std::string>(value->second);
}

} // namespace BrindletTest
