#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Controllers/Styles/Barrel+ColorActions.h>
#include <Moxary/tests/Controllers/Styles/StyleActionsTestSupport.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Moxary;
using namespace Moxary::Testing::Styles;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;

namespace {

// Dereferences colors, so it may only be called while the barrel's colours are loaded.
std::vector<std::string> names(const Quendle::Barrel& barrel)
{
    std::vector<std::string> result;
    for (const auto& color : *barrel.colors)
        result.push_back(color->name());
    return result;
}

class ColorActionsTest : public StyleActionsTest
{
protected:
    // A completion that keeps only the error, so waitForOutcomes and the outcome checks work for
    // colour actions too.
    ColorCompletion recordColor()
    {
        return [this](const std::shared_ptr<Quendle::BarrelColor>&, std::optional<Error> error) {
            outcomes.push_back(std::move(error));
        };
    }
};

// A 150-character name is cut to 100 and the colour is appended. Once the reply arrives, its local
// identifier is replaced by the one the service assigned. The stored record must carry that id,
// the cut name and the source id.
TEST_F(ColorActionsTest, ACreatedColourIsCutToTheLimitAndTakesTheServiceIdentifier)
{
    const auto created = std::make_shared<Quendle::BarrelColor>(
        Identifier::local(), Identifier("design-src"), std::string(150, 'n'), 1, 2, 3, 1);
    ASSERT_TRUE(createColor(styleguide, created, true, recordColor(), environment));
    EXPECT_EQ(created->name().size(), 100U);
    EXPECT_EQ(styleguide->colors->back(), created);
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_FALSE(outcomes.front());
    EXPECT_FALSE(created->identifier().isLocal());
    EXPECT_EQ(recorder.changes().back(), "BarrelColorDidChangeNotification identifier");

    const QJsonArray stored = storedStyleguide().value("colors").toArray();
    EXPECT_EQ(stored.last()["_id"].toString().toStdString(), created->identifier().rawValue);
    EXPECT_EQ(stored.last()["name"].toString().size(), 100);
    EXPECT_EQ(stored.last()["sourceId"].toString(), "design-src");
    const auto processed = preferences->processedColors(preferencesBarrel(*styleguide));
    ASSERT_EQ(processed.size(), 1);
    EXPECT_EQ(processed.front()->red(), 1);
}

TEST_F(ColorActionsTest, ARefusedCreationTakesTheColourOutAndHandsItBack)
{
    // A 200 reply that carries no _id cannot give the colour its identifier, so the creation
    // counts as refused.
    server.scriptReply("POST", styleguidePath + "/colors",
        Standin::ScriptedReply { 200, R"({"name":"x"})", {}, 0 });
    const auto created = barrelColor(Identifier::local().rawValue, "New", 9);
    std::shared_ptr<Quendle::BarrelColor> handedBack;
    ASSERT_TRUE(createColor(
        styleguide, created, true,
        [&](const std::shared_ptr<Quendle::BarrelColor>& color, std::optional<Error> error) {
            handedBack = color;
            outcomes.push_back(std::move(error));
        },
        environment));
    ASSERT_TRUE(waitForOutcomes(1));
    ASSERT_TRUE(outcomes.front());
    EXPECT_EQ(outcomes.front()->localizedDescription(), "Finding partial color identifier failed.");
    EXPECT_EQ(handedBack, created);
    // The refused colour is removed again. The handed-back pointer is the same object, and exactly
    // two list notifications are posted, one for adding and one for removing.
    EXPECT_EQ(names(*styleguide), (std::vector<std::string> { "Sky", "Ink", "Mist" }));
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> {
            "BarrelColorsDidChangeNotification 1 @3", "BarrelColorsDidChangeNotification 2 @3" }));
}

