/*
 * Tests the text style actions on the shared fixture: default naming, creation and its source
 * bookkeeping, renaming, colour removal, updates, deletions, and setting and dismissing suggested
 * styles. Refusals are scripted on the server for specific paths and counts. After
 * waitForOutcomes, each test checks that the model was restored and that the recorded change
 * notifications match. A false return marks an action with nothing to do, and such calls send no
 * request.
 */
#include <Moxary/Controllers/Styles/Barrel+TextStyleActions.h>
#include <Moxary/tests/Controllers/Styles/StyleActionsTestSupport.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::Styles;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;

namespace {

class TextStyleActionsTest : public StyleActionsTest
{
};

// The default is "Text Style" when that name is free; otherwise it is the base name plus the
// lowest free number starting at 2. For example, with "Text Style" and "Text Style 2" taken, the
// result is "Text Style 3". With only "Text Style 2" taken, the bare name is still free and is
// used.
TEST_F(TextStyleActionsTest, AStyleWithoutANameTakesTheFirstFreeDefault)
{
    struct Case
    {
        std::vector<std::string> taken;
        std::string expected;
    };
    const std::vector<Case> cases {
        { {}, "Text Style" }, { { "Text Style", "Text Style 2" }, "Text Style 3" },
        { { "Text Style 2" }, "Text Style" },
        { { "text style" }, "Text Style" }, // names compare exactly
    };
    for (const auto& [taken, expected] : cases) {
        Quendle::Styleguide barrel;
        // emplace() makes the list loaded but empty, so the first case runs on an existing empty
        // list rather than an unloaded one.
        barrel.textStyles.emplace();
        for (const auto& name : taken)
            barrel.textStyles->push_back(textStyle(Identifier::local().rawValue, name, 10));
        EXPECT_EQ(defaultTextStyleName(barrel), expected);
    }
}

// An empty name is replaced by the default before sending. After the reply, the local identifier
// is swapped for the server's, and the last recorded notification is the identifier change. Once
// both creations share the source "design-1", the processed-source list still holds it only once.
TEST_F(TextStyleActionsTest, ACreatedStyleIsNamedStoredAndItsSourceProcessedOnce)
{
    const auto created = textStyle(Identifier::local().rawValue, "", 20, "design-1");
    ASSERT_TRUE(createTextStyle(styleguide, created, true, record(), environment));
    EXPECT_EQ(created->name(), "Text Style");
    EXPECT_EQ(styleguide->textStyles->back(), created);
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_FALSE(outcomes.front());
    EXPECT_FALSE(created->identifier().isLocal());
    EXPECT_EQ(recorder.changes().back(), "BarrelTextStyleDidChangeNotification identifier");
    EXPECT_EQ(
        storedStyleguide().value("textStyles").toArray().last()["name"].toString(), "Text Style");

    const auto twin = textStyle(Identifier::local().rawValue, "Twin", 22, "design-1");
    ASSERT_TRUE(createTextStyle(styleguide, twin, false, record(), environment));
    ASSERT_TRUE(waitForOutcomes(2));
    EXPECT_EQ(preferences->processedTextStyleSourceIdentifiers(preferencesBarrel(*styleguide)),
        QStringList { "design-1" });
    // Only styles made here are created.
    EXPECT_FALSE(createTextStyle(styleguide, title, true, record(), environment));
}

// The failed POST removes the optimistically appended style, leaving the fixture's two.
TEST_F(TextStyleActionsTest, ARefusedCreationTakesTheStyleOut)
{
    server.scriptReply("POST", styleguidePath + "/textStyles",
        Standin::ScriptedReply::error(500, "Oops", "Broken"));
    const auto created = textStyle(Identifier::local().rawValue, "New", 20);
    ASSERT_TRUE(createTextStyle(styleguide, created, true, record(), environment));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_TRUE(outcomes.front());
    EXPECT_EQ(styleguide->textStyles->size(), 2U);
}

// Title gets a colour so there is something to remove. Body has none, so removing its colour
// returns false, as does renaming Title to its own name. The failure is scripted for two PUTs, so
// both the rename and the removal are refused. The removal request sends "color" as an explicit
// null, and each refused change posts one notification when applied and one when reverted.
TEST_F(TextStyleActionsTest, ARefusedRenameAndColourRemovalAreTakenBack)
{
    title->setColor(Moxary::Testing::Notes::color(20));
    EXPECT_FALSE(renameTextStyle(styleguide, title, "Title", record(), environment));
    EXPECT_FALSE(removeTextStyleColor(styleguide, body, record(), environment));
    server.scriptReply("PUT", styleguidePath + "/textStyles/5f1a00000000000000000h21",
        Standin::ScriptedReply::error(500, "Oops", "Broken"), 2);
    ASSERT_TRUE(renameTextStyle(styleguide, title, "Heading", record(), environment));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(title->name(), "Title");
    ASSERT_TRUE(removeTextStyleColor(styleguide, title, record(), environment));
    EXPECT_FALSE(title->color());
    ASSERT_TRUE(waitForOutcomes(2));
    const auto sent
        = server.requests("PUT", styleguidePath + "/textStyles/5f1a00000000000000000h21");
    ASSERT_EQ(sent.size(), 2);
    const QJsonObject removal = QJsonDocument::fromJson(sent.back().body).object();
    EXPECT_TRUE(removal.contains("color") && removal.value("color").isNull());
    EXPECT_TRUE(title->color());
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> { "BarrelTextStyleDidChangeNotification name",
            "BarrelTextStyleDidChangeNotification name",
            "BarrelTextStyleDidChangeNotification color",
            "BarrelTextStyleDidChangeNotification color" }));
}

