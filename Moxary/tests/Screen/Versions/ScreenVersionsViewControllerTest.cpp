/*
 * Exercises the screen versions sidebar end to end against a local HTTP capture. The fixture makes
 * a signed-in owner and a project, plus a NetworkClient whose API base points at the capture. Each
 * test then builds versions, a screen and a shown sidebar and drives it through routes, selection,
 * keys, the toggle, deletion, message edits and link copying. Responses are staged by setting
 * capture.status and capture.body before the call that sends a request, and sent requests are read
 * back as "METHOD path" lines. Asynchronous work is awaited with waitUntil or drainEvents, and
 * alerts land in dialogs.shown, where dialogs.answer picks a button by its index in buttonTitles.
 */
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Screens/VersionCollection+ModelUpdates.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Screen/Versions/ScreenVersionsPane.h>
#include <Moxary/Screen/Versions/ScreenVersionsViewController.h>
#include <Moxary/Screen/Versions/VersionCell.h>
#include <Moxary/Views/Text/TextView.h>
#include <Moxary/Views/States/LoadingView.h>
#include <Moxary/Views/Text/LinkPolicy.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/LoopbackHttpCapture.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Commit.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Quendle::Identifier;
using Kind = ScreenVersionsRows::CellType::Kind;

namespace {

// Dates are whole days from one fixed base, so offsets 0 and -3 are exactly three days apart and
// the sidebar files them under separate day headers.
Quendle::Date day(int offset)
{
    return Quendle::Date(std::chrono::hours(24 * (19'800 + offset)));
}

class ScreenVersionsViewControllerTest : public ::testing::Test
{
protected:
    // The client is built from a configuration whose apiBaseURL callable returns the capture's
    // /api address, so every request the controller sends is recorded; the project lists the
    // signed-in user as its owner.
    void SetUp() override
    {
        me->username = "ada";
        NetworkClient::Configuration configuration;
        configuration.session = std::make_shared<FakeSessionContext>();
        const QUrl base = capture.url(QStringLiteral("/api"));
        // The base is captured by value, so the callable stays valid for the client's whole life.
        configuration.apiBaseURL = [base] { return base; };
        configuration.requestTimeoutMilliseconds = 10'000;
        client = std::make_unique<NetworkClient>(configuration);
        project->identifier = Identifier("p");
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            me, Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });
    }

    // Every version made here has the signed-in user as its creator, so rules that depend on the
    // creator treat it as the user's own.
    std::shared_ptr<Quendle::Version> makeVersion(const char* identifier, int dayOffset)
    {
        return Quendle::Version::make(Identifier(identifier), nullptr, day(dayOffset), nullptr, me);
    }

    // A screen of the project; `versions` none leaves its list unloaded.
    std::shared_ptr<Quendle::Screen> makeScreen(std::shared_ptr<Quendle::Version> latest,
        std::optional<std::vector<std::shared_ptr<Quendle::Version>>> versions)
    {
        // Passing std::nullopt for versions leaves the list unloaded, which makes a new sidebar
        // fetch it behind the loading skeleton.
        auto screen = Quendle::Screen::make(Identifier("s"), "Welcome", "", std::move(latest),
            std::nullopt, std::nullopt, std::move(versions), std::nullopt, std::nullopt, nullptr,
            std::nullopt);
        // This replaces the project's whole map with this one screen, so a second call, even with
        // the same identifier "s", drops the first screen from the project.
        project->setScreensByIdentifier(
            std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> { { screen->identifier(), screen } });
        return screen;
    }

    // The view is sized and shown so that row heights, widths and key presses act on a real
    // layout.
    std::unique_ptr<ScreenVersionsViewController> makeSidebar(const std::shared_ptr<Quendle::Screen>& screen)
    {
        ScreenVersionsViewController::Services services;
        services.actions.client = client.get();
        services.signedInUser = [this] { return me.get(); };
        // Collapse requests are only counted, so the toggle test can tell a collapse apart from
        // the sidebar's own compact mode.
        services.collapse = [this] { ++collapses; };
        auto sidebar = std::make_unique<ScreenVersionsViewController>(screen, std::move(services));
        sidebar->view()->resize(300, 700);
        sidebar->view()->show();
        return sidebar;
    }

    // Each capture record becomes one line, for example "GET
    // /api/v2/projects/p/screens/s/versions", so tests compare the whole request history with a
    // single QStringList.
    QStringList requestLines() const
    {
        QStringList lines;
        for (const auto& request : capture.requests)
            lines << QString::fromUtf8(request.method + ' ' + request.path);
        return lines;
    }

    // Declared before client, so the capture is built first and destroyed last, outliving any
    // request the client still holds.
    LoopbackHttpCapture capture;
    std::unique_ptr<NetworkClient> client;
    RecordingDialogs dialogs;
    std::shared_ptr<Quendle::User> me = std::make_shared<Quendle::User>(Identifier("me"), "ada@example.com");
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    // Counts how many times the sidebar called services.collapse.
    int collapses = 0;
};

} // namespace

TEST_F(ScreenVersionsViewControllerTest, loadsTheListBehindTheSkeletonAndReplaysAWaitingRoute)
{
    // Two versions, newest first, on different days; the response serves the fetch that the
    // unloaded screen triggers.
    capture.body = R"({"totalVersionCount":2,"versions":[
        {"_id":"v2","created":"2024-03-05T10:00:00.000Z","snapshot":{"_id":"s2","width":10,"height":10}},
        {"_id":"v1","created":"2024-03-01T10:00:00.000Z","snapshot":{"_id":"s1","width":10,"height":10}}]})";
    const auto screen = makeScreen(makeVersion("v2", 0), std::nullopt);
    auto sidebar = makeSidebar(screen);
    QSignalSpy selections(sidebar.get(), &ScreenVersionsViewController::selectionDidChange);

    // Until the list arrives: the latest version alone, under the skeleton.
    ASSERT_NE(sidebar->loadingView(), nullptr);
    // Before the list arrives there are three cell types: one day header, the latest version and
    // the footer.
    EXPECT_EQ(sidebar->cellTypes().size(), 3u);
    // The route names v1, which is not known yet, so it is held instead of being answered with an
    // alert.
    sidebar->route(Route::screenVersion("p", "s", QStringLiteral("v1")));
    EXPECT_TRUE(dialogs.shown.empty()) << "a route waits for the list";

    // Both conditions are needed: the screen's list is filled from the response and the skeleton
    // is removed once it is shown.
    ASSERT_TRUE(waitUntil([&] { return screen->versions().has_value() && !sidebar->loadingView(); }));
    EXPECT_EQ(requestLines(), QStringList { "GET /api/v2/projects/p/screens/s/versions" });
    // After loading: two day headers, two version rows and the footer make five.
    EXPECT_EQ(sidebar->cellTypes().size(), 5u) << "two days, two versions, a footer";
    ASSERT_NE(sidebar->selectedVersion(), nullptr);
    // The waiting route was replayed against the loaded list and selected v1 instead of the latest
    // version.
    EXPECT_EQ(sidebar->selectedVersion()->identifier().rawValue, "v1");
    EXPECT_GE(selections.count(), 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ScreenVersionsViewControllerTest, aFailedLoadOffersRetryAndACancelledOneShowsNothing)
{
    // Every response fails with 500, so the fetch ends in the failed state of the loading view.
    capture.status = 500;
    const auto screen = makeScreen(makeVersion("v2", 0), std::nullopt);
    auto sidebar = makeSidebar(screen);
    ASSERT_TRUE(waitUntil([&] {
        return sidebar->loadingView()
            && std::holds_alternative<LoadingView::FailedWithError>(sidebar->loadingView()->status());
    }));
    EXPECT_EQ(std::get<LoadingView::FailedWithError>(sidebar->loadingView()->status()).title,
        "Fetching versions failed");

    // Retry asks again.
    sidebar->loadingView()->retryButtonClicked();
    // The first request plus the retry make exactly two recorded requests.
    ASSERT_TRUE(waitUntil([&] { return capture.requests.size() == 2; }));

    // Switching to a screen whose list is loaded drops the skeleton and the request in flight.
    capture.status = 200;
    const auto shown = makeVersion("w1", 0);
    // The second screen comes with its one-version list already loaded, so showing it needs no
    // fetch and no skeleton.
    const auto other = Quendle::Screen::make(Identifier("t"), "Other", "", shown, std::nullopt,
        std::nullopt, std::vector { shown }, std::nullopt, std::nullopt, nullptr, std::nullopt);
    project->setScreensByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> {
        { screen->identifier(), screen }, { other->identifier(), other } });
    // Setting the same screen again and then switching checks that the switch alone removes the
    // skeleton.
    sidebar->setScreen(screen);
    sidebar->setScreen(other);
    EXPECT_EQ(sidebar->loadingView(), nullptr);
    // Any reply to the abandoned request is handled here; it must neither bring back the skeleton
    // nor open an alert.
    drainEvents();
    EXPECT_EQ(sidebar->loadingView(), nullptr);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(sidebar->selectedVersion(), shown);
}

