/*
 * Checks Color comparison, Color's local identifier and the required keys of BarrelColor and its
 * Partial. Comparison rounds the components, allows a small alpha difference and lets source
 * identifiers decide when both sides have one. A Color decoded without "_id" gets a local
 * identifier. It is created the first time it is asked for and is shared by copies made before
 * that.
 */
#include <Quendle/BarrelColor.h>
#include <Quendle/Color.h>
#include <Quendle/DecodingError.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>

#include <gtest/gtest.h>

using namespace Quendle;

namespace {

// Builds a Color with identifier "c", no name and an optional source identifier.
std::shared_ptr<Color> color(double r, double g, double b, double a,
    std::optional<std::string> sourceIdentifier = std::nullopt)
{
    return std::make_shared<Color>(Identifier("c"),
        sourceIdentifier ? std::optional(Identifier(*sourceIdentifier)) : std::nullopt,
        std::nullopt, r, g, b, a);
}

} // namespace

TEST(Color, ComparesByRoundedComponentsTolerantAlphaOrSourceIdentifier)
{
    // same is expected from isSame in both directions; sameOpaque is expected from isSameOpaque,
    // which ignores alpha.
    struct Row
    {
        std::shared_ptr<Color> a;
        std::shared_ptr<Color> b;
        bool same;
        bool sameOpaque;
    };
    // Components compare after rounding. For example, 254.5 rounds to 255 and matches, 254.4
    // rounds to 254 and does not, and 0.49 rounds to 0. An alpha difference of 0.00009 still
    // counts as the same, but 0.0002 does not, though the opaque comparison still matches.
    const Row rows[] = {
        { color(254.5, 0, 0, 1), color(255, 0, 0, 1), true, true },
        { color(254.4, 0, 0, 1), color(255, 0, 0, 1), false, false },
        { color(0.5, 0, 0, 1), color(1, 0, 0, 1), true, true },
        { color(0.49, 0, 0, 1), color(0, 0, 0, 1), true, true },
        { color(0, 0, 0, 0.5), color(0, 0, 0, 0.50009), true, true },
        { color(0, 0, 0, 0.5), color(0, 0, 0, 0.5002), false, true },
        // Source identifiers decide when both have one, whatever the components say.
        { color(1, 2, 3, 1, "s1"), color(1, 2, 3, 1, "s2"), false, true },
        { color(1, 2, 3, 1, "s1"), color(200, 2, 3, 0, "s1"), true, false },
        // With only one source identifier the values decide.
        { color(1, 2, 3, 1, "s1"), color(1, 2, 3, 1), true, true },
    };
    for (const Row& row : rows) {
        // Both directions are checked, so isSame must be symmetric for every row.
        EXPECT_EQ(row.a->isSame(*row.b), row.same) << row.a->red() << " / " << row.b->red();
        EXPECT_EQ(row.b->isSame(*row.a), row.same);
        EXPECT_EQ(row.a->isSameOpaque(*row.b), row.sameOpaque);
    }

    // With matching source identifiers a BarrelColor counts as the same despite different
    // components, so isSame also accepts a BarrelColor.
    const BarrelColor palette(Identifier("p"), Identifier("s1"), "Brand", 9, 9, 9, 1);
    EXPECT_TRUE(color(1, 2, 3, 1, "s1")->isSame(palette));
}

TEST(Color, DecodesWithoutIdentifierOrNameAndWritesNeither)
{
    // Without "_id" a local identifier starting "MACOS-" is made, and an empty name reads as no
    // name. Encoding writes neither.
    const auto decoded
        = decodeJson<std::shared_ptr<Color>>(R"({"name":"","r":1,"g":2,"b":3,"a":0.5})");
    EXPECT_TRUE(decoded->identifier().rawValue.starts_with("MACOS-"));
    EXPECT_FALSE(decoded->name());
    EXPECT_EQ(encodeJson(decoded), R"({"r":1,"g":2,"b":3,"a":0.5})");

    const auto local = std::make_shared<Color>(
        Identifier("c"), Identifier::local(), std::string("Sky"), 1, 2, 3, 1);
    // A local source identifier is left out. Once a real one is set it is written first, as
    // "sourceId".
    EXPECT_EQ(encodeJson(local), R"({"name":"Sky","r":1,"g":2,"b":3,"a":1})");
    local->setSourceIdentifier(Identifier("sketch-1"));
    EXPECT_EQ(encodeJson(local), R"({"sourceId":"sketch-1","name":"Sky","r":1,"g":2,"b":3,"a":1})");

    EXPECT_THROW(
        decodeJson<std::shared_ptr<Color>>(R"({"r":"1","g":2,"b":3,"a":1})"), DecodingError);
}

