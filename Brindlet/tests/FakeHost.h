/*
 * Declares the host objects that tests script through public fields before a run and read back
 * after it. A FakeDocument owns every FakeLayer made through make, while layers point to each
 * other only through raw parent and children pointers. FakeHost looks documents up by path and
 * builds new layers in, and delivers completions to, the last one it opened. FakeCommand keeps
 * user-info values keyed by layer id, and export requests only hold values that the document
 * copies when rendering.
 */
#pragma once

#include <Brindlet/Command.h>
#include <Brindlet/Document.h>
#include <Brindlet/DocumentData.h>
#include <Brindlet/ExportRequest.h>
#include <Brindlet/ForeignObject.h>
#include <Brindlet/Host.h>
#include <Brindlet/Layer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// An in-memory stand-in for the design application: a layer tree per document, host methods that
// can be taken away or made to throw, a save that answers when told, and a recorded user-info
// store.
namespace BrindletTest {

using Brindlet::HostMethod;
using Brindlet::LayerKind;
using Brindlet::Rect;

class FakeDocument;

class FakeLayer : public Brindlet::Layer
{
public:
    FakeLayer(FakeDocument& document, LayerKind kind, std::string id, std::string name);

    // Scripting and inspection, open to the tests.
    FakeDocument& document;
    LayerKind layerKind;
    std::string id;
    std::string layerName;
    // Empty means no frame; add gives {0, 0, 10, 10} unless told otherwise, and make gives none.
    std::optional<Rect> layerFrame;
    // When set, absoluteRect returns this instead of the frame.
    std::optional<Rect> absolute;
    bool visible = true;
    bool clippingMask = false;
    std::optional<Brindlet::FlowLink> flowLink;
    std::vector<Brindlet::ExportFormat> formats;
    // Stays -1 until setExportLayerOptions stores a value.
    int exportLayerOptions = -1;
    bool constrainsProportions = true;
    std::optional<Brindlet::Color> background;
    // Null for the page, for made layers never inserted, and for removed or replaced layers.
    FakeLayer* parent = nullptr;
    // Not owning; this order is what layers(), layerAtIndex and childIds report.
    std::vector<FakeLayer*> children;
    std::set<HostMethod> missingMethods;
    // Matched against "kind", "objectID", "isVisible", "removeFromParent", "layers" and the three
    // detach method names.
    std::set<std::string> throwingCalls;
    std::string symbolIdentifier;
    // Its children are what detaching copies into the new group; duplicate carries the pointer
    // over unchanged.
    FakeLayer* master = nullptr;
    std::size_t overrides = 0;
    // Makes each detach record the call but return nullptr, leaving the instance in place.
    bool detachGivesNothing = false;
    // What detaching makes differently from the master, to show mismatches and bounds changes.
    std::optional<Rect> detachedGroupFrame;
    // Adds a child named "extra" to the detached group after its copied contents.
    bool detachedGroupGetsExtraLayer = false;
    // Becomes the missing methods of the group that detaching makes.
    std::set<HostMethod> detachedGroupMissingMethods;
    // The two geometry counters only count calls; the options passed are not kept.
    int fixGeometryCalls = 0;
    int legacyFixGeometryCalls = 0;

    // Appends a new document-owned child; only its frame defaults to a 10 by 10 square.
    FakeLayer& add(LayerKind kind, std::string childId, std::string childName = {},
        std::optional<Rect> frame = Rect { 0, 0, 10, 10 });
    std::vector<std::string> childIds() const;

    LayerKind kind() const override;
    bool respondsTo(HostMethod method) const override;
    std::string objectId() const override;
    std::string name() const override;
    void setName(const std::string& name) override;
    std::optional<Rect> frame() const override;
    void setFrame(const Rect& frame) override;
    void setConstrainProportions(bool constrain) override;
    std::optional<Rect> absoluteRect() const override;
    bool isVisible() const override;
    bool hasClippingMask() const override;
    void setHasClippingMask(bool hasClippingMask) override;
    std::optional<Brindlet::FlowLink> flow() const override;
    void setFlow(const std::optional<Brindlet::FlowLink>& flow) override;
    std::vector<Brindlet::ExportFormat> exportFormats() const override;
    void setExportFormats(const std::vector<Brindlet::ExportFormat>& formats) override;
    void setExportLayerOptions(int options) override;
    Brindlet::Layer* parentGroup() const override;
    void removeFromParent() override;
    Brindlet::Layer* duplicate() override;
    void moveToLayer(Brindlet::Layer& group, Brindlet::Layer* beforeLayer) override;
    std::vector<Brindlet::Layer*> layers() const override;
    Brindlet::Layer* layerAtIndex(std::size_t index) const override;
    void insertLayer(Brindlet::Layer& layer, std::size_t index) override;
    void fixGeometry(int options) override;
    void legacyFixGeometry(int options) override;
    void addLayers(const std::vector<Brindlet::Layer*>& layers) override;
    void setBackgroundColor(const Brindlet::Color& color) override;
    std::string symbolId() const override;
    Brindlet::Layer* symbolMaster() const override;
    std::size_t overrideValueCount() const override;
    Brindlet::Layer* detachStylesAndReplaceWithGroup() override;
    Brindlet::Layer* detachStylesAndReplaceWithGroupRecursively(bool recursively) override;
    Brindlet::Layer* detachByReplacingWithGroup() override;

private:
    void call(const char* method) const;
    FakeLayer* copyInto(FakeLayer& parent) const;
    // Common body of the three detach methods; gives the group now in this layer's slot, or
    // nullptr.
    FakeLayer* replaceByGroup(const char* method);
};

class FakeForeignObject : public Brindlet::ForeignObject
{
public:
    bool foreignSymbol = true;
    std::string libraryName;
    FakeLayer* master = nullptr;
    // When set, sourceLibraryName throws instead of answering.
    bool throws = false;

