/*
 * Builds document JSON by string concatenation, decodes it through decodeJson and checks what
 * Document and its helpers make of it. Each test starts from a minimal document whose one required
 * key is do_objectID. It then splices in fragments for swatches, colour assets, library copies,
 * foreign symbols, font references or plugin user info. Table-driven cases stream their input on
 * failure, so a failing row names itself.
 */
#include "DecodeJson.h"

#include <Tarnwick/Document.h>
#include <Tarnwick/Layer.h>
#include <Tarnwick/PluginUserInfo.h>
#include <Tarnwick/StyleIdentifier.h>
#include <Tarnwick/TestableValues.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using Tarnwick::Document;
using Tarnwick::SharedSwatch;

// An opaque red colour record used as the value of every swatch and colour asset below; the
// assertions look only at names and identifiers, never at this value.
const std::string color = R"({"_class":"color","red":1,"green":0,"blue":0,"alpha":1})";

// Builds a swatch record from an identifier and a name spliced in unescaped, so callers pass only
// text that is already valid inside a JSON string.
std::string swatch(const std::string& identifier, const std::string& name)
{
    return R"({"_class":"swatch","do_objectID":")" + identifier + R"(","name":")" + name
        + R"(","value":)" + color + "}";
}

// Collects the swatch names in document order, with an absent name kept as nullopt, so one
// comparison checks both the count and every name.
std::vector<std::optional<std::string>> swatchNames(const Document& document)
{
    std::vector<std::optional<std::string>> names;
    for (const auto& swatch : document.swatches)
        names.push_back(swatch.name);
    return names;
}

TEST(Document, OnlyTheIdentifierIsRequired)
{
    // The empty layerStyles list, the page given only as a reference and the empty foreign style
    // entry do not stop decoding; every list the document exposes comes out empty.
    const Document document = decodeJson<Document>(
        R"({"do_objectID":"D","layerStyles":[],"pages":[{"_ref":"pages/x"}],"foreignStyles":[{}]})");
    EXPECT_EQ(document.identifier, "D");
    EXPECT_TRUE(document.swatches.empty() && document.styles.empty() && document.textStyles.empty()
        && document.fontReferences.empty() && document.foreignSymbols.empty()
        && document.foreignSwatches.empty() && document.foreignStyles.empty()
        && document.foreignTextStyles.empty());
    // Decoding throws when do_objectID is missing or is a number, and when the root is an array
    // rather than an object.
    EXPECT_FALSE(decodes<Document>("{}"));
    EXPECT_FALSE(decodes<Document>(R"({"do_objectID":5})"));
    EXPECT_FALSE(decodes<Document>("[]"));
}

TEST(Document, SwatchesWinOverColourAssets)
{
    const std::string assets = R"("assets":{"colorAssets":[{"name":"12. Brand","color":)" + color
        + R"(},{"color":)" + color + "}]}";
    // Valid sharedSwatches win and are cleaned: "3. Primary" becomes "Primary", the bare
    // {"do_objectID":"B"} entry is dropped and "#FF00AA" loses its name. With no valid swatch, the
    // colour assets are used uncleaned, so "12. Brand" keeps its numbering. An empty colorAssets
    // list gives no swatches at all, while a null one falls back to colors, giving one unnamed
    // swatch per colour.
    const std::pair<std::string, std::vector<std::optional<std::string>>> cases[] = {
        { R"("sharedSwatches":{"objects":[)" + swatch("A", "3. Primary")
                + R"(,{"do_objectID":"B"},)" + swatch("C", "#FF00AA") + "]}," + assets,
            { "Primary", std::nullopt } },
        { assets, { "12. Brand", std::nullopt } },
        { R"("sharedSwatches":{"objects":[{"do_objectID":"B"}]},)" + assets,
            { "12. Brand", std::nullopt } },
        { R"("assets":{"colorAssets":[],"colors":[)" + color + "]}", {} },
        { R"("assets":{"colorAssets":null,"colors":[)" + color + "," + color + "]}",
            { std::nullopt, std::nullopt } },
    };
    for (const auto& [keys, names] : cases) {
        const Document document = decodeJson<Document>(R"({"do_objectID":"D",)" + keys + "}");
        EXPECT_EQ(swatchNames(document), names) << keys;
    }
    // Swatches built from colour assets carry neither an identifier nor a matching override
    // identifier.
    const Document fromAssets = decodeJson<Document>(R"({"do_objectID":"D",)" + assets + "}");
    EXPECT_FALSE(fromAssets.swatches[0].identifier);
    EXPECT_FALSE(fromAssets.swatches[0].matchingOverrideIdentifier);
}

