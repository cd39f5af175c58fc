/*
 * Tests for the layer tree. Decoding a snapshot fixture wires parents and the snapshot into every
 * layer and fills the snapshot's flattened and group lists, while encoding drops identifiers and
 * local sources. Helpers build layers in code through Layer::make, so walks, frame caching, kind
 * assignment and depth limits can also be checked on hand-made trees. Other tests keep layers and
 * their small records alive after the document and arena scopes that made them are gone. The rest
 * check that rarely present properties stored out of line read and write like optionals and shared
 * pointers, one key at a time.
 */
#include <Quendle/Blur.h>
#include <Quendle/Border.h>
#include <Quendle/Color.h>
#include <Quendle/DecodingError.h>
#include <Quendle/EncodingError.h>
#include <Quendle/Fill.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/Layer.h>
#include <Quendle/LayerArena.h>
#include <Quendle/RangedTextStyle.h>
#include <Quendle/Shadow.h>
#include <Quendle/Snapshot.h>
#include <Quendle/TextStyle.h>

#include <gtest/gtest.h>

#include <exception>
#include <fstream>
#include <functional>
#include <pthread.h>
#include <sstream>
#include <string>
#include <thread>

using namespace Quendle;

namespace {

std::string fixture(const std::string& name)
{
    // A missing fixture is not reported here: the stream then inserts nothing and the returned
    // text is empty.
    std::ifstream file(std::string(MOXARY_FIXTURES_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::shared_ptr<Layer> make(const std::string& id, Layer::Kind kind, Rect frame)
{
    // Identifier and name both take id, and the source identifier is id prefixed with "s-"; every
    // other argument is left unset or fixed, so callers choose only the kind and the frame.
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
    // With no interaction level the group itself is left out of flattened lists, as the walk tests
    // show; the frame defaults to an empty rectangle.
    Layer::Group payload;
    payload.layers = std::move(layers);
    payload.interactionLevel = level;
    return make(id, std::move(payload), frame);
}

std::vector<std::string> names(const std::vector<std::shared_ptr<Layer>>& layers)
{
    // Names in list order, so walk results can be compared against an expected order.
    std::vector<std::string> result;
    for (const auto& layer : layers)
        result.push_back(layer->name);
    return result;
}

// A chain of groups `depth` levels deep around one shape, as JSON.
std::string chainJson(int depth)
{
    // Each level opens a group whose layers array holds the next level, the leaf sits innermost,
    // and every level is closed by "]}". For depth 2 this gives g, g, leaf: three layers deep
    // counting the leaf.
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

// Runs body to completion on a thread with a stack of the given size; rethrows what it throws.
void runOnSmallStack(std::size_t stackSize, const std::function<void()>& body)
{
    // The thread entry takes only a void pointer, so the body and any exception it throws travel
    // in this record on the caller's stack, which lives until the join below.
    struct Job
    {
        const std::function<void()>* body;
        std::exception_ptr failure;
    } job { &body, nullptr };
    pthread_attr_t attributes;
    // ASSERT macros return from the enclosing function on failure, which is why this helper
    // returns void.
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackSize), 0);
    pthread_t thread;
    const int created = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            auto* job = static_cast<Job*>(argument);
            try {
                (*job->body)();
            } catch (...) {
                job->failure = std::current_exception();
            }
            return nullptr;
        },
        &job);
    // The attributes are only needed to create the thread, so they are released before checking
    // whether creation succeeded.
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(created, 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    // Rethrown only after the join and on the calling thread, so the test sees the body's
    // exception as its own.
    if (job.failure)
        std::rethrow_exception(job.failure);
}

std::shared_ptr<Layer> styledShape(const std::string& name)
{
    // Like make, but with a fixed frame of (1, 2, 3, 4) and the style name "Style", so tests can
    // check that an inline field and an out-of-line property both survive wherever the layer was
    // made.
    return Layer::make(Identifier(name), name, Identifier("s-" + name), Layer::Shape {},
        Rect(1, 2, 3, 4), std::nullopt, std::nullopt, 0, std::nullopt, 1, std::nullopt, nullptr,
        false, std::nullopt, std::nullopt, std::nullopt, std::string("Style"), std::nullopt,
        std::nullopt, std::nullopt, nullptr, std::nullopt, std::nullopt, nullptr, std::nullopt);
}

} // namespace

TEST(SnapshotLayers, DecodingWiresTheTreeAndBuildsTheDerivedLists)
{
    // The fixture's contents are given only through these assertions: density 1.5, a photoshop
    // source and no component identifiers of the snapshot's own.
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

    // Deep is the first flattened layer. Its absolute frame includes its ancestors' offsets, and
    // its absolute render frame (12, 22, 4, 4) surrounds that frame (13, 23, 2, 2).
    const auto& deep = snapshot->flattenedLayers()->front();
    EXPECT_EQ(deep->snapshot(), snapshot);
    EXPECT_EQ(deep->parent.lock()->name, "G3");
    EXPECT_EQ(deep->absoluteFrame(), Rect(13, 23, 2, 2));
    EXPECT_EQ(deep->absoluteRenderFrame(), Rect(12, 22, 4, 4));

    // The first top-level layer is G1; its component source decodes with the library flag and name
    // that the next test sees written back.
    const auto* g1 = snapshot->layers()->front()->group();
    ASSERT_TRUE(g1 && g1->componentSource);
    EXPECT_TRUE(g1->componentSource->isLibrary);
    EXPECT_EQ(g1->componentSource->libraryName, "Kit");

    const auto& title = (*snapshot->flattenedLayers())[1];
    EXPECT_FALSE(title->blendMode);
    EXPECT_FALSE(title->layoutAlignment);
    // Unknown decodes with an empty kind yet is still listed among the flattened layers.
    EXPECT_FALSE((*snapshot->flattenedLayers())[4]->kind());

    // The snapshot's own component identifiers decoded empty, yet walking its layers from origin
    // (0, 0) reports one component identifier and the name Card, so these come from the tree
    // itself.
    const auto flattening = Layer::flattenedLayersAndComponentIdentifiersAndNames(
        *snapshot->layers(), Point { 0, 0 });
    EXPECT_EQ(flattening.componentIdentifiers.size(), 1u);
    EXPECT_EQ(flattening.componentNames.count("Card"), 1u);
}

TEST(SnapshotLayers, EncodingLeavesOutIdentifiersAndLocalSources)
{
    auto snapshot = decodeJson<std::shared_ptr<Snapshot>>(fixture("snapshot-nested-groups.json"));
    const std::string json = encodeJson(*snapshot);
    // No _id key and no MACOS source may appear; the library source is written as name then
    // fromLibrary, an empty componentIds array is kept, and the decoded density is not written.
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
    // Each case reuses the same two shapes under a fresh group G: top lists the group after its
    // children, bottom before them, and no level leaves it out.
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
        // The walk origin (10, 20) plus G's frame gives G (15, 25), and A's (1, 1) then gives (16,
        // 26); G is fresh each time, so the walk itself records these absolute frames.
        EXPECT_EQ(names(Layer::flattenedLayers({ g }, Point { 10, 20 })), testCase.expected);
        EXPECT_EQ(g->absoluteFrame(), Rect(15, 25, 50, 50));
        EXPECT_EQ(a->absoluteFrame(), Rect(16, 26, 2, 2));
        EXPECT_FALSE(a->absoluteRenderFrame());
    }
    // An empty list of roots walks to an empty result.
    EXPECT_TRUE(Layer::flattenedLayers({}, Point {}).empty());
}