TEST_F(ScreenVersionsViewControllerTest, aRouteToAVersionThatIsGoneSaysSo)
{
    // The list is loaded up front, so routes are answered at once without a fetch.
    const auto latest = makeVersion("v2", 0);
    const auto screen = makeScreen(latest, std::vector { latest, makeVersion("v1", -3) });
    auto sidebar = makeSidebar(screen);
    // canRoute accepts any version identifier on this screen, even an unknown one, and refuses
    // another screen's identifier.
    EXPECT_TRUE(sidebar->canRoute(*Route::screenVersion("p", "s", QStringLiteral("v9"))));
    EXPECT_FALSE(sidebar->canRoute(*Route::screenVersion("p", "x", QStringLiteral("v1"))));
    sidebar->route(Route::screenVersion("p", "s", QStringLiteral("v9")));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, "Version not available");
    // After the "Version not available" alert the selection stays on the latest version.
    EXPECT_EQ(sidebar->selectedVersion(), latest);
}

TEST_F(ScreenVersionsViewControllerTest, aNewUploadIsFollowedOnlyWhileTheNewestWasShown)
{
    const auto older = makeVersion("v1", -3);
    const auto latest = makeVersion("v2", 0);
    const auto screen = makeScreen(latest, std::vector { latest, older });
    auto sidebar = makeSidebar(screen);
    QSignalSpy selections(sidebar.get(), &ScreenVersionsViewController::selectionDidChange);

    // Simulates another client's upload: the version is put at the front of the newest-first list,
    // made latest, and the change is announced through the notification center the sidebar listens
    // to.
    const auto upload = [&](const char* identifier) {
        const auto version = makeVersion(identifier, 1);
        screen->modifyVersions([&](auto& list) { list->insert(list->begin(), version); });
        screen->setLatestVersion(version);
        NotificationCenter::defaultCenter().post(VersionNotification::screenVersionsDidChange, screen.get());
        return version;
    };

    // Selecting the older row means the user is no longer looking at the newest version.
    sidebar->selectRow(*ScreenVersionsRows::rowOf(sidebar->cellTypes(), *older));
    selections.clear();
    upload("v3");
    // With an older version selected, the upload changes neither the selection nor the signal
    // count.
    EXPECT_EQ(sidebar->selectedVersion(), older);
    EXPECT_EQ(selections.count(), 0);

    // The arrow keys walk the versions across day headers.
    auto* list = sidebar->view()->findChild<QWidget*>("ScreenVersionsList");
    ASSERT_NE(list, nullptr);
    // List order is v3, v2, v1, each under its own day header; two Up presses from v1 reach v3,
    // skipping the header rows.
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(sidebar->selectedVersion()->identifier().rawValue, "v3");
    // A third Up at the top row keeps v3 selected.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(sidebar->selectedVersion()->identifier().rawValue, "v3") << "the newest stays selected";

    // The first version row is the newest, v3, so this upload must move the selection.
    sidebar->selectRow(*ScreenVersionsRows::firstVersionRow(sidebar->cellTypes()));
    selections.clear();
    const auto newest = upload("v4");
    EXPECT_EQ(sidebar->selectedVersion(), newest);
    // Following the upload emits exactly one selectionDidChange.
    EXPECT_EQ(selections.count(), 1);
}