TEST_F(ColorActionsTest, ARefusedEditRestoresTheColourAndTheNameMemoryLearns)
{
    server.scriptReply("PUT", styleguidePath + "/colors/5f1a00000000000000000h11",
        Standin::ScriptedReply::error(500, "Oops", "Broken"));
    const Quendle::BarrelColor values(Identifier::local(), std::nullopt, "Ocean", 0, 100, 200, 0.5);
    // The new values are applied before the reply: Ocean is visible at once and reverted to Sky,
    // with red 52, after the 500.
    ASSERT_TRUE(editColor(styleguide, sky, values, record(), environment));
    EXPECT_EQ(sky->name(), "Ocean");
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(sky->name(), "Sky");
    EXPECT_EQ(sky->red(), 52);
    // The name pair is recorded even though the edit was refused.
    EXPECT_EQ(learnt, (std::vector<std::pair<std::string, std::string>> { { "Sky", "Ocean" } }));
    const auto posted = recorder.changes();
    EXPECT_EQ(std::count_if(posted.begin(), posted.end(),
                  [](const std::string& change) {
                      return change.starts_with("BarrelColorDidChangeNotification");
                  }),
        2);
    // The edit values have no source id, so none is sent. Alpha 0.5 is sent unchanged.
    EXPECT_FALSE(lastBody().contains("sourceId"));
    EXPECT_EQ(lastBody().value("a").toDouble(), 0.5);
}

TEST_F(ColorActionsTest, EditsThatCannotBeSentChangeNothing)
{
    const auto local = barrelColor(Identifier::local().rawValue, "Local", 1);
    styleguide->colors->push_back(local);
    const Quendle::BarrelColor values(Identifier::local(), std::nullopt, "New", 1, 1, 1, 1);
    const Quendle::BarrelColor broken(
        Identifier::local(), std::nullopt, "New", std::nan(""), 1, 1, 1);
    // Each of these is refused up front: a colour with only a local identifier, a colour not in
    // the styleguide, a NaN component on edit, and an infinite component on create.
    EXPECT_FALSE(editColor(styleguide, local, values, record(), environment));
    EXPECT_FALSE(editColor(styleguide, barrelColor("5f1a00000000000000000h99", "Stranger", 1),
        values, record(), environment));
    EXPECT_FALSE(editColor(styleguide, sky, broken, record(), environment));
    EXPECT_FALSE(createColor(styleguide, barrelColor(Identifier::local().rawValue, "Inf", INFINITY),
        true, nullptr, environment));
    EXPECT_TRUE(learnt.empty());
    EXPECT_TRUE(recorder.posted.empty());
    EXPECT_TRUE(server.requestLog().isEmpty());
}

TEST_F(ColorActionsTest, ARefusedDeletionPutsTheColourBackWhereItWas)
{
    EXPECT_FALSE(deleteColor(styleguide, barrelColor("5f1a00000000000000000h99", "Stranger", 1),
        true, record(), environment));
    server.scriptReply("DELETE", styleguidePath + "/colors/5f1a00000000000000000h12",
        Standin::ScriptedReply::error(403, "Forbidden", "No"));
    // Deleting removes Ink at once. The 403 puts it back at its old index, between Sky and Mist.
    ASSERT_TRUE(deleteColor(styleguide, ink, true, record(), environment));
    EXPECT_EQ(names(*styleguide), (std::vector<std::string> { "Sky", "Mist" }));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(names(*styleguide), (std::vector<std::string> { "Sky", "Ink", "Mist" }));

    // No reply is scripted for the second deletion, which succeeds and leaves two stored colours.
    ASSERT_TRUE(deleteColor(styleguide, ink, true, record(), environment));
    ASSERT_TRUE(waitForOutcomes(2));
    EXPECT_FALSE(outcomes.back());
    EXPECT_EQ(storedStyleguide().value("colors").toArray().size(), 2);
}