TEST(LayerWalks, AbsoluteFrameIsComputedFromParentsOnceAndCached)
{
    auto leaf = shape("leaf", Rect(1, 2, 3, 4));
    // The leaf at (1, 2) sits inside inner at (10, 10), inside outer at (100, 100), so its
    // absolute origin is (111, 112).
    auto outer = group("outer", { group("inner", { leaf }, std::nullopt, Rect(10, 10, 5, 5)) },
        std::nullopt, Rect(100, 100, 5, 5));
    EXPECT_EQ(leaf->absoluteFrame(), Rect(111, 112, 3, 4));
    // Moving the leaf after the first read leaves the cached absolute frame as it was; only
    // setAbsoluteFrame replaces it.
    leaf->frame = Rect(0, 0, 1, 1);
    EXPECT_EQ(leaf->absoluteFrame(), Rect(111, 112, 3, 4));
    leaf->setAbsoluteFrame(Rect(7, 7, 7, 7));
    EXPECT_EQ(leaf->absoluteFrame(), Rect(7, 7, 7, 7));
}

TEST(LayerWiring, AssigningAKindOrASnapshotReachesTheSubtree)
{
    // A snapshot with only an identifier and a size, holding one shape as its only top-level
    // layer.
    auto snapshot = Snapshot::make(Identifier("s"), Size { 1, 1 }, std::nullopt, std::nullopt,
        std::nullopt, {}, {}, nullptr, nullptr, std::nullopt, std::nullopt, std::nullopt, nullptr,
        nullptr, std::nullopt);
    auto top = shape("top", {});
    snapshot->setLayers(std::vector { top });
    auto leaf = shape("leaf", {});
    auto middle = group("middle", { leaf });
    // A group built on its own belongs to no snapshot until it is placed under one.
    EXPECT_EQ(middle->snapshot(), nullptr);

    Layer::Group payload;
    payload.layers = { middle };
    // modifyKind turns the shape top into a group holding middle, and the new subtree gets parent
    // links and the snapshot all the way down to the leaf.
    Layer::modifyKind(top, [&](auto& kind) { kind = Layer::Kind(std::move(payload)); });
    EXPECT_EQ(middle->parent.lock(), top);
    EXPECT_EQ(leaf->parent.lock(), middle);
    EXPECT_EQ(leaf->snapshot(), snapshot);
    // Deeper changes do not rebuild the snapshot's lists; assigning the layers does.
    EXPECT_EQ(names(*snapshot->flattenedLayers()), (std::vector<std::string> { "top" }));
    // Even an empty modification counts as assigning the layers and rebuilds the lists; top and
    // middle are groups with no level, so only leaf remains.
    snapshot->modifyLayers([](auto&) {});
    EXPECT_EQ(names(*snapshot->flattenedLayers()), (std::vector<std::string> { "leaf" }));
    // Clearing the layers leaves both derived lists absent, not merely empty.
    snapshot->setLayers(std::nullopt);
    EXPECT_FALSE(snapshot->flattenedLayers());
    EXPECT_FALSE(snapshot->groupLayers());
}

