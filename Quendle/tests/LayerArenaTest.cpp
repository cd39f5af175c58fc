/*
 * Checks layer storage from LayerArena. Layers taken from a decoded snapshot stay readable after
 * the document and snapshot are gone, even when released on another thread. LayerArena::Scope
 * objects nest, with current() giving the innermost or null. Layers made inside a scope outlive
 * it. OutOfLine fields read and assign like std::optional. shape builds a shape layer with frame
 * (1, 2, 3, 4) and style name "Style", leaving the other fields empty.
 */
#include <Quendle/JsonDocument.h>
#include <Quendle/Layer.h>
#include <Quendle/LayerArena.h>
#include <Quendle/Snapshot.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

using namespace Quendle;

namespace {

std::string fixture(const std::string& name)
{
    std::ifstream file(std::string(MOXARY_FIXTURES_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::shared_ptr<Layer> shape(const std::string& name)
{
    // The arguments are positional; the identifier and name come from the given name, the second
    // identifier is "s-" plus the name, and the remaining ones are empty or zero except a 1 and
    // false.
    return Layer::make(Identifier(name), name, Identifier("s-" + name), Layer::Shape {},
        Rect(1, 2, 3, 4), std::nullopt, std::nullopt, 0, std::nullopt, 1, std::nullopt, nullptr,
        false, std::nullopt, std::nullopt, std::nullopt, std::string("Style"), std::nullopt,
        std::nullopt, std::nullopt, nullptr, std::nullopt, std::nullopt, nullptr, std::nullopt);
}

} // namespace

// The arena of a decoded document must outlive the document and the rest of the graph as long as
// any of its layers is held (the sanitizer build reads freed arena memory as an error).
TEST(LayerArena, ALayerKeptPastItsDocumentAndGraphStaysReadable)
{
    std::shared_ptr<Layer> kept;
    {
        JsonDocument document(fixture("snapshot-nested-groups.json"));
        auto snapshot = document.root().decode<std::shared_ptr<Snapshot>>();
        // Only this layer is held once the block ends, so the document, snapshot and the rest of
        // the graph are released there.
        kept = snapshot->flattenedLayers()->front();
    }
    EXPECT_EQ(kept->name, "Deep");
    // The absolute frame is still (13, 23, 2, 2) after every ancestor has been released.
    EXPECT_EQ(kept->absoluteFrame(), Rect(13, 23, 2, 2));
    // The parent and snapshot links are weak, so both have expired.
    EXPECT_FALSE(kept->parent.lock());
    EXPECT_FALSE(kept->snapshot());
    // Released on another thread, as a graph handed to the main thread may be.
    std::thread([layer = std::move(kept)]() mutable { layer.reset(); }).join();
}

TEST(LayerArena, MadeLayersComeFromTheInnermostScopeAndOutliveIt)
{
    // With no scope open there is no current arena.
    EXPECT_EQ(LayerArena::Scope::current(), nullptr);
    std::shared_ptr<Layer> outer;
    std::shared_ptr<Layer> inner;
    {
        const LayerArena::Scope scope;
        LayerArena* outerArena = LayerArena::Scope::current();
        ASSERT_NE(outerArena, nullptr);
        outer = shape("outer");
        {
            const LayerArena::Scope nested;
            // An inner scope opens a new arena rather than reusing the outer one.
            EXPECT_NE(LayerArena::Scope::current(), outerArena);
            inner = shape("inner");
        }
        // Closing the inner scope makes the outer arena current again.
        EXPECT_EQ(LayerArena::Scope::current(), outerArena);
    }
    EXPECT_EQ(LayerArena::Scope::current(), nullptr);
    // Layers can also be made with no scope open.
    auto plain = shape("plain");
    for (const auto& layer : { outer, inner, plain }) {
        EXPECT_EQ(layer->frame, Rect(1, 2, 3, 4));
        EXPECT_EQ(layer->styleName, "Style");
    }
    Layer::Group members;
    members.layers = { inner, plain };
    // Outer, from the first arena, now owns inner, from the closed nested one, and plain, made
    // outside any scope.
    outer->setKind(std::move(members));
    outer.reset();
    // Dropping outer must leave inner readable, since inner's storage is not outer's to free.
    EXPECT_EQ(inner->name, "inner");
}

// A layer's rarely present fields read and assign like std::optional.
TEST(LayerArena, OutOfLineFieldsBehaveLikeOptionals)
{
    auto layer = shape("a");
    EXPECT_EQ(layer->styleName, std::string("Style"));
    EXPECT_FALSE(layer->rotation);
    EXPECT_EQ(layer->rotation, std::nullopt);
    EXPECT_EQ(layer->rotation.value_or(5), 5);

    // Assignment takes a plain value, a std::optional, or nullopt.
    layer->rotation = 90.0;
    layer->textStyleSourceIdentifier = std::optional<Identifier>(Identifier("T"));
    layer->styleName = std::nullopt;
    EXPECT_EQ(layer->rotation, 90.0);
    EXPECT_EQ(layer->textStyleSourceIdentifier->rawValue, "T");
    EXPECT_FALSE(layer->styleName.has_value());
    // value() on an empty field throws as std::optional::value does.
    EXPECT_THROW((void)layer->styleName.value(), std::bad_optional_access);

    OutOfLine<std::string> copy = layer->textStyleName;
    EXPECT_FALSE(copy);
    layer->textStyleName = "Body";
    // The copy takes its own value: the append through the layer below leaves it at "Body".
    copy = layer->textStyleName;
    *layer->textStyleName += " 2";
    EXPECT_EQ(copy, "Body");
    EXPECT_EQ(layer->textStyleName, std::optional<std::string>("Body 2"));
    const std::optional<std::string> asOptional = layer->textStyleName;
    EXPECT_EQ(asOptional, "Body 2");
}