TEST_F(ColorActionsTest, ARefusedDeleteAllAppendsAfterColoursAddedMeanwhile)
{
    server.scriptReply(
        "DELETE", styleguidePath + "/colors", Standin::ScriptedReply { 500, "{}", {}, 100 });
    // All three colours leave the list at once and the request lists all three. A colour inserted
    // at the front while the reply is pending stays first, and the refused colours are appended
    // after it.
    ASSERT_TRUE(deleteAllColors(styleguide, record(), environment));
    EXPECT_TRUE(styleguide->colors->empty());
    EXPECT_EQ(lastBody().value("colors").toArray().size(), 3);
    BarrelColors::insertColors(*styleguide, { barrelColor("pushed", "Pushed", 7) }, 0, center);
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(names(*styleguide), (std::vector<std::string> { "Pushed", "Sky", "Ink", "Mist" }));
}

TEST_F(ColorActionsTest, DeletingAllOfAnEmptyListStillTellsTheService)
{
    styleguide->colors->clear();
    ASSERT_TRUE(deleteAllColors(styleguide, record(), environment));
    // Deleting all of an empty list still posts one list notification and sends an empty colours
    // array.
    EXPECT_EQ(
        recorder.changes(), (std::vector<std::string> { "BarrelColorsDidChangeNotification 0" }));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_FALSE(outcomes.front());
    const QJsonObject sent = lastBody();
    EXPECT_TRUE(sent.value("colors").isArray());
    EXPECT_TRUE(sent.value("colors").toArray().isEmpty());
    // A barrel whose colours were never loaded sends nothing.
    styleguide->colors.reset();
    // With colours never loaded there is nothing to send, so the call returns false.
    EXPECT_FALSE(deleteAllColors(styleguide, record(), environment));
}

TEST_F(ColorActionsTest, ReorderingMovesTheColoursAndBackWhenRefused)
{
    // Sky and Ink are moved to index 1: removing them leaves Mist, and inserting at 1 gives Mist,
    // Sky, Ink. Each move sends its final index, 1 and 2.
    ASSERT_TRUE(reorderColors(styleguide, { sky, ink }, 1, record(), environment));
    EXPECT_EQ(names(*styleguide), (std::vector<std::string> { "Mist", "Sky", "Ink" }));
    const QJsonArray moves = lastBody().value("colors").toArray();
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(moves[0]["to"].toInt(), 1);
    EXPECT_EQ(moves[1]["_id"].toString(), "5f1a00000000000000000h12");
    EXPECT_EQ(moves[1]["to"].toInt(), 2);
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_FALSE(outcomes.front());

    server.scriptReply("PUT", styleguidePath + "/colors/order",
        Standin::ScriptedReply::error(500, "Oops", "Broken"));
    // The refused move of Mist to index 2 leaves the order as it was before the attempt.
    ASSERT_TRUE(reorderColors(styleguide, { mist }, 2, record(), environment));
    ASSERT_TRUE(waitForOutcomes(2));
    EXPECT_EQ(names(*styleguide), (std::vector<std::string> { "Mist", "Sky", "Ink" }));

    const auto local = barrelColor(Identifier::local().rawValue, "Local", 1);
    styleguide->colors->push_back(local);
    // A colour with only a local identifier cannot be reordered.
    EXPECT_FALSE(reorderColors(styleguide, { local }, 0, record(), environment));
}

TEST_F(ColorActionsTest, DismissedSuggestionsBecomeProcessedAndTheServiceHears)
{
    // With no suggested colours, dismissing sends nothing.
    dismissCandidateColors(*styleguide, environment);
    EXPECT_TRUE(server.requestLog().isEmpty());
    styleguide->candidateColors = std::vector { Moxary::Testing::Notes::color(5) };
    // The suggestions are cleared and marked as processed in the preferences. The request is sent
    // without waiting, and the service answers it with 204.
    dismissCandidateColors(*styleguide, environment);
    EXPECT_TRUE(styleguide->candidateColors->empty());
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> { "BarrelDidChangeNotification candidateColors" }));
    EXPECT_EQ(preferences->processedColors(preferencesBarrel(*styleguide)).size(), 1);
    ASSERT_TRUE(waitUntil([&] { return !server.requestLog().isEmpty(); }));
    EXPECT_EQ(server.requestLog().back().path,
        "/api/users/" + Moxary::Testing::Notes::adaId + "/styleguides/"
            + QString::fromStdString(styleguideId) + "/suggestions/colors");
    EXPECT_EQ(server.requestLog().back().status, 204);
}

