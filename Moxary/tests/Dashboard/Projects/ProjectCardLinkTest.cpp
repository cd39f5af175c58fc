/*
 * Checks the two link entries of a project card's menu. The web link copies a short link that the
 * service returns after a request sent when the menu opens, and the app URI is copied at once. The
 * fixture builds a ProjectsViewController over the workspace the base test loads and sends
 * analytics to a recording client. It also fills the clipboard with a known text, so a copy that
 * never happened can be detected. The helpers find a card whose menu has both link actions, open
 * its menu as a right click would, and pick an entry by its action rather than by its position.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Network/ShortLinks.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Preferences/WorkspacePreferencesController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Common/BarrelItem.h>
#include <Moxary/Dashboard/Projects/ProjectCardCell.h>
#include <Moxary/Dashboard/Projects/ProjectsViewController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Dashboard/ProductStudioStandinTest.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>

#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QSettings>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

// The clipboard's starting text; every check that nothing was copied compares against it.
const QString untouched = QStringLiteral("left as it was");

class ProjectCardLinkTest : public ProductStudioStandinTest
{
protected:
    // The base set-up runs first because it provides the server, client, source and workspace used
    // below. The recording client and event sending are switched on before the list exists, so
    // every event a menu choice sends is captured.
    void SetUp() override
    {
        ProductStudioStandinTest::SetUp();
        analytics = std::make_shared<RecordingAnalyticsClient>();
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);

        // loadWorkspace can fail fatally; returning here leaves `list` null, gtest skips the body,
        // and TearDown's reset of a null pointer is harmless.
        loadWorkspace();
        if (HasFatalFailure())
            return;

        ProjectsViewController::Services services;
        services.barrels = &barrels;
        services.organizations = &organizations;
        services.preferences = &preferences;
        // The card menus are built for the base fixture's user, returned as the signed-in
        // identifier.
        services.signedInUser = [] { return std::optional(Quendle::Identifier(ben.toStdString())); };
        services.client = client.get();
        list = std::make_unique<ProjectsViewController>(services);
        // The view is made large enough that cards are laid out and counted among the visible
        // cells, which is all selectLinkableCard searches.
        list->view()->resize(1000, 1500);
        list->view()->show();
        // The source is set and marked as loaded, then sourceDidChange and drainEvents run, so the
        // cards exist before any test looks for them.
        list->setSource(source);
        list->setStatus(ProjectsViewController::Status::succeeded);
        list->sourceDidChange();
        drainEvents();
        QGuiApplication::clipboard()->setText(untouched);
    }

    // The list is destroyed before the tracker's client is cleared, so nothing it sends on the way
    // out reaches a missing client. Clearing the client keeps later tests from recording into this
    // fixture.
    void TearDown() override
    {
        list.reset();
        Tracker::setClient(nullptr);
        ProductStudioStandinTest::TearDown();
    }

    // A shown card whose menu offers both links, selected alone as a right click would leave it.
    ProjectCardCell* selectLinkableCard()
    {
        // Lays the grid out first so visibleCells reflects the current size rather than a stale
        // layout.
        list->collectionView()->layoutIfNeeded();
        for (CollectionViewCell* cell : list->collectionView()->visibleCells()) {
            auto* card = qobject_cast<ProjectCardCell*>(cell);
            // Skips cells that are not project cards and cards with no barrel behind them.
            if (!card || !card->item().barrel())
                continue;
            const auto actions = card->item().menu().actions;
            if (std::count(actions.begin(), actions.end(), BarrelCardAction::copyWebLink)
                && std::count(actions.begin(), actions.end(), BarrelCardAction::copyAppURI)) {
                // Selecting only this card matters: the app URI event is counted only while a
                // selection exists, as the second test shows.
                list->collectionView()->setSelectedIndexPaths({ card->indexPath() });
                return card;
            }
        }
        // Null when no visible card offers both entries; every caller asserts on it.
        return nullptr;
    }

    // Shows the menu and closes it straight away, so the item runs its opening step (which starts
    // the short-link request) without leaving a menu on screen during the test.
    void openMenu(BarrelItem& item)
    {
        item.showMenu(QPoint(20, 20), true);
        ASSERT_TRUE(item.menuController());
        item.menuController()->menu()->close();
    }

    // Opens the card's menu and picks the entry, as the user does.
    void choose(BarrelItem& item, BarrelCardAction action)
    {
        openMenu(item);
        const auto actions = item.menu().actions;
        // performMenuItem takes a position, so the action is looked up in the item's current
        // action list and converted to its index.
        const auto found = std::find(actions.begin(), actions.end(), action);
        ASSERT_NE(found, actions.end());
        item.performMenuItem(int(found - actions.begin()), std::nullopt);
    }

    QString toast() const
    {
        // An empty string stands for no toast in the list's window, which the tests compare
        // against directly.
        const Toast* shown = Toast::of(list->view()->window());
        return shown ? shown->message() : QString();
    }

    std::unique_ptr<ProjectsViewController> list;
    // Shared with the Tracker, which holds the same client until TearDown clears it.
    std::shared_ptr<RecordingAnalyticsClient> analytics;
};

} // namespace

TEST_F(ProjectCardLinkTest, WebLinkIsTheShortLinkFetchedAsTheMenuOpens)
{
    ProjectCardCell* card = selectLinkableCard();
    ASSERT_TRUE(card);
    BarrelItem& item = card->item();
    const QString identifier = QString::fromStdString(item.barrel()->identifier.rawValue);
    // The long link is the project's route as a web URL. The short-link cache is keyed by it, so
    // its absence proves the first choice cannot find a cached short link.
    const QUrl longLink = Route::project(identifier)->webURL(false);
    ASSERT_FALSE(ShortLinks::shortenedURLs().contains(longLink));

    // Chosen before the service answered: nothing to copy yet, so nothing is copied or counted.
    choose(item, BarrelCardAction::copyWebLink);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), untouched);
    EXPECT_TRUE(toast().isEmpty());
    EXPECT_TRUE(analytics->events.empty());

    // The request started when the menu opened finishes on the base fixture's server. There must
    // be exactly one POST, and its JSON "url" field must be the fully encoded long link.
    ASSERT_TRUE(waitUntil([&] { return ShortLinks::shortenedURLs().contains(longLink); }));
    ASSERT_EQ(server.requests("POST", QStringLiteral("/api/urls")).size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(server.requests("POST", QStringLiteral("/api/urls")).first().body)[QStringLiteral("url")].toString(),
        longLink.toString(QUrl::FullyEncoded));
    const QUrl shortLink = ShortLinks::shortenedURLs().value(longLink);
    // A short link equal to the long one would make the clipboard check below unable to tell them
    // apart.
    ASSERT_NE(shortLink, longLink);

    // The next opening finds the link known and asks nothing more.
    choose(item, BarrelCardAction::copyWebLink);
    EXPECT_EQ(toast(), QStringLiteral("Copied to clipboard"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shortLink.toString(QUrl::FullyEncoded));
    // Events are drained so that a late second request would show up. The POST count stays at one,
    // and the single event comes from this second choice alone.
    drainEvents();
    EXPECT_EQ(server.requests("POST", QStringLiteral("/api/urls")).size(), 1);
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, QStringLiteral("Copied web link"));
    EXPECT_EQ(analytics->events[0].properties.value(QStringLiteral("Target")).toString(), QStringLiteral("Project"));
    EXPECT_EQ(analytics->events[0].properties.value(QStringLiteral("Source")).toString(), QStringLiteral("Workspace"));
    // The event is grouped by the project's identifier, the same one the route was built from.
    EXPECT_EQ(analytics->events[0].groups.value(QStringLiteral("project_id")), identifier);
}

TEST_F(ProjectCardLinkTest, AppURIIsCopiedAtOnceAndCountedOnlyWithASelection)
{
    ProjectCardCell* card = selectLinkableCard();
    ASSERT_TRUE(card);
    BarrelItem& item = card->item();
    const QString identifier = QString::fromStdString(item.barrel()->identifier.rawValue);
    const QString appURI = Route::project(identifier)->url();
    // An app URI comes from the project's route without any request, so the first choice already
    // copies it.
    ASSERT_TRUE(appURI.startsWith(QStringLiteral("mxr://")));

    choose(item, BarrelCardAction::copyAppURI);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), appURI);
    EXPECT_EQ(toast(), QStringLiteral("Copied to clipboard"));
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, QStringLiteral("Copied app URI"));
    EXPECT_EQ(analytics->events[0].properties.value(QStringLiteral("Target")).toString(), QStringLiteral("Project"));
    grabForALook(*list->view()->window(), "cardlinks-copied");

    // Without a selection the link is still copied, but there is no project to count it for.
    list->collectionView()->deselectAll();
    QGuiApplication::clipboard()->setText(untouched);
    choose(item, BarrelCardAction::copyAppURI);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), appURI);
    EXPECT_EQ(analytics->events.size(), 1u);
}
