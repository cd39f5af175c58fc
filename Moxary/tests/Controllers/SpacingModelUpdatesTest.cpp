/*
 * Checks the spacing update functions: setters and list edits on tokens, sections and styleguides
 * that post to a notification center only when something changed. The recorder listens for four
 * notification names. changes() turns each posted notification into a string: the name, followed
 * by details such as a key path, or a number and a position. The helpers build gray tokens named
 * after their identifiers, and sections whose base is their first token.
 */
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Styles/SpacingSection+ModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/tests/Support/NotificationRecorder.h>
#include <Quendle/Color.h>
#include <Quendle/SpacingSection.h>
#include <Quendle/SpacingToken.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Moxary;
using Quendle::Identifier;

namespace {

std::shared_ptr<Quendle::Color> gray()
{
    // Every call builds a new color object. setColor with a fresh gray() must still count as no
    // change, so colors are not compared by pointer.
    return std::make_shared<Quendle::Color>(
        Identifier::local(), std::nullopt, std::nullopt, 128, 128, 128, 1);
}

std::shared_ptr<Quendle::SpacingToken> token(const std::string& identifier, double value)
{
    return std::make_shared<Quendle::SpacingToken>(
        Identifier(identifier), identifier, gray(), value);
}

std::shared_ptr<Quendle::SpacingSection> section(
    const std::string& identifier, std::vector<std::shared_ptr<Quendle::SpacingToken>> tokens = {})
{
    // The base is the first token's identifier, or none for an empty section.
    std::optional<Identifier> base;
    if (!tokens.empty())
        base = tokens.front()->identifier();
    return Quendle::SpacingSection::create(
        Identifier(identifier), identifier, "", base, std::move(tokens));
}

class SpacingModelUpdatesTest : public ::testing::Test
{
protected:
    std::vector<std::string> changes() const { return recorder.changes(); }

    NotificationCenter center;
    Testing::NotificationRecorder recorder { center,
        { SpacingNotification::tokenDidChange, SpacingNotification::sectionDidChange,
            SpacingNotification::sectionTokensDidChange,
            BarrelNotification::spacingSectionsDidChange } };
    // A reference into the recorder. Clearing it between steps starts a fresh record for
    // changes().
    std::vector<Notification>& posted = recorder.posted;
};

const std::string tokens = "SpacingSectionSpacingTokensDidChangeNotification";
const std::string sectionChange = "SpacingSectionDidChangeNotification";

} // namespace

TEST_F(SpacingModelUpdatesTest, TokenSettersAnnounceOnlyChanges)
{
    const auto four = token("t", 4);
    // An equal value, an equal color and the same name each return false and post nothing.
    EXPECT_FALSE(setValue(*four, 4, center));
    EXPECT_FALSE(setColor(*four, gray(), center));
    EXPECT_FALSE(setName(*four, "t", center));
    EXPECT_TRUE(posted.empty());
    // NaN never equals itself, so setting NaN counts as a change on both calls: two posts.
    EXPECT_TRUE(setValue(*four, std::nan(""), center));
    EXPECT_TRUE(setValue(*four, std::nan(""), center));
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_EQ(ModelChangeNotification::keyPaths(posted[0]), QStringList { "value" });
}

TEST_F(SpacingModelUpdatesTest, FirstTokensOfAnEmptySectionChooseTheBase)
{
    const auto one = section("one");
    // The first token appended to an empty section becomes its base, and only the token-list
    // change is posted.
    appendSpacingToken(*one, token("a", 8), center);
    EXPECT_EQ(one->baseTokenIdentifier(), Identifier("a"));
    EXPECT_EQ(changes(), std::vector<std::string> { tokens + " 1 @0" });

    posted.clear();
    const auto two = section("two");
    // Index 9 lies beyond the end. The first token of the batch, b, becomes the base, and
    // insertion also posts the section's baseTokenIdentifier change.
    insertSpacingTokens(*two, { { token("b", 8), 0 }, { token("c", 4), 9 } }, center);
    EXPECT_EQ(two->baseTokenIdentifier(), Identifier("b"));
    EXPECT_EQ(changes(),
        (std::vector<std::string> { tokens + " 0", sectionChange + " baseTokenIdentifier" }));
}

