#include <Quendle/DecodingError.h>
#include <Quendle/EncodingError.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/Layer.h>
#include <Quendle/Snapshot.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace Quendle;

namespace {

std::string fixture(const std::string& name)
{
    std::ifstream file(std::string(MOXARY_FIXTURES_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::shared_ptr<Layer> make(const std::string& id, Layer::Kind kind, Rect frame)
{
    return Layer::make(Identifier(id), id, Identifier("s-" + id), std::move(kind), frame,
        std::nullopt, std::nullopt, 0, std::nullopt, 1, std::nullopt, nullptr, false, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr,
        std::nullopt, std::nullopt, nullptr, std::nullopt);
}

std::shared_ptr<Layer> shape(const std::string& id, Rect frame)
{
    return make(id, Layer::Shape {}, frame);
}

std::shared_ptr<Layer> group(const std::string& id, std::vector<std::shared_ptr<Layer>> layers,
    std::optional<Layer::InteractionLevel> level = std::nullopt, Rect frame = {})
{
    Layer::Group payload;
    payload.layers = std::move(layers);
    payload.interactionLevel = level;
    return make(id, std::move(payload), frame);
}

std::vector<std::string> names(const std::vector<std::shared_ptr<Layer>>& layers)
{
    std::vector<std::string> result;
    for (const auto& layer : layers)
        result.push_back(layer->name);
    return result;
}

// A chain of groups `depth` levels deep around one shape, as JSON.
std::string chainJson(int depth)
{
    std::string json;
    for (int level = 0; level < depth; ++level)
        json
            += R"({"_id":"g","name":"g","sourceId":"s","type":"group","rect":{"x":0,"y":0,"width":1,"height":1},"opacity":1,"layers":[)";
    json
        += R"({"_id":"leaf","name":"leaf","sourceId":"s","type":"shape","rect":{"x":0,"y":0,"width":1,"height":1},"opacity":1})";
    for (int level = 0; level < depth; ++level)
        json += "]}";
    return json;
}

} // namespace

TEST(SnapshotLayers, DecodingWiresTheTreeAndBuildsTheDerivedLists)
{
    auto snapshot = decodeJson<std::shared_ptr<Snapshot>>(fixture("snapshot-nested-groups.json"));
    EXPECT_EQ(snapshot->densityScale, 1.5);
    EXPECT_EQ(snapshot->source, Snapshot::Source::photoshop);
    EXPECT_TRUE(snapshot->componentIdentifiers.empty());

    // Shapes and texts in order; G1 (top) after its descendants, G4 (bottom) before them; G2 and
    // G3 have no level and are left out.
    EXPECT_EQ(names(*snapshot->flattenedLayers()),
        (std::vector<std::string> { "Deep", "Title", "G1", "G4", "Unknown" }));
    EXPECT_EQ(
        names(*snapshot->groupLayers()), (std::vector<std::string> { "G3", "G2", "G1", "G4" }));

    const auto& deep = snapshot->flattenedLayers()->front();
    EXPECT_EQ(deep->snapshot(), snapshot);
    EXPECT_EQ(deep->parent.lock()->name, "G3");
    EXPECT_EQ(deep->absoluteFrame(), Rect(13, 23, 2, 2));
    EXPECT_EQ(deep->absoluteRenderFrame(), Rect(12, 22, 4, 4));

    const auto* g1 = snapshot->layers()->front()->group();
    ASSERT_TRUE(g1 && g1->componentSource);
    EXPECT_TRUE(g1->componentSource->isLibrary);
    EXPECT_EQ(g1->componentSource->libraryName, "Kit");

    const auto& title = (*snapshot->flattenedLayers())[1];
    EXPECT_FALSE(title->blendMode);
    EXPECT_FALSE(title->layoutAlignment);
    EXPECT_FALSE((*snapshot->flattenedLayers())[4]->kind());

    const auto flattening = Layer::flattenedLayersAndComponentIdentifiersAndNames(
        *snapshot->layers(), Point { 0, 0 });
    EXPECT_EQ(flattening.componentIdentifiers.size(), 1u);
    EXPECT_EQ(flattening.componentNames.count("Card"), 1u);
}

TEST(SnapshotLayers, EncodingLeavesOutIdentifiersAndLocalSources)
{
    auto snapshot = decodeJson<std::shared_ptr<Snapshot>>(fixture("snapshot-nested-groups.json"));
    const std::string json = encodeJson(*snapshot);
    EXPECT_EQ(json.find("\"_id\""), std::string::npos);
    EXPECT_EQ(json.find("MACOS"), std::string::npos);
    EXPECT_NE(json.find(R"("libraryName":"Kit","fromLibrary":true)"), std::string::npos);
    EXPECT_NE(json.find(R"("componentIds":[])"), std::string::npos);
    EXPECT_EQ(json.find("\"density\""), std::string::npos);
}

TEST(LayerWalks, FollowInteractionLevelsAndOrigins)
{
    auto a = shape("A", Rect(1, 1, 2, 2));
    auto b = shape("B", Rect(0, 0, 1, 1));
    const struct
    {
        std::optional<Layer::InteractionLevel> level;
        std::vector<std::string> expected;
    } cases[] = {
        { Layer::InteractionLevel::top, { "A", "B", "G" } },
        { Layer::InteractionLevel::bottom, { "G", "A", "B" } },
        { std::nullopt, { "A", "B" } },
    };
    for (const auto& testCase : cases) {
        auto g = group("G", { a, b }, testCase.level, Rect(5, 5, 50, 50));
        EXPECT_EQ(names(Layer::flattenedLayers({ g }, Point { 10, 20 })), testCase.expected);
        EXPECT_EQ(g->absoluteFrame(), Rect(15, 25, 50, 50));
        EXPECT_EQ(a->absoluteFrame(), Rect(16, 26, 2, 2));
        EXPECT_FALSE(a->absoluteRenderFrame());
    }
    EXPECT_TRUE(Layer::flattenedLayers({}, Point {}).empty());
}

TEST(LayerWalks, AbsoluteFrameIsComputedFromParentsOnceAndCached)
{
    auto leaf = shape("leaf", Rect(1, 2, 3, 4));
    auto outer = group("outer", { group("inner", { leaf }, std::nullopt, Rect(10, 10, 5, 5)) },
        std::nullopt, Rect(100, 100, 5, 5));
    EXPECT_EQ(leaf->absoluteFrame(), Rect(111, 112, 3, 4));
    leaf->frame = Rect(0, 0, 1, 1);
    EXPECT_EQ(leaf->absoluteFrame(), Rect(111, 112, 3, 4));
    leaf->setAbsoluteFrame(Rect(7, 7, 7, 7));
    EXPECT_EQ(leaf->absoluteFrame(), Rect(7, 7, 7, 7));
}

TEST(LayerWiring, AssigningAKindOrASnapshotReachesTheSubtree)
{
    auto snapshot = Snapshot::make(Identifier("s"), Size { 1, 1 }, std::nullopt, std::nullopt,
        std::nullopt, {}, {}, nullptr, nullptr, std::nullopt, std::nullopt, std::nullopt, nullptr,
        nullptr, std::nullopt);
    auto top = shape("top", {});
    snapshot->setLayers(std::vector { top });
    auto leaf = shape("leaf", {});
    auto middle = group("middle", { leaf });
    EXPECT_EQ(middle->snapshot(), nullptr);

    top->modifyKind([&](auto& kind) { kind = Layer::Kind(Layer::Group { { middle } }); });
    EXPECT_EQ(middle->parent.lock(), top);
    EXPECT_EQ(leaf->parent.lock(), middle);
    EXPECT_EQ(leaf->snapshot(), snapshot);
    // Deeper changes do not rebuild the snapshot's lists; assigning the layers does.
    EXPECT_EQ(names(*snapshot->flattenedLayers()), (std::vector<std::string> { "top" }));
    snapshot->modifyLayers([](auto&) {});
    EXPECT_EQ(names(*snapshot->flattenedLayers()), (std::vector<std::string> { "leaf" }));
    snapshot->setLayers(std::nullopt);
    EXPECT_FALSE(snapshot->flattenedLayers());
    EXPECT_FALSE(snapshot->groupLayers());
}

// Layer trees are the deepest structure a document carries; a hostile or broken document must be
// refused with an error, and trees built in code must not exhaust the stack when walked or
// released.
TEST(LayerDepth, DecodingAcceptsTheLimitAndRefusesDeeperTrees)
{
    EXPECT_NO_THROW(decodeJson<std::shared_ptr<Layer>>(chainJson(Layer::maxTreeDepth - 1)));
    try {
        decodeJson<std::shared_ptr<Layer>>(chainJson(Layer::maxTreeDepth + 5));
        FAIL() << "a tree deeper than the limit decoded";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
    }
}

TEST(LayerDepth, VeryDeepTreesBuiltInCodeAreWalkedEncodedAndReleasedSafely)
{
    constexpr int depth = 200000;
    auto leaf = shape("leaf", Rect(1, 1, 1, 1));
    std::shared_ptr<Layer> root = leaf;
    for (int level = 0; level < depth; ++level)
        root = group("g", { root }, Layer::InteractionLevel::top, Rect(1, 0, 1, 1));

    EXPECT_EQ(
        Layer::flattenedLayers({ root }, Point {}).size(), static_cast<std::size_t>(depth) + 1);
    EXPECT_EQ(leaf->absoluteFrame(), Rect(depth + 1, 1, 1, 1));
    EXPECT_EQ(Layer::groupLayers({ root }).size(), static_cast<std::size_t>(depth));
    root->setSnapshot(nullptr);
    EXPECT_THROW(encodeJson(*root), EncodingError);
    // Releasing the tree must not recurse once per level.
    root.reset();
    EXPECT_EQ(leaf.use_count(), 1);
}
