/*
 * Tests how snapshot tiling information is decoded, laid out and encoded. Status is read
 * leniently. A size is read only when its width is a number, and its height must then be a number
 * too. tilesPerRow divides the snapshot width by the tile width, rounding up, and both
 * tilePosition and isReady require the result to be positive. SnapshotPartial carries an optional
 * identifier and optional tiling, read independently of each other.
 */
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/SnapshotPartial.h>
#include <Quendle/SnapshotTilingInfo.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Quendle;

namespace {

using Status = SnapshotTilingInfo::Status;

std::string fixture(const char* name)
{
    std::ifstream file(std::string(MOXARY_FIXTURES_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::shared_ptr<SnapshotTilingInfo> decodeTiling(std::string_view json)
{
    return decodeJson<std::shared_ptr<SnapshotTilingInfo>>(json);
}

TEST(SnapshotTilingInfo, ReadsStatusLenientlyAndSizesOnlyInPairs)
{
    struct Row
    {
        const char* json;
        std::optional<Status> status;
        std::optional<Size> snapshotSize;
        std::optional<Size> size;
    };
    // Only the exact lowercase "ready" is recognized. Other strings, or a number, leave the status
    // absent without failing. A width without its height gives no size rather than an error.
    const Row rows[] = {
        { R"({"status":"ready"})", Status::ready, {}, {} },
        { R"({"status":"done"})", {}, {}, {} },
        { R"({"status":"Ready"})", {}, {}, {} },
        { R"({"status":7})", {}, {}, {} },
        { R"({"snapshotWidth":4000})", {}, {}, {} },
        { R"({"snapshotHeight":"x"})", {}, {}, {} }, // the height is only read after a width
        { R"({"height":"x","width":null})", {}, {}, {} },
        { R"({"snapshotWidth":4500,"snapshotHeight":3000,"width":2000,"height":1000})", {},
            Size { 4500, 3000 }, Size { 2000, 1000 } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        const auto info = decodeTiling(row.json);
        EXPECT_EQ(info->status, row.status);
        EXPECT_EQ(info->snapshotSize, row.snapshotSize);
        EXPECT_EQ(info->size, row.size);
        EXPECT_FALSE(info->urls);
    }
}

TEST(SnapshotTilingInfo, FailsOnMalformedSizesAndAddresses)
{
    // In the first case a width is present, so the string height must fail. A string width fails
    // too. The urls value must be an array of strings, each of which parses as an address.
    for (const char* json : {
             R"({"snapshotWidth":4000,"snapshotHeight":"x"})",
             R"({"width":"2000","height":2000})",
             R"({"urls":"https://tiles.example/0.png"})",
             R"({"urls":[1]})",
             R"({"urls":["not an address"]})",
         }) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decodeTiling(json), DecodingError);
    }
}

TEST(SnapshotTilingInfo, LaysTilesOutRowByRow)
{
    const auto info = decodeTiling(R"({"status":"ready","width":2000,"height":2000,
        "snapshotWidth":4500,"snapshotHeight":3000,"urls":["https://t.example/0",
        "https://t.example/1","https://t.example/2","https://t.example/3","https://t.example/4",
        "https://t.example/5"]})");
    // 4500 / 2000 = 2.25, rounded up to 3 tiles per row. Index i then sits at row i / 3, column i
    // % 3, so index 2 is row 0, column 2, and index 4 is row 1, column 1.
    EXPECT_EQ(info->tilesPerRow(), 3);
    EXPECT_EQ(info->tilePosition(0), (SnapshotTilingInfo::TilePosition { 0, 0 }));
    EXPECT_EQ(info->tilePosition(2), (SnapshotTilingInfo::TilePosition { 0, 2 }));
    EXPECT_EQ(info->tilePosition(4), (SnapshotTilingInfo::TilePosition { 1, 1 }));
    // A ready status with a positive tile count and urls counts as ready. Changing only the status
    // takes that away.
    EXPECT_TRUE(info->isReady());

    info->status = Status::processing;
    EXPECT_FALSE(info->isReady());
}

TEST(SnapshotTilingInfo, AWidthThatCannotBeDividedByGivesNoTiles)
{
    struct Row
    {
        double snapshotWidth;
        double tileWidth;
        std::int64_t tilesPerRow;
    };
    // 4001 / 2000 rounds up to 3. A zero, negative or NaN width, or a quotient too large for a row
    // count, gives 0.
    const Row rows[] = {
        { 4000, 2000, 2 },
        { 4001, 2000, 3 },
        { 4500, 0, 0 },
        { 4500, -2000, 0 },
        { 0, 2000, 0 },
        { -4500, 2000, 0 },
        { 1e300, 1e-300, 0 }, // more tiles than a row can hold
        { 4500, std::numeric_limits<double>::quiet_NaN(), 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.snapshotWidth << " / " << row.tileWidth);
        SnapshotTilingInfo info;
        info.status = Status::ready;
        info.snapshotSize = Size { row.snapshotWidth, 3000 };
        info.size = Size { row.tileWidth, 2000 };
        info.urls = std::vector<std::string> { "https://t.example/0" };
        EXPECT_EQ(info.tilesPerRow(), row.tilesPerRow);
        // Even with status ready and one url, no tile position exists and the info is not ready
        // unless tiles per row is positive.
        EXPECT_EQ(info.tilePosition(0).has_value(), row.tilesPerRow > 0);
        EXPECT_EQ(info.isReady(), row.tilesPerRow > 0);
    }

    SnapshotTilingInfo withoutSizes;
    EXPECT_EQ(withoutSizes.tilesPerRow(), 0);
    EXPECT_FALSE(withoutSizes.tilePosition(3));
}

TEST(SnapshotTilingInfo, APushedTilingWithAZeroTileWidthFallsBackToTheSingleImage)
{
    const auto partial
        = decodeJson<SnapshotPartial>(fixture("snapshot-partial-zero-tile-width.json"));
    ASSERT_TRUE(partial.tilingInfo);
    EXPECT_EQ(partial.tilingInfo->status, Status::ready);
    // The fixture's status says ready, yet a zero tile width yields no tiles, so isReady reports
    // false.
    EXPECT_EQ(partial.tilingInfo->tilesPerRow(), 0);
    EXPECT_FALSE(partial.tilingInfo->tilePosition(1));
    EXPECT_FALSE(partial.tilingInfo->isReady());
}

TEST(SnapshotTilingInfo, EncodesOnlyWhatIsSet)
{
    // Only keys that are set get written, in a fixed order: status, snapshot width and height,
    // tile width and height, then urls. A full record round-trips to the identical text.
    EXPECT_EQ(encodeJson(*decodeTiling(R"({"status":"error"})")), R"({"status":"error"})");
    const char* full = R"({"status":"ready","snapshotWidth":4500,"snapshotHeight":3000,)"
                       R"("width":2000,"height":2000,"urls":["https://t.example/0"]})";
    EXPECT_EQ(encodeJson(*decodeTiling(full)), full);
}

TEST(SnapshotPartial, CarriesTheIdentifierAndTilingIndependently)
{
    // Keys other than "_id" and "tileInfo", such as "width" here, are ignored. Either part may
    // appear without the other, but a malformed tileInfo fails the whole partial.
    const auto onlyIdentifier = decodeJson<SnapshotPartial>(R"({"_id":"a1","width":10})");
    EXPECT_EQ(onlyIdentifier.identifier, Identifier("a1"));
    EXPECT_FALSE(onlyIdentifier.tilingInfo);

    const auto onlyTiling = decodeJson<SnapshotPartial>(R"({"tileInfo":{"status":"ready"}})");
    EXPECT_FALSE(onlyTiling.identifier);
    ASSERT_TRUE(onlyTiling.tilingInfo);
    EXPECT_EQ(onlyTiling.tilingInfo->status, Status::ready);

    EXPECT_THROW(
        decodeJson<SnapshotPartial>(R"({"_id":"a1","tileInfo":{"width":"x"}})"), DecodingError);
}

} // namespace
