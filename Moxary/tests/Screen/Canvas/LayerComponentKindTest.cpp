/*
 * Checks how a layer resolves to the component instance it belongs to, how instance kinds compare,
 * where a layer sits in its tree, which asset it maps to, and which frames enclose it. Snapshots
 * are decoded from JSON, shown on a screen through the shared fixtures, and then looked up by
 * layer identifier. Each component-kind case runs through both the plain candidate list and a
 * ComponentCandidateIndex. The two answers must agree before the expected instance is checked.
 */
#include "../Support/SnapshotFixtures.h"

#include <Moxary/Controllers/Screens/Layer+ComponentKind.h>
#include <Quendle/Asset.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

// outer: an instance of "Card" (source c-card) holding a virtual instance "Badge" holding a plain
// shape; free: an instance with only a name; plain: no component anywhere above it.
const char* nestedInstances = R"({"_id":"snap","width":300,"height":200,"layers":[
 {"_id":"outer","name":"Outer","sourceId":"s-outer","type":"group","rect":{"x":10,"y":10,"width":100,"height":100},
  "opacity":1,"componentId":"c-card","componentName":"Card","layers":[
   {"_id":"badge","name":"Badge","sourceId":"s-badge","type":"group","rect":{"x":5,"y":5,"width":20,"height":20},
    "opacity":1,"componentId":"c-badge","componentName":"Badge","fromLibrary":true,"libraryName":"Kit","layers":[
     {"_id":"dot","name":"Dot","sourceId":"s-dot","type":"shape","rect":{"x":1,"y":1,"width":4,"height":4},"opacity":1}]},
   {"_id":"label","name":"Label","sourceId":"s-label","type":"text","content":"Hi","textStyles":[],
    "rect":{"x":30,"y":5,"width":40,"height":10},"opacity":1}]},
 {"_id":"free","name":"Free","sourceId":"s-free","type":"group","rect":{"x":150,"y":10,"width":50,"height":50},
  "opacity":1,"componentName":"Chip","layers":[
   {"_id":"chipText","name":"Chip","sourceId":"s-chip","type":"shape","rect":{"x":0,"y":0,"width":50,"height":50},"opacity":1}]},
 {"_id":"plain","name":"Plain","sourceId":"s-plain","type":"shape","rect":{"x":0,"y":150,"width":300,"height":50},"opacity":1,
  "exportable":true}]})";

// One lookup: the starting layer, the components offered as candidates, and the instance layer and
// component expected back. The virtual name is read only when expectedComponent is null.
struct KindCase
{
    const char* name;
    const char* layer;
    std::vector<std::shared_ptr<Quendle::Component>> candidates;
    const char* expectedLayer; // nullptr: no instance
    const char* expectedComponent; // nullptr: a virtual instance
    const char* expectedVirtualName = nullptr;
};

