/*
 * Exercises the mapping from snapshot coordinates to the view and the layer hit testing built on
 * it. SnapshotLayersGeometry takes an x and y offset, a scale, the magnification options and the
 * viewport size. LayerHitTester reads a shown snapshot's layers through that geometry, optionally
 * with a screen layer standing for the whole snapshot. The tests check hit order, click cycling,
 * menus and per-component hits.
 */
#include "../Support/SnapshotFixtures.h"

#include <Moxary/Screen/Canvas/LayerHitTester.h>
#include <Moxary/Screen/Canvas/SnapshotLayersGeometry.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

// Turns hit results into layer names so a whole list compares in one expectation.
std::vector<std::string> names(const LayerList& layers)
{
    std::vector<std::string> result;
    for (const auto& layer : layers)
        result.push_back(layer->name);
    return result;
}

TEST(SnapshotLayersGeometry, mapsSnapshotRectsHeadersAndButtons)
{
    // With layerFrames the rect is divided by the scale 2 and then offset: 100/2 + 10 = 60 and
    // 50/2 + 20 = 45, with size 20 x 15. With the default options only the offset moves the rect,
    // yet the hairline is still 1/2 = 0.5.
    SnapshotLayersGeometry scaled { 10, 20, 2, MagnificationOption::layerFrames, {} };
    EXPECT_EQ(scaled.viewRect(QRectF(100, 50, 40, 30)), QRectF(60, 45, 20, 15));
    SnapshotLayersGeometry canvas { 10, 20, 2, defaultMagnificationOptions, {} };
    EXPECT_EQ(canvas.viewRect(QRectF(100, 50, 40, 30)), QRectF(110, 70, 40, 30));
    EXPECT_DOUBLE_EQ(canvas.hairline(), 0.5);

    // Headers keep their left and bottom edges and shrink by the scale, so 200 x 14 becomes 100 x
    // 7 ending at y 114. The button's x maps to 10 + (150 - 10)/2 = 80 and its size halves. A
    // button outside every header gives nothing.
    SnapshotLayersGeometry headers { 0, 0, 2, MagnificationOption::componentHeaders, {} };
    EXPECT_EQ(headers.displayedHeaderFrame(QRectF(10, 100, 200, 14)), QRectF(10, 107, 100, 7));
    EXPECT_EQ(headers.displayedButtonFrame(QRectF(150, 101, 12, 12), { QRectF(10, 100, 200, 14) }),
        QRectF(80, 107, 6, 6));
    EXPECT_FALSE(
        headers.displayedButtonFrame(QRectF(300, 101, 12, 12), { QRectF(10, 100, 200, 14) }));
}

TEST(SnapshotLayersGeometry, thinLayersAreHitAroundThem)
{
    // Default geometry; each case pairs a frame with its expected hit frame.
    const SnapshotLayersGeometry geometry;
    struct Case
    {
        Quendle::Rect frame;
        QRectF hit;
    };
    // Per axis, a zero extent grows two points on each side, an extent of one or two grows one
    // point on each side, and 3 x 3 is left as it is.
    const Case cases[] = {
        { { 10, 10, 1, 50 }, { 9, 10, 3, 50 } },
        { { 10, 10, 0, 50 }, { 8, 10, 4, 50 } },
        { { 10, 10, 2, 50 }, { 9, 10, 4, 50 } },
        { { 10, 10, 50, 0 }, { 10, 8, 50, 4 } },
        { { 10, 10, 3, 3 }, { 10, 10, 3, 3 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(geometry.hitFrame(c.frame), c.hit);
}

TEST(SnapshotLayersGeometry, classifiesThePointerMarginsFirst)
{
    // Offset 20, 10 in a 200 x 100 viewport. The corner points lie in two margins at once, and top
    // or bottom wins over left or right there.
    SnapshotLayersGeometry geometry { 20, 10, 1, defaultMagnificationOptions, QSizeF(200, 100) };
    const QRectF selected(50, 30, 20, 20);
    struct Case
    {
        QPointF point;
        MouseLocation expected;
    };
    const Case cases[] = {
        { { 5, 5 }, MouseLocation::top },
        { { 195, 95 }, MouseLocation::bottom },
        { { 5, 50 }, MouseLocation::left },
        { { 195, 50 }, MouseLocation::right },
        { { 55, 35 }, MouseLocation::selectedLayer },
        { { 100, 50 }, MouseLocation::canvas },
    };
    for (const auto& c : cases)
        EXPECT_EQ(geometry.mouseLocation(c.point, selected), c.expected);
}

// A (bottom) and B (top) overlap at (15, 15); a hairline divider at x = 80; group g (not in the
// flattened list) holds the divider.
const char* stack
    = R"({"_id":"snap","width":100,"height":100,"backgroundColor":{"r":255,"g":255,"b":255,"a":1},"layers":[
 {"_id":"a","name":"A","sourceId":"s-a","type":"shape","rect":{"x":0,"y":0,"width":30,"height":30},"opacity":1},
 {"_id":"b","name":"B","sourceId":"s-b","type":"shape","rect":{"x":10,"y":10,"width":30,"height":30},"opacity":1},
 {"_id":"g","name":"G","sourceId":"s-g","type":"group","rect":{"x":70,"y":0,"width":30,"height":100},"opacity":1,"layers":[
  {"_id":"line","name":"Line","sourceId":"s-line","type":"shape","rect":{"x":10,"y":0,"width":1,"height":100},"opacity":1}]}]})";