TEST_F(ScreenVersionsViewControllerTest, theToggleCollapsesOnTheNewestAndShrinksOnAnOlderVersion)
{
    const auto older = makeVersion("v1", -3);
    const auto latest = makeVersion("v2", 0);
    const auto screen = makeScreen(latest, std::vector { latest, older });
    auto sidebar = makeSidebar(screen);
    // With the newest version selected, the toggle shows its close icon and the differences hint
    // is offered.
    EXPECT_EQ(sidebar->toggleImageName(), "icVersionClose");
    EXPECT_TRUE(sidebar->isDifferencesHintShown());
    // "Show differences" opens the web application's comparison in the browser.
    QList<QUrl> opened;
    // External links go to a recording opener, and the opener is reset right afterwards so later
    // tests open nothing.
    LinkPolicy::setExternalOpener([&](const QUrl& url) { opened << url; });
    sidebar->highlightChangesHintActionButtonClicked();
    LinkPolicy::setExternalOpener({});
    ASSERT_EQ(opened.size(), 1);
    const QUrlQuery query(opened[0]);
    EXPECT_EQ(query.queryItemValue("diff"), "true");
    EXPECT_EQ(query.queryItemValue("open-in-browser"), "true");
    // The comparison link names the selected version, v2, and carries diff=true and
    // open-in-browser=true in its query.
    EXPECT_TRUE(opened[0].toString().contains("v2")) << opened[0].toString().toStdString();
    // On the newest version the toggle asks the host to collapse and does not shrink the sidebar
    // itself.
    sidebar->toggleButtonClicked();
    EXPECT_EQ(collapses, 1);
    EXPECT_FALSE(sidebar->isCompact());

    // The older version has nothing older to compare against, so the hint disappears.
    sidebar->selectRow(*ScreenVersionsRows::rowOf(sidebar->cellTypes(), *older));
    EXPECT_FALSE(sidebar->isDifferencesHintShown()) << "nothing older to compare with";
    EXPECT_EQ(sidebar->rowHeight(0), 64);
    // On an older version the toggle goes compact instead: the collapse count stays at 1, the
    // width becomes 43 and the icon changes to icVersionOpen.
    sidebar->toggleButtonClicked();
    EXPECT_EQ(collapses, 1);
    EXPECT_TRUE(sidebar->isCompact());
    EXPECT_EQ(sidebar->view()->width(), 43);
    EXPECT_EQ(sidebar->toggleImageName(), "icVersionOpen");
    // Toggling again leaves compact mode and restores a width of at least 250.
    sidebar->toggleButtonClicked();
    EXPECT_FALSE(sidebar->isCompact());
    EXPECT_GE(sidebar->view()->width(), 250);
}

