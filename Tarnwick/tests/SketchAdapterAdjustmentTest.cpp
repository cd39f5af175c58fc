// How the adapter rewrites a layer before it becomes a model layer (text runs, what a layer takes
// from its ancestors) and how a level of siblings is clipped, masked, flipped and filtered.
#include "DecodeJson.h"

#include <Quendle/Layer.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>
#include <Tarnwick/Layer.h>
#include <Tarnwick/Path.h>
#include <Tarnwick/SketchAdapter.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Tarnwick;

// --- Small documents written to a temporary folder ---

std::string frameJson(double x, double y, double width, double height)
{
    // Values go through the stream's default formatting; the test numbers are small integers and
    // tenths, which print as written.
    std::ostringstream out;
    out << R"("frame":{"_class":"rect","x":)" << x << R"(,"y":)" << y << R"(,"width":)" << width
        << R"(,"height":)" << height << "}";
    return out.str();
}

std::string baseJson(std::string_view layerClass, std::string_view identifier, double x, double y,
    double width, double height)
{
    // Returns an unclosed object whose name equals its identifier, with visibility true and both
    // flips false. Callers append their own keys, each starting with a comma, and the closing
    // brace. Lookups by name in describe and layerNamed rely on the name equalling the identifier.
    return std::string(R"({"_class":")") + std::string(layerClass) + R"(","do_objectID":")"
        + std::string(identifier) + R"(","name":")" + std::string(identifier) + R"(",)"
        + frameJson(x, y, width, height)
        + R"(,"isVisible":true,"isFlippedHorizontal":false,"isFlippedVertical":false)";
}

std::string rectangle(std::string_view identifier, double x, double y, double width, double height,
    std::string_view extra = {})
{
    // `extra` lands before the closing brace, so it must begin with a comma.
    return baseJson("rectangle", identifier, x, y, width, height)
        + R"(,"isClosed":true,"points":[])" + std::string(extra) + "}";
}

std::string group(std::string_view identifier, double x, double y, double width, double height,
    const std::vector<std::string>& layers, std::string_view extra = {})
{
    // Here `extra` comes before the layers array, so the group's own style keys precede its
    // children.
    std::string json = baseJson("group", identifier, x, y, width, height) + std::string(extra)
        + R"(,"layers":[)";
    for (std::size_t i = 0; i < layers.size(); ++i)
        json += (i ? "," : "") + layers[i];
    return json + "]}";
}

std::string artboard(const std::vector<std::string>& layers)
{
    // Always identifier A at 0,0 and 200 by 200: the level cases convert A and expect layers
    // clipped to that square.
    std::string json = baseJson("artboard", "A", 0, 0, 200, 200)
        + R"(,"hasBackgroundColor":false,"includeBackgroundColorInExport":false,)"
          R"("horizontalRulerData":{"base":0},"layers":[)";
    for (std::size_t i = 0; i < layers.size(); ++i)
        json += (i ? "," : "") + layers[i];
    return json + "]}";
}

// The JSON with the first occurrence of `from` replaced: the generated layers spell every flag, so
// a case changes one rather than adding a second, ignored key.
std::string replaced(std::string json, std::string_view from, std::string_view to)
{
    // Only the first match changes, and a missing `from` leaves the text as it was. In a group the
    // base keys come before the layers array, so the first flag found is the group's own.
    if (const auto at = json.find(from); at != std::string::npos)
        json.replace(at, from.size(), to);
    return json;
}

class DocumentFolder
{
public:
    // A counter plus the test name gives each folder a distinct path, so folders made within one
    // run do not collide.
    explicit DocumentFolder(const std::string& pageLayers)
        : m_folder(fs::path(testing::TempDir())
            / ("tarnwick-adjustment-" + std::to_string(++s_count) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        // Clears anything left from an earlier run before writing.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "pages");
        std::ofstream(m_folder / "document.json") << R"({"do_objectID":"D"})";
        // One page, P, whose layers array is the given text verbatim: it must be comma-separated
        // layer objects or empty.
        std::ofstream(m_folder / "pages" / "P.json")
            << R"({"do_objectID":"P","name":"Page","layers":[)" << pageLayers << "]}";
    }
    // The folder and everything written into it are deleted with the object.
    ~DocumentFolder() { fs::remove_all(m_folder); }

    Path path() const
    {
        // Builds a new Path on each call, asking for every page.
        return Path(DocumentKind::normal(), m_folder / "d.sketch", m_folder, Path::Page::all());
    }

private:
    // Shared by all instances and incremented in the constructor; being inline, it needs no
    // definition outside the class.
    static inline int s_count = 0;
    fs::path m_folder;
};

// --- Text runs ---

struct TextRun
{
    std::string fontName;
    std::int64_t location;
    std::int64_t length;
    // Written into the JSON as the run's kerning but ignored by operator==, since results are
    // compared by font and range only.
    double kerning = 0;
    // When false, the run's JSON has no location or length keys.
    bool hasRange = true;