TEST(LayerComponentKind, resolvesTheInstanceUpTheParentChain)
{
    // card matches the outer instance by its source c-card, while cardByName matches it only by
    // the name Card. badgeBySource matches the badge layer by c-badge despite its different name.
    // The two Chip components differ only in identifier, so list order decides between them.
    const auto card = component("card", "Card", "c-card");
    const auto cardByName = component("card-name", "Card");
    const auto chip = component("chip", "Chip");
    const auto chipLater = component("chip-later", "Chip");
    const auto badgeBySource = component("badge", "Something Else", "c-badge");
    const std::vector<KindCase> cases = {
        { "no component anywhere", "plain", { card }, nullptr, nullptr },
        { "no candidates: the instance itself, virtual", "outer", {}, "outer", nullptr, "Card" },
        { "a source identifier match wins over an earlier name match", "outer",
            { cardByName, card }, "outer", "card" },
        { "the earlier of two name matches wins", "free", { chip, chipLater }, "free", "chip" },
        { "a name-only instance never compares source identifiers", "free",
            { component("x", "Other", "Chip"), chipLater }, "free", "chip-later" },
        { "a virtual instance on the starting layer wins at once", "badge", { card }, "badge",
            nullptr, "Badge" },
        { "a real instance above beats a virtual one below", "dot", { card }, "outer", "card" },
        { "the lowest virtual ancestor without a real one", "dot", {}, "badge", nullptr, "Badge" },
        { "a real match on the starting layer", "badge", { badgeBySource }, "badge", "badge" },
        { "a plain layer inside a real instance", "label", { card }, "outer", "card" },
    };
    // One shown snapshot serves every case; shown.layer finds each starting layer by its _id.
    const auto shown = showOnScreen(decodeSnapshot(nestedInstances));
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto result = componentKind(shown.layer(testCase.layer), testCase.candidates);
        // The index that serves whole snapshots gives the same answers.
        const auto indexed = componentKind(
            shown.layer(testCase.layer), ComponentCandidateIndex(testCase.candidates));
        // Both forms must agree on whether an instance was found and, when both found one, on its
        // layer and kind, before the expected values are checked.
        EXPECT_EQ(result.has_value(), indexed.has_value());
        if (result && indexed) {
            EXPECT_EQ(result->layer, indexed->layer);
            EXPECT_EQ(result->componentKind, indexed->componentKind);
        }
        // A null expectedLayer means no instance anywhere up the chain, as for plain.
        if (!testCase.expectedLayer) {
            EXPECT_FALSE(result);
            continue;
        }
        ASSERT_TRUE(result);
        EXPECT_EQ(result->layer->identifier.rawValue, testCase.expectedLayer);
        // When a component is expected, the kind must be normal and is checked by component
        // identifier. Otherwise it must be virtual and is checked by the name it took from the
        // layer's componentName.
        if (testCase.expectedComponent) {
            ASSERT_TRUE(result->componentKind.isNormal());
            EXPECT_EQ(result->componentKind.component()->identifier().rawValue,
                testCase.expectedComponent);
        } else {
            ASSERT_FALSE(result->componentKind.isNormal());
            EXPECT_EQ(result->componentKind.virtualComponent()->name, testCase.expectedVirtualName);
        }
    }
}

TEST(LayerComponentKind, virtualComponentsKeepTheirSourceAndCompareByIdentifier)
{
    const auto shown = showOnScreen(decodeSnapshot(nestedInstances));
    const auto badge = componentKind(shown.layer("badge"), {});
    // With no candidates, badge resolves to a virtual instance that keeps the library flag and the
    // library name Kit from the layer's fromLibrary and libraryName.
    ASSERT_TRUE(badge && badge->componentKind.virtualComponent()->source);
    EXPECT_TRUE(badge->componentKind.virtualComponent()->source->isLibrary);
    EXPECT_EQ(badge->componentKind.virtualComponent()->source->libraryName, "Kit");

    // Virtual kinds compare by their first member alone: two empty ones are equal though named A
    // and B, and a set Identifier x makes one differ.
    const LayerComponentKind unnamedA(LayerVirtualComponent { std::nullopt, "A", std::nullopt });
    const LayerComponentKind unnamedB(LayerVirtualComponent { std::nullopt, "B", std::nullopt });
    const LayerComponentKind identified(
        LayerVirtualComponent { Quendle::Identifier("x"), "A", std::nullopt });
    EXPECT_EQ(unnamedA, unnamedB);
    EXPECT_NE(unnamedA, identified);
    // Normal kinds compare by component identifier, so same equals same whatever the names One and
    // Two.
    const LayerComponentKind first(component("same", "One"));
    const LayerComponentKind second(component("same", "Two"));
    EXPECT_EQ(first, second);
    // A normal kind and a virtual kind differ even when they share an identifier.
    EXPECT_NE(first,
        LayerComponentKind(
            LayerVirtualComponent { Quendle::Identifier("same"), std::nullopt, std::nullopt }));
}