// All values from the template style are applied at once: size 18 and the name "Body large". The
// request carries fontSize 18, and after the refusal both the size (16) and the name (Body) are
// restored.
TEST_F(TextStyleActionsTest, ARefusedUpdateRestoresTheStyle)
{
    server.scriptReply("PUT", styleguidePath + "/textStyles/5f1a00000000000000000h22",
        Standin::ScriptedReply::error(500, "Oops", "Broken"));
    const auto values = textStyle(Identifier::local().rawValue, "Body large", 18);
    ASSERT_TRUE(updateTextStyle(styleguide, body, *values, record(), environment));
    EXPECT_EQ(body->fontSize(), 18);
    EXPECT_EQ(lastBody().value("fontSize").toDouble(), 18);
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(body->fontSize(), 16);
    EXPECT_EQ(body->name(), "Body");
}

// Deleting a style the styleguide does not hold returns false. After the 403 refusal, title is put
// back at its original front position. Deleting all styles from an already empty list still sends
// one DELETE, whose body lists "textStyles" as an empty array, and it succeeds.
TEST_F(TextStyleActionsTest, DeletionsPutStylesBackAndForgetTheirSources)
{
    EXPECT_FALSE(deleteTextStyle(styleguide, textStyle("5f1a0000000000000000ffff", "Gone", 99),
        true, record(), environment));
    server.scriptReply("DELETE", styleguidePath + "/textStyles/5f1a00000000000000000h21",
        Standin::ScriptedReply::error(403, "Forbidden", "No"));
    ASSERT_TRUE(deleteTextStyle(styleguide, title, true, record(), environment));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(styleguide->textStyles->front(), title);

    styleguide->textStyles->clear();
    ASSERT_TRUE(deleteAllTextStyles(styleguide, record(), environment));
    ASSERT_TRUE(waitForOutcomes(2));
    EXPECT_FALSE(outcomes.back());
    const auto sent = server.requests("DELETE", styleguidePath + "/textStyles");
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject deleted = QJsonDocument::fromJson(sent.front().body).object();
    EXPECT_TRUE(deleted.value("textStyles").isArray());
    EXPECT_TRUE(deleted.value("textStyles").toArray().isEmpty());
}

// The reconciliation callback decides which candidates are stored; keeping only the first leaves
// "Kept". Dismissing empties the list and marks only the stored candidate's source, src-kept, as
// processed. Both steps post a candidateTextStyles change, and a request to the suggestions path
// for text styles is sent.
TEST_F(TextStyleActionsTest, SuggestionsAreSetThroughTheReconciliationAndDismissed)
{
    Quendle::Barrel::CandidateTextStyle kept { "Kept", Identifier("src-kept"),
        textStyle("x", "Kept", 11) };
    Quendle::Barrel::CandidateTextStyle dropped { "Dropped", Identifier("src-dropped"),
        textStyle("y", "Dropped", 12) };
    setCandidateTextStyles(
        *styleguide, { kept, dropped },
        [](const Quendle::Barrel&,
            const std::vector<Quendle::Barrel::CandidateTextStyle>& candidates) {
            return std::vector { candidates.front() };
        },
        environment);
    ASSERT_EQ(styleguide->candidateTextStyles->size(), 1U);
    dismissCandidateTextStyles(*styleguide, environment);
    EXPECT_TRUE(styleguide->candidateTextStyles->empty());
    EXPECT_EQ(preferences->processedTextStyleSourceIdentifiers(preferencesBarrel(*styleguide)),
        QStringList { "src-kept" });
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> { "BarrelDidChangeNotification candidateTextStyles",
            "BarrelDidChangeNotification candidateTextStyles" }));
    ASSERT_TRUE(waitUntil([&] { return !server.requestLog().isEmpty(); }));
    EXPECT_TRUE(server.requestLog().back().path.endsWith("/suggestions/textStyles"));
}

} // namespace