// Layer trees are the deepest structure a document carries; a hostile or broken document must be
// refused with an error, and trees built in code must not exhaust the stack when walked or
// released.
TEST(LayerDepth, DecodingAcceptsTheLimitAndRefusesDeeperTrees)
{
    // maxTreeDepth - 1 groups around the leaf make a tree exactly maxTreeDepth layers deep, which
    // must decode; five levels more must not.
    EXPECT_NO_THROW(decodeJson<std::shared_ptr<Layer>>(chainJson(Layer::maxTreeDepth - 1)));
    try {
        decodeJson<std::shared_ptr<Layer>>(chainJson(Layer::maxTreeDepth + 5));
        FAIL() << "a tree deeper than the limit decoded";
    } catch (const DecodingError& error) {
        // A tree that is too deep is refused as corrupted data; any other exception type would
        // escape this catch and fail the test.
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
    }
}

TEST(LayerDepth, VeryDeepTreesBuiltInCodeAreWalkedEncodedAndReleasedSafely)
{
    // On a 2 MiB stack, 100,000 levels leave about twenty bytes per level, less than any call
    // takes: a walk or a release that recursed once per level would overflow it, sanitizers or
    // not. Encoding recurses but stops at its depth limit, well within that stack.
    constexpr int depth = 100000;
    // The leaf is held outside the thread, so its use count can show afterwards whether every
    // group above it was released.
    auto leaf = shape("leaf", Rect(1, 1, 1, 1));
    std::size_t flattenedCount = 0;
    std::size_t groupCount = 0;
    Rect leafFrame;
    bool encodingFailed = false;
    runOnSmallStack(2 * 1024 * 1024, [&] {
        std::shared_ptr<Layer> root = leaf;
        // Each group is offset by 1 in x and lists itself after its child, so every level appears
        // in the flattened list.
        for (int level = 0; level < depth; ++level)
            root = group("g", { root }, Layer::InteractionLevel::top, Rect(1, 0, 1, 1));
        // Results are stored in variables outside the thread and checked only after the join.
        flattenedCount = Layer::flattenedLayers({ root }, Point {}).size();
        leafFrame = leaf->absoluteFrame();
        groupCount = Layer::groupLayers({ root }).size();
        root->setSnapshot(nullptr);
        try {
            encodeJson(*root);
        } catch (const EncodingError&) {
            encodingFailed = true;
        }
        // Releasing the root drops the whole chain on the small stack; the leaf survives only
        // through the outer reference.
        root.reset();
    });

    // 100,000 groups plus the leaf are flattened; the leaf's x is 1 per group plus its own 1,
    // which makes 100,001, while y stays 1.
    EXPECT_EQ(flattenedCount, static_cast<std::size_t>(depth) + 1);
    EXPECT_EQ(leafFrame, Rect(depth + 1, 1, 1, 1));
    EXPECT_EQ(groupCount, static_cast<std::size_t>(depth));
    EXPECT_TRUE(encodingFailed);
    // The whole tree above the leaf is gone.
    EXPECT_EQ(leaf.use_count(), 1);
}