TEST(Document, SwatchNamesLoseNumberingAndHexCodes)
{
    // A leading "N. " is stripped only when the space follows the dot, and then a leading "#". A
    // name that is then a three- or six-digit hex code in either case gives nullopt; "1. ##FF0000"
    // does as well. Wrong lengths or non-hex digits such as "#FF00A" or "#GGGGGG" are returned
    // unchanged, and an empty name stays empty.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        { "3. Primary", "Primary" },
        { "12. #Brand Blue", "Brand Blue" },
        { "3.Primary", "3.Primary" },
        { "Primary 3. x", "Primary 3. x" },
        { "1. ##FF0000", std::nullopt },
        { "#FF00AA", std::nullopt },
        { "ff00aa", std::nullopt },
        { "FFF", std::nullopt },
        { "1. #abc", std::nullopt },
        { "#FF00A", "#FF00A" },
        { "FF00AAB", "FF00AAB" },
        { "#GGGGGG", "#GGGGGG" },
        { "", "" },
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(SharedSwatch::cleanedName(name), expected) << name;
}

TEST(Document, LibraryCopiesTakeTheRemoteIdentifier)
{
    const std::string style = R"({"do_objectID":"L1","name":"Card","value":{}})";
    const std::string textStyle
        = R"({"do_objectID":"T1","value":{"textStyle":{"attributes":{"NSFont":)"
          R"({"attributes":{"name":"Inter","size":10}}}}}})";
    // The second foreign layer style has no remoteStyleID. The second foreign text style puts its
    // copy under localTextStyle instead of localSharedStyle.
    const Document document = decodeJson<Document>(
        R"({"do_objectID":"D",)"
        R"("foreignLayerStyles":[{"libraryID":"LIB","remoteStyleID":"R1","localSharedStyle":)"
        + style + R"(},{"libraryID":"LIB","localSharedStyle":)" + style
        + R"(}],"foreignTextStyles":[{"libraryID":"LIB","remoteStyleID":"x[R3]","localSharedStyle":)"
        + textStyle + R"(},{"libraryID":"LIB","remoteStyleID":"R4","localTextStyle":)" + textStyle
        + R"(}],"foreignSwatches":[{"libraryID":"LIB","remoteSwatchID":"X[R2]","localSwatch":)"
        + swatch("S1", "2. Sky") + R"(}],"sharedSwatches":{"objects":[)" + swatch("S0", "Local")
        + R"(]},"layerTextStyles":{"objects":[)" + textStyle + "]}}");
    // Only the first foreign layer style survives, taking R1 as its identifier and keeping the
    // local copy's L1 and name for matching overrides.
    ASSERT_EQ(document.foreignStyles.size(), 1u);
    EXPECT_EQ(document.foreignStyles[0].sharedStyle.identifier, "R1");
    EXPECT_EQ(document.foreignStyles[0].sharedStyle.matchingOverrideIdentifier, "L1");
    EXPECT_EQ(document.foreignStyles[0].sharedStyle.name, "Card");
    ASSERT_EQ(document.foreignTextStyles.size(), 1u);
    // The remote identifier goes through the bracket rule, so "x[R3]" becomes "R3" and "X[R2]"
    // below becomes "R2".
    EXPECT_EQ(document.foreignTextStyles[0].sharedTextStyle.identifier, "R3");
    ASSERT_EQ(document.foreignSwatches.size(), 1u);
    EXPECT_EQ(document.foreignSwatches[0].sharedSwatch.identifier, "R2");
    // The swatch name is cleaned as for local swatches: "2. Sky" becomes "Sky".
    EXPECT_EQ(document.foreignSwatches[0].sharedSwatch.name, "Sky");

    // allSwatches lists local swatches first, then library copies under their remote identifier,
    // so S1 never appears.
    const auto swatches = document.allSwatches();
    ASSERT_EQ(swatches.size(), 2u);
    EXPECT_EQ(swatches[0].identifier, "S0");
    EXPECT_EQ(swatches[1].identifier, "R2");
    const auto textStyles = document.allTextStyles();
    ASSERT_EQ(textStyles.size(), 2u);
    // Index 1 is the library copy: the local text style T1 comes first, and the copy points back
    // to T1 for override matching.
    EXPECT_EQ(textStyles[1].matchingOverrideIdentifier, "T1");
}

