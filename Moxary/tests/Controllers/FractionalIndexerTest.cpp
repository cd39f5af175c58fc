/*
 * Checks the fractional order keys that FractionalIndexer::orderKey places between an optional
 * lower and an optional upper key. Each test calls the static functions directly, with no shared
 * state. Keys are compared as plain strings, so every produced key must sort strictly between its
 * bounds. The tables pin exact outputs for open ends, for neighbours and for keys one step apart,
 * and list the error kind and fields for each refused input. Further tests show that repeated
 * insertion at one spot keeps halving the gap, and step the integer part up and down at its
 * extremes.
 */
#include <Moxary/Controllers/Organizations/FractionalIndexer.h>

#include <gtest/gtest.h>

#include <string>

using namespace Moxary;
using Kind = FractionalIndexer::Error::Kind;

namespace {

// The head character followed by 26 more 'z's. The tests expect no larger integer part after it,
// so a key placed after it must grow a fraction instead, giving largest + "V".
const std::string largest = "z" + std::string(26, 'z');
// Taken from the indexer itself so the tests follow its lower end; decrementing it yields no
// integer part.
const std::string smallest(FractionalIndexer::smallestIntegerPart);

// Turns either alternative into one comparable string, so a failed expectation prints the error
// description next to the wanted key instead of throwing from std::get.
std::string describe(const FractionalIndexer::Result<std::string>& result)
{
    if (const auto* key = std::get_if<std::string>(&result))
        return *key;
    return "error " + std::get<FractionalIndexer::Error>(result).description();
}

TEST(FractionalIndexerTest, KeysBetweenNeighbours)
{
    struct Case
    {
        std::optional<std::string> lower;
        std::optional<std::string> upper;
        std::string expected;
    };
    // Each row is lower, upper, expected key. With only a lower bound the integer part steps up:
    // a9 to aA, aZ to aa, and az to b00, whose head lengthens the integer. With only an upper
    // bound it steps down: a0 to Zz, Z0 to Yzz. Between two keys with the same integer a fraction
    // is added, so a0 and a1 give a0V.
    const Case cases[] = {
        { std::nullopt, std::nullopt, "a0" },
        { "a0", std::nullopt, "a1" },
        { "a9", std::nullopt, "aA" },
        { "aZ", std::nullopt, "aa" },
        { "az", std::nullopt, "b00" },
        { "bzz", std::nullopt, "c000" },
        { "Zz", std::nullopt, "a0" },
        { largest, std::nullopt, largest + "V" },
        { std::nullopt, "a0", "Zz" },
        { std::nullopt, "Zz", "Zy" },
        { std::nullopt, "Z0", "Yzz" },
        { std::nullopt, "b00", "az" },
        { std::nullopt, "a0V", "a0" },
        { std::nullopt, smallest + "V", smallest + "G" },
        { "a0", "a1", "a0V" },
        { "a0", "a0V", "a0G" },
        { "a0V", "a1", "a0l" },
        { "a0", "a2", "a1" },
        { "a0", "b00", "a1" },
        { "az", "b00", "azV" },
        { "Zz", "a0", "ZzV" },
        { "a0", "a01", "a00V" },
        { "a0y", "a1", "a0z" },
    };
    for (const auto& c : cases) {
        // The streamed bounds name the failing row, with "none" for an open end.
        EXPECT_EQ(describe(FractionalIndexer::orderKey(c.lower, c.upper)), c.expected)
            << c.lower.value_or("none") << " .. " << c.upper.value_or("none");
    }
}

TEST(FractionalIndexerTest, RefusedBoundsNameTheirFault)
{
    struct Case
    {
        std::optional<std::string> lower;
        std::optional<std::string> upper;
        FractionalIndexer::Error expected;
    };
    // Error fields are the kind, the offending key, then the lower and upper bound. Order faults
    // fill only the bounds and key faults only the key. Equal bounds count as wrong order, since
    // no key lies strictly between them.
    const Case cases[] = {
        { "a1", "a0", { Kind::keysInWrongOrder, {}, "a1", "a0" } },
        { "a0", "a0", { Kind::keysInWrongOrder, {}, "a0", "a0" } },
        { "a00", std::nullopt, { Kind::invalidOrderKey, "a00", {}, {} } },
        { "a", std::nullopt, { Kind::invalidOrderKey, "a", {}, {} } },
        { smallest, std::nullopt, { Kind::invalidOrderKey, smallest, {}, {} } },
        { "-0", std::nullopt, { Kind::invalidOrderKeyHead, "-", {}, {} } },
        { std::nullopt, smallest, { Kind::invalidOrderKey, smallest, {}, {} } },
        // Keys the service could send broken: never accepted, never placed around.
        { "", std::nullopt, { Kind::invalidOrderKey, "", {}, {} } },
        { std::nullopt, "", { Kind::invalidOrderKey, "", {}, {} } },
        { "a0~", "a1", { Kind::invalidOrderKey, "a0~", {}, {} } },
        { "a0", "a0~", { Kind::invalidOrderKey, "a0~", {}, {} } },
        { "a~", std::nullopt, { Kind::invalidOrderKey, "a~", {}, {} } },
    };
    for (const auto& c : cases) {
        const auto result = FractionalIndexer::orderKey(c.lower, c.upper);
        ASSERT_TRUE(std::holds_alternative<FractionalIndexer::Error>(result))
            << c.lower.value_or("none") << " .. " << c.upper.value_or("none") << " gave " << describe(result);
        EXPECT_EQ(std::get<FractionalIndexer::Error>(result), c.expected) << describe(result);
    }
}

TEST(FractionalIndexerTest, RepeatedInsertionsAtOnePlaceStayBetweenTheirNeighbours)
{
    std::string upper = "a0V";
    std::vector<std::string> afterFirst;
    for (int i = 0; i < 6; ++i) {
        // Each new key becomes the next upper bound, so the gap above a0 halves each time: a0V,
        // a0G, a08, a04, a02, a01, then a00V once a single digit no longer fits.
        const auto key = std::get<std::string>(FractionalIndexer::orderKey(std::string("a0"), upper));
        afterFirst.push_back(key);
        upper = key;
    }
    EXPECT_EQ(afterFirst, (std::vector<std::string> { "a0G", "a08", "a04", "a02", "a01", "a00V" }));

    std::string lower = "a0";
    std::vector<std::string> beforeNext;
    for (int i = 0; i < 6; ++i) {
        // The mirror case: each key becomes the lower bound, approaching a1 through a0V, a0l, a0t
        // and onward until the fraction must lengthen to a0zV.
        const auto key = std::get<std::string>(FractionalIndexer::orderKey(lower, std::string("a1")));
        beforeNext.push_back(key);
        lower = key;
    }
    EXPECT_EQ(beforeNext, (std::vector<std::string> { "a0V", "a0l", "a0t", "a0x", "a0z", "a0zV" }));

    // Hundreds of insertions between the same two keys stay strictly ordered and valid.
    std::string low = "a0";
    const std::string high = "a1";
    // 300 steps toward the same upper bound keep lengthening the fraction. Each key must still
    // compare between its bounds and pass validateOrderKey, which returns nothing for a valid key.
    for (int i = 0; i < 300; ++i) {
        const auto key = std::get<std::string>(FractionalIndexer::orderKey(low, high));
        ASSERT_LT(low, key);
        ASSERT_LT(key, high);
        ASSERT_FALSE(FractionalIndexer::validateOrderKey(key)) << key;
        low = key;
    }
}

TEST(FractionalIndexerTest, IntegerStepsAtTheEnds)
{
    using Step = FractionalIndexer::Result<std::optional<std::string>>;
    // An empty optional, not an error, marks the end of the range in either direction.
    EXPECT_EQ(FractionalIndexer::incrementedIntegerPart(largest), Step(std::optional<std::string>()));
    EXPECT_EQ(FractionalIndexer::decrementedIntegerPart(smallest), Step(std::optional<std::string>()));
    EXPECT_EQ(FractionalIndexer::decrementedIntegerPart("a0"), Step(std::optional<std::string>("Zz")));
    // A malformed integer part is an error, unlike the end-of-range case above; an empty second
    // argument is refused as a bad character.
    EXPECT_EQ(FractionalIndexer::incrementedIntegerPart("a00"),
        Step(FractionalIndexer::Error { Kind::invalidIntegerPart, "a00", {}, {} }));
    EXPECT_EQ(FractionalIndexer::incrementedIntegerPart("a~"),
        Step(FractionalIndexer::Error { Kind::invalidCharacterInOrderKey, {}, {}, {} }));
    EXPECT_EQ(FractionalIndexer::incrementedIntegerPart("a0", ""),
        Step(FractionalIndexer::Error { Kind::invalidCharacterInOrderKey, {}, {}, {} }));
    EXPECT_EQ(FractionalIndexer::fractionalPart("10", std::nullopt),
        FractionalIndexer::Result<std::string>(FractionalIndexer::Error { Kind::trailingZero, {}, {}, {} }));
}

} // namespace