// The arena of a decoded document must outlive the document and the rest of the graph as long as
// any of its layers is held (the sanitizer build reads freed arena memory as an error).
TEST(LayerArena, ALayerKeptPastItsDocumentAndGraphStaysReadable)
{
    std::shared_ptr<Layer> kept;
    {
        // The document, the decoded snapshot and the rest of the graph all end with this block.
        JsonDocument document(fixture("snapshot-nested-groups.json"));
        auto snapshot = document.root().decode<std::shared_ptr<Snapshot>>();
        kept = snapshot->flattenedLayers()->front();
    }
    // The kept layer still reads its name and cached absolute frame, but its parent and snapshot
    // are gone, so it reports neither.
    EXPECT_EQ(kept->name, "Deep");
    EXPECT_EQ(kept->absoluteFrame(), Rect(13, 23, 2, 2));
    EXPECT_FALSE(kept->parent.lock());
    EXPECT_FALSE(kept->snapshot());
    // Released on another thread, as a graph handed to the main thread may be.
    std::thread([layer = std::move(kept)]() mutable { layer.reset(); }).join();
}

// The small records of a layer come from the same arena: each one held alone keeps it, so they
// stay readable after their layer, document and graph are gone, and after one another.
TEST(LayerArena, RecordsKeptPastTheirLayerStayReadable)
{
    std::shared_ptr<TextStyle> style;
    std::shared_ptr<Color> runColor;
    std::shared_ptr<Fill> fill;
    std::shared_ptr<Border> border;
    std::shared_ptr<Shadow> shadow;
    {
        // A single text layer carrying a styled run, a fill, a border and a shadow, each with its
        // own color.
        const auto layer = decodeJson<std::shared_ptr<Layer>>(R"({"_id": "t1", "name": "Label",
            "sourceId": "s1", "rect": {"x": 0, "y": 0, "width": 10, "height": 10}, "opacity": 1,
            "type": "text", "content": "Hello", "textStyles": [{"range": {"location": 0,
            "length": 5}, "style": {"fontFace": "Inter-Bold", "fontSize": 17,
            "color": {"r": 10, "g": 20, "b": 30, "a": 0.5}}}],
            "fills": [{"fillType": "color", "color": {"r": 1, "g": 2, "b": 3, "a": 1}}],
            "borders": [{"thickness": 2, "fillType": "color", "color": {"r": 4, "g": 5, "b": 6,
            "a": 1}}], "shadows": [{"type": "outer", "offsetX": 1, "offsetY": 2,
            "blurRadius": 3, "color": {"r": 7, "g": 8, "b": 9, "a": 1}}]})");
        style = layer->text()->rangedTextStyles.at(0)->textStyle;
        runColor = style->color();
        fill = layer->fills->at(0);
        border = layer->borders()->at(0);
        shadow = layer->shadows()->at(0);
    }
    // Records are released one at a time, each after the one before, to show that every remaining
    // one still reads its values.
    style.reset();
    EXPECT_EQ(runColor->green(), 20);
    EXPECT_EQ(runColor->alpha(), 0.5);
    // The run's color had no identifier in the document, yet it reports a local one.
    EXPECT_TRUE(runColor->identifier().isLocal());
    runColor.reset();
    // A color fill holds its color in the variant kind.
    EXPECT_EQ(std::get<std::shared_ptr<Color>>(*fill->kind)->blue(), 3);
    fill.reset();
    EXPECT_EQ(border->thickness, 2);
    EXPECT_EQ(std::get<std::shared_ptr<Color>>(*border->fill->kind)->red(), 4);
    border.reset();
    EXPECT_EQ(shadow->blurRadius, 3);
    EXPECT_EQ(shadow->color->red(), 7);
    // Released on another thread, as a graph handed to the main thread may be.
    std::thread([kept = std::move(shadow)]() mutable { kept.reset(); }).join();
}