    // Kerning and hasRange are not compared, so expected rows can leave them at their defaults.
    bool operator==(const TextRun& other) const
    {
        return fontName == other.fontName && location == other.location && length == other.length;
    }
};

std::ostream& operator<<(std::ostream& out, const TextRun& run)
{
    // Printed as font@location+length in gtest failure messages.
    return out << run.fontName << "@" << run.location << "+" << run.length;
}

std::string textJson(std::string_view content, const std::vector<TextRun>& runs)
{
    std::ostringstream out;
    // `content` is pasted into the JSON unescaped, so a case writes \\n in C++ to get a JSON
    // newline escape; each run gets font size 12.
    out << baseJson("text", "T", 0, 0, 100, 20) << R"(,"textBehaviour":0,"attributedString":{)"
        << R"("string":")" << content << R"(","attributes":[)";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TextRun& run = runs[i];
        out << (i ? "," : "") << "{";
        if (run.hasRange)
            out << R"("location":)" << run.location << R"(,"length":)" << run.length << ",";
        out << R"("attributes":{"kerning":)" << run.kerning
            << R"(,"MSAttributedStringFontAttribute":{"attributes":{"name":")" << run.fontName
            << R"(","size":12}}}})";
    }
    // Closes the attributes array, the attributedString object and the layer.
    out << "]}}";
    return out.str();
}

struct RunCase
{
    const char* what;
    std::string content;
    std::vector<TextRun> runs;
    std::vector<TextRun> expected;
};

// CTest names each case by what this prints.
void PrintTo(const RunCase& row, std::ostream* out) { *out << row.what; }

class TextRunTest : public testing::TestWithParam<RunCase>
{
};

TEST_P(TextRunTest, cleansRuns)
{
    const RunCase& c = GetParam();
    // The page is empty: the folder exists only so the adapter can be built.
    DocumentFolder folder("");
    SketchAdapter adapter(folder.path(), {}, std::nullopt, {}, SketchAdapterSortKind::layerList);
    const Layer text = decodeJson<Layer>(textJson(c.content, c.runs));
    ASSERT_TRUE(text.kind && text.kind->is<LayerKind::Text>()) << c.what;

    // No ancestors are given, so only the rules for runs apply.
    const Layer adjusted = adapter.adjustedLayer(text, Quendle::Rect(0, 0, 100, 20), {});
    std::vector<TextRun> actual;
    for (const TextStyle& style : adjusted.kind->get<LayerKind::Text>()->textStyles) {
        // Every style that comes out must carry a range, even when the input run had none.
        ASSERT_TRUE(style.range) << c.what;
        actual.push_back({ style.fontName, style.range->location, style.range->length });
    }
    EXPECT_EQ(actual, c.expected) << c.what;
}

