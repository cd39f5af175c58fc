/*
 * Checks inspector rules that need no widgets: grouping and colouring of ranged text styles,
 * clipping style ranges to the text, cycling search filters, strict decoding of component order
 * items, the import flag on decoder options, and the order in which snippet languages load. Text
 * layers are built as JSON strings and decoded through Quendle::decodeJson, so each case states
 * its style runs as plain tuples.
 */
#include "../Support/SnapshotFixtures.h"

#include <Moxary/Screen/Canvas/SnippetLanguagePrerequisites.h>
#include <Moxary/Screen/Inspector/ComponentOrderItem.h>
#include <Moxary/Screen/Inspector/ImportDecoderOptions.h>
#include <Moxary/Screen/Inspector/RangedTextStyleViewModel.h>
#include <Moxary/Screen/Inspector/SearchFilterKind.h>
#include <Quendle/CodingFlags.h>
#include <Quendle/DecodingError.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

// std::to_string writes six decimals, so a size of 12 becomes "12.000000" in the JSON.
std::string styleJson(const std::string& font, double size)
{
    return R"({"fontFace":")" + font + R"(","fontSize":)" + std::to_string(size) + "}";
}

// Each run becomes one textStyles entry of range and style, joined by commas. The content is
// inserted unescaped, so it must not contain quotes. Every layer gets the textStyleSourceId
// "ts-1".
std::shared_ptr<Quendle::Layer> textLayer(
    const std::string& content, const std::vector<std::tuple<int, int, std::string>>& runs)
{
    std::string styles;
    for (const auto& [location, length, style] : runs) {
        if (!styles.empty())
            styles += ",";
        styles += R"({"range":{"location":)" + std::to_string(location) + R"(,"length":)"
            + std::to_string(length) + R"(},"style":)" + style + "}";
    }
    return Quendle::decodeJson<std::shared_ptr<Quendle::Layer>>(
        R"({"_id":"t","name":"T","sourceId":"s-t","type":"text",
        "content":")"
        + content + R"(","textStyles":[)" + styles
        + R"(],"rect":{"x":0,"y":0,"width":10,"height":10},
        "opacity":1,"textStyleSourceId":"ts-1"})");
}

TEST(RangedTextStyles, oneStyleGetsNoTitleNoColourButTheSourceIdentifier)
{
    // With a single style there is nothing to tell apart, so the model has no title or colour and
    // carries the layer's style source identifier instead.
    const auto models
        = RangedTextStyleViewModel::make(*textLayer("Hello", { { 0, 5, styleJson("Inter", 12) } }));
    ASSERT_EQ(models.size(), 1u);
    EXPECT_FALSE(models[0].title());
    EXPECT_FALSE(models[0].color());
    ASSERT_TRUE(models[0].sourceIdentifier());
    EXPECT_EQ(models[0].sourceIdentifier()->rawValue, "ts-1");
}

TEST(RangedTextStyles, theDominantStyleStaysUnmarkedAndTheOthersTakeThePaletteInOrder)
{
    // Style 0 covers most characters; nine styles in all; one run of style 1 repeats.
    std::vector<std::tuple<int, int, std::string>> runs { { 0, 1, styleJson("F1", 10) },
        { 1, 20, styleJson("F0", 10) } };
    // Indices 2 to 8 add one-character runs at 22 to 28 with fonts F2 to F8, making nine distinct
    // styles.
    for (int index = 2; index <= 8; ++index)
        runs.emplace_back(20 + index, 1, styleJson("F" + std::to_string(index), 10));
    runs.emplace_back(29, 1, styleJson("f1", 10)); // font names compare without case
    const auto models
        = RangedTextStyleViewModel::make(*textLayer("abcdefghijklmnopqrstuvwxyz0123", runs));
    // Models follow first appearance: models[0] is F1, models[1] is the dominant F0 (20
    // characters), and models[2] to [8] are F2 to F8.
    ASSERT_EQ(models.size(), 9u);
    EXPECT_EQ(models[0].ranges().size(), 2u);
    // The title is the text of the style's first range, here the character at 0.
    EXPECT_EQ(models[0].title(), QString("a"));
    EXPECT_EQ(models[0].color()->resolve(Appearance::Mode::light), QColor(13, 207, 218));
    EXPECT_FALSE(models[1].color());
    EXPECT_FALSE(models[1].title());
    EXPECT_EQ(models[2].color()->resolve(Appearance::Mode::light), QColor(65, 155, 249));
    EXPECT_EQ(models[7].color()->resolve(Appearance::Mode::light), QColor(238, 103, 35));
    // The seven non-dominant models before it take palette colours in order. The eighth,
    // models[8], falls back to a named colour.
    ASSERT_TRUE(models[8].color());
    EXPECT_EQ(models[8].color()->name(), "secondaryLabelColor");
    // With several styles no model carries the layer's source identifier.
    EXPECT_FALSE(models[0].sourceIdentifier());
}

