/*
 * Tests how barrel colours compare, get their names, and learn names into the "ColorNames"
 * settings map. The fixture clears settings before and after each test, so a learnt-name map
 * written by one test cannot decide a name in another. `make` turns a colour into a barrel colour
 * against an empty styleguide. Its suggestion callback counts its own calls and returns
 * "Suggested", so a test can tell whether naming fell through to the suggestion or stopped at an
 * earlier source. Learning is driven by `learnColorName(old, new)`, and the tests then read the
 * settings map back directly or through `make`.
 */
#include <Moxary/Controllers/Styles/Barrel+ColorModelUpdates.h>
#include <Moxary/Controllers/Styles/Color+BarrelColor.h>
#include <Moxary/tests/Support/TestApplication.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/Color.h>
#include <Quendle/Styleguide.h>

#include <QSettings>

#include <gtest/gtest.h>

#include <cmath>

using namespace Moxary;
using Quendle::Identifier;

namespace {

class BarrelColorValuesTest : public ::testing::Test
{
protected:
    void SetUp() override { Testing::clearSettings(); }
    void TearDown() override { Testing::clearSettings(); }

    // Each call reaches the suggestion lambda only when neither the colour's own name nor a learnt
    // entry supplies a name, which is what the `suggestions` counter lets tests assert.
    std::shared_ptr<Quendle::BarrelColor> make(const Quendle::Color& color)
    {
        return makeBarrelColor(
            color, *barrel, [this](const Quendle::Color&, const Quendle::Barrel&) {
                ++suggestions;
                return QStringLiteral("Suggested");
            });
    }

    // A default-constructed styleguide is passed as the barrel for every `make` call, so no test
    // depends on the barrel's contents.
    std::shared_ptr<Quendle::Styleguide> barrel = std::make_shared<Quendle::Styleguide>();
    // gtest builds a fresh fixture for each test, so this count starts at zero in every test.
    int suggestions = 0;
};

} // namespace

// `a` and `b` differ only in identifier and are expected equal. `sourced` adds a source identifier
// and is expected unequal. `unknown` has a NaN red component and is expected unequal even to
// itself, as a NaN never compares equal.
TEST_F(BarrelColorValuesTest, EqualityIgnoresOnlyTheIdentifier)
{
    const Quendle::BarrelColor a(Identifier("1"), std::nullopt, "Red", 255, 0, 0, 1);
    const Quendle::BarrelColor b(Identifier("2"), std::nullopt, "Red", 255, 0, 0, 1);
    const Quendle::BarrelColor sourced(Identifier("1"), Identifier("s"), "Red", 255, 0, 0, 1);
    const Quendle::BarrelColor unknown(Identifier("1"), std::nullopt, "Red", std::nan(""), 0, 0, 1);
    EXPECT_TRUE(BarrelColors::hasEqualValues(a, b));
    EXPECT_FALSE(BarrelColors::hasEqualValues(a, sourced));
    EXPECT_FALSE(BarrelColors::hasEqualValues(unknown, unknown));
}

TEST_F(BarrelColorValuesTest, NamesComeFromTheColourThenLearntNamesThenTheSuggestion)
{
    // The opaque red key is plain "#ff0000", while the half-transparent entry carries an extra
    // leading byte, 80, before the colour.
    QSettings().setValue(QStringLiteral("ColorNames"),
        QVariantMap { { QStringLiteral("#ff0000"), QStringLiteral("Signal") },
            { QStringLiteral("#80ff0000"), QStringLiteral("Faded signal") } });
    // The colour has no own name, so the learnt "Signal" is used. The result is expected to get a
    // fresh local identifier instead of "stored", while keeping the source identifier "src".
    const Quendle::Color red(Identifier("stored"), Identifier("src"), std::nullopt, 255, 0, 0, 1);
    const auto made = make(red);
    EXPECT_EQ(made->name(), "Signal");
    EXPECT_TRUE(made->identifier().isLocal());
    EXPECT_EQ(made->sourceIdentifier(), Identifier("src"));

    // Alpha 0.5 selects the alpha-prefixed key rather than the opaque "#ff0000" entry.
    const Quendle::Color faded(Identifier::local(), std::nullopt, std::nullopt, 255, 0, 0, 0.5);
    EXPECT_EQ(make(faded)->name(), "Faded signal");
    // An own name wins over a learnt entry for the same red.
    const Quendle::Color named(Identifier::local(), std::nullopt, "Own", 255, 0, 0, 1);
    EXPECT_EQ(make(named)->name(), "Own");
    // All three names above came from the colour or the learnt map, so the suggestion was never
    // consulted.
    EXPECT_EQ(suggestions, 0);

    // No learnt entry exists for blue, so the suggestion is used, exactly once.
    const Quendle::Color blue(Identifier::local(), std::nullopt, std::nullopt, 0, 0, 255, 1);
    EXPECT_EQ(make(blue)->name(), "Suggested");
    EXPECT_EQ(suggestions, 1);
}