class LayerHitTesting : public ::testing::Test
{
protected:
    // Shown under the name Home. The screen layer is built from this shown snapshot, and the
    // tester lists it after every real hit.
    ShownSnapshot shown = showOnScreen(decodeSnapshot(stack), "Home");
    std::shared_ptr<Quendle::Layer> screen = LayerHitTester::makeScreenLayer(shown.snapshot);
    // Identity geometry: no offset and scale 1, so view points equal snapshot points.
    SnapshotLayersGeometry geometry { 0, 0, 1, defaultMagnificationOptions, QSizeF(100, 100) };
    LayerHitTester tester { shown.snapshot.get(), geometry, screen };
};

TEST_F(LayerHitTesting, listsHitsTopmostFirstWithTheScreenLast)
{
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->name, "Home");
    EXPECT_EQ(screen->sourceIdentifier.rawValue, "snap");
    // B comes later in the list and so is on top. The point (50, 60) hits no layer, which leaves
    // only the screen.
    EXPECT_EQ(names(tester.layersAt({ 15, 15 })), (std::vector<std::string> { "B", "A", "Home" }));
    EXPECT_EQ(names(tester.layersAt({ 50, 60 })), (std::vector<std::string> { "Home" }));
    // The 1-point divider is hit one point either side, not two.
    EXPECT_EQ(names(tester.layersAt({ 79, 50 })), (std::vector<std::string> { "Line", "Home" }));
    EXPECT_EQ(names(tester.layersAt({ 78, 50 })), (std::vector<std::string> { "Home" }));
    // The layer menu lists the screen first, then parents before children, groups included.
    EXPECT_EQ(
        names(tester.menuLayers({ 80, 50 })), (std::vector<std::string> { "Home", "G", "Line" }));
}

TEST_F(LayerHitTesting, hoverAndRepeatedClicksWalkDownTheStack)
{
    const auto a = shown.layer("a");
    const auto b = shown.layer("b");
    // Hovering cycles B, A, B among the real layers only, keyed on the current layer.
    EXPECT_EQ(tester.layerUnder({ 15, 15 }, nullptr, false), b);
    EXPECT_EQ(tester.layerUnder({ 15, 15 }, b, false), a);
    EXPECT_EQ(tester.layerUnder({ 15, 15 }, a, false), b);
    // Clicking in place: below the selection, then the screen, then the top again.
    EXPECT_EQ(tester.layerUnder({ 15, 15 }, b, true), a);
    EXPECT_EQ(tester.layerUnder({ 15, 15 }, a, true), screen);
    EXPECT_EQ(tester.layerUnder({ 15, 15 }, screen, true), b);
}

TEST_F(LayerHitTesting, aScreenLayerNeedsItsCollection)
{
    // Decoded but never shown, the snapshot has no collection, so no screen layer is made. A
    // tester without a screen returns nothing on empty canvas, and a null snapshot returns empty
    // lists.
    auto loose = decodeSnapshot(stack);
    EXPECT_FALSE(LayerHitTester::makeScreenLayer(loose));
    LayerHitTester noScreen(loose.get(), geometry);
    EXPECT_EQ(names(noScreen.layersAt({ 50, 60 })), std::vector<std::string> {});
    LayerHitTester noSnapshot(nullptr, geometry);
    EXPECT_TRUE(noSnapshot.layersAt({ 15, 15 }).empty());
    EXPECT_TRUE(noSnapshot.menuLayers({ 15, 15 }).empty());
}

TEST(LayerComponentHits, oneInstancePerComponentTopmostFirst)
{
    // Two instances of Card and one unnamed virtual instance under (5, 5).
    const auto shown
        = showOnScreen(decodeSnapshot(R"({"_id":"snap","width":100,"height":100,"layers":[
      {"_id":"c1","name":"C1","sourceId":"s-c1","type":"group","interactionLevel":"top","componentName":"Card",
       "rect":{"x":0,"y":0,"width":50,"height":50},"opacity":1,"layers":[]},
      {"_id":"v","name":"V","sourceId":"s-v","type":"group","interactionLevel":"top","componentName":"Loose",
       "rect":{"x":0,"y":0,"width":50,"height":50},"opacity":1,"layers":[]},
      {"_id":"c2","name":"C2","sourceId":"s-c2","type":"group","interactionLevel":"top","componentName":"Card",
       "rect":{"x":0,"y":0,"width":20,"height":20},"opacity":1,"layers":[]}]})"));
    const auto card = component("card", "Card");
    const SnapshotLayersGeometry geometry;
    LayerHitTester tester(shown.snapshot.get(), geometry);
    // C2, smaller and last, is the top Card instance. C1 is a second instance of the same
    // component and is dropped, and the virtual V is not among the results.
    const auto hits = tester.componentLayersAt({ 5, 5 }, { card });
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].layer->name, "C2");

    // Listing by identifier keeps the given order, c1 then v. v resolves to a virtual kind because
    // Loose matches no candidate. No identifiers gives an empty list.
    const auto listed = LayerHitTester::componentLayers(*shown.snapshot->flattenedLayers(),
        { Quendle::Identifier("c1"), Quendle::Identifier("v") }, { card });
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].layer->name, "C1");
    EXPECT_FALSE(listed[1].componentKind.isNormal());
    EXPECT_TRUE(
        LayerHitTester::componentLayers(*shown.snapshot->flattenedLayers(), {}, { card }).empty());
}

} // namespace