// Lengths count UTF-16 units: H, é and one astral emoji make 1+1+2=4. " Hello \n" is 8 units;
// dropping the leading space and the trailing space and newline leaves 1+5. In Hello   World the
// Georgia run covers only spaces, so the two Helvetica runs join as 0+13. A run at 1 of length 5
// ends at 6, past the 2 units of Hi, so it goes. In the last case Helvetica's 2+3 covers " ab";
// trimming the space gives 3+2.
INSTANTIATE_TEST_SUITE_P(Runs, TextRunTest,
    testing::Values(
        RunCase { "without ranges every style covers the whole text, in UTF-16 units",
            "H\u00e9\U0001F600", { { "Helvetica", 0, 0, 0, false }, { "Georgia", 0, 0, 0, false } },
            { { "Helvetica", 0, 4 }, { "Georgia", 0, 4 } } },
        RunCase { "surrounding spaces and newlines are trimmed", " Hello \\n",
            { { "Helvetica", 0, 8 } }, { { "Helvetica", 1, 5 } } },
        RunCase { "a blank run is dropped and equal neighbours merge across it", "Hello   World",
            { { "Helvetica", 0, 5 }, { "Georgia", 5, 3 }, { "Helvetica", 8, 5 } },
            { { "Helvetica", 0, 13 } } },
        RunCase { "an emoji run takes the font before it", "A\U0001F600B",
            { { "Helvetica", 0, 1 }, { "AppleColorEmoji", 1, 2 }, { "Georgia", 3, 1 } },
            { { "Helvetica", 0, 3 }, { "Georgia", 3, 1 } } },
        RunCase { "a leading emoji run takes the first following font", "\U0001F600AB",
            { { "AppleColorEmoji", 0, 2 }, { "Helvetica", 2, 1 }, { "Georgia", 3, 1 } },
            { { "Helvetica", 0, 3 }, { "Georgia", 3, 1 } } },
        RunCase { "runs all in the emoji font stay", "\U0001F600\U0001F600",
            { { "AppleColorEmoji", 0, 2, 0 }, { "AppleColorEmoji", 2, 2, 1 } },
            { { "AppleColorEmoji", 0, 2 }, { "AppleColorEmoji", 2, 2 } } },
        RunCase { "a last character differing only in letter spacing joins the run before",
            "Hello!", { { "Helvetica", 0, 5, 0 }, { "Helvetica", 5, 1, 2 } },
            { { "Helvetica", 0, 6 } } },
        RunCase { "a last run of two characters stays", "Hello!!",
            { { "Helvetica", 0, 5, 0 }, { "Helvetica", 5, 2, 2 } },
            { { "Helvetica", 0, 5 }, { "Helvetica", 5, 2 } } },
        RunCase { "a run reaching past the text is dropped", "Hi",
            { { "Helvetica", 0, 2 }, { "Georgia", 1, 5 } }, { { "Helvetica", 0, 2 } } },
        RunCase { "ranges count UTF-16 units after an astral character", "\U0001F600 ab",
            { { "Georgia", 0, 2 }, { "Helvetica", 2, 3 } },
            { { "Georgia", 0, 2 }, { "Helvetica", 3, 2 } } }));

// --- What a layer takes from its ancestors ---

std::string colorJson(double red, double green, double blue, double alpha)
{
    std::ostringstream out;
    out << R"({"red":)" << red << R"(,"green":)" << green << R"(,"blue":)" << blue << R"(,"alpha":)"
        << alpha << "}";
    return out.str();
}

std::string colorFill(bool enabled, std::string_view color, double opacity)
{
    std::ostringstream out;
    // fillType 0 with a color; the fill's own opacity sits in its contextSettings, apart from the
    // color's alpha.
    out << R"({"isEnabled":)" << (enabled ? "true" : "false") << R"(,"fillType":0,"color":)"
        << color << R"(,"contextSettings":{"opacity":)" << opacity << "}}";
    return out.str();
}

// fillType 1 with a gradient, used where a group's first fill is not a plain color.
constexpr std::string_view gradientFill
    = R"({"isEnabled":true,"fillType":1,"gradient":{"gradientType":0,"from":"{0.5, 0}","to":"{0.5, 1}",)"
      R"("stops":[{"position":0,"color":{"red":1,"green":1,"blue":1,"alpha":1}}]}})";

constexpr std::string_view shadow
    = R"({"isEnabled":true,"offsetX":0,"offsetY":2,"blurRadius":4,"spread":0,"color":{"red":0,"green":0,"blue":0,"alpha":0.5}})";

std::string styleJson(double opacity, const std::vector<std::string_view>& fills,
    const std::vector<std::string_view>& shadows = {})
{
    std::ostringstream out;
    // Starts with a comma so it can be appended as a layer's extra keys; this opacity is the
    // layer's own, not a fill's.
    out << R"(,"style":{"contextSettings":{"opacity":)" << opacity
        << R"(,"blendMode":0},"fills":[)";
    for (std::size_t i = 0; i < fills.size(); ++i)
        out << (i ? "," : "") << fills[i];
    out << R"(],"shadows":[)";
    for (std::size_t i = 0; i < shadows.size(); ++i)
        out << (i ? "," : "") << shadows[i];
    out << "]}";
    return out.str();
}

