/*
 * Checks JSON coding of Grid through decodeGrid, a thin wrapper over decodeJson. Absent or null
 * parts and offsets take defaults, and both parts round trip under the service's key names.
 * Mistyped or incomplete input throws DecodingError. Children of a Snapshot point back to it only
 * until it is released.
 */
#include <Quendle/Grid.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Variable.h>

#include <gtest/gtest.h>

using namespace Quendle;

namespace {

std::shared_ptr<Grid> decodeGrid(std::string_view json)
{
    return decodeJson<std::shared_ptr<Grid>>(json);
}

TEST(Grid, MissingPartsAndOffsetsTakeTheirDefaults)
{
    // A null value is read as if the key were absent, so both texts decode to the same empty grid.
    for (const char* json : { "{}", R"({"horizontalOffset":null,"vertical":null})" }) {
        SCOPED_TRACE(json);
        const auto grid = decodeGrid(json);
        EXPECT_FALSE(grid->horizontal);
        EXPECT_FALSE(grid->vertical);
        EXPECT_EQ(grid->horizontalOffset, 0.0);
        EXPECT_EQ(grid->verticalOffset, 0.0);
        // A grid decoded on its own belongs to no snapshot.
        EXPECT_FALSE(grid->snapshot());
        // Offsets are always written even when zero, while absent parts are left out.
        EXPECT_EQ(encodeJson(*grid), R"({"horizontalOffset":0,"verticalOffset":0})");
    }
}

TEST(Grid, RoundTripsBothParts)
{
    const char* json = R"({"horizontal":{"rowHeight":8,"gutterHeight":4,"numberOfRows":12},)"
                       R"("horizontalOffset":2,"vertical":{"columnWidth":60,"numberOfCols":12,)"
                       R"("gutterWidth":20,"guttersOnOutside":true},"verticalOffset":1.5})";
    const auto grid = decodeGrid(json);
    ASSERT_TRUE(grid->horizontal && grid->vertical);
    EXPECT_EQ(grid->horizontal->rowCount, 12);
    EXPECT_EQ(grid->vertical->columnCount, 12);
    // The encoded text must match the input byte for byte, which pins key order and number
    // formatting (8, not 8.0; 1.5 kept).
    EXPECT_EQ(encodeJson(*grid), json);
}

TEST(Grid, ARowCountUnderAnotherKeyIsNotRead)
{
    // Only "numberOfRows" is read, and the row count is optional, so the record still decodes with
    // no count and encodes without one.
    const auto grid = decodeGrid(R"({"horizontal":{"rowHeight":8,"gutterHeight":4,"rowCount":3}})");
    ASSERT_TRUE(grid->horizontal);
    EXPECT_FALSE(grid->horizontal->rowCount);
    EXPECT_EQ(encodeJson(*grid->horizontal), R"({"rowHeight":8,"gutterHeight":4})");
}

TEST(Grid, FailsOnMistypedOffsetsOrIncompleteParts)
{
    // In order: a string offset, a horizontal part without its gutter height, a fractional row
    // count, a vertical part without its column count, and a top-level array.
    for (const char* json : {
             R"({"horizontalOffset":"8"})",
             R"({"horizontal":{"rowHeight":8}})",
             R"({"horizontal":{"rowHeight":8,"gutterHeight":4,"numberOfRows":1.5}})",
             R"({"vertical":{"columnWidth":60,"gutterWidth":20,"guttersOnOutside":true}})",
             R"([])",
         }) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decodeGrid(json), DecodingError);
    }
}

TEST(Grid, TheSnapshotsChildrenForgetItOnceItIsReleased)
{
    auto snapshot = decodeJson<std::shared_ptr<Snapshot>>(
        R"({"_id":"s","width":1,"height":1,"grid":{},)"
        R"("variables":[{"sourceId":"V1","name":"n","values":[]}]})");
    const auto grid = snapshot->grid();
    ASSERT_TRUE(grid && snapshot->variables());
    const auto variable = snapshot->variables()->front();
    EXPECT_EQ(grid->snapshot(), snapshot);
    EXPECT_EQ(variable->snapshot(), snapshot);

    const auto assigned = decodeGrid("{}");
    // setGrid links the new grid back to the snapshot just as decoding did for the first one.
    snapshot->setGrid(assigned);
    EXPECT_EQ(assigned->snapshot(), snapshot);

    // The children hold the snapshot weakly: once this last owner lets go, every one of them
    // reports none.
    snapshot.reset();
    EXPECT_FALSE(grid->snapshot());
    EXPECT_FALSE(assigned->snapshot());
    EXPECT_FALSE(variable->snapshot());
}

} // namespace