TEST(RangedTextStyles, rangesPastTheTextAreClipped)
{
    const auto models = RangedTextStyleViewModel::make(*textLayer("Hi there",
        { { 0, 6, styleJson("A", 10) }, { 6, 500, styleJson("B", 10) },
            { 900, 4, styleJson("C", 10) } }));
    ASSERT_EQ(models.size(), 3u);
    // "Hi there" has 8 characters, so the run (6, 500) is cut to (6, 2), which is "re".
    EXPECT_EQ(models[1].title(), QString("re"));
    // A run entirely past the text keeps its model and colour but has no title.
    EXPECT_FALSE(models[2].title());
    EXPECT_TRUE(models[2].color());
    // A negative start gives no range. An INT64_MAX length is cut to the remaining 8 without
    // overflowing.
    EXPECT_EQ(RangedTextStyleViewModel::clipped({ -3, 2 }, 10), std::nullopt);
    EXPECT_EQ(RangedTextStyleViewModel::clipped({ 2, INT64_MAX }, 10), (Quendle::Range { 2, 8 }));
    EXPECT_TRUE(RangedTextStyleViewModel::make(
        *Quendle::decodeJson<std::shared_ptr<Quendle::Layer>>(shapeJson("s", 0, 0, 1, 1)))
                    .empty());
}

TEST(SearchFilterKinds, cycleInBothDirections)
{
    // The six kinds form a ring. components comes right before all, so stepping forward from
    // components wraps to all.
    EXPECT_EQ(nextFilterKind(SearchFilterKind::components), SearchFilterKind::all);
    EXPECT_EQ(previousFilterKind(SearchFilterKind::all), SearchFilterKind::components);
    EXPECT_EQ(nextFilterKind(SearchFilterKind::all), SearchFilterKind::screens);
    EXPECT_EQ(previousFilterKind(SearchFilterKind::components), SearchFilterKind::comments);
    // Six steps in either direction from any kind must come back to it. The int casts assume the
    // kinds are numbered 0 to 5.
    for (int start = 0; start < 6; ++start) {
        auto forward = static_cast<SearchFilterKind>(start);
        auto backward = forward;
        for (int step = 0; step < 6; ++step) {
            forward = nextFilterKind(forward);
            backward = previousFilterKind(backward);
        }
        EXPECT_EQ(forward, static_cast<SearchFilterKind>(start));
        EXPECT_EQ(backward, static_cast<SearchFilterKind>(start));
    }
}

TEST(ComponentOrderItems, everyKeyIsRequired)
{
    // The keys csid, coid, tcsid and to map to the section, component, target path and index.
    const auto item = Quendle::decodeJson<ComponentOrderItem>(
        R"({"csid":"s1","coid":"c1","tcsid":"root/s2","to":0})");
    EXPECT_EQ(item.componentIdentifier.rawValue, "c1");
    EXPECT_EQ(item.toComponentSectionIdentifierPathComponent, "root/s2");
    EXPECT_EQ(item.index, 0);
    // A missing key, a number given as a string, a string given as a number, and a key in
    // different case all throw DecodingError.
    const char* broken[] = {
        R"({"coid":"c1","tcsid":"root/s2","to":0})",
        R"({"csid":"s1","coid":"c1","tcsid":"root/s2","to":"0"})",
        R"({"csid":"s1","coid":7,"tcsid":"root/s2","to":0})",
        R"({"CSID":"s1","coid":"c1","tcsid":"root/s2","to":0})",
    };
    for (const char* json : broken)
        EXPECT_THROW(Quendle::decodeJson<ComponentOrderItem>(json), Quendle::DecodingError) << json;
}

TEST(ImportDecoders, setTheImportFlagOnlyWhenAsked)
{
    // The flag comes from the options, not the JSON, so even an empty object carries it.
    const Quendle::JsonDocument imported("{}", importDecoderOptions(true));
    EXPECT_TRUE(imported.root().isFromImportSource());
    const Quendle::JsonDocument fromService("{}", importDecoderOptions(false));
    EXPECT_FALSE(fromService.root().isFromImportSource());
    // Without the import flag the options add no user info at all.
    EXPECT_TRUE(importDecoderOptions(false).userInfo.empty());
}

TEST(SnippetLanguages, prerequisitesLoadFirstAndOnce)
{
    using L = Quendle::Snippet::Language;
    // snippetLanguagePrerequisites lists only direct needs and may be empty.
    // snippetLanguageLoadOrder expands them fully.
    EXPECT_EQ(snippetLanguagePrerequisites(L::tsx), (std::vector<L> { L::jsx, L::typeScript }));
    EXPECT_EQ(snippetLanguagePrerequisites(L::cPlusPlus), std::vector<L> { L::c });
    for (L none : { L::markup, L::css, L::cLike, L::python })
        EXPECT_TRUE(snippetLanguagePrerequisites(none).empty());
    // Every language appears once, after the languages it needs, and the requested one comes last.
    EXPECT_EQ(snippetLanguageLoadOrder(L::tsx),
        (std::vector<L> { L::markup, L::cLike, L::javaScript, L::jsx, L::typeScript, L::tsx }));
    EXPECT_EQ(snippetLanguageLoadOrder(L::pure),
        (std::vector<L> { L::cLike, L::c, L::cPlusPlus, L::fortran, L::pure }));
}

} // namespace
