/*
 * Checks Asset coding and the weak back pointer from each Asset::Content to the Asset that owns
 * it. The pointer is set when decoding, in Asset::make, in modifyContents and in setContents. With
 * the import flag, decoding relaxes the required keys and generates a local identifier. Encoding
 * leaves out the identifier, the bitmap flag and a local layer identifier.
 */
#include <Quendle/Asset.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>

#include <gtest/gtest.h>

using namespace Quendle;

namespace {

// Puts the import flag under the literal key text "fromImportSource". Other tests use
// CodingUserInfoKey::fromImportSource().rawValue, and the import test below depends on the two
// texts matching.
DecoderOptions importOptions()
{
    DecoderOptions options;
    options.userInfo["fromImportSource"] = true;
    return options;
}

TEST(Asset, DecodesWithItsContentsPointingBack)
{
    // The second content has only a format, so a content's url is optional.
    const auto asset = decodeJson<std::shared_ptr<Asset>>(
        R"({"_id":"a1","displayName":"icon","layerName":"Icon","layerId":"l1","isBitmap":true,)"
        R"("contents":[{"url":"https://a.example/1.png","format":"png"},{"format":"svg"}]})");
    EXPECT_EQ(asset->identifier(), Identifier("a1"));
    EXPECT_TRUE(asset->isBitmap());
    // A missing autoExported flag reads as false, and a decoded asset has no snapshot.
    EXPECT_FALSE(asset->isAutoExported());
    EXPECT_FALSE(asset->snapshot());
    ASSERT_EQ(asset->contents().size(), 2u);
    // asset is a weak pointer, so lock() returning the owner shows the link without the content
    // keeping the asset alive.
    for (const auto& content : asset->contents())
        EXPECT_EQ(content->asset.lock(), asset);

    auto appended = std::make_shared<Asset::Content>();
    // A content created outside the asset is linked back when it is added through modifyContents.
    asset->modifyContents([&](auto& contents) { contents.push_back(appended); });
    EXPECT_EQ(appended->asset.lock(), asset);

    // Replaced contents keep their pointer.
    const auto dropped = asset->contents().front();
    auto replacement = std::make_shared<Asset::Content>();
    // setContents links each new content to this asset.
    asset->setContents({ replacement });
    EXPECT_EQ(replacement->asset.lock(), asset);
    EXPECT_EQ(dropped->asset.lock(), asset);
}

TEST(Asset, ImportsNeedNeitherIdentifierNorContents)
{
    const char* json = R"({"_id":"a1","displayName":"icon","layerName":"Icon"})";
    const auto imported = decodeJson<std::shared_ptr<Asset>>(json, importOptions());
    // Even though "_id" is given, an import gets a generated identifier starting "MACOS-" instead
    // of "a1", and missing contents read as empty.
    EXPECT_TRUE(imported->identifier().rawValue.starts_with("MACOS-"));
    EXPECT_TRUE(imported->contents().empty());
    // Without the flag the same text fails, since contents are required outside imports.
    EXPECT_THROW(decodeJson<std::shared_ptr<Asset>>(json), DecodingError);
}

TEST(Asset, FailsOnMissingNamesAndMistypedFlags)
{
    // Each text lacks one required key (displayName, layerName or _id), has a text where isBitmap
    // expects a boolean, or holds a content that does not decode.
    for (const char* json :
        {
            R"({"_id":"a1","layerName":"Icon","contents":[]})",
            R"({"_id":"a1","displayName":"icon","contents":[]})",
            R"({"displayName":"icon","layerName":"Icon","contents":[]})",
            R"({"_id":"a1","displayName":"icon","layerName":"Icon","contents":[],"isBitmap":"true"})",
            R"({"_id":"a1","displayName":"icon","layerName":"Icon","contents":[{"optimized":1}]})",
        }) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decodeJson<std::shared_ptr<Asset>>(json), DecodingError);
    }
}

TEST(Asset, EncodesWithoutIdentifierBitmapFlagOrLocalLayer)
{
    // The layer identifier starts "MACOS-", so it counts as local, and the encoding below has no
    // layerId.
    auto asset = Asset::make(Identifier("a1"), "icon", "Icon", Identifier("MACOS-L"), true,
        { std::make_shared<Asset::Content>(
            std::string("https://a.example/1.png"), 2.0, Asset::Content::Format::png) },
        false);
    EXPECT_EQ(asset->contents().front()->asset.lock(), asset);
    // The density scale 2.0 is written as 2. Neither _id nor isBitmap appears, while autoExported
    // is always written.
    EXPECT_EQ(encodeJson(*asset),
        R"({"displayName":"icon","layerName":"Icon","contents":[{"url":"https://a.example/1.png",)"
        R"("densityScale":2,"format":"png"}],"autoExported":false})");

    // Once a service layer identifier is set, layerId is written between layerName and contents,
    // and an empty contents list is written as [].
    asset->setLayerIdentifier(Identifier("l1"));
    asset->setContents({});
    EXPECT_EQ(encodeJson(*asset),
        R"({"displayName":"icon","layerName":"Icon","layerId":"l1","contents":[],)"
        R"("autoExported":false})");
}

} // namespace
