/*
 * Tests the component-annotation actions against a scripted server. Each test loads a project
 * holding two stored notes, runs an action with an environment built from the client and the
 * notification center, and waits for its completion block to record a result. It then checks the
 * request the server saw, the record the server kept, the project's list and the notifications
 * posted. A refused action must put back what it changed in the model and announce that again. An
 * action that would change nothing returns a false task and sends nothing.
 */
#include <Moxary/Controllers/Components/Project+ComponentAnnotationActions.h>
#include <Moxary/Controllers/Components/Project+ComponentAnnotationModelUpdates.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/NotificationRecorder.h>
#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Quendle/Annotation.h>
#include <Quendle/ComponentAnnotation.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Moxary;
using namespace Moxary::ComponentAnnotationActions;
using namespace Moxary::ProjectComponentAnnotations;
using Quendle::Identifier;

namespace {

using Annotation = std::shared_ptr<Quendle::ComponentAnnotation>;

// The seed's "Weather App" with its screen "Welcome" and two component annotations, Ada a member.
const QString weatherApp = QStringLiteral("5f1a00000000000000000c01");
const QString welcome = QStringLiteral("5f1a00000000000000000d01");
const QString touchTarget = QStringLiteral("5f1a00000000000000000m01");
const QString cardShadows = QStringLiteral("5f1a00000000000000000m02");
// The first seeded note already carries this kind, as the refused-change table expects; the second
// has none, which the "clearing no kind" case relies on.
const QString kind = QStringLiteral("5f1a00000000000000000k91");
// In recorder.changes() a list notification reads as this name, a number and "@position":
// insertions show 1 and removals 2 throughout these expectations. A member notification instead
// lists the changed keys.
const std::string listChange = "ProjectComponentAnnotationsDidChangeNotification";
const std::string memberChange = "AnnotationDidChangeNotification";

// The recorder is declared after center because its initializer subscribes to that center. The
// client, project, screen and results are rebuilt by load() for every table case.
class ComponentAnnotationActionsTest : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        client = makeClient();
        // load() runs after the base set-up and the client creation, so the seeded server and the
        // client both exist before the project is built.
        load();
    }

    // Signs Ada in on a freshly seeded stand-in and loads the project's notes as they are stored.
    void load()
    {
        // The token is issued for a seeded user identifier and stored on the session, so every
        // request in the test goes out as that user.
        session->token
            = QString::fromUtf8(server.issueToken(QStringLiteral("5f1a00000000000000000a01")));
        // Clearing the results keeps completed() from seeing a result left over from an earlier
        // table case.
        results.clear();
        // The project is assembled locally from the server's stored records, not fetched. Its
        // identifier is the one that path() puts in every route.
        project = std::make_shared<Quendle::Project>();
        project->identifier = Identifier(weatherApp.toStdString());
        project->setComponentAnnotations(Quendle::Barrel::List<Quendle::ComponentAnnotation> {
            { stored(touchTarget), stored(cardShadows) } });
        // The screen starts with an empty, loaded annotation list, so tests can check that it
        // stays empty or gains exactly one note.
        screen = Quendle::Screen::make(Identifier(welcome.toStdString()), "Welcome", "", nullptr,
            std::nullopt, std::nullopt, std::nullopt,
            std::vector<std::shared_ptr<Quendle::Annotation>> {}, std::nullopt, nullptr,
            std::nullopt);
        // Neither the reads made while loading nor the notifications posted while loading may show
        // up in a test's expectations.
        server.clearRequestLog();
        recorder.posted.clear();
    }

    // Each call decodes a fresh object from the server's JSON. Calling it twice for one identifier
    // therefore gives a "stranger": same identifier, yet not the object the project lists.
    Annotation stored(const QString& identifier) const
    {
        const QByteArray json = server.record(QStringLiteral("componentAnnotation"), identifier);
        return Quendle::decodeJson<Annotation>(
            std::string_view(json.constData(), std::size_t(json.size())));
    }
    QJsonObject storedRecord(const QString& kindName, const QString& identifier) const
    {
        // When the bytes don't parse as a JSON object this yields an empty QJsonObject. The unlink
        // test relies on that once the component record is gone.
        return QJsonDocument::fromJson(server.record(kindName, identifier)).object();
    }
    // The index is not checked, so the caller must keep it within the loaded list.
    Annotation at(std::size_t index) const { return (*project->componentAnnotations())[index]; }
    std::vector<std::string> listed() const
    {
        std::vector<std::string> result;
        for (const auto& each : *project->componentAnnotations())
            result.push_back(each->identifier().rawValue);
        return result;
    }

    // The third member of the environment is left null in every test here.
    ModelActionEnvironment environment() { return { *client, center, nullptr }; }
    ActionCompletion record()
    {
        // Every completion appends one entry, nullopt on success and the error otherwise, so
        // results.size() counts finished actions.
        return [this](const std::optional<Error>& error) { results.push_back(error); };
    }
    bool completed()
    {
        // Returns false if no completion arrives before waitUntil gives up; callers wrap it in
        // ASSERT_TRUE.
        return Testing::waitUntil([&] { return !results.empty(); });
    }
    static QString path(const QString& rest)
    {
        return QStringLiteral("/api/projects/") + weatherApp + rest;
    }
    QJsonObject sentBody(const QByteArray& method, const QString& rest) const
    {
        const auto requests = server.requests(method, path(rest));
        // When no such request was made this returns an empty object, so a missing request fails
        // the value comparison instead of reading past an empty list.
        return requests.isEmpty() ? QJsonObject {}
                                  : QJsonDocument::fromJson(requests.front().body).object();
    }
    void refuse(const QByteArray& method, const QString& rest)
    {
        // Every later request with this method and route gets a 500 error reply.
        server.scriptReply(method, path(rest),
            Standin::ScriptedReply::error(
                500, QStringLiteral("Unavailable"), QStringLiteral("Try again later.")));
    }
    // A new note placed on the screen with its text, as the notes list makes it.
    Annotation placed(std::optional<Identifier> kindIdentifier = std::nullopt)
    {
        // The note is added through the model update at (0.4, 0.3), so it is local and last in the
        // list. It then gets the screen and text that creation needs. The posted notifications are
        // cleared so only the action's own notifications are recorded.
        const auto made = addComponentAnnotation(*project,
            Identifier("5f1a00000000000000000m83"), kindIdentifier, 0.4, 0.3, center, nullptr);
        made->setScreen(screen);
        updateComponentAnnotationText(*project, *made, "Spacing follows the grid", center);
        recorder.posted.clear();
        return made;
    }

    NotificationCenter center;
    Testing::NotificationRecorder recorder { center,
        { QString::fromStdString(listChange), QString::fromStdString(memberChange),
            QStringLiteral("ScreenAnnotationsDidChangeNotification") } };
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Project> project;
    std::shared_ptr<Quendle::Screen> screen;
    std::vector<std::optional<Error>> results;
};