TEST(Document, ForeignSymbolsAndFontReferences)
{
    const std::string master
        = R"({"_class":"symbolMaster","do_objectID":"M","symbolID":"S",)"
          R"("frame":{"x":0,"y":0,"width":1,"height":1},"isVisible":true,)"
          R"("isFlippedHorizontal":false,"isFlippedVertical":false,"layers":[],)"
          R"("hasBackgroundColor":false,"includeBackgroundColorInExport":false,)"
          R"("horizontalRulerData":{"base":0}})";
    const std::string instance = R"({"_class":"symbolInstance","do_objectID":"I",)"
                                 R"("frame":{"x":0,"y":0,"width":1,"height":1},"isVisible":true,)"
                                 R"("isFlippedHorizontal":false,"isFlippedVertical":false})";
    // Entry B lacks originalMaster, the third has a numeric libraryID, and C's symbolMaster is a
    // symbolInstance. The font references hold a number among the postscript names, a numeric
    // family name and an entry with no postscriptNames.
    const Document document = decodeJson<Document>(R"({"do_objectID":"D","foreignSymbols":[)"
                                                   R"({"libraryID":"A","symbolMaster":)"
        + master + R"(,"originalMaster":)" + master + R"(},{"libraryID":"B","symbolMaster":)"
        + master + R"(},{"libraryID":5,"symbolMaster":)" + master + R"(,"originalMaster":)" + master
        + R"(},{"libraryID":"C","symbolMaster":)" + instance + R"(,"originalMaster":)" + master
        + R"(}],"fontReferences":[{"fontFamilyName":"Inter","postscriptNames":["Inter-Regular",7,"Inter-Bold"]},)"
          R"({"fontFamilyName":3,"postscriptNames":[]},{"fontFamilyName":"Gone"}]})");
    // B and the numeric-library entry are dropped, while C is kept with a layer that has no kind.
    ASSERT_EQ(document.foreignSymbols.size(), 2u);
    EXPECT_EQ(document.foreignSymbols[0].libraryIdentifier, "A");
    EXPECT_TRUE(document.foreignSymbols[0].symbol->kind->is<Tarnwick::LayerKind::Symbol>());
    EXPECT_EQ(document.foreignSymbols[1].libraryIdentifier, "C");
    EXPECT_FALSE(document.foreignSymbols[1].symbol->kind);
    // The numeric postscript name 7 is skipped, the numeric family name becomes "", and "Gone" is
    // dropped because it lacks postscriptNames.
    ASSERT_EQ(document.fontReferences.size(), 2u);
    EXPECT_EQ(document.fontReferences[0].postscriptNames,
        (std::vector<std::string> { "Inter-Regular", "Inter-Bold" }));
    EXPECT_EQ(document.fontReferences[1].familyName, "");
}