struct AncestryCase
{
    const char* what;
    std::vector<std::string> ancestors; // outermost first
    std::string layer;
    // Width of the frame handed to adjustedLayer; the shadow cases compare it with the parent's
    // 50.
    double frameWidth;
    // Expected afterwards; a negative opacity means "no style expected", a negative fill
    // opacity "no fill expected".
    double opacity;
    double fillOpacity;
    double fillRed;
    double fillAlpha;
    std::size_t shadowCount;
};

// CTest names each case by what this prints.
void PrintTo(const AncestryCase& row, std::ostream* out) { *out << row.what; }

class AncestryTest : public testing::TestWithParam<AncestryCase>
{
};

TEST_P(AncestryTest, inheritsFromAncestors)
{
    const AncestryCase& c = GetParam();
    DocumentFolder folder("");
    SketchAdapter adapter(folder.path(), {}, std::nullopt, {}, SketchAdapterSortKind::layerList);
    // Each ancestor is decoded on its own and tied to the adapter's default source, kept in the
    // listed order, outermost first.
    std::vector<SketchAdapter::SourcedLayer> ancestors;
    for (const std::string& json : c.ancestors)
        ancestors.push_back(
            { std::make_shared<const Layer>(decodeJson<Layer>(json)), &adapter.defaultSource() });

    const Layer adjusted = adapter.adjustedLayer(
        decodeJson<Layer>(c.layer), Quendle::Rect(0, 0, c.frameWidth, 50), ancestors);
    if (c.opacity < 0) {
        EXPECT_FALSE(adjusted.style) << c.what;
        return;
    }
    ASSERT_TRUE(adjusted.style) << c.what;
    EXPECT_DOUBLE_EQ(adjusted.style->opacity, c.opacity) << c.what;
    // Shadows are counted, not compared, since every shadow in these cases is the same one.
    EXPECT_EQ(adjusted.style->shadows.size(), c.shadowCount) << c.what;
    if (c.fillOpacity < 0) {
        EXPECT_TRUE(adjusted.style->fills.empty()) << c.what;
        return;
    }
    ASSERT_EQ(adjusted.style->fills.size(), 1u) << c.what;
    const Fill& fill = adjusted.style->fills.front();
    ASSERT_TRUE(fill.color()) << c.what;
    EXPECT_DOUBLE_EQ(fill.opacity, c.fillOpacity) << c.what;
    EXPECT_DOUBLE_EQ(fill.color()->red, c.fillRed) << c.what;
    EXPECT_DOUBLE_EQ(fill.color()->alpha, c.fillAlpha) << c.what;
}

// The alphas 0.5, 1 and 0.8 keep the products easy to trace; the green fill adds a fill opacity of
// 0.5.
const std::string red = colorJson(1, 0, 0, 0.5);
const std::string blue = colorJson(0, 0, 1, 1);
const std::string green = colorJson(0, 1, 0, 0.8);
const std::string greenFill = colorFill(true, green, 0.5);