TEST(LayerArena, MadeLayersComeFromTheInnermostScopeAndOutliveIt)
{
    // No arena scope is active on this thread before the first one opens.
    EXPECT_EQ(LayerArena::Scope::current(), nullptr);
    std::shared_ptr<Layer> outer;
    std::shared_ptr<Layer> inner;
    {
        const LayerArena::Scope scope;
        LayerArena* outerArena = LayerArena::Scope::current();
        ASSERT_NE(outerArena, nullptr);
        outer = styledShape("outer");
        {
            // A nested scope installs its own arena and restores the outer one when it ends.
            const LayerArena::Scope nested;
            EXPECT_NE(LayerArena::Scope::current(), outerArena);
            inner = styledShape("inner");
        }
        EXPECT_EQ(LayerArena::Scope::current(), outerArena);
    }
    EXPECT_EQ(LayerArena::Scope::current(), nullptr);
    // Layers made with no active scope read their frame and style name just like the others.
    auto plain = styledShape("plain");
    for (const auto& layer : { outer, inner, plain }) {
        EXPECT_EQ(layer->frame, Rect(1, 2, 3, 4));
        EXPECT_EQ(layer->styleName(), "Style");
    }
    Layer::Group members;
    members.layers = { inner, plain };
    // outer becomes a group holding layers from a nested scope and from no scope; releasing outer
    // must leave inner readable through the test's own reference.
    Layer::setKind(outer, std::move(members));
    outer.reset();
    EXPECT_EQ(inner->name, "inner");
}

// A layer's rarely present properties read like std::optional, and OutOfLine copies of them
// are values of their own.
TEST(LayerArena, OutOfLineFieldsBehaveLikeOptionals)
{
    auto layer = styledShape("a");
    EXPECT_EQ(layer->styleName(), std::string("Style"));
    // An unset rotation converts to false, compares equal to nullopt and takes the value_or
    // fallback.
    EXPECT_FALSE(layer->rotation());
    EXPECT_EQ(layer->rotation(), std::nullopt);
    EXPECT_EQ(layer->rotation().value_or(5), 5);

    layer->setRotation(90.0);
    layer->setTextStyleSourceIdentifier(std::optional<Identifier>(Identifier("T")));
    // Setting one property and clearing another in the same record leaves each exactly as it was
    // set.
    layer->setStyleName(std::nullopt);
    EXPECT_EQ(layer->rotation(), 90.0);
    EXPECT_EQ(layer->textStyleSourceIdentifier()->rawValue, "T");
    EXPECT_FALSE(layer->styleName().has_value());
    EXPECT_THROW((void)layer->styleName().value(), std::bad_optional_access);

    // A copy taken while the property is unset is empty; after the name is set, a new copy can be
    // changed without affecting the layer.
    OutOfLine<std::string> copy = layer->textStyleName();
    EXPECT_FALSE(copy);
    layer->setTextStyleName("Body");
    copy = layer->textStyleName();
    *copy += " 2";
    EXPECT_EQ(copy, "Body 2");
    EXPECT_EQ(layer->textStyleName(), std::optional<std::string>("Body"));
    // optional() turns the copy back into a std::optional for the setter, and reading the property
    // converts to std::optional as well.
    layer->setTextStyleName(copy.optional());
    const std::optional<std::string> asOptional = layer->textStyleName();
    EXPECT_EQ(asOptional, "Body 2");
}