TEST(LayerComponentKind, indexPathsAndAssets)
{
    const auto shown = showOnScreen(decodeSnapshot(nestedInstances));
    // Each entry is the child index at one depth from the top: dot is child 0 of badge, which is
    // child 0 of outer, the first top-level layer.
    EXPECT_EQ(layerIndexPath(shown.layer("dot")), (std::vector<int> { 0, 0, 0 }));
    EXPECT_EQ(layerIndexPath(shown.layer("label")), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(layerIndexPath(shown.layer("plain")), (std::vector<int> { 2 }));

    // A layer with the same identifier but another object is not in the tree.
    auto stranger = decodeSnapshot(nestedInstances)->layers()->at(2);
    // Even after being set to the shown snapshot, the copy gets an empty result.
    stranger->setSnapshot(shown.snapshot);
    EXPECT_FALSE(layerIndexPath(stranger));

    // a2 carries the identifier s-x rather than plain's s-plain, so although it is listed first
    // the lookup passes over it to a1, which matches by the name Plain.
    auto byName = Quendle::Asset::make(
        Quendle::Identifier("a1"), "Plain", "Plain", std::nullopt, false, {}, false);
    auto byOtherSource = Quendle::Asset::make(
        Quendle::Identifier("a2"), "Plain", "Plain", Quendle::Identifier("s-x"), false, {}, false);
    shown.snapshot->setAssets(std::vector { byOtherSource, byName });
    EXPECT_EQ(layerAsset(*shown.layer("plain")), byName);
    // Only exportable layers have assets.
    EXPECT_EQ(layerAsset(*shown.layer("label")), nullptr);
}

TEST(LayerComponentKind, parentFramesEncloseBothLayersSmallestFirst)
{
    using Quendle::Rect;
    // Flattened: a (0,0,100,100), b (10,10,50,50), c (10,10,50,50) same frame as b, d (20,20,5,5),
    // e (70,70,5,5); the snapshot is 200 x 150.
    const std::string json = R"({"_id":"snap","width":200,"height":150,"layers":[)"
        + shapeJson("a", 0, 0, 100, 100) + "," + shapeJson("b", 10, 10, 50, 50) + ","
        + shapeJson("c", 10, 10, 50, 50) + "," + shapeJson("d", 20, 20, 5, 5) + ","
        + shapeJson("e", 70, 70, 5, 5) + "]}";
    const auto shown = showOnScreen(decodeSnapshot(json));
    const auto& snapshot = *shown.snapshot;
    const Rect bounds(0, 0, 200, 150);

    // d lies inside a, b and c. b and c share one frame, which is listed once. Frames run smallest
    // area first and end with the snapshot's 200 x 150 bounds.
    EXPECT_EQ(parentFrames(*shown.layer("d"), nullptr, snapshot),
        (std::vector<Rect> { Rect(10, 10, 50, 50), Rect(0, 0, 100, 100), bounds }));
    // Only the first equal frame is removed, so b's twin keeps the frame in the list.
    EXPECT_EQ(parentFrames(*shown.layer("b"), nullptr, snapshot),
        (std::vector<Rect> { Rect(10, 10, 50, 50), Rect(0, 0, 100, 100), bounds }));
    // With e hovered, only what encloses both counts.
    EXPECT_EQ(parentFrames(*shown.layer("d"), shown.layer("e").get(), snapshot),
        (std::vector<Rect> { Rect(0, 0, 100, 100), bounds }));
    // A layer from another load of the same snapshot resolves by identifier.
    const auto other = decodeSnapshot(json);
    // Layer a from the other load is found in snapshot by its identifier, and nothing but the
    // bounds encloses it.
    EXPECT_EQ(
        parentFrames(*other->layers()->at(0), nullptr, snapshot), (std::vector<Rect> { bounds }));
    auto missing = decodeSnapshot(
        R"({"_id":"x","width":1,"height":1,"layers":[)" + shapeJson("zz", 0, 0, 1, 1) + "]}");
    // zz matches no layer of snapshot, so the result is empty rather than just the bounds.
    EXPECT_FALSE(parentFrames(*missing->layers()->at(0), nullptr, snapshot));
}

} // namespace