// A parent at 0.5 over a layer at 0.8 gives 0.4, while an outer group at 0.5 above a parent at 1
// leaves 0.8. For the outer tint, red's fill opacity 0.5 times green's 0.5 gives 0.25 and red's
// alpha 0.5 times green's 0.8 gives 0.4, with red taken from the outer group. With a disabled red
// first fill the tint is still red: 1 times 0.5 and 0.5 times 0.8. Same-size shadows add the
// parent's one to the child's one.
INSTANTIATE_TEST_SUITE_P(Ancestry, AncestryTest,
    testing::Values(
        AncestryCase { "no ancestors: nothing inherited", {},
            rectangle("R", 0, 0, 50, 50, styleJson(0.8, { greenFill })), 50, 0.8, 0.5, 0, 0.8, 0 },
        AncestryCase { "a parent at 0.5 over a layer at 0.8 gives 0.4",
            { group("G", 0, 0, 50, 50, {}, styleJson(0.5, {})) },
            rectangle("R", 0, 0, 50, 50, styleJson(0.8, { greenFill })), 50, 0.4, 0.5, 0, 0.8, 0 },
        AncestryCase { "a layer without style under a parent at 0.5 gets opacity 0.5 and no fill",
            { group("G", 0, 0, 50, 50, {}, styleJson(0.5, {})) }, rectangle("R", 0, 0, 50, 50), 50,
            0.5, -1, 0, 0, 0 },
        AncestryCase { "only the direct parent's opacity counts",
            { group("O", 0, 0, 50, 50, {}, styleJson(0.5, {})),
                group("G", 0, 0, 50, 50, {}, styleJson(1, {})) },
            rectangle("R", 0, 0, 50, 50, styleJson(0.8, { greenFill })), 50, 0.8, 0.5, 0, 0.8, 0 },
        AncestryCase { "a parent's shadows move to a child of its exact size",
            { group("G", 0, 0, 50, 50, {}, styleJson(1, {}, { shadow })) },
            rectangle("R", 0, 0, 50, 50, styleJson(1, { greenFill }, { shadow })), 50, 1, 0.5, 0,
            0.8, 2 },
        AncestryCase { "a child one point narrower keeps only its own shadows",
            { group("G", 0, 0, 50, 50, {}, styleJson(1, {}, { shadow })) },
            rectangle("R", 0, 0, 49, 50, styleJson(1, { greenFill }, { shadow })), 49, 1, 0.5, 0,
            0.8, 1 },
        AncestryCase { "the outer tinted group wins; opacities and alphas multiply",
            { group("O", 0, 0, 50, 50, {}, styleJson(1, { colorFill(true, red, 0.5) })),
                group("G", 0, 0, 50, 50, {}, styleJson(1, { colorFill(true, blue, 1) })) },
            rectangle("R", 0, 0, 50, 50, styleJson(1, { greenFill })), 50, 1, 0.25, 1, 0.4, 0 },
        AncestryCase { "a disabled first fill still gives the tint when a later one is enabled",
            { group("G", 0, 0, 50, 50, {},
                styleJson(1, { colorFill(false, red, 1), colorFill(true, blue, 1) })) },
            rectangle("R", 0, 0, 50, 50, styleJson(1, { greenFill })), 50, 1, 0.5, 1, 0.4, 0 },
        AncestryCase { "a group whose first fill is a gradient tints nothing",
            { group("G", 0, 0, 50, 50, {}, styleJson(1, { gradientFill })) },
            rectangle("R", 0, 0, 50, 50, styleJson(1, { greenFill })), 50, 1, 0.5, 0, 0.8, 0 },
        AncestryCase { "a layer without style is not tinted",
            { group("G", 0, 0, 50, 50, {}, styleJson(1, { colorFill(true, red, 1) })) },
            rectangle("R", 0, 0, 50, 50), 50, -1, -1, 0, 0, 0 }));

TEST(SketchAdapterAdjustment, containersGetAPlainStyleAndArtboardsLoseTheirExports)
{
    DocumentFolder folder("");
    SketchAdapter adapter(folder.path(), {}, std::nullopt, {}, SketchAdapterSortKind::layerList);
    const std::string exports
        = R"(,"exportOptions":{"exportFormats":[{"fileFormat":"png","scale":1,"name":"","namingScheme":0}]})";
    const std::string members
        = R"(,"hasBackgroundColor":false,"includeBackgroundColorInExport":false,)"
          R"("horizontalRulerData":{"base":0},"layers":[])";
    // The same style, at opacity 0.3 with a fill and a shadow, goes on both kinds; the container
    // must come out at 1 with neither, and only the artboard loses its exports.
    for (const bool isArtboard : { true, false }) {
        SCOPED_TRACE(isArtboard ? "artboard" : "symbol master");
        // A symbol master also needs a symbolID; the rest of the JSON is shared.
        const std::string json
            = baseJson(isArtboard ? "artboard" : "symbolMaster", "M", 0, 0, 50, 50)
            + (isArtboard ? "" : R"(,"symbolID":"S")") + members + exports
            + styleJson(0.3, { greenFill }, { shadow }) + "}";
        const Layer original = decodeJson<Layer>(json);
        // Confirms the export was decoded, so an empty list afterwards comes from adjustedLayer.
        ASSERT_FALSE(original.exportFormats.empty());
        const Layer adjusted = adapter.adjustedLayer(original, Quendle::Rect(0, 0, 50, 50), {});
        ASSERT_TRUE(adjusted.style);
        EXPECT_DOUBLE_EQ(adjusted.style->opacity, 1.0);
        EXPECT_TRUE(adjusted.style->fills.empty());
        EXPECT_TRUE(adjusted.style->shadows.empty());
        EXPECT_EQ(adjusted.exportFormats.empty(), isArtboard);
    }
}