TEST_F(SpacingModelUpdatesTest, RemovingTheBaseChoosesTheFirstSmallestValue)
{
    // The values are 8, 4, 4 and 16, and the base is a.
    const auto spacing
        = section("s", { token("a", 8), token("b", 4), token("c", 4), token("d", 16) });
    // The token passed is a new object equal to a, which is enough to match it.
    const auto removed = removeSpacingToken(*spacing, token("a", 8), center);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->index, 0u);
    EXPECT_EQ(removed->removedBaseIdentifier, Identifier("a"));
    // The new base is b: 4 is the smallest value, and b comes before c, which ties with it.
    EXPECT_EQ(spacing->baseTokenIdentifier(), Identifier("b"));
    // The base change is posted before the token-list change.
    EXPECT_EQ(changes(),
        (std::vector<std::string> { sectionChange + " baseTokenIdentifier", tokens + " 2 @0" }));

    // A token that equals none in the section changes nothing.
    posted.clear();
    // b with value 5 equals no listed token (b is 4), so nothing is removed.
    EXPECT_FALSE(removeSpacingToken(*spacing, token("b", 5), center));
    EXPECT_TRUE(posted.empty());

    const auto only = section("o", { token("x", 2) });
    const auto last = removeSpacingToken(*only, token("x", 2), center);
    ASSERT_TRUE(last);
    // Removing the only token leaves the base identifier at x.
    EXPECT_EQ(only->baseTokenIdentifier(), Identifier("x"));
    EXPECT_EQ(changes().back(), tokens + " 2 @0");
}

TEST_F(SpacingModelUpdatesTest, SectionsAreInsertedAppendedRemovedAndRenamed)
{
    const auto barrel = std::make_shared<Quendle::Styleguide>();
    const auto a = section("a");
    // The barrel has no sections yet, so both calls return false.
    EXPECT_FALSE(removeSpacingSection(*barrel, a, center));
    EXPECT_FALSE(setSpacingSectionName(*barrel, "New", *a, center));
    EXPECT_TRUE(posted.empty());

    barrel->setSpacingSections(std::vector { a, section("b") });
    // Index 9 is past the two listed sections; c lands at the end, recorded as "@2".
    insertSpacingSections(*barrel, { { section("c"), 9 } }, center);
    // Three appended sections give one list notification.
    appendSpacingSections(*barrel, { section("d"), section("e"), section("f") }, center);
    std::vector<std::string> order;
    for (const auto& listed : *barrel->spacingSections())
        order.push_back(listed->identifier().rawValue);
    EXPECT_EQ(order, (std::vector<std::string> { "a", "b", "c", "d", "e", "f" }));
    const std::string list = BarrelNotification::spacingSectionsDidChange.toStdString();
    EXPECT_EQ(changes(), (std::vector<std::string> { list + " 1 @2", list + " 0" }));

    EXPECT_TRUE(setSpacingSectionName(*barrel, "Renamed", *a, center));
    // Renaming to the current name is no change.
    EXPECT_FALSE(setSpacingSectionName(*barrel, "Renamed", *a, center));
    // A section that is not listed, even with the identifier of a listed one, is not renamed.
    const auto stale = section("b");
    stale->setName("Stale");
    EXPECT_FALSE(setSpacingSectionDescription(*barrel, "Text", *stale, center));
    // Removal finds the listed b by identifier at position 1, unlike the description change above,
    // which ignored the unlisted object.
    EXPECT_EQ(removeSpacingSection(*barrel, stale, center), 1u);
    EXPECT_EQ(changes().back(), list + " 2 @1");
}