TEST_F(ScreenVersionsViewControllerTest, deletingAVersionAsksFirstAndAnUnloadedListNeverDeletesTheScreen)
{
    const auto older = makeVersion("v1", -3);
    const auto latest = makeVersion("v2", 0);
    const auto screen = makeScreen(latest, std::vector { latest, older });
    auto sidebar = makeSidebar(screen);
    // 204 with an empty body answers the DELETE request.
    capture.status = 204;
    capture.body = "";
    sidebar->deleteVersion(older);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, "Delete version?");
    EXPECT_EQ(dialogs.shown[0].alert.buttonTitles, (QStringList { "Delete", "Cancel" }));
    // Index 1 is "Cancel" in the button list just checked.
    dialogs.answer(1);
    drainEvents();
    EXPECT_TRUE(capture.requests.isEmpty()) << "Cancel deletes nothing";
    sidebar->deleteVersion(older);
    // Index 0 is "Delete"; confirming sends one DELETE for v1, whose path has no /v2 prefix,
    // unlike the list fetch.
    dialogs.answer(0);
    ASSERT_TRUE(waitUntil([&] { return !capture.requests.isEmpty(); }));
    EXPECT_EQ(requestLines(), QStringList { "DELETE /api/projects/p/screens/s/versions/v1" });

    // The list not loaded and the service counting one version: nothing is asked or sent.
    capture.requests.clear();
    // Reuses identifier "s", so the project now holds only this screen, with an unloaded list and
    // a version count of one.
    const auto lone = makeScreen(makeVersion("v7", 0), std::nullopt);
    lone->setVersionCount(1);
    ScreenVersionsViewController::Services services;
    services.actions.client = client.get();
    // Built without signedInUser or collapse and never shown, so only the delete path is
    // exercised.
    ScreenVersionsViewController unloaded(lone, services);
    dialogs.shown.clear();
    capture.requests.clear();
    unloaded.deleteVersion(lone->latestVersion());
    drainEvents();
    EXPECT_TRUE(dialogs.shown.empty());
    // Deleting the only version would delete the screen, yet with the list unloaded the sidebar
    // neither asks nor sends the note check or a DELETE.
    for (const auto& line : requestLines())
        EXPECT_FALSE(line.startsWith("DELETE") || line.contains("getOpenNotes")) << line.toStdString();
}