TEST(LayerArena, OutOfLinePointersBehaveLikeSharedPointers)
{
    auto layer = styledShape("a");
    EXPECT_FALSE(layer->blur());
    // An unset blur compares equal to nullptr, yields a null get(), and can be bound as a const
    // std::shared_ptr reference.
    EXPECT_TRUE(layer->blur() == nullptr);
    EXPECT_EQ(layer->blur().get(), nullptr);
    const std::shared_ptr<Blur>& unset = layer->blur();
    EXPECT_EQ(unset, nullptr);

    auto blur = std::make_shared<Blur>(Blur::Kind::gaussian, 4);
    // The layer stores the same Blur object: changing the radius through the layer changes blur,
    // and the layer's reference counts, giving 2 with blur itself and 3 once held copies it.
    layer->setBlur(blur);
    EXPECT_TRUE(layer->blur());
    EXPECT_EQ(layer->blur(), blur);
    EXPECT_EQ(layer->blur()->radius, 4);
    layer->blur()->radius = 6;
    EXPECT_EQ(blur->radius, 6);
    EXPECT_EQ(blur.use_count(), 2);
    const std::shared_ptr<Blur> held = layer->blur();
    EXPECT_EQ(blur.use_count(), 3);

    // Clearing drops the layer's reference, leaving 2 for blur and held; a null blur is not
    // encoded at all, and restoring held writes back the radius 6 set earlier.
    layer->setBlur(nullptr);
    EXPECT_FALSE(layer->blur());
    EXPECT_EQ(blur.use_count(), 2);
    layer->setBlur(std::shared_ptr<Blur>());
    EXPECT_TRUE(layer->blur() == nullptr);
    EXPECT_EQ(encodeJson(*layer).find("\"blur\""), std::string::npos);
    layer->setBlur(held);
    EXPECT_NE(
        encodeJson(*layer).find(R"("blur":{"type":"gaussian","radius":6})"), std::string::npos);
}

namespace {

// Which of a layer's rarely present properties it has, by their keys.
std::vector<std::string> rarePropertiesPresent(const Layer& layer)
{
    // The keys match those the decoding test uses, except sketchExportIdentifier, which is never
    // encoded; the result follows this table's order, not the order in which properties were set.
    const std::pair<const char*, bool> properties[] = {
        { "renderRect", layer.renderFrame().has_value() },
        { "rotation", layer.rotation().has_value() },
        { "cornerRadius", layer.cornerRadii().has_value() },
        { "blur", layer.blur() != nullptr },
        { "borders", layer.borders().has_value() },
        { "shadows", layer.shadows().has_value() },
        { "styleName", layer.styleName().has_value() },
        { "styleSourceId", layer.styleSourceIdentifier().has_value() },
        { "textStyleName", layer.textStyleName().has_value() },
        { "textStyleSourceId", layer.textStyleSourceIdentifier().has_value() },
        { "layout", layer.layout() != nullptr },
        { "layoutGrow", layer.layoutGrow().has_value() },
        { "constraints", layer.constraints() != nullptr },
        { "variableReferences", layer.variableReferences().has_value() },
        { "sketchExportIdentifier", layer.sketchExportIdentifier().has_value() },
    };
    std::vector<std::string> present;
    for (const auto& [key, isPresent] : properties) {
        if (isPresent)
            present.emplace_back(key);
    }
    return present;
}

std::shared_ptr<Layer> decodedShape(const std::string& extraKeys)
{
    // A minimal shape; extraKeys must begin with a comma, since it follows the type key.
    return decodeJson<std::shared_ptr<Layer>>(R"({"_id":"l1","name":"Shape","sourceId":"s1",)"
                                              R"("rect":{"x":0,"y":0,"width":10,"height":10},)"
                                              R"("opacity":1,"type":"shape")"
        + extraKeys + "}");
}

} // namespace

// The rarely present properties share one record: each one read alone must come back as itself,
// leave the others empty and be written back under its own key, empty lists included.
TEST(LayerRecord, EachRarePropertyIsReadAndWrittenOnItsOwn)
{
    // Each row adds one rare property to the minimal shape; empty lists such as borders [] still
    // count as present and are written back. sketchExportIdentifier has no row because it is never
    // encoded.
    const std::pair<const char*, const char*> rows[] = {
        { "renderRect", R"({"x":1,"y":2,"width":3,"height":4})" },
        { "rotation", "90" },
        { "cornerRadius", R"({"topLeft":1,"topRight":2,"bottomRight":3,"bottomLeft":4})" },
        { "blur", R"({"type":"gaussian","radius":6})" },
        { "borders", "[]" },
        { "shadows", "[]" },
        { "styleName", R"("Primary")" },
        { "styleSourceId", R"("st1")" },
        { "textStyleName", R"("Body")" },
        { "textStyleSourceId", R"("ts1")" },
        { "layout", R"({"padding":{"top":1},"gap":4})" },
        { "layoutGrow", "2" },
        { "constraints", R"({"horizontal":{},"vertical":{"min":true}})" },
        { "variableReferences", "[]" },
    };
    for (const auto& [key, value] : rows) {
        const auto layer = decodedShape(std::string(",\"") + key + "\":" + value);
        EXPECT_EQ(rarePropertiesPresent(*layer), std::vector<std::string> { key });
        EXPECT_NE(encodeJson(*layer).find("\"" + std::string(key) + "\":"), std::string::npos)
            << key;
    }
    // Several properties in one record must each keep their own value.
    const auto all = decodedShape(R"(,"rotation":45,"styleName":"Primary","layoutGrow":1,)"
                                  R"("textStyleName":"Body","borders":[])");
    EXPECT_EQ(all->rotation(), 45.0);
    EXPECT_EQ(all->styleName(), "Primary");
    EXPECT_EQ(all->layoutGrow(), 1);
    EXPECT_EQ(all->textStyleName(), "Body");
    EXPECT_EQ(all->borders(), std::vector<std::shared_ptr<Border>> {});
    // With no extra keys, none of the rare properties is present.
    EXPECT_EQ(rarePropertiesPresent(*decodedShape("")), std::vector<std::string> {});
}