// --- One level of siblings in a converted artboard ---

std::string describe(const std::vector<std::shared_ptr<Quendle::Layer>>& layers)
{
    // Writes name, origin and size for each layer, with a group's members in brackets and every
    // entry ending in "; "; an empty level gives an empty string.
    std::ostringstream out;
    for (const auto& layer : layers) {
        const auto& f = layer->frame;
        out << layer->name << " " << f.origin.x << "," << f.origin.y << " " << f.size.width << "x"
            << f.size.height;
        if (const auto* members = layer->group())
            out << " [" << describe(members->layers) << "]";
        out << "; ";
    }
    return out.str();
}

struct LevelCase
{
    const char* what;
    std::vector<std::string> layers;
    std::string expected;
};

// CTest names each case by what this prints.
void PrintTo(const LevelCase& row, std::ostream* out) { *out << row.what; }

class LevelTest : public testing::TestWithParam<LevelCase>
{
};

TEST_P(LevelTest, convertsTheLevel)
{
    const LevelCase& c = GetParam();
    DocumentFolder folder(artboard(c.layers));
    SketchAdapter adapter(folder.path(), {}, std::nullopt,
        SketchAdapterOptions::useFixedIdentifiersAndDates, SketchAdapterSortKind::layerList);
    // Asks for artboard A alone, so exactly one version collection is expected.
    const auto result = adapter.versionCollectionsAndVirtualComponents({ "A" });
    ASSERT_EQ(result.versionCollections.size(), 1u) << c.what;
    const auto& snapshot = result.versionCollections.front()->latestVersion()->snapshot();
    // The whole converted layer tree is compared as one describe string.
    EXPECT_EQ(describe(snapshot->layers().value()), c.expected) << c.what;
}

// replaced changes only the first flag, which for a group is its own, not a child's.
std::string flipped(std::string json, bool horizontally, bool vertically)
{
    if (horizontally)
        json = replaced(json, R"("isFlippedHorizontal":false)", R"("isFlippedHorizontal":true)");
    if (vertically)
        json = replaced(json, R"("isFlippedVertical":false)", R"("isFlippedVertical":true)");
    return json;
}

// A userInfo entry flagging the layer as ephemeral, appended as extra keys.
const std::string ephemeral = R"(,"userInfo":{"com.moxary.brindlet":{"isEphemeral":true}})";