TEST_F(ScreenVersionsViewControllerTest, deletingTheOnlyVersionDeletesTheScreenAfterTheNoteCheck)
{
    const auto only = makeVersion("v1", 0);
    const auto screen = makeScreen(only, std::vector { only });
    auto sidebar = makeSidebar(screen);
    // The note check answers that open notes exist, which adds the unresolved-notes sentence to
    // the alert.
    capture.body = R"({"hasOpenNotes":true})";
    // The only version means deleting the screen, so the note check is posted first and the alert
    // waits for its reply.
    sidebar->deleteVersion(only);
    ASSERT_TRUE(waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(requestLines(), QStringList { "POST /api/projects/p/screens/notes/getOpenNotes" });
    const auto& alert = dialogs.shown[0].alert;
    EXPECT_EQ(alert.messageText, "Delete “Welcome”?");
    EXPECT_EQ(alert.informativeText, "Deleted screens cannot be restored. There are unresolved notes.");
    EXPECT_EQ(alert.buttonTitles, (QStringList { "Delete Screen", "Cancel" }));
    dialogs.answer(1);
    drainEvents();
    // After Cancel the single recorded request is still the note check; no delete was sent.
    EXPECT_EQ(capture.requests.size(), 1) << "Cancel deletes nothing";
}

TEST_F(ScreenVersionsViewControllerTest, aMessageChangedOnlyAroundItsEndsIsNotSent)
{
    const auto latest = makeVersion("v2", 0);
    latest->setCommit(std::make_shared<Quendle::Commit>(nullptr, std::string("Hello"), nullptr));
    const auto screen = makeScreen(latest, std::vector { latest, makeVersion("v1", -3) });
    auto sidebar = makeSidebar(screen);
    // rowOf finds the latest version's row, whose widget is the VersionCell the controller made
    // for it.
    const int row = *ScreenVersionsRows::rowOf(sidebar->cellTypes(), *latest);
    auto* cell = qobject_cast<VersionCell*>(sidebar->rowWidget(row));
    ASSERT_NE(cell, nullptr);

    sidebar->versionCellDidBeginEditing(*cell);
    // Beginning an edit records the row as the one being edited in the controller's mode.
    EXPECT_EQ(sidebar->mode().editingIndex, row);
    // Trimmed, this text equals the stored "Hello", so editing ends and nothing is sent.
    sidebar->versionCellCommitMessage(*cell, QStringLiteral("  Hello \n"));
    EXPECT_FALSE(sidebar->mode().editingIndex.has_value());
    drainEvents();
    EXPECT_TRUE(capture.requests.isEmpty());

    capture.status = 204;
    capture.body = "";
    // A real change is sent as a PUT to the version's commit message endpoint.
    sidebar->versionCellCommitMessage(*cell, QStringLiteral("Hello again"));
    ASSERT_TRUE(waitUntil([&] { return !capture.requests.isEmpty(); }));
    EXPECT_EQ(requestLines(), QStringList { "PUT /api/projects/p/screens/s/versions/v2/commit/message" });

    // Closing the sidebar while a row is being edited ends quietly.
    cell->beginEditing();
    cell->messageTextView()->insertPlainText(QStringLiteral(" more"));
    sidebar.reset();
    drainEvents();
    EXPECT_EQ(capture.requests.size(), 1);
}

TEST_F(ScreenVersionsViewControllerTest, aFailedShortLinkStillCopiesTheLongLink)
{
    const auto latest = makeVersion("v2", 0);
    const auto screen = makeScreen(latest, std::vector { latest });
    auto sidebar = makeSidebar(screen);
    // The short-link request fails with 500, yet the copy must still happen.
    capture.status = 500;
    QApplication::clipboard()->clear();
    sidebar->copyWebLink(latest);
    // The clipboard was cleared first, so any text at all shows the copy finished.
    ASSERT_TRUE(waitUntil([] { return !QApplication::clipboard()->text().isEmpty(); }));
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(requestLines(), QStringList { "POST /api/urls" });
    EXPECT_TRUE(copied.contains(QStringLiteral("v2"))) << copied.toStdString();
    // The fallback is the long https link naming the version, copied after exactly one POST to
    // /api/urls.
    EXPECT_TRUE(copied.startsWith(QStringLiteral("https://"))) << copied.toStdString();
}

TEST_F(ScreenVersionsViewControllerTest, thePaneFollowsTheWindowAndReportsPickedVersions)
{
    const auto older = makeVersion("v1", -3);
    const auto latest = makeVersion("v2", 0);
    const auto screen = makeScreen(latest, std::vector { latest, older });
    ScreenVersionsViewController::Services services;
    services.actions.client = client.get();
    // The pane owns its own controller, reached through controller(), and reports picks through
    // the selection handler.
    ScreenVersionsPane pane(services);
    std::vector<std::shared_ptr<Quendle::Version>> picked;
    pane.setVersionSelectionHandler([&](const auto& version) { picked.push_back(version); });
    pane.paneWidget()->resize(300, 600);
    // Showing a screen for the first time reports the shown version as a pick.
    pane.showScreen(screen, latest);
    ASSERT_FALSE(picked.empty());
    EXPECT_EQ(picked.back(), latest);
    picked.clear();

    // The window showing a version it was told about is no new pick.
    pane.showScreen(screen, older);
    EXPECT_EQ(pane.controller()->selectedVersion(), older);
    EXPECT_TRUE(picked.empty());
    // A row picked inside the pane is reported exactly once.
    pane.controller()->selectRow(*ScreenVersionsRows::rowOf(pane.controller()->cellTypes(), *latest));
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], latest);

    // A link to a version opens the window at that version.
    ScreenVersionsPane linked(services);
    std::vector<std::shared_ptr<Quendle::Version>> shown;
    linked.setVersionSelectionHandler([&](const auto& version) { shown.push_back(version); });
    // The route is given before any screen is shown; the later showScreen then selects v1 from the
    // route instead of the latest version and reports it.
    linked.showRoute(Route::screenVersion("p", "s", QStringLiteral("v1")));
    linked.paneWidget()->resize(300, 600);
    linked.showScreen(screen, latest);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), older);
    EXPECT_EQ(linked.controller()->selectedVersion(), older);
}