TEST(LayerRecord, SettersKeepTheOtherRarePropertiesAndClearOnlyTheirOwn)
{
    const auto layer = shape("a", Rect(0, 0, 1, 1));
    layer->setSketchExportIdentifier(Identifier("export-1"));
    layer->setRenderFrame(Rect(1, 2, 3, 4));
    layer->setLayout(std::make_shared<Layout>(
        std::nullopt, Layout::Padding {}, 8, std::nullopt, std::nullopt, std::nullopt));
    // Set in the order sketch identifier, render frame, layout, but listed in the table's order.
    EXPECT_EQ(rarePropertiesPresent(*layer),
        (std::vector<std::string> { "renderRect", "layout", "sketchExportIdentifier" }));
    EXPECT_EQ(layer->sketchExportIdentifier()->rawValue, "export-1");
    EXPECT_EQ(layer->layout()->gap, 8);
    // The Sketch adapter's export identifier is never sent.
    EXPECT_EQ(encodeJson(*layer).find("export-1"), std::string::npos);

    layer->setRenderFrame(std::nullopt);
    layer->setLayout(nullptr);
    EXPECT_EQ(rarePropertiesPresent(*layer), std::vector<std::string> { "sketchExportIdentifier" });
    // The cached absolute render frame follows the render frame, present or not.
    EXPECT_EQ(layer->absoluteRenderFrame(), std::nullopt);
    const auto framed = shape("b", Rect(5, 5, 1, 1));
    framed->setRenderFrame(Rect(1, 1, 2, 2));
    const auto parent = group("p", { framed }, std::nullopt, Rect(10, 20, 50, 50));
    // The render frame is placed from the parent's absolute origin, not from the layer's own
    // frame: (10, 20) plus (1, 1) gives (11, 21).
    EXPECT_EQ(framed->absoluteRenderFrame(), Rect(11, 21, 2, 2));
    const auto flattened = Layer::flattenedLayers({ parent }, Point(100, 100));
    ASSERT_EQ(flattened.size(), 1u);
    // Walking again from origin (100, 100) moves the parent to (110, 120) and updates the cached
    // render frame to (111, 121).
    EXPECT_EQ(framed->absoluteRenderFrame(), Rect(111, 121, 2, 2));
}

// Names are kept in the layer up to 39 bytes and on the heap beyond; either way they read,
// compare and are written back as the text that was sent.
TEST(LayerRecord, NamesOfEveryLengthRoundTrip)
{
    // Lengths on both sides of 16 and 40 bytes, an empty name, multibyte UTF-8 text and a long
    // name.
    const std::string names[] = { "", "Layer", std::string(15, 'a'), std::string(16, 'b'),
        std::string(39, 'c'), std::string(40, 'd'),
        "Größe – “Überschrift” 🙂 button title", std::string(300, 'e') };
    for (const std::string& name : names) {
        const auto layer = decodedShape("");
        layer->name = name;
        EXPECT_EQ(layer->name, name);
        EXPECT_EQ(std::string(layer->name), name);
        EXPECT_EQ(layer->name.size(), name.size());
        // Encoding leaves the layer's own identifier out.
        const std::string json = R"({"_id":"l1",)" + encodeJson(*layer).substr(1);
        const auto decoded = decodeJson<std::shared_ptr<Layer>>(json);
        EXPECT_EQ(decoded->name, name);
        // Names passed through make are stored the same way as assigned ones.
        const auto made = make(name, Layer::Shape {}, Rect());
        EXPECT_EQ(made->name, name);
    }
}