TEST_F(ComponentAnnotationActionsTest, ACreatedNoteTakesTheServicesIdentifier)
{
    const auto made = placed();
    ASSERT_TRUE(createComponentAnnotation(project, made, environment(), record()));
    ASSERT_TRUE(completed());
    ASSERT_EQ(results.size(), 1U);
    EXPECT_FALSE(results.front());
    // On success the local identifier is swapped for the one the service returned, and the same
    // object stays last in the list.
    EXPECT_FALSE(made->identifier().isLocal());
    EXPECT_EQ(project->componentAnnotations()->back(), made);
    // The body has no kind when none is set, no identifier, and always the screen.
    const QJsonObject body = sentBody("POST", "/componentAnnotations");
    EXPECT_EQ(body.value("screenId").toString(), welcome);
    EXPECT_EQ(body.value("componentSourceId").toString(), "5f1a00000000000000000m83");
    EXPECT_EQ(body.value("text").toString(), "Spacing follows the grid");
    // Without a kind, the "type" key is left out entirely instead of being sent empty.
    EXPECT_FALSE(body.contains("type"));
    EXPECT_FALSE(body.contains("_id"));
    const QJsonObject kept = storedRecord(
        QStringLiteral("componentAnnotation"), QString::fromStdString(made->identifier().rawValue));
    EXPECT_EQ(kept.value("text").toString(), "Spacing follows the grid");
    EXPECT_EQ(kept.value("x").toDouble(), 0.4);
    // A successful creation posts nothing: the insertion was already announced by placed(), and
    // that announcement was cleared.
    EXPECT_TRUE(recorder.posted.empty());
}