TEST_F(ColorActionsTest, ImportedColoursGoToSuggestionsHintsAndJobs)
{
    std::vector<std::string> calls;
    ColorImport colorImport;
    colorImport.reconcile
        = [&](const Quendle::Barrel&, const std::vector<std::shared_ptr<Quendle::Color>>& colors,
              bool updateNames) {
              calls.push_back(updateNames ? "reconcile names" : "reconcile");
              ColorReconciliation result;
              result.candidates = { colors.front() };
              result.additions = colors;
              result.updates = { { sky, colors.front() } };
              return result;
          };
    colorImport.addParentStyleguideHint
        = [&](const Quendle::Barrel&) { calls.push_back("parent hint"); };
    colorImport.addMigratedColorsHint = [&](const auto& colors, const Quendle::Barrel&) {
        calls.push_back("migrated hint " + std::to_string(colors.size()));
    };
    colorImport.importUpdates = [&](const ColorReconciliation&, const Quendle::Barrel&) {
        calls.push_back("update job");
    };
    colorImport.importAdditions
        = [&](const auto&, const Quendle::Barrel&) { calls.push_back("add job"); };

    // An empty import calls no hook at all.
    applyImportedColors(*styleguide, {}, std::nullopt, colorImport, environment);
    EXPECT_TRUE(calls.empty());
    // No update-names flag makes reconcile run with names updated. The updates job runs before the
    // migrated hint and the additions job, and the one reconciled candidate becomes a suggestion.
    applyImportedColors(*styleguide,
        { Moxary::Testing::Notes::color(1), Moxary::Testing::Notes::color(2) }, std::nullopt,
        colorImport, environment);
    EXPECT_EQ(calls,
        (std::vector<std::string> {
            "reconcile names", "update job", "migrated hint 3", "add job" }));
    EXPECT_EQ(styleguide->candidateColors->size(), 1U);

    // Colours that belong in the parent styleguide: the hint says so, and no migration is claimed.
    const auto reconcile = colorImport.reconcile;
    colorImport.reconcile
        = [&](const Quendle::Barrel& barrel, const auto& colors, bool updateNames) {
              auto result = reconcile(barrel, colors, updateNames);
              result.parentStyleguide = true;
              return result;
          };
    calls.clear();
    // An explicit false turns name updates off. A parent-styleguide result swaps the migrated hint
    // for the parent hint.
    applyImportedColors(
        *styleguide, { Moxary::Testing::Notes::color(3) }, false, colorImport, environment);
    EXPECT_EQ(
        calls, (std::vector<std::string> { "reconcile", "parent hint", "update job", "add job" }));
}

TEST(ColorNameCutTest, NamesAreCutBetweenTheCharactersTheUserSees)
{
    // Limits count the characters the user sees. An emoji with its skin-tone modifier and an e
    // with a combining acute each count as one, a text shorter than the limit is returned whole,
    // and a limit of zero gives an empty string.
    const std::vector<std::tuple<QString, qsizetype, QString>> cases {
        { QStringLiteral("abcdef"), 3, QStringLiteral("abc") },
        { QStringLiteral("ab"), 3, QStringLiteral("ab") },
        // A thumbs-up with its skin tone and a letter with a combining accent are one character
        // each.
        { QStringLiteral("a\U0001F44D\U0001F3FDbc"), 2, QStringLiteral("a\U0001F44D\U0001F3FD") },
        { QStringLiteral("e\u0301xyz"), 1, QStringLiteral("e\u0301") },
        { QStringLiteral("abc"), 0, QString() },
    };
    for (const auto& [text, limit, expected] : cases)
        EXPECT_EQ(leftCharacters(text, limit), expected) << text.toStdString();
}

} // namespace