INSTANTIATE_TEST_SUITE_P(Levels, LevelTest,
    testing::Values(LevelCase { "a mask clips the siblings after it",
                        { rectangle("M", 0, 0, 50, 50, R"(,"hasClippingMask":true)"),
                            rectangle("R", 25, 25, 50, 50) },
                        "M 0,0 50x50; R 25,25 25x25; " },
        LevelCase { "a sibling that breaks the mask chain is not clipped",
            { rectangle("M", 0, 0, 50, 50, R"(,"hasClippingMask":true)"),
                rectangle("B", 25, 25, 50, 50, R"(,"shouldBreakMaskChain":true)"),
                rectangle("R", 25, 25, 50, 50) },
            "M 0,0 50x50; B 25,25 50x50; R 25,25 50x50; " },
        LevelCase { "an invisible mask is left out but still clips",
            { replaced(rectangle("M", 0, 0, 50, 50, R"(,"hasClippingMask":true)"),
                  R"("isVisible":true)", R"("isVisible":false)"),
                rectangle("R", 25, 25, 50, 50) },
            "R 25,25 25x25; " },
        LevelCase { "a mask inside a group clips only within it",
            { group("G", 0, 0, 100, 100,
                  { rectangle("M", 0, 0, 20, 20, R"(,"hasClippingMask":true)"),
                      rectangle("C", 10, 10, 20, 20) }),
                rectangle("R", 10, 10, 20, 20) },
            "G 0,0 100x100 [M 0,0 20x20; C 10,10 10x10; ]; R 10,10 20x20; " },
        LevelCase { "a horizontally flipped group mirrors its children",
            { flipped(
                group("G", 100, 0, 100, 100, { rectangle("C", 10, 0, 20, 20) }), true, false) },
            "G 100,0 100x100 [C 70,0 20x20; ]; " },
        LevelCase { "flips in both directions",
            { flipped(group("G", 0, 0, 100, 100, { rectangle("C", 10, 20, 20, 30) }), true, true) },
            "G 0,0 100x100 [C 70,50 20x30; ]; " },
        LevelCase { "two flips cancel out",
            { flipped(group("O", 0, 0, 100, 100,
                          { flipped(group("G", 0, 0, 100, 100, { rectangle("C", 10, 0, 20, 20) }),
                              true, false) }),
                true, false) },
            "O 0,0 100x100 [G 0,0 100x100 [C 10,0 20x20; ]; ]; " },
        LevelCase { "ephemeral layers are left out",
            { rectangle("E", 0, 0, 50, 50, ephemeral), rectangle("R", 0, 0, 50, 50) },
            "R 0,0 50x50; " },
        LevelCase { "layers are clipped to the artboard and dropped outside it",
            { rectangle("P", 150, 150, 100, 100), rectangle("O", 300, 0, 10, 10) },
            "P 150,150 50x50; " },
        LevelCase { "a group outside the artboard is dropped with its children",
            { group("G", 250, 0, 100, 100, { rectangle("C", 0, 0, 10, 10) }) }, "" }));

// --- Which slices export bitmap content ---

// A slice with one PNG export; `groupOnly` limits what it exports to the group around it.
std::string slice(
    std::string_view identifier, double x, double y, double width, double height, bool groupOnly)
{
    // layerOptions 2 limits the slice to its group and 0 does not; the PNG export format is the
    // same in both.
    return baseJson("slice", identifier, x, y, width, height)
        + R"(,"exportOptions":{"layerOptions":)" + (groupOnly ? "2" : "0")
        + R"(,"exportFormats":[{"fileFormat":"png","scale":1,"name":"","namingScheme":0}]}})";
}

std::string bitmap(std::string_view identifier, double x, double y, double width, double height)
{
    return baseJson("bitmap", identifier, x, y, width, height) + "}";
}

std::string symbolMaster(double x, const std::vector<std::string>& layers)
{
    // `x` decides whether the master overlaps the 0..200 artboard: 0 overlaps it, 300 does not.
    std::string json = baseJson("symbolMaster", "SM", x, 0, 100, 100)
        + R"(,"symbolID":"SYM","hasBackgroundColor":false,"includeBackgroundColorInExport":false,)"
          R"("horizontalRulerData":{"base":0},"layers":[)";
    for (std::size_t i = 0; i < layers.size(); ++i)
        json += (i ? "," : "") + layers[i];
    return json + "]}";
}

struct SliceCase
{
    const char* what;
    std::string page; // the page's layers
    std::string chosen; // the artboard or symbol master converted
    // Expected exportsBitmap on the slice layer S, then on the whole snapshot.
    bool sliceExportsBitmap;
    bool snapshotExportsBitmap;
};

// CTest names each case by what this prints.
void PrintTo(const SliceCase& row, std::ostream* out) { *out << row.what; }

class SliceTest : public testing::TestWithParam<SliceCase>
{
};

const Quendle::Layer* layerNamed(
    const std::vector<std::shared_ptr<Quendle::Layer>>& layers, std::string_view name)
{
    // Searches the flattened tree, nested groups included, and returns the first layer with that
    // name, or null.
    for (const auto& layer : Quendle::Layer::flattenedLayers(layers, {}))
        if (layer->name == name)
            return layer.get();
    return nullptr;
}