TEST_F(ComponentAnnotationActionsTest, ARefusedOrNamelessCreationTakesTheNoteAwayAgain)
{
    // Both replies carry a success status. One lacks "_id" and one has a number there, so only the
    // reply content makes them failures.
    Standin::ScriptedReply nameless;
    nameless.status = 201;
    nameless.body = R"({"text": "Spacing follows the grid"})";
    Standin::ScriptedReply malformed;
    malformed.status = 201;
    malformed.body = R"({"_id": 42})";
    struct Case
    {
        const char* name;
        Standin::ScriptedReply reply;
        // Only a missing identifier is expected to give findingFailedCode; a refusal or a wrongly
        // typed identifier gives some other error code.
        bool findingFailed;
    };
    const Case cases[] = {
        { "refused", Standin::ScriptedReply::error(500, "Unavailable", "Try again later."), false },
        { "reply without an identifier", nameless, true },
        { "identifier of the wrong type", malformed, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // server.reset() followed by load() gives each case the same seeded records and a fresh
        // project.
        server.reset();
        load();
        server.scriptReply("POST", path("/componentAnnotations"), c.reply);
        // The sink is installed before the action starts, so it captures the message logged on
        // failure.
        const auto log = Testing::RecordingLogSink::install();
        // Passing a kind checks that, when set, it is sent as "type".
        const auto made = placed(Identifier(kind.toStdString()));
        ASSERT_TRUE(createComponentAnnotation(project, made, environment(), record()));
        ASSERT_TRUE(completed());
        EXPECT_EQ(sentBody("POST", "/componentAnnotations").value("type").toString(), kind);
        ASSERT_EQ(results.size(), 1U);
        ASSERT_TRUE(results.front());
        EXPECT_EQ(results.front()->code() == Error::findingFailedCode, c.findingFailed);
        if (c.findingFailed) {
            EXPECT_EQ(results.front()->localizedDescription().value_or(QString()),
                "Finding partial component annotation identifier failed.");
        }
        // A failed creation is also logged, with what went wrong.
        EXPECT_TRUE(log->texts().contains(
            results.front()->localizedDescription().value_or(results.front()->description())));
        EXPECT_EQ(listed(), (std::vector<std::string> { touchTarget.toStdString(),
                                cardShadows.toStdString() }));
        // placed() already cleared its own insertion, so the only notification left is the removal
        // of the note from position 2.
        EXPECT_EQ(recorder.changes(), std::vector { listChange + " 2 @2" });
    }
}

TEST_F(ComponentAnnotationActionsTest, StoredChangesReachTheService)
{
    const auto first = at(0);
    const auto second = at(1);
    const auto before = first->updateDate();
    // The four actions are issued back to back without waiting, so their requests are outstanding
    // together; the wait below needs all four completions.
    ASSERT_TRUE(moveComponentAnnotation(project, first, 0.125, 0.875, environment(), record()));
    ASSERT_TRUE(
        editComponentAnnotationText(project, first, "Touch targets", environment(), record()));
    ASSERT_TRUE(removeComponentAnnotationKind(project, first, environment(), record()));
    ASSERT_TRUE(setComponentAnnotationKind(
        project, second, Identifier(kind.toStdString()), environment(), record()));
    ASSERT_TRUE(Testing::waitUntil([&] { return results.size() == 4; }));
    for (const auto& result : results)
        EXPECT_FALSE(result);

    // The text route keeps its closing slash.
    EXPECT_EQ(server.requests("PUT", path("/componentAnnotations/" + touchTarget + "/text/")).size(),
        1);
    EXPECT_EQ(sentBody("PUT", "/componentAnnotations/" + touchTarget + "/coordinates"),
        (QJsonObject { { "x", 0.125 }, { "y", 0.875 } }));
    EXPECT_EQ(sentBody("PUT", "/componentAnnotations/" + cardShadows + "/type"),
        (QJsonObject { { "type", kind } }));
    // Removing a kind is a DELETE whose body is empty.
    EXPECT_EQ(server.requests("DELETE", path("/componentAnnotations/" + touchTarget + "/type"))
                  .front()
                  .body,
        QByteArray());

    const QJsonObject touch = storedRecord(QStringLiteral("componentAnnotation"), touchTarget);
    EXPECT_EQ(touch.value("x").toDouble(), 0.125);
    EXPECT_EQ(touch.value("text").toString(), "Touch targets");
    EXPECT_FALSE(touch.contains("type"));
    EXPECT_EQ(storedRecord(QStringLiteral("componentAnnotation"), cardShadows).value("type"), kind);

    // Only a stored text moves the update date on.
    EXPECT_GT(first->updateDate(), before);
    const auto changes = recorder.changes();
    EXPECT_EQ(std::count(changes.begin(), changes.end(), memberChange + " updateDate"), 1);
    // Moves are announced as the user's own.
    EXPECT_EQ(ModelChangeNotification::changeSource(recorder.posted.front()), ChangeSource::api);
    EXPECT_EQ(first->x(), 0.125);
    EXPECT_FALSE(first->kindIdentifier());
    EXPECT_EQ(second->kindIdentifier(), Identifier(kind.toStdString()));
}

TEST_F(ComponentAnnotationActionsTest, ARefusedChangePutsBackWhatItChanged)
{
    // Each case names the refused route, the action to run, and the notifications expected: one
    // for applying the change and one for putting it back.
    struct Case
    {
        const char* name;
        QByteArray method;
        QString rest;
        std::function<ActionTask(const Annotation&)> act;
        std::vector<std::string> posted;
    };
    const QString note = QStringLiteral("/componentAnnotations/") + touchTarget;
    const Case cases[] = {
        { "move", "PUT", note + "/coordinates",
            [this](const Annotation& a) {
                return moveComponentAnnotation(
                    project, a, 0.9, 0.1, environment(), record());
            },
            { memberChange + " x,y", memberChange + " x,y" } },
        { "text", "PUT", note + "/text/",
            [this](const Annotation& a) {
                return editComponentAnnotationText(
                    project, a, "Other", environment(), record());
            },
            { memberChange + " text", memberChange + " text" } },
        { "kind", "PUT", note + "/type",
            [this](const Annotation& a) {
                return setComponentAnnotationKind(
                    project, a, Identifier("k2"), environment(), record());
            },
            { memberChange + " kindIdentifier", memberChange + " kindIdentifier" } },
        { "kind removal", "DELETE", note + "/type",
            [this](const Annotation& a) {
                return removeComponentAnnotationKind(
                    project, a, environment(), record());
            },
            { memberChange + " kindIdentifier", memberChange + " kindIdentifier" } },
        { "deletion", "DELETE", note,
            [this](const Annotation& a) {
                return deleteComponentAnnotation(
                    project, a, environment(), record());
            },
            { listChange + " 2 @0", listChange + " 1 @0" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.reset();
        load();
        refuse(c.method, c.rest);
        const auto annotation = at(0);
        const QJsonObject before = storedRecord(QStringLiteral("componentAnnotation"), touchTarget);
        const auto updated = annotation->updateDate();
        ASSERT_TRUE(c.act(annotation));
        ASSERT_TRUE(completed());
        ASSERT_TRUE(results.front());
        EXPECT_EQ(at(0), annotation);
        // These are the seeded values of the first note; every case must leave all of them, the
        // update date included, as they were before.
        EXPECT_EQ(annotation->x(), 0.25);
        EXPECT_EQ(annotation->y(), 0.5);
        EXPECT_EQ(annotation->text(), "Primary buttons keep a 44 pt touch target");
        EXPECT_EQ(annotation->kindIdentifier(), Identifier(kind.toStdString()));
        EXPECT_EQ(annotation->updateDate(), updated);
        EXPECT_EQ(recorder.changes(), c.posted);
        for (const auto& notification : recorder.posted) {
            // The change-source check applies only to the move; notifications of the other cases
            // are not checked for their source.
            if (c.rest.endsWith("/coordinates")) {
                EXPECT_EQ(ModelChangeNotification::changeSource(notification), ChangeSource::api);
            }
        }
        // The refusal left the server's record exactly as it was stored.
        EXPECT_EQ(storedRecord(QStringLiteral("componentAnnotation"), touchTarget), before);
    }
}

TEST_F(ComponentAnnotationActionsTest, ARefusedDeletionReturnsToTheEndOfAShorterList)
{
    // The second note's deletion is refused while the first note is removed by a direct model
    // update. The note then returns at position 0, the end of the now one-item list, not at its
    // old position 1.
    refuse("DELETE", "/componentAnnotations/" + cardShadows);
    const auto second = at(1);
    ASSERT_TRUE(deleteComponentAnnotation(project, second, environment(), record()));
    // Meanwhile somebody else's deletion arrives.
    removeComponentAnnotation(*project, *at(0), center);
    ASSERT_TRUE(completed());
    EXPECT_EQ(listed(), std::vector { cardShadows.toStdString() });
    EXPECT_EQ(recorder.changes().back(), listChange + " 1 @0");
}

TEST_F(ComponentAnnotationActionsTest, UnlinkingMakesTheNoteOneOfTheScreen)
{
    const auto annotation = at(0);
    ASSERT_TRUE(
        unlinkComponentAnnotation(project, annotation, screen, 0.5, 0.25, environment(), record()));
    // At once: out of the project's list and onto the screen.
    EXPECT_EQ(listed(), std::vector { cardShadows.toStdString() });
    ASSERT_EQ(screen->annotations()->size(), 1U);
    const auto onScreen = screen->annotations()->front();
    EXPECT_EQ(onScreen->text(), annotation->text());
    EXPECT_EQ(onScreen->kindIdentifier(), annotation->kindIdentifier());
    EXPECT_EQ(onScreen->createDate(), annotation->createDate());
    EXPECT_EQ(onScreen->x(), 0.5);
    EXPECT_EQ(onScreen->y(), 0.25);
    ASSERT_TRUE(completed());
    EXPECT_FALSE(results.front());
    EXPECT_EQ(sentBody("POST", "/screens/" + welcome + "/componentAnnotations/" + touchTarget
                           + "/unlink"),
        (QJsonObject { { "x", 0.5 }, { "y", 0.25 } }));
    // The service's identifier of the screen's note.
    const QString made = QString::fromStdString(onScreen->identifier().rawValue);
    EXPECT_NE(made, touchTarget);
    EXPECT_EQ(storedRecord(QStringLiteral("annotation"), made).value("text").toString(),
        "Primary buttons keep a 44 pt touch target");
    EXPECT_TRUE(storedRecord(QStringLiteral("componentAnnotation"), touchTarget).isEmpty());
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> { listChange + " 2 @0", "ScreenAnnotationsDidChangeNotification 1 @0" }));
}

TEST_F(ComponentAnnotationActionsTest, ARefusedUnlinkRestoresWhatIsStillLoaded)
{
    for (const bool screenGone : { false, true }) {
        SCOPED_TRACE(screenGone ? "screen gone" : "screen loaded");
        server.reset();
        load();
        refuse("POST", "/screens/" + welcome + "/componentAnnotations/" + cardShadows + "/unlink");
        const auto annotation = at(1);
        // The weak pointer shows whether the pending action keeps the screen alive after the test
        // lets go of it.
        std::weak_ptr<Quendle::Screen> weakScreen = screen;
        ASSERT_TRUE(unlinkComponentAnnotation(
            project, annotation, screen, 0.5, 0.25, environment(), record()));
        // Releasing the screen after the action starts means the rollback finds only the project
        // still loaded.
        if (screenGone)
            screen.reset();
        ASSERT_TRUE(completed());
        ASSERT_TRUE(results.front());
        EXPECT_EQ(listed(), (std::vector<std::string> { touchTarget.toStdString(),
                                cardShadows.toStdString() }));
        EXPECT_EQ(at(1), annotation);
        if (!screenGone) {
            EXPECT_TRUE(screen->annotations()->empty());
        }
        // Fails only when the screen was meant to be gone yet is still alive.
        EXPECT_FALSE(weakScreen.lock() && screenGone);
        // Either way, the refused unlink puts the note back at position 1 of the project's list.
        EXPECT_EQ(recorder.changes().back(), listChange + " 1 @1");
    }
}

TEST_F(ComponentAnnotationActionsTest, TheBlockIsCalledAlsoWhenTheProjectWentAway)
{
    for (const bool refused : { false, true }) {
        SCOPED_TRACE(refused ? "refused" : "stored");
        server.reset();
        load();
        const QString rest = "/componentAnnotations/" + touchTarget + "/coordinates";
        if (refused)
            refuse("PUT", rest);
        else
            server.scriptReply("PUT", path(rest), Standin::ScriptedReply::stall(200));
        const auto annotation = at(0);
        ASSERT_TRUE(moveComponentAnnotation(project, annotation, 0.9, 0.9, environment(), record()));
        // With the project gone, the completion block must still report the outcome: an error when
        // refused, nothing when stored.
        project.reset();
        recorder.posted.clear();
        ASSERT_TRUE(completed());
        EXPECT_EQ(results.front().has_value(), refused);
        // Nothing to put back into: the note keeps the position it was given.
        EXPECT_EQ(annotation->x(), 0.9);
        EXPECT_TRUE(recorder.posted.empty());
    }
}

TEST_F(ComponentAnnotationActionsTest, NothingIsSentWhenThereIsNothingToChange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // A project with a local identifier, for the case that refuses moves in an unsaved project.
    const auto localProject = std::make_shared<Quendle::Project>();
    localProject->identifier = Identifier::local();
    localProject->setComponentAnnotations(Quendle::Barrel::List<Quendle::ComponentAnnotation> {
        { stored(touchTarget) } });
    const auto stranger = stored(touchTarget);
    const auto localScreen = Quendle::Screen::make(Identifier::local(), "Draft", "", nullptr,
        std::nullopt, std::nullopt, std::nullopt,
        std::vector<std::shared_ptr<Quendle::Annotation>> {}, std::nullopt, nullptr, std::nullopt);
    // unplaced has a local identifier and no screen. nowhere has a screen but an x of NaN. Both
    // are appended to the project, so listed() already includes them when it is taken as the
    // baseline.
    const auto unplaced = addComponentAnnotation(
        *project, Identifier("5f1a00000000000000000m83"), std::nullopt, 0, 0, center, nullptr);
    const auto nowhere = addComponentAnnotation(
        *project, Identifier("5f1a00000000000000000m83"), std::nullopt, nan, 0, center, nullptr);
    nowhere->setScreen(screen);
    recorder.posted.clear();
    // Taken after the two additions, this is still the seeded second note, which has no kind.
    const auto second = at(1);
    struct Case
    {
        const char* name;
        std::function<ActionTask()> act;
    };
    const Case cases[] = {
        { "move in a local project",
            [&] {
                return moveComponentAnnotation(localProject,
                    localProject->componentAnnotations()->front(), 0.1, 0.1, environment(),
                    record());
            } },
        { "move of a local note",
            [&] { return moveComponentAnnotation(project, unplaced, 0.1, 0.1, environment(), record()); } },
        { "move to no number",
            [&] { return moveComponentAnnotation(project, at(0), nan, 0.1, environment(), record()); } },
        { "move to infinity",
            [&] { return moveComponentAnnotation(project, at(0), 0.1, infinity, environment(), record()); } },
        { "move of a stranger",
            [&] { return moveComponentAnnotation(project, stranger, 0.1, 0.1, environment(), record()); } },
        { "the same text",
            [&] {
                return editComponentAnnotationText(
                    project, at(0), at(0)->text(), environment(), record());
            } },
        { "clearing no kind",
            [&] { return removeComponentAnnotationKind(project, second, environment(), record()); } },
        { "the same kind",
            [&] {
                return setComponentAnnotationKind(
                    project, at(0), Identifier(kind.toStdString()), environment(), record());
            } },
        { "deleting a stranger",
            [&] { return deleteComponentAnnotation(project, stranger, environment(), record()); } },
        { "creating without a screen",
            [&] { return createComponentAnnotation(project, unplaced, environment(), record()); } },
        { "creating at no number",
            [&] { return createComponentAnnotation(project, nowhere, environment(), record()); } },
        { "unlinking onto a local screen",
            [&] {
                return unlinkComponentAnnotation(
                    project, at(0), localScreen, 0.1, 0.1, environment(), record());
            } },
        { "unlinking to no number",
            [&] {
                return unlinkComponentAnnotation(
                    project, at(0), screen, nan, 0.1, environment(), record());
            } },
        { "unlinking a stranger",
            [&] {
                return unlinkComponentAnnotation(
                    project, stranger, screen, 0.1, 0.1, environment(), record());
            } },
    };
    const auto before = listed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each guarded call returns a false task, leaving the list, the screen and the
        // notifications untouched.
        EXPECT_FALSE(c.act());
        EXPECT_EQ(listed(), before);
        EXPECT_TRUE(screen->annotations()->empty());
        EXPECT_TRUE(recorder.posted.empty());
    }
    // None of the rejected moves reached the first note's x coordinate.
    EXPECT_EQ(at(0)->x(), 0.25);
    // Give a stray request time to show up before looking at the log.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requestLog().isEmpty());
    // A rejected action never calls its completion block.
    EXPECT_TRUE(results.empty());
}

} // namespace