TEST_F(BarrelColorValuesTest, MalformedLearntNamesReadAsEmpty)
{
    const Quendle::Color red(Identifier::local(), std::nullopt, std::nullopt, 255, 0, 0, 1);
    // The three malformed shapes are a bare string, a map whose value is a list instead of a
    // string, and a list of keys. Each must be read as "no learnt names", so every pass falls
    // through to the suggestion.
    for (const QVariant& stored : { QVariant(QStringLiteral("#ff0000")),
             QVariant(QVariantMap { { QStringLiteral("#ff0000"), QVariantList { 1 } } }),
             QVariant(QVariantList { QStringLiteral("#ff0000") }) }) {
        QSettings().setValue(QStringLiteral("ColorNames"), stored);
        EXPECT_EQ(make(red)->name(), "Suggested");
    }
}

TEST_F(BarrelColorValuesTest, AnEditTeachesTheNameMemoryTheNewNamesWords)
{
    // `old` and `renamed` share an identifier but differ in name and value. `same` keeps the name
    // "Sky" with new components. `symbols` uses a name made only of punctuation.
    const Quendle::BarrelColor old(Identifier("c1"), std::nullopt, "Sky", 52, 152, 219, 1);
    const Quendle::BarrelColor same(Identifier("c1"), std::nullopt, "Sky", 10, 10, 10, 1);
    const Quendle::BarrelColor renamed(Identifier("c1"), std::nullopt, "deepSKYBlue2", 10, 10, 10, 1);
    const Quendle::BarrelColor symbols(Identifier("c1"), std::nullopt, "#!?", 1, 1, 1, 1);

    // The name stayed and nothing was remembered for the old text: nothing to learn.
    learnColorName(old, same);
    EXPECT_FALSE(QSettings().contains(QStringLiteral("ColorNames")));

    // The new name is stored against the renamed colour's value (10, 10, 10) and split into words.
    // The break falls between a lower and an upper case letter ("deep"/"SKY"), before a
    // capitalised word that follows an acronym ("SKY"/"Blue"), and before a digit ("Blue"/"2").
    learnColorName(old, renamed);
    const auto learnt = QSettings().value(QStringLiteral("ColorNames")).toMap();
    ASSERT_EQ(learnt.size(), 1);
    EXPECT_EQ(learnt.first().toString(), "deep SKY Blue 2");
    // A fresh unnamed colour with the renamed components now takes its name from the learnt entry.
    EXPECT_EQ(make(Quendle::Color(Identifier::local(), std::nullopt, std::nullopt, 10, 10, 10, 1))->name(),
        "deep SKY Blue 2");

    // Moving on forgets the old text's entry; a name without words is kept whole.
    learnColorName(renamed, symbols);
    const auto moved = QSettings().value(QStringLiteral("ColorNames")).toMap();
    // The map still holds one entry, so the entry for 10, 10, 10 learnt from `renamed` was removed
    // when `symbols` replaced it.
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.first().toString(), "#!?");
}

TEST_F(BarrelColorValuesTest, AMalformedNameMemoryStartsAfreshWhenItLearns)
{
    // The setting holds a string instead of a map before anything is learnt.
    QSettings().setValue(QStringLiteral("ColorNames"), QStringLiteral("not a map"));
    const Quendle::BarrelColor old(Identifier("c1"), std::nullopt, "Sky", 52, 152, 219, 1);
    const Quendle::BarrelColor renamed(Identifier("c1"), std::nullopt, "Ocean", 52, 152, 219, 1);
    learnColorName(old, renamed);
    const QVariant stored = QSettings().value(QStringLiteral("ColorNames"));
    // Learning replaces the malformed value with a one-entry map instead of failing or keeping the
    // string.
    ASSERT_EQ(stored.typeId(), QMetaType::QVariantMap);
    EXPECT_EQ(stored.toMap().size(), 1);
}
