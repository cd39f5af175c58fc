/*
 * Exercises the spacing-section and spacing-token actions against the scripted test server,
 * checking the immediate local change, how each reply is handled, and which notifications are
 * posted. The fixture installs one section, Layout, holding two tokens with the first as its base.
 * It clears the recorder afterwards, so each test sees only what it causes. In these tests, a true
 * result from an action goes with a local change and a request whose outcome arrives later through
 * record(). A false result goes with no request at all. Tests call waitForOutcomes(n) before
 * checking that refused changes were reverted and accepted ones stored on the server.
 */
#include <Moxary/Controllers/Styles/Barrel+SpacingSectionActions.h>
#include <Moxary/Controllers/Styles/SpacingSection+SpacingTokenActions.h>
#include <Moxary/tests/Controllers/Styles/StyleActionsTestSupport.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Moxary;
using namespace Moxary::Testing::Styles;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;

namespace {

// Fixed, non-local identifiers, so edits to the fixture section and its tokens are eligible to be
// sent; layoutPath() and the token paths are built from them.
const std::string layoutId = "5f1a00000000000000000h31";
const std::string smallId = "5f1a00000000000000000h32";
const std::string largeId = "5f1a00000000000000000h33";

class SpacingActionsTest : public StyleActionsTest
{
protected:
    // The base setup runs first so the styleguide, server and recorder exist. Clearing posted
    // afterwards keeps anything emitted while installing the sections out of later checks, such as
    // the test that expects no notifications.
    void SetUp() override
    {
        StyleActionsTest::SetUp();
        styleguide->setSpacingSections(std::vector { layout });
        recorder.posted.clear();
    }

    // Every token built here has the colour Notes::color(1), which is why updating small's colour
    // to that same value is expected to send nothing.
    std::shared_ptr<Quendle::SpacingToken> token(
        const std::string& identifier, const std::string& name, double value)
    {
        return std::make_shared<Quendle::SpacingToken>(
            Identifier(identifier), name, Moxary::Testing::Notes::color(1), value);
    }
    // Token requests append "/spacingtokens/" and the token identifier to this path.
    QString layoutPath() const
    {
        return styleguidePath + "/spacingsections/" + QString::fromStdString(layoutId);
    }