TEST_P(SliceTest, exportsBitmapOnlyOverBitmapContentItCovers)
{
    const SliceCase& c = GetParam();
    DocumentFolder folder(c.page);
    // Symbols are converted to components here, and the master cases choose SM directly.
    SketchAdapter adapter(folder.path(), {}, std::nullopt,
        SketchAdapterOptions::useFixedIdentifiersAndDates
            | SketchAdapterOptions::convertSymbolsToComponents,
        SketchAdapterSortKind::layerList);
    const auto result = adapter.versionCollectionsAndVirtualComponents({ c.chosen });
    ASSERT_EQ(result.versionCollections.size(), 1u) << c.what;
    const auto& snapshot = result.versionCollections.front()->latestVersion()->snapshot();
    EXPECT_EQ(snapshot->exportsBitmap, c.snapshotExportsBitmap) << c.what;
    const Quendle::Layer* sliceLayer = layerNamed(snapshot->layers().value(), "S");
    ASSERT_NE(sliceLayer, nullptr) << c.what;
    EXPECT_EQ(sliceLayer->exportsBitmap, c.sliceExportsBitmap) << c.what;
    // Bitmaps themselves are not exported here: they have no export formats.
    if (const Quendle::Layer* image = layerNamed(snapshot->layers().value(), "B")) {
        // Reached only when B is in the snapshot; in the hidden-bitmap case it is not.
        EXPECT_FALSE(image->exportsBitmap) << c.what;
    }
}

// A slice beside a bitmap exports none, but the snapshot still does because the bitmap is in the
// artboard; hiding the bitmap turns both off. A master at x 300 stands apart from any artboard,
// while the two masters at x 0 overlap artboard A, and their slices' results depend only on the
// master's own bitmaps.
INSTANTIATE_TEST_SUITE_P(Slices, SliceTest,
    testing::Values(SliceCase { "a slice over a bitmap",
                        artboard({ bitmap("B", 0, 0, 50, 50), slice("S", 25, 25, 50, 50, false) }),
                        "A", true, true },
        SliceCase { "a slice over a rectangle",
            artboard({ rectangle("R", 0, 0, 50, 50), slice("S", 25, 25, 50, 50, false) }), "A",
            false, false },
        SliceCase { "a slice beside a bitmap",
            artboard({ bitmap("B", 0, 0, 50, 50), slice("S", 100, 100, 50, 50, false) }), "A",
            false, true },
        SliceCase { "a hidden bitmap",
            artboard({ replaced(bitmap("B", 0, 0, 50, 50), R"("isVisible":true)",
                           R"("isVisible":false)"),
                slice("S", 0, 0, 50, 50, false) }),
            "A", false, false },
        SliceCase { "a group-only slice sees the bitmap in its group",
            artboard({ group("G", 0, 0, 100, 100,
                { bitmap("B", 0, 0, 50, 50), slice("S", 0, 0, 50, 50, true) }) }),
            "A", true, true },
        SliceCase { "a group-only slice ignores a bitmap outside its group",
            artboard({ bitmap("B", 0, 0, 50, 50),
                group("G", 0, 0, 100, 100,
                    { rectangle("R", 0, 0, 50, 50), slice("S", 0, 0, 50, 50, true) }) }),
            "A", false, true },
        SliceCase { "a slice outside any group sees bitmaps in other groups",
            artboard({ group("G", 0, 0, 100, 100, { bitmap("B", 0, 0, 50, 50) }),
                slice("S", 0, 0, 50, 50, false) }),
            "A", true, true },
        SliceCase { "a slice in a symbol master sees the master's bitmaps",
            symbolMaster(300, { bitmap("B", 0, 0, 50, 50), slice("S", 0, 0, 50, 50, false) }), "SM",
            true, true },
        // A master that overlaps an artboard is drawn into it: its slices see only its own bitmaps.
        SliceCase { "a slice in a master drawn over an artboard ignores the artboard's bitmaps",
            symbolMaster(0, { rectangle("R", 0, 0, 50, 50), slice("S", 0, 0, 50, 50, false) }) + ","
                + artboard({ bitmap("B", 0, 0, 50, 50) }),
            "A", false, true },
        SliceCase { "a slice in a master drawn over an artboard sees the master's bitmaps",
            symbolMaster(0, { bitmap("B", 0, 0, 50, 50), slice("S", 0, 0, 50, 50, false) }) + ","
                + artboard({ rectangle("R", 0, 0, 50, 50) }),
            "A", true, true }));

} // namespace