    bool isForeignSymbol() const override;
    std::string sourceLibraryName() const override;
    Brindlet::Layer* symbolMaster() const override;
};

// One entry per saveArtboardOrSlice call, copied from the export request as it stood then.
struct RenderedFile
{
    std::string layerId;
    std::string path;
    std::string format;
    double scale = 0;
    Rect rect;
};

class FakeDocument : public Brindlet::Document, public Brindlet::DocumentData
{
    // First, so that the page can be made while the rest is initialised.
    std::vector<std::unique_ptr<FakeLayer>> m_layers;
    int m_nextId = 0;

public:
    // OnLaterTurn leaves the answer to FakeHost::runLoopOnce; Never drops the completion.
    enum class SaveAnswer {
        AtOnce,
        OnLaterTurn,
        WithError,
        Never,
    };

    FakeDocument();

    // Created in the constructor; artboardWithId accepts only its direct children.
    FakeLayer& page;
    std::vector<std::unique_ptr<FakeForeignObject>> foreignObjects;
    SaveAnswer saveAnswer = SaveAnswer::OnLaterTurn;
    std::vector<std::string> savedPaths;
    std::vector<std::string> savedTypes;
    std::vector<RenderedFile> renderedFiles;
    // detachedInstances and detachMethods grow together, one entry each per detach call past its
    // throw check.
    std::vector<std::string> detachedInstances;
    std::vector<std::string> detachMethods;
    // Keys are "saveToURL" and "artboardWithID:" followed by an id.
    std::set<std::string> throwingCalls;
    bool closed = false;
    // Held under OnLaterTurn; a newer save replaces an older completion that was never delivered.
    SaveCompletion pendingCompletion;

    // The returned reference stays valid for the document's lifetime.
    FakeLayer& make(LayerKind kind, std::string id, std::string name = {});
    FakeLayer* find(const std::string& id) const;
    std::string nextId();
    FakeForeignObject& addForeignSymbol(FakeLayer& master, std::string libraryName);

    DocumentData& documentData() override;
    Brindlet::Layer* currentPage() override;
    void saveToUrl(const std::filesystem::path& path, const std::string& type, int saveOperation,
        SaveCompletion completion) override;
    bool saveArtboardOrSlice(
        Brindlet::ExportRequest& request, const std::filesystem::path& path) override;
    void close() override;

    std::vector<Brindlet::ForeignObject*> allForeignObjects() const override;
    Brindlet::Layer* artboardWithId(const std::string& objectId) const override;
    Brindlet::Layer* layerWithId(const std::string& objectId) const override;
};

// Only stores what it is told; saveArtboardOrSlice copies it into a RenderedFile.
class FakeExportRequest : public Brindlet::ExportRequest
{
public:
    explicit FakeExportRequest(std::string layerId);

    std::string layerId;
    Rect rect;
    std::string format;
    double scale = 0;

    void setRect(const Rect& rect) override;
    void setFormat(const std::string& format) override;
    void setScale(double scale) override;
};

class FakeHost : public Brindlet::Host
{
public:
    // Files the host can open, by path; a path missing here has no type.
    std::map<std::string, std::string> typeByPath;
    // Not owning, so each document must outlive the host's use of it.
    std::map<std::string, FakeDocument*> documentByPath;
    // Matched against "typeForContentsOfURL", "makeDocumentWithContentsOfURL", "MSSliceLayer",
    // "MSArtboardGroup", "MSSliceTrimming" and "MSExportRequest".
    std::set<std::string> throwingCalls;
    // Returned by trimmedRectForLayer whatever layer is passed.
    std::optional<Rect> trimmedRect;
    // Counts every run-loop turn, with or without a delivered completion.
    int runLoopTurns = 0;
    // Counts host calls, thrown ones included.
    int calls = 0;
    // Starts at the clock's epoch and advances only on run-loop turns that deliver nothing.
    Clock::time_point currentTime {};

    std::optional<std::string> typeForContentsOfUrl(
        const std::filesystem::path& path, std::string& error) override;
    Brindlet::Document* makeDocument(
        const std::filesystem::path& path, const std::string& type, std::string& error) override;
    Brindlet::Layer* makeSliceLayer() override;
    Brindlet::Layer* makeArtboard() override;
    std::optional<Rect> trimmedRectForLayer(Brindlet::Layer& layer) override;
    std::unique_ptr<Brindlet::ExportRequest> exportRequestForLayer(Brindlet::Layer& layer) override;
    void runLoopOnce(std::chrono::milliseconds limit) override;
    Clock::time_point now() const override;

private:
    void call(const char* method);
    // Null until a successful makeDocument; the layer factories dereference it.
    FakeDocument* m_openDocument = nullptr;
};

// Keeps user info in memory and hands back the host it was built with.
class FakeCommand : public Brindlet::Command
{
public:
    explicit FakeCommand(FakeHost& host);

    // layer id → key → value, as the host would keep them.
    std::map<std::string, std::map<std::string, Brindlet::UserInfoValue>> userInfo;

    Brindlet::Host& host() override;
    void setValue(const Brindlet::UserInfoValue& value, std::string_view key,
        Brindlet::Layer& layer) override;

    // The string stored under the key on the layer, or "<none>" when nothing or no string was.
    std::string text(const std::string& layerId, const std::string& key) const;

private:
    // Held by reference, so the host must outlive the command.
    FakeHost& m_host;
};

} // namespace BrindletTest