TEST(Document, StyleIdentifierRule)
{
    // The result is the text between the first '[' and the next ']' after it, so "[[A]]" gives
    // "[A" and "[]" gives "". Input without such a pair, or with a newline inside it, is returned
    // whole.
    const std::pair<const char*, const char*> cases[] = {
        { "ABC", "ABC" },
        { "ABC[DEF]", "DEF" },
        { "A[B][C]", "B" },
        { "[X]Y", "X" },
        { "[]", "" },
        { "A[B", "A[B" },
        { "A]B[", "A]B[" },
        { "[[A]]", "[A" },
        { "A[B\nC]", "A[B\nC]" },
        { "[\u00E9]", "\u00E9" },
    };
    for (const auto& [identifier, expected] : cases)
        EXPECT_EQ(Tarnwick::styleIdentifier(identifier), expected) << identifier;
}

TEST(Document, PluginUserInfo)
{
    using Tarnwick::PluginUserInfo;
    const std::string brindlet(PluginUserInfo::brindletPluginIdentifier());
    const std::string anima(PluginUserInfo::animaPluginIdentifier);

    // The Brindlet entry is found under a key that begins with its identifier ("….more"). Unknown
    // fields such as "extra" are ignored, and isEphemeral 1 reads as true. A null Anima identifier
    // leaves the Anima record present but empty.
    const auto info = decodeJson<PluginUserInfo>(R"({"other.plugin":{"x":1},")" + brindlet
        + R"(.more":{"componentName":"Button","componentIdentifier":"C1","isEphemeral":1,"isInteractive":false,"extra":[]},")"
        + anima + R"(":{"animaDetachedSymbolMasterID":null}})");
    ASSERT_TRUE(info.brindlet);
    EXPECT_EQ(info.brindlet->componentName, "Button");
    EXPECT_EQ(info.brindlet->componentIdentifier, Quendle::Identifier("C1"));
    EXPECT_EQ(info.brindlet->isEphemeral, true);
    EXPECT_EQ(info.brindlet->isInteractive, false);
    EXPECT_FALSE(info.brindlet->libraryName);
    ASSERT_TRUE(info.anima);
    EXPECT_FALSE(info.anima->detachedSymbolIdentifier);

    const auto none
        = decodeJson<PluginUserInfo>(R"({"x.)" + brindlet + R"(":{},")" + anima + R"(.v2":{}})");
    EXPECT_FALSE(none.brindlet);
    EXPECT_FALSE(none.anima);
    EXPECT_FALSE(decodeJson<PluginUserInfo>(R"({")" + brindlet + R"(":null})").brindlet);

    // A string or null flag, or a numeric component identifier, makes the whole user info fail
    // rather than just the entry.
    for (const char* entry :
        { R"({"isEphemeral":"1"})", R"({"isEphemeral":null})", R"({"componentIdentifier":3})" })
        EXPECT_FALSE(decodes<PluginUserInfo>(R"({")" + brindlet + R"(":)" + entry + "}")) << entry;
    EXPECT_FALSE(decodes<PluginUserInfo>(R"({")" + brindlet + R"(":[]})"));
    EXPECT_FALSE(
        decodes<PluginUserInfo>(R"({")" + anima + R"(":{"animaDetachedSymbolMasterID":1}})"));
}

TEST(Document, TestableValues)
{
    EXPECT_EQ(
        Tarnwick::testableIdentifier().rawValue, "MACOS-00000000-0000-0000-0000-000000000000");
    // The testable identifier must report itself local, and the testable date must sit at the
    // commented instant.
    EXPECT_TRUE(Tarnwick::testableIdentifier().isLocal());
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::seconds>(
        Tarnwick::testableDate().time_since_epoch());
    EXPECT_EQ(sinceEpoch.count(), 978307200); // 2001-01-01T00:00:00Z
}

} // namespace