    // Members initialise in declaration order, so small (value 8) and large (value 24) exist
    // before layout is built from them, with small as its base token.
    std::shared_ptr<Quendle::SpacingToken> small = token(smallId, "Small", 8);
    std::shared_ptr<Quendle::SpacingToken> large = token(largeId, "Large", 24);
    std::shared_ptr<Quendle::SpacingSection> layout
        = Quendle::SpacingSection::create(Identifier(layoutId), "Layout", "Gaps between blocks",
            Identifier(smallId), { small, large });
};

// outcomes.front() being false means the request reported no error. The stored styleguide then
// lists two sections: the fixture one plus the new one.
TEST_F(SpacingActionsTest, ANewSectionIsStoredUnderTheLowerCasePath)
{
    const auto added
        = Quendle::SpacingSection::create(Identifier::local(), "Insets", "", std::nullopt, {});
    ASSERT_TRUE(createSpacingSection(styleguide, added, record(), environment));
    EXPECT_EQ(styleguide->spacingSections()->back(), added);
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_FALSE(outcomes.front());
    EXPECT_FALSE(added->identifier().isLocal());
    EXPECT_EQ(server.requests("POST", styleguidePath + "/spacingsections").size(), 1);
    EXPECT_EQ(storedStyleguide().value("spacingSections").toArray().size(), 2);
}

// With the section list never loaded (nullopt), the create request is still sent, but nothing is
// appended and no notification is posted, before or after the reply.
TEST_F(SpacingActionsTest, ASectionForSpacingNeverLoadedIsSentWithoutBeingListed)
{
    styleguide->setSpacingSections(std::nullopt);
    const auto added
        = Quendle::SpacingSection::create(Identifier::local(), "Insets", "", std::nullopt, {});
    ASSERT_TRUE(createSpacingSection(styleguide, added, record(), environment));
    EXPECT_FALSE(styleguide->spacingSections());
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_FALSE(outcomes.front());
    EXPECT_FALSE(styleguide->spacingSections());
    EXPECT_TRUE(recorder.posted.empty());
}

// A 200 reply whose JSON body lacks an identifier counts as a failure, and the optimistic append
// is undone, leaving only the fixture section.
TEST_F(SpacingActionsTest, ACreateReplyWithoutIdentifierRemovesTheSection)
{
    server.scriptReply(
        "POST", styleguidePath + "/spacingsections", Standin::ScriptedReply { 200, "{}", {}, 0 });
    const auto added
        = Quendle::SpacingSection::create(Identifier::local(), "Insets", "", std::nullopt, {});
    ASSERT_TRUE(createSpacingSection(styleguide, added, record(), environment));
    ASSERT_TRUE(waitForOutcomes(1));
    ASSERT_TRUE(outcomes.front());
    EXPECT_EQ(outcomes.front()->localizedDescription(),
        "Finding partial spacing section identifier failed.");
    EXPECT_EQ(styleguide->spacingSections()->size(), 1U);
}

// Renaming to the current name returns false without a request. The PUT and DELETE failures are
// scripted before the edits, so the rename shows at once and is reverted, and the deletion empties
// the list before layout is put back.
TEST_F(SpacingActionsTest, RefusedSectionEditsAreTakenBack)
{
    EXPECT_FALSE(updateSpacingSectionName(styleguide, layout, "Layout", record(), environment));
    server.scriptReply("PUT", layoutPath(), Standin::ScriptedReply::error(500, "Oops", "Broken"));
    server.scriptReply(
        "DELETE", layoutPath(), Standin::ScriptedReply::error(500, "Oops", "Broken"));
    ASSERT_TRUE(updateSpacingSectionName(styleguide, layout, "Grid", record(), environment));
    EXPECT_EQ(layout->name(), "Grid");
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(layout->name(), "Layout");
    ASSERT_TRUE(deleteSpacingSection(styleguide, layout, record(), environment));
    EXPECT_TRUE(styleguide->spacingSections()->empty());
    ASSERT_TRUE(waitForOutcomes(2));
    EXPECT_EQ(styleguide->spacingSections()->front(), layout);

    // This second PUT is accepted, so the scripted failure was used up by the rename alone.
    ASSERT_TRUE(updateSpacingSectionDescription(
        styleguide, layout, "Between cards", record(), environment));
    ASSERT_TRUE(waitForOutcomes(3));
    EXPECT_FALSE(outcomes.back());
    EXPECT_EQ(
        storedStyleguide().value("spacingSections")[0]["description"].toString(), "Between cards");

    // A section whose identifier is still local can be neither renamed nor deleted; both calls
    // return false.
    const auto local
        = Quendle::SpacingSection::create(Identifier::local(), "Draft", "", std::nullopt, {});
    EXPECT_FALSE(updateSpacingSectionName(styleguide, local, "x", record(), environment));
    EXPECT_FALSE(deleteSpacingSection(styleguide, local, record(), environment));
}

// The first token added to a section without a base becomes the base immediately. It stays the
// base after the server's identifier replaces its local one. The request body carries the token's
// name under "token".
TEST_F(SpacingActionsTest, TheFirstTokenOfASectionStaysItsBaseUnderTheServiceIdentifier)
{
    const auto empty
        = Quendle::SpacingSection::create(Identifier(layoutId), "Layout", "", std::nullopt, {});
    styleguide->setSpacingSections(std::vector { empty });
    const auto first = token(Identifier::local().rawValue, "Tiny", 2);
    ASSERT_TRUE(createSpacingToken(empty, first, record(), environment));
    EXPECT_EQ(empty->baseTokenIdentifier(), first->identifier());
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_FALSE(outcomes.front());
    EXPECT_FALSE(first->identifier().isLocal());
    EXPECT_EQ(empty->baseTokenIdentifier(), first->identifier());
    EXPECT_EQ(lastBody().value("token").toString(), "Tiny");
}

// Deleting the base token moves the base to the next token (large) at once. When the scripted
// DELETE fails, small is reinserted at the front and becomes the base again.
TEST_F(SpacingActionsTest, ARefusedDeletionOfTheBaseTokenMakesItTheBaseAgain)
{
    server.scriptReply("DELETE", layoutPath() + "/spacingtokens/" + QString::fromStdString(smallId),
        Standin::ScriptedReply::error(500, "Oops", "Broken"));
    ASSERT_TRUE(deleteSpacingToken(layout, small, record(), environment));
    EXPECT_EQ(layout->baseTokenIdentifier(), Identifier(largeId));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(layout->tokens().front(), small);
    EXPECT_EQ(layout->baseTokenIdentifier(), Identifier(smallId));
}

// Each call here is a no-op or would write an unusable value: the same name, the same value 8,
// NaN, infinity, the same colour, a base not in the section, or a new token valued NaN. All return
// false, and the section, notifications and request log stay untouched.
TEST_F(SpacingActionsTest, TokenChangesThatChangeNothingOrCannotBeWrittenSendNothing)
{
    EXPECT_FALSE(updateSpacingTokenName(layout, small, "Small", record(), environment));
    EXPECT_FALSE(updateSpacingTokenValue(layout, small, 8, record(), environment));
    EXPECT_FALSE(updateSpacingTokenValue(layout, small, std::nan(""), record(), environment));
    EXPECT_FALSE(updateSpacingTokenValue(layout, small, INFINITY, record(), environment));
    EXPECT_FALSE(updateSpacingTokenColor(
        layout, small, Moxary::Testing::Notes::color(1), record(), environment));
    EXPECT_FALSE(updateBaseToken(layout, Identifier("not-in-section"), record(), environment));
    EXPECT_FALSE(createSpacingToken(
        layout, token(Identifier::local().rawValue, "Bad", NAN), record(), environment));
    EXPECT_EQ(layout->tokens().size(), 2U);
    EXPECT_TRUE(recorder.posted.empty());
    EXPECT_TRUE(server.requestLog().isEmpty());
}

// The failing PUT returns the value from 12 to 8. The next PUT, with 10, is accepted, and the
// server stores 10 on the first token of the first section.
TEST_F(SpacingActionsTest, ARefusedValueIsRestoredAndAnAcceptedOneStored)
{
    const QString smallPath = layoutPath() + "/spacingtokens/" + QString::fromStdString(smallId);
    server.scriptReply("PUT", smallPath, Standin::ScriptedReply::error(500, "Oops", "Broken"));
    ASSERT_TRUE(updateSpacingTokenValue(layout, small, 12, record(), environment));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(small->value(), 8);
    ASSERT_TRUE(updateSpacingTokenValue(layout, small, 10, record(), environment));
    ASSERT_TRUE(waitForOutcomes(2));
    EXPECT_FALSE(outcomes.back());
    EXPECT_EQ(
        storedStyleguide().value("spacingSections")[0]["spacingTokens"][0]["value"].toDouble(), 10);
}

// The orphan section outlives the styleguide that held it. Creating a token in it returns false,
// adds nothing and sends no request.
TEST_F(SpacingActionsTest, ASectionWhoseBarrelWasReleasedSendsNothing)
{
    const auto orphan
        = Quendle::SpacingSection::create(Identifier(layoutId), "Layout", "", std::nullopt, {});
    {
        // Only this block owns the styleguide, so it is released at the closing brace while orphan
        // remains alive.
        auto released = std::make_shared<Quendle::Styleguide>();
        released->setSpacingSections(std::vector { orphan });
    }
    EXPECT_FALSE(createSpacingToken(
        orphan, token(Identifier::local().rawValue, "x", 1), record(), environment));
    EXPECT_TRUE(orphan->tokens().empty());
    EXPECT_TRUE(server.requestLog().isEmpty());
}

} // namespace
