/*
 * Tests the screen information column against a test server. The fixture signs ada in with a token
 * issued by that server, registers one screen in the project, and records analytics events and
 * dialogs, so each test can drive the controller and then read what the server stored or received.
 * updateContent rebuilds the sections from the screen, its members and the signed-in user.
 * Description edits go through changeDescription or commitDescriptionIfNeeded and reach the server
 * as PUT requests. Copied links, tag clicks, link shortening and the reviewer hint are checked
 * through recorded signals, callbacks and events.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Network/ShortLinks.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Screen/Information/ScreenInformationViewController.h>
#include <Moxary/Screen/Inspector/InspectorDescriptionView.h>
#include <Moxary/Screen/Inspector/InspectorFooterDetailView.h>
#include <Moxary/Screen/Inspector/InspectorLinksView.h>
#include <Moxary/Screen/Inspector/InspectorTagsView.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Text/TextView.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Asset.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;
using namespace Moxary::Testing::BarrelSeed;

namespace {

// A seeded screen of the stand-in, so that description changes reach a service.
const std::string welcomeId = "5f1a00000000000000000d01";

// Shared fixture: each test gets a fresh project, screen and analytics recorder from SetUp, and
// TearDown unsets the tracker client and the user so later tests do not see them.
class ScreenInformationTest : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        // The session gets a token issued by the server for ada, the same user signed in below and
        // listed as the first member.
        session->token = QString::fromUtf8(server.issueToken(ada));
        client = makeClient();
        services.context.client = client.get();
        // The project takes the seeded identifier so the PUT path built in screenUpdates matches
        // the one the controller uses.
        project->identifier = Identifier(weatherAppId);
        auto snapshot = Quendle::Snapshot::make(Identifier("snap"), {}, "https://cdn.test/w.png",
            std::nullopt, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
        latest = Quendle::Version::make(Identifier("latest"), snapshot, {});
        screen = Quendle::Screen::make(Identifier(welcomeId), "Welcome", "", latest, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
        Quendle::Project::Map<Quendle::Screen> screens;
        // The map has no value until emplace() gives it an empty one; the screen is then added
        // under its own identifier.
        screens.emplace();
        screens->emplace(screen->identifier(), screen);
        project->setScreensByIdentifier(std::move(screens));
        screen->setBarrel(project);
        // One member, ada as owner; tests call setMembers(2) when a second member is needed.
        setMembers(1);
        UserController::shared().setUser(std::make_shared<Quendle::SignedInUser>(
            Quendle::User(Identifier(ada.toStdString())), std::nullopt));
        analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
        // Events land in analytics->events for the tests to read.
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
    }

    void TearDown() override
    {
        Tracker::setClient(nullptr);
        UserController::shared().setUser(nullptr);
    }

    // Builds count members: the first is ada with the given role (nullopt leaves her without one),
    // every other is user "other" as owner. For example, setMembers(2) gives ada and other, both
    // owners; setMembers(1, pawn) gives ada alone as pawn.
    void setMembers(int count, std::optional<Quendle::BarrelMember::Role> role = Quendle::BarrelMember::Role::owner)
    {
        std::vector<std::shared_ptr<Quendle::BarrelMember>> members;
        for (int i = 0; i < count; ++i) {
            members.push_back(std::make_shared<Quendle::BarrelMember>(
                std::make_shared<Quendle::User>(Identifier(i == 0 ? ada.toStdString() : "other")),
                i == 0 ? role : Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt));
        }
        project->setMembers(members);
    }

    // Builds the controller for the latest version unless another is passed, and sizes its view to
    // 320 by 600 so layouts have a width to work with.
    std::unique_ptr<ScreenInformationViewController> make(std::shared_ptr<Quendle::Version> version = {})
    {
        auto information = std::make_unique<ScreenInformationViewController>(
            screen, version ? version : latest, services);
        information->view()->resize(320, 600);
        return information;
    }

    // Returns the first section view of type T, or null if there is none; tests use null to check
    // that a section is absent.
    template <class T> static T* section(const ScreenInformationViewController& information)
    {
        for (QWidget* view : information.sectionViews()) {
            if (auto* match = qobject_cast<T*>(view))
                return match;
        }
        return nullptr;
    }

    // Every PUT the server received on the welcome screen's path in this project, which is how
    // tests count the description saves that were sent.
    QList<Standin::RequestRecord> screenUpdates() const
    {
        return server.requests("PUT",
            QStringLiteral("/api/projects/%1/screens/%2")
                .arg(QString::fromStdString(weatherAppId), QString::fromStdString(welcomeId)));
    }

    // The description field of the screen record as the server holds it; an empty string if the
    // field is missing.
    QString storedDescription()
    {
        return QJsonDocument::fromJson(server.record("screen", QString::fromStdString(welcomeId)))
            .object()
            .value("description")
            .toString();
    }

    std::unique_ptr<NetworkClient> client;
    ScreenInformationViewController::Services services;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Version> latest;
    std::shared_ptr<Quendle::Screen> screen;
    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics;
    // Records each alert shown and lets a test answer it by button index.
    Testing::RecordingDialogs dialogs;
};

TEST_F(ScreenInformationTest, SectionsFollowTheScreenAndItsMembers)
{
    auto information = make();
    // A screen whose description is empty gets no description view.
    EXPECT_FALSE(information->descriptionView());
    // One member alone has no one to send a link to.
    EXPECT_FALSE(section<InspectorLinksView>(*information));
    EXPECT_EQ(information->reusableComponentsDescription(), "No reusable components yet");
    EXPECT_EQ(information->assetsDescription(), "No assets yet");

    setMembers(2);
    screen->setDescription("Legacy notes");
    // updateContent re-reads the screen and its members; the second member brings in the links
    // section and the new text brings in the description view.
    information->updateContent();
    ASSERT_TRUE(information->descriptionView());
    EXPECT_EQ(information->descriptionView()->storedDescription(), "Legacy notes");
    EXPECT_TRUE(section<InspectorLinksView>(*information));

    ScreenComponent plain;
    ScreenComponent connected;
    connected.connectedComponents.push_back(nullptr);
    information->setComponents({ plain, connected });
    EXPECT_EQ(information->reusableComponentsView()->descriptionLabel()->fullText(),
        "Using 2 components in this screen, 1 of them connected to code.");

    // Without a signed-in user the column stays as it was.
    UserController::shared().setUser(nullptr);
    screen->setDescription("");
    information->updateContent();
    EXPECT_TRUE(information->descriptionView());
}

TEST_F(ScreenInformationTest, ClearingTheDescriptionAsksFirst)
{
    screen->setDescription("Legacy notes");
    auto information = make();
    // Empty text on a screen that has a description is not applied at once: a confirmation alert
    // comes first.
    information->changeDescription(QString());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, "Delete description?");
    EXPECT_EQ(dialogs.shown[0].alert.buttonTitles, QStringList({ "Delete", "Cancel" }));
    // Index 1 is Cancel: the description stays and nothing is sent.
    dialogs.answer(1);
    EXPECT_EQ(screen->description(), "Legacy notes");

    information->changeDescription(QString());
    // Index 0 is Delete: the screen is cleared at once, while the event and the server write
    // arrive later, hence waitUntil.
    dialogs.answer(0);
    EXPECT_EQ(screen->description(), "");
    ASSERT_TRUE(waitUntil([&] { return analytics->events.size() == 1; }));
    EXPECT_EQ(analytics->events[0].name, "Changed description");
    EXPECT_EQ(storedDescription(), "");
    // The cancelled one sent nothing.
    EXPECT_EQ(screenUpdates().size(), 1);
}

TEST_F(ScreenInformationTest, LeavingSavesOnlyAChangedDescription)
{
    screen->setDescription("Legacy notes");
    auto information = make();
    // Nothing was edited, so committing leaves the description as it was.
    information->commitDescriptionIfNeeded();
    EXPECT_EQ(screen->description(), "Legacy notes");

    // Typing: the trimmed text goes, spaces around it do not.
    information->view()->show();
    information->view()->activateWindow();
    // The window has to be active before the text view can take focus and put the description view
    // into editing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(information->view()));
    auto* description = information->descriptionView();
    ASSERT_TRUE(description);
    description->textView()->setFocus();
    ASSERT_TRUE(description->isEditing());
    // Once trimmed this equals the stored text, so this commit is no change and sends nothing.
    description->textView()->setPlainText("  Legacy notes \n");
    information->commitDescriptionIfNeeded();
    description->textView()->setPlainText("  New notes  ");
    // A change elsewhere rebuilds the column without losing the edit.
    information->updateContent();
    // The same view object is kept, which is how the typed text survives the rebuild.
    ASSERT_EQ(information->descriptionView(), description);
    EXPECT_EQ(description->textView()->toPlainText(), "  New notes  ");
    information->commitDescriptionIfNeeded();
    // Stored trimmed: the spaces around "New notes" are dropped.
    EXPECT_EQ(screen->description(), "New notes");
    ASSERT_TRUE(waitUntil([&] { return storedDescription() == "New notes"; }));
    // Only the second commit was sent; the one that matched the stored text was not.
    EXPECT_EQ(screenUpdates().size(), 1);
    // No dialog, since the new text is not empty.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ScreenInformationTest, CopiedLinksNameTheScreenOrTheVersion)
{
    setMembers(2);
    auto information = make();
    QGuiApplication::clipboard()->setText("before");
    // A link with no URL copies nothing and records no event; the clipboard keeps its earlier
    // text.
    information->copyLink({ RouteURLController::LinkKind::web, std::nullopt }, nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_TRUE(analytics->events.empty());

    information->copyLink({ RouteURLController::LinkKind::web, QStringLiteral("https://moxary.test/s") }, nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://moxary.test/s");
    ASSERT_EQ(analytics->events.size(), 1u);
    // A controller showing the latest version reports Screen as the target.
    EXPECT_EQ(analytics->events[0].properties.value("Target").toString(), "Screen");

    // A version other than latest, belonging to the screen, makes the copied link target that
    // version.
    const auto older = Quendle::Version::make(Identifier("older"), nullptr, {});
    older->setCollection(screen);
    auto olderInformation = make(older);
    olderInformation->copyLink({ RouteURLController::LinkKind::app, QStringLiteral("mxr://s") }, nullptr);
    ASSERT_EQ(analytics->events.size(), 2u);
    EXPECT_EQ(analytics->events[1].properties.value("Target").toString(), "Version");
}

TEST_F(ScreenInformationTest, ATagOpensTheDashboardFilteredByIt)
{
    Quendle::Project::Map<Quendle::Tag> tags;
    tags.emplace();
    const auto tag = std::make_shared<Quendle::Tag>(Identifier("t1"), "Ready", "1", nullptr);
    // Tags are keyed by identifier; the group below lists t1, and the screen refers to it by the
    // same identifier.
    tags->emplace(tag->identifier, tag);
    project->setTagsByIdentifier(std::move(tags));
    project->setTagGroups(std::vector { std::make_shared<Quendle::TagGroup>(Identifier("g"), "G",
        std::nullopt, "a", std::nullopt, std::vector { Identifier("t1") },
        Quendle::TagGroup::TagsOrderBy::none) });
    screen->setTagIdentifiers(std::vector { Identifier("t1") });
    auto information = make();
    auto* tagsView = section<InspectorTagsView>(*information);
    ASSERT_TRUE(tagsView);
    ASSERT_EQ(tagsView->tags().size(), 1u);

    std::vector<std::shared_ptr<Route>> routes;
    QObject::connect(information.get(), &ScreenInformationViewController::routeRequested,
        [&](const std::shared_ptr<Route>& route) { routes.push_back(route); });
    // Emits the tag view's signal as a click would; the controller answers with a single
    // routeRequested.
    Q_EMIT tagsView->tagClicked(tag);
    ASSERT_EQ(routes.size(), 1u);
    const auto route = routes[0];
    ASSERT_TRUE(route);
    EXPECT_EQ(route->destination(), Route::Destination::project);
    // The route goes to the project dashboard, filtered by the clicked tag's identifier.
    EXPECT_EQ(route->tagIdentifiers, QStringList({ "t1" }));
}

TEST_F(ScreenInformationTest, LinksAreShortenedByTheService)
{
    // Passed as the context object of both requests and kept alive through the wait below.
    QObject context;
    std::vector<std::pair<std::optional<QUrl>, bool>> answers;
    // Each answer keeps the URL and whether an error came back.
    const auto record = [&](std::optional<QUrl> url, std::optional<Error> error) {
        answers.emplace_back(url, error.has_value());
    };
    const QUrl link("https://app.moxary.test/project/p1/screen/s1?sid=s1");
    ShortLinks::shortened(link, *client, &context, record);
    // A non-http link; the count below checks that exactly one of the two answers failed.
    ShortLinks::shortened(QUrl("ftp://files.test/screen"), *client, &context, record);
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    for (const auto& [url, failed] : answers) {
        if (failed)
            continue;
        ASSERT_TRUE(url);
        // Every successful answer is a short link under the server's /s/ path.
        EXPECT_TRUE(url->toString().startsWith(server.origin() + QStringLiteral("/s/"))) << url->toString().toStdString();
    }
    EXPECT_EQ(std::count_if(answers.begin(), answers.end(), [](const auto& a) { return a.second; }), 1);
    // Both links were posted to the server, the one that failed included.
    EXPECT_EQ(server.requests("POST", "/api/urls").size(), 2);
}

TEST_F(ScreenInformationTest, OnlyAWorkspaceReviewerIsToldWhySpecsStayClosed)
{
    using Role = Quendle::BarrelMember::Role;
    project->organization = std::make_shared<Quendle::Organization>(Identifier("w1"), "Studio");
    QStringList hidden;
    std::vector<QUrl> opened;
    // The hint callbacks keep dismissed workspaces in hidden, so "Got it" has an effect that the
    // next update can see.
    services.showsDeveloperAccessHint = [&](const QString& workspace) { return !hidden.contains(workspace); };
    services.hideDeveloperAccessHint = [&](const QString& workspace) { hidden << workspace; };
    services.openURL = [&](const QUrl& url) { opened.push_back(url); };
    struct Case
    {
        const char* name;
        std::optional<Role> role;
        int members;
        bool shows;
    };
    // With one member, only the pawn case shows the hint; knight, user and an unset role do not.
    for (const Case& c : { Case { "reviewer", Role::pawn, 1, true }, Case { "developer", Role::knight, 1, false },
             Case { "project member", Role::user, 1, false }, Case { "no member", std::nullopt, 1, false } }) {
        SCOPED_TRACE(c.name);
        setMembers(c.members, c.role);
        auto information = make();
        EXPECT_EQ(information->restrictedActionHintView() != nullptr, c.shows);
    }

    setMembers(1, Role::pawn);
    auto information = make();
    ASSERT_TRUE(information->restrictedActionHintView());
    const auto labels = information->restrictedActionHintView()->findChildren<QLabel*>();
    // Two labels; the second holds the explanation text.
    ASSERT_EQ(labels.size(), 2);
    EXPECT_TRUE(labels[1]->text().endsWith("access technical specs.")) << labels[1]->text().toStdString();
    // "Learn more" opens one URL through openURL and leaves the hint visible.
    information->restrictedActionHintView()->findChild<QPushButton*>("learnMoreButton")->click();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(information->restrictedActionHintView()->isVisibleTo(information->view()));
    // "Got it" hides the hint for w1, the organization's identifier, so the next updateContent
    // drops the view.
    information->restrictedActionHintView()->findChild<QPushButton*>("gotItButton")->click();
    EXPECT_EQ(hidden, QStringList({ "w1" }));
    information->updateContent();
    EXPECT_FALSE(information->restrictedActionHintView());
}

} // namespace
