/*
 * Tests how Node and its records decode from JSON through json::decodeText, at top level and as a
 * group's child, where the value is buffered before decoding. It also checks how nodes answer
 * name, export, selection and bitmap queries. Error texts are compared exactly, so any change in
 * the decoder's wording shows up here.
 */
#include <Quillet/src/json/Decode.h>
#include <Quillet/src/xd/models/Node.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

using namespace Quillet;
using namespace Quillet::xd::models;

namespace {

// This copy opens the file in text mode and takes a C string.
std::string fixture(const char* name)
{
    std::ifstream file(std::string(MOXARY_FIXTURES_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string decodeError(const std::string& text)
{
    // Gives "ok" on success, so expected successes and failures share one string column.
    auto result = json::decodeText<Node>(text);
    return result ? "ok" : result.error().message();
}

// The same node as the child of a group, so that it is read from a buffered value.
std::string decodeErrorAsChild(const std::string& text)
{
    // Wraps the node in the children array of a group.
    return decodeError(R"({"type": "container", "subType": "group", "children": [)" + text + "]}");
}

struct TagCase
{
    // The node JSON, then the expected result when decoded directly and when decoded as a child.
    const char* node;
    const char* direct;
    const char* asChild; // null: the same
};

} // namespace

TEST(NodeDecoding, TagDispatchAndItsFailures)
{
    // The array form gives fields by position after the two tags. The Line array has 11 elements,
    // so 9 remain after the tags, one short of the 10 expected. A numeric type fails directly but
    // is accepted as a child, where the buffered tag may be a position. Container sub-types take
    // indices 0 to 3 and shape sub-types 0 to 6.
    const TagCase cases[] = {
        { R"({"type": "shape", "subType": "rect", "id": "a"})", "ok", nullptr },
        { R"({"id": "a", "subType": "rect", "type": "shape"})", "ok", nullptr },
        { R"(["shape", "rect", "a", [0,0,0,0], [0,0,0,0], "n", false, 1, true, false, false,
             [0,0,0,0], {}])",
            "ok", nullptr },
        { R"({"id": "a"})", "missing field `type`", nullptr },
        { R"({"type": "container"})", "missing field `subType`", nullptr },
        { R"({"type": "frame"})",
            "unknown variant `frame`, expected one of `artboard`, `container`, `shape`", nullptr },
        { R"({"type": "Shape"})",
            "unknown variant `Shape`, expected one of `artboard`, `container`, `shape`", nullptr },
        { R"({"type": "shape", "type": "shape"})", "duplicate field `type`", nullptr },
        { R"({"type": 0})", "invalid type: integer `0`, expected variant identifier", "ok" },
        { R"({"type": "container", "subType": 9})",
            "invalid value: integer `9`, expected variant index 0 <= i < 4", nullptr },
        { R"({"type": "shape", "subType": 7})",
            "invalid value: integer `7`, expected variant index 0 <= i < 7", nullptr },
        { R"("shape")", R"(invalid type: string "shape", expected internally tagged enum)",
            nullptr },
        { "[]", "missing field `type`", nullptr },
        { R"({"type": "container", "subType": "group", "name": null})",
            "invalid type: unit value, expected a string", nullptr },
        { R"({"type": "shape", "subType": "rect", "cornerRadius": {"tl": 4, "tr": 4, "bl": 4}})",
            "missing field `br`", nullptr },
        { R"({"type": "shape", "subType": "line", "opacity": "1"})",
            R"(invalid type: string "1", expected f64)", nullptr },
        { R"({"type": "shape", "subType": "text", "styleRanges": [{"range": [1]}]})",
            "invalid length 1, expected an array of length 2", nullptr },
        { R"({"type": "shape", "subType": "text", "styleRanges": [{"range": [1, 2, 3]}]})",
            "invalid length 3, expected 2 elements in sequence", nullptr },
        { R"(["shape", "line", "a", [0,0,0,0], [0,0,0,0], "n", false, 1, true, false, false])",
            "invalid length 9, expected struct Line with 10 elements", nullptr },
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(decodeError(c.node), c.direct);
        // A null asChild means the buffered route must give the same text as the direct one.
        EXPECT_EQ(decodeErrorAsChild(c.node), c.asChild ? c.asChild : c.direct);
    }
}

TEST(NodeDecoding, MissingKeysTakeTheRecordDefaults)
{
    // A version-4 UUID pattern. A missing id is generated, and two decodes of the same text get
    // different ids.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    auto first = json::decodeText<Node>(R"({"type": "container", "subType": "maskGroup"})");
    auto second = json::decodeText<Node>(R"({"type": "container", "subType": "maskGroup"})");
    ASSERT_TRUE(first && second);
    const auto& group = std::get<MaskGroup>(std::get<Container>(first.value().value).value);
    EXPECT_EQ(group.name, "Mask Group");
    EXPECT_TRUE(std::regex_match(group.id, uuid));
    // basic() gives the fields common to every node, so the second id is read without unwrapping
    // the variants.
    EXPECT_NE(group.id, second.value().basic().id);
    EXPECT_EQ(group.opacity, 1.0);
    EXPECT_TRUE(group.visible);

    auto text = json::decodeText<Node>(R"({"type": "shape", "subType": "text"})");
    ASSERT_TRUE(text);
    const auto& textNode = std::get<Text>(std::get<Shape>(text.value().value).value);
    EXPECT_EQ(textNode.text, "Type something");
    ASSERT_EQ(textNode.styleRanges.size(), 1u);
    // A text node without styleRanges gets one default range, not an empty list.
    EXPECT_EQ(textNode.styleRanges[0], StyleRange {});

    auto polygon = json::decodeText<Node>(R"({"type": "shape", "subType": 4, "cornerCount": 6})");
    // "subType" is always read from the buffered rest of the node, so a position is accepted.
    ASSERT_TRUE(polygon);
    const auto& shape = std::get<Polygon>(std::get<Shape>(polygon.value().value).value);
    EXPECT_EQ(shape.cornerCount, 6u);
    // cornerCount is 6 yet the default radii list holds three zeros; the radii do not follow
    // cornerCount.
    EXPECT_EQ(shape.cornerRadii, std::vector<double>(3, 0.0));
    // An Artboard decodes on its own from an empty object and takes its default name and grid.
    auto artboard = json::decodeText<Artboard>("{}");
    ASSERT_TRUE(artboard);
    EXPECT_EQ(artboard.value().name, "Artboard");
    EXPECT_EQ(artboard.value().layoutGrid, LayoutGrid {});
}

TEST(NodeOperations, NamesAndExportability)
{
    // The -g- prefix is case-sensitive and must open the name. Only one is stripped, so "-g--g-x"
    // shows as "-g-x" and still excludes its sublayers.
    const struct
    {
        const char* stored;
        const char* name;
        bool excluded;
    } names[] = {
        { "-g-Header", "Header", true },
        { "-g-", "", true },
        { "-g", "-g", false },
        { "-g--g-x", "-g-x", true },
        { "-G-x", "-G-x", false },
        { " -g-x", " -g-x", false },
    };
    for (const auto& c : names) {
        Group group;
        group.name = c.stored;
        EXPECT_EQ(group.displayName(), c.name) << c.stored;
        EXPECT_EQ(group.excludeSublayers(), c.excluded) << c.stored;
    }

    // Bounds stay 100 by 100, so only the mark and the visual size decide. 1.0 by 1.0 passes, a
    // 0.99 width fails, and a NaN width fails every comparison.
    const struct
    {
        bool marked;
        double w;
        double h;
        bool exportable;
    } sizes[] = {
        { true, 1.0, 1.0, true },
        { true, 0.99, 5.0, false },
        { false, 10.0, 10.0, false },
        { true, std::nan(""), 5.0, false },
    };
    for (const auto& c : sizes) {
        Rect rect;
        rect.markedForExport = c.marked;
        rect.bounds = { 0, 0, 100, 100 };
        rect.visualBounds = { 0, 0, c.w, c.h };
        EXPECT_EQ(rect.isExportable(), c.exportable) << c.w << "x" << c.h;
    }
}

TEST(NodeOperations, SelectionAndBitmapsAreFoundBelowTheNode)
{
    auto artboard = json::decodeText<Artboard>(fixture("xd-artboard-nested-selection.json"));
    ASSERT_TRUE(artboard) << artboard.error().toString();
    const Artboard& board = artboard.value();
    ASSERT_EQ(board.children.size(), 2u);
    const Node& outer = board.children[0];
    // The outer node is not selected itself but counts as selected through a descendant.
    EXPECT_FALSE(outer.basic().isSelected());
    EXPECT_TRUE(outer.isSelected());
    EXPECT_TRUE(outer.group()->containsSelected());
    EXPECT_TRUE(outer.hasBitmap());
    EXPECT_TRUE(board.containsSelected());
    // A buffered tag may be a position: 5 chooses a rectangle.
    EXPECT_TRUE(std::holds_alternative<Rect>(std::get<Shape>(board.children[1].value).value));
    EXPECT_FALSE(board.children[1].hasBitmap());

    // A default artboard has no bitmap. An enabled image fill gives it one, and disabling that
    // image takes it away again.
    Node plain { Artboard::makeDefault() };
    EXPECT_FALSE(plain.hasBitmap());
    std::get<Artboard>(plain.value).styles.fill
        = Fill { Image { true, 1, 1, ImageScaleBehavior::Cover } };
    EXPECT_TRUE(plain.hasBitmap());
    std::get<Image>(std::get<Artboard>(plain.value).styles.fill->value).enabled = false;
    EXPECT_FALSE(plain.hasBitmap());
}