// The local identifier of a colour decoded without one is made when first asked for: it must
// still be one identifier per colour, shared by its copies, and yield to one that is set.
TEST(Color, LocalIdentifierMadeOnFirstUseStaysTheColoursOwn)
{
    const char* json = R"({"r":1,"g":2,"b":3,"a":1})";
    const auto first = decodeJson<std::shared_ptr<Color>>(json);
    const auto second = decodeJson<std::shared_ptr<Color>>(json);

    // This copy is taken before the identifier is ever requested, yet it later yields the same
    // identifier as the original, so copies share the lazily made value.
    const Color copyBeforeUse = *first;
    const Identifier identifier = first->identifier();
    EXPECT_EQ(identifier.rawValue.size(), 42u);
    EXPECT_TRUE(identifier.isLocal());
    EXPECT_EQ(first->identifier(), identifier);
    EXPECT_EQ(copyBeforeUse.identifier(), identifier);
    // Each decoded colour gets its own identifier, even from the same text.
    EXPECT_NE(second->identifier(), identifier);

    Color assigned = *decodeJson<std::shared_ptr<Color>>(json);
    // Assignment carries the identifier over just as copying does.
    assigned = *first;
    EXPECT_EQ(assigned.identifier(), identifier);

    const auto replaced = decodeJson<std::shared_ptr<Color>>(json);
    replaced->setIdentifier(Identifier("service-1"));
    EXPECT_EQ(replaced->identifier(), Identifier("service-1"));
    // An explicit "_id" is kept as given even when empty; no local identifier replaces it.
    EXPECT_EQ(decodeJson<std::shared_ptr<Color>>(R"({"_id":"","r":1,"g":2,"b":3,"a":1})")
                  ->identifier(),
        Identifier(""));
}

TEST(BarrelColor, RequiresIdentifierAndNameAndKeepsAnEmptyName)
{
    // Unlike Color, BarrelColor keeps an empty name as a name, and its encoding writes it.
    const auto decoded = decodeJson<std::shared_ptr<BarrelColor>>(
        R"({"_id":"c1","name":"","r":1,"g":2,"b":3,"a":1})");
    EXPECT_EQ(decoded->identifier().rawValue, "c1");
    EXPECT_EQ(encodeJson(decoded), R"({"name":"","r":1,"g":2,"b":3,"a":1})");

    // One text lacks _id and the other lacks name; each must fail with keyNotFound specifically.
    for (const char* json :
        { R"({"name":"n","r":1,"g":2,"b":3,"a":1})", R"({"_id":"c1","r":1,"g":2,"b":3,"a":1})" }) {
        try {
            decodeJson<std::shared_ptr<BarrelColor>>(json);
            // Reached only if decoding did not throw.
            ADD_FAILURE() << json;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::keyNotFound);
        }
    }
}

TEST(BarrelColor, PartialReadsOnlyWhatIsPresent)
{
    // Every member of the Partial is optional, so an empty object decodes to all-empty members.
    const auto empty = decodeJson<BarrelColor::Partial>("{}");
    EXPECT_FALSE(empty.identifier || empty.sourceIdentifier || empty.name || empty.red
        || empty.green || empty.blue || empty.alpha);
    // A null name counts as absent, but a mistyped "r" still fails.
    const auto some = decodeJson<BarrelColor::Partial>(R"({"name":null,"g":12.5})");
    EXPECT_FALSE(some.name);
    EXPECT_EQ(some.green, 12.5);
    EXPECT_THROW(decodeJson<BarrelColor::Partial>(R"({"r":"red"})"), DecodingError);
}
