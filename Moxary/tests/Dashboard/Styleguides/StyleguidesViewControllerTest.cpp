/*
 * Exercises StyleguidesViewController through a fixture holding one workspace with six
 * styleguides: a four-node tree under Brand Core, an unjoined Solo and an archived Old. Every
 * service is a recorder, and the view is shown at a fixed size. Tests drive public calls (reload,
 * search, routes, menu choices, keys, dialogs) and read back sections, views and recorders. SetUp
 * sets the data before making the controller, then calls setSource, setStatus succeeded and
 * resetForSource in that order, and drains events so layout has run.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Dashboard/Common/BarrelItem.h>
#include <Moxary/Dashboard/Common/WorkspaceEmptyStateHeaderView.h>
#include <Moxary/Dashboard/Styleguides/StyleguideCardCell.h>
#include <Moxary/Dashboard/Styleguides/StyleguideConnectionsCell.h>
#include <Moxary/Dashboard/Styleguides/StyleguidesEmptyStateView.h>
#include <Moxary/Dashboard/Styleguides/StyleguidesViewController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Collection/CollectionElementKind.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Layouts/CollectionViewTreeLayout.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace Moxary;
using Status = Quendle::Barrel::Status;
using Role = Quendle::BarrelMember::Role;

namespace {

const Quendle::Identifier me("me");

// Every styleguide gets the web kind. A joined one has the user as its owner, and an unjoined one
// has no members.
std::shared_ptr<Quendle::Styleguide> styleguide(const char* name, std::optional<const char*> parent = std::nullopt,
    Status status = Status::active, bool joined = true)
{
    auto made = std::make_shared<Quendle::Styleguide>();
    made->identifier = Quendle::Identifier(name);
    made->name = name;
    made->status = status;
    made->kind = Quendle::Barrel::Kind::web;
    if (parent)
        made->parentIdentifier = Quendle::Identifier(*parent);
    if (joined)
        made->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(me), Role::owner, std::nullopt, std::nullopt) });
    return made;
}

struct StyleguidesListFixture : ::testing::Test
{
    NotificationCenter center;
    BarrelController barrels { &center };
    OrganizationController organizations { &center };
    BarrelSource source = BarrelSource::organization(Quendle::Identifier("w1"));
    // memberProfile reads this on every call, so changing it before resetForSource changes the
    // user's workspace role.
    std::optional<Role> workspaceRole = Role::owner;
    std::vector<std::string> shown;
    std::vector<std::string> previews;
    std::vector<std::shared_ptr<Route>> handedRoutes;
    std::vector<QString> events;
    int createRequests = 0;
    std::unique_ptr<StyleguidesViewController> list;

    void SetUp() override
    {
        auto workspace = std::make_shared<Quendle::Organization>(Quendle::Identifier("w1"), "Acme");
        workspace->status = Quendle::Organization::Status::active;
        organizations.setOrganizations(OrganizationController::Organizations { workspace });
        // Brand Core holds Brand Web and Brand Mobile, and Brand Web holds Brand Forms.
        setStyleguides({ styleguide("Brand Core"), styleguide("Brand Web", "Brand Core"), styleguide("Brand Forms", "Brand Web"),
            styleguide("Brand Mobile", "Brand Core"), styleguide("Solo", std::nullopt, Status::active, false),
            styleguide("Old", std::nullopt, Status::archived) });

        StyleguidesViewController::Services services;
        services.barrels = &barrels;
        services.organizations = &organizations;
        services.signedInUser = [] { return std::optional(me); };
        // The profile is built fresh on each call from the current workspaceRole.
        services.memberProfile = [this](const Quendle::Identifier&) {
            return std::make_shared<Quendle::BarrelMember>(std::make_shared<Quendle::User>(me), workspaceRole, std::nullopt, false);
        };
        services.showStyleguide = [this](const std::shared_ptr<Quendle::Styleguide>& opened) {
            shown.push_back(opened->name);
            return true;
        };
        services.showRouteOnStyleguide = [this](const std::shared_ptr<Route>& route) { handedRoutes.push_back(route); };
        services.showPreview = [this](const std::shared_ptr<Quendle::Styleguide>& previewed) { previews.push_back(previewed->name); };
        services.createStyleguide = [this](const BarrelSource&) { ++createRequests; };
        services.track = [this](const QString& event, const QVariantMap&) { events.push_back(event); };
        list = std::make_unique<StyleguidesViewController>(services);
        list->view()->resize(1100, 1000);
        list->view()->show();
        list->setSource(source);
        list->setStatus(StyleguidesViewController::Status::succeeded);
        list->resetForSource();
        Testing::drainEvents();
    }

    // Replaces the whole list for the fixture's source.
    void setStyleguides(BarrelController::StyleguideList styleguides)
    {
        barrels.setStyleguidesBySource({ { source, std::move(styleguides) } });
    }

    // Finds a listed styleguide by name, or nullptr. Tests dereference the result, so the name
    // must be listed.
    std::shared_ptr<Quendle::Styleguide> named(const char* name) const
    {
        for (const auto& listed : list->allStyleguides())
            if (listed->name == name)
                return listed;
        return nullptr;
    }

    std::vector<std::vector<std::string>> names() const
    {
        std::vector<std::vector<std::string>> result;
        for (const auto& section : list->sections()) {
            result.emplace_back();
            for (const auto& listed : section.styleguides)
                result.back().push_back(listed->name);
        }
        return result;
    }

    // Returns whether the controller consumed the key.
    bool press(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        return list->handleKeyDown(&event);
    }
};

using Names = std::vector<std::vector<std::string>>;

} // namespace

TEST_F(StyleguidesListFixture, DrawsTreesWithLinesAndTheArchivedUnderTheirHeader)
{
    // Level order puts Brand Forms (level 2) after both level-1 children.
    EXPECT_EQ(names(), (Names { { "Brand Core", "Brand Web", "Brand Mobile", "Brand Forms" }, { "Solo" }, { "Old" } }));
    auto* view = list->collectionView();
    view->layoutIfNeeded();
    // One line group per parent, none for leaves.
    auto* rootLines = qobject_cast<StyleguideConnectionsCell*>(view->supplementaryView(CollectionElementKind::treeConnections, { 0, 0 }));
    ASSERT_TRUE(rootLines);
    EXPECT_TRUE(rootLines->hasLines());
    EXPECT_TRUE(view->supplementaryView(CollectionElementKind::treeConnections, { 0, 1 }));
    EXPECT_FALSE(view->supplementaryView(CollectionElementKind::treeConnections, { 0, 3 }));
    // Only the third section, the archived one, has a header.
    EXPECT_TRUE(view->supplementaryView(CollectionViewTreeLayout::sectionHeaderKind, { 2, 0 }));
    EXPECT_FALSE(view->supplementaryView(CollectionViewTreeLayout::sectionHeaderKind, { 0, 0 }));
    // Children sit one level below their parent.
    const auto root = view->collectionLayout()->attributesForItem({ 0, 0 });
    const auto child = view->collectionLayout()->attributesForItem({ 0, 1 });
    ASSERT_TRUE(root && child);
    EXPECT_GT(child->frame.top(), root->frame.bottom());
    EXPECT_FALSE(list->workspaceEmptyStateHeaderView()->isVisible());
    EXPECT_FALSE(list->emptyStateView()->isVisible());
    Testing::grabForALook(*list->view(), "styleguides-list");
}

TEST_F(StyleguidesListFixture, ShowsNothingAndCreatesNothingUntilTheSourceIsLoaded)
{
    // While fetching, a reload lists nothing and creating is ignored. Once the fetch has
    // succeeded, both take effect.
    list->setStatus(StyleguidesViewController::Status::fetching);
    list->reloadStyleguides();
    EXPECT_TRUE(list->sections().empty());
    list->createStyleguide();
    EXPECT_EQ(createRequests, 0);
    list->setStatus(StyleguidesViewController::Status::succeeded);
    list->reloadStyleguides();
    EXPECT_EQ(list->sections().size(), 3u);
    list->createStyleguide();
    EXPECT_EQ(createRequests, 1);
}

TEST_F(StyleguidesListFixture, AWorkspaceWithoutStyleguidesShowsItsEmptyState)
{
    // With no styleguides, the empty state replaces the collection and the header.
    setStyleguides({});
    list->reloadStyleguides();
    EXPECT_TRUE(list->sections().empty());
    EXPECT_TRUE(list->emptyStateView()->isVisible());
    EXPECT_FALSE(list->collectionView()->isVisible());
    EXPECT_FALSE(list->headerViewController().view()->isVisible());
    Testing::grabForALook(*list->view(), "styleguides-empty");

    // An archived-only list hides the empty state and shows the workspace header instead.
    setStyleguides({ styleguide("Old", std::nullopt, Status::archived) });
    list->reloadStyleguides();
    EXPECT_FALSE(list->emptyStateView()->isVisible());
    EXPECT_TRUE(list->workspaceEmptyStateHeaderView()->isVisible());
    Testing::grabForALook(*list->view(), "styleguides-only-archived");
}

TEST_F(StyleguidesListFixture, OpeningFollowsMembershipAndStatus)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> shown;
        std::vector<std::string> previews;
    };
    // A joined active styleguide opens, an unjoined one previews, and an archived one does
    // neither.
    const Case cases[] = {
        { "Brand Web", { "Brand Web" }, {} },
        { "Solo", {}, { "Solo" } },
        { "Old", {}, {} },
    };
    for (const auto& c : cases) {
        shown.clear();
        previews.clear();
        list->openBarrel(nullptr, *named(c.name));
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(previews, c.previews) << c.name;
    }
    // Return opens the selected active styleguide and leaves an archived one alone.
    shown.clear();
    list->selectStyleguide(*named("Old"));
    // Return is not consumed on an archived selection. On an active one it opens that styleguide.
    EXPECT_FALSE(press(Qt::Key_Return));
    list->selectStyleguide(*named("Brand Core"));
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(shown, std::vector<std::string> { "Brand Core" });
}

TEST_F(StyleguidesListFixture, AKeptRouteGoesOnlyToTheStyleguideItNamesAndOnlyOnce)
{
    const auto colors = Route::colors(BarrelIdentifier { BarrelIdentifier::Kind::styleguide, QStringLiteral("Solo") });
    // Solo is unjoined, so the route previews it and is kept for later.
    list->route(colors);
    EXPECT_EQ(previews, std::vector<std::string> { "Solo" });
    EXPECT_EQ(list->postponedRoute(), colors);

    // Another styleguide opened from a preview never shows the kept page.
    list->openFromPreview(named("Brand Web"));
    EXPECT_EQ(shown, std::vector<std::string> { "Brand Web" });
    EXPECT_TRUE(handedRoutes.empty());
    EXPECT_EQ(list->postponedRoute(), colors);

    // Joined in the preview: the styleguide opens on the kept page, which is then forgotten.
    const auto solo = named("Solo");
    // Copying Brand Web's members makes the user a member of Solo.
    solo->setMembers(named("Brand Web")->members());
    list->openFromPreview(solo);
    ASSERT_EQ(handedRoutes.size(), 1u);
    EXPECT_EQ(handedRoutes.front(), colors);
    EXPECT_FALSE(list->postponedRoute());
    // The route was already handed over once, so another open hands none.
    list->openFromPreview(solo);
    EXPECT_EQ(handedRoutes.size(), 1u);
}

TEST_F(StyleguidesListFixture, SearchListsMatchesOnTheirOwnAndIsReportedOncePerQuery)
{
    // "brand w" matches only Brand Web. "brand" matches four names, each in its own section.
    list->headerViewControllerDidSearch(&list->headerViewController(), QStringLiteral("brand w"));
    EXPECT_EQ(names(), (Names { { "Brand Web" } }));
    list->headerViewControllerDidSearch(&list->headerViewController(), QStringLiteral("brand"));
    EXPECT_EQ(names(), (Names { { "Brand Core" }, { "Brand Web" }, { "Brand Forms" }, { "Brand Mobile" } }));
    // A reload with the same query does not report again, which leaves one event per query.
    list->reloadStyleguides();
    EXPECT_EQ(std::count(events.begin(), events.end(), QStringLiteral("Filtered by search term")), 2);
    // An empty query returns to the three unsearched sections.
    list->headerViewControllerDidSearch(&list->headerViewController(), QString());
    EXPECT_EQ(list->sections().size(), 3u);
}

TEST_F(StyleguidesListFixture, RemovingAParentOrLeavingAsksFirstAndCancelKeepsAll)
{
    Testing::RecordingDialogs dialogs;
    const auto web = named("Brand Web");
    list->removeParent(web);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Remove parent styleguide of “Brand Web”?"));
    EXPECT_EQ(dialogs.shown[0].alert.buttonTitles, (QStringList { QStringLiteral("Remove Parent"), QStringLiteral("Cancel") }));
    // Answer 1 is the second button, Cancel, so the parent stays.
    dialogs.answer(1);
    Testing::drainEvents();
    EXPECT_EQ(web->parentIdentifier, Quendle::Identifier("Brand Core"));
    EXPECT_EQ(dialogs.shown.size(), 1u);
    // A styleguide without a parent is not asked about.
    list->removeParent(named("Solo"));
    EXPECT_EQ(dialogs.shown.size(), 1u);

    list->leave(web);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].alert.buttonTitles, (QStringList { QStringLiteral("Leave"), QStringLiteral("Cancel") }));
    dialogs.answer(1);
    Testing::drainEvents();
    // After Cancel, membership and the listing are unchanged.
    EXPECT_EQ(web->members().size(), 1u);
    EXPECT_TRUE(named("Brand Web"));
}

TEST_F(StyleguidesListFixture, RoutesHighlightOnlyListedStyleguides)
{
    // A route naming nothing listed highlights nothing.
    list->route(Route::styleguides(QStringLiteral("w1"), QStringList { QStringLiteral("nowhere") }));
    EXPECT_TRUE(list->highlightedStyleguides().empty());
    list->route(Route::styleguides(QStringLiteral("w1"), QStringList { QStringLiteral("Solo") }));
    ASSERT_EQ(list->highlightedStyleguides().size(), 1u);
    EXPECT_EQ(list->highlightedStyleguides().front(), named("Solo"));
    // Project routes are refused by this controller.
    EXPECT_FALSE(StyleguidesViewController::canRoute(*Route::project(QStringLiteral("p1"))));
}

TEST_F(StyleguidesListFixture, TheCreateButtonFollowsTheWorkspaceRole)
{
    ASSERT_TRUE(list->createButton());
    EXPECT_TRUE(list->createButton()->isVisible());
    // A pawn role removes the create button after a reset, while the workspace header view still
    // exists.
    workspaceRole = Role::pawn;
    list->resetForSource();
    Testing::drainEvents();
    EXPECT_FALSE(list->createButton());
    ASSERT_TRUE(list->workspaceEmptyStateHeaderView());
    workspaceRole = Role::owner;
    // Restoring the owner role and resetting brings the button back.
    list->resetForSource();
    EXPECT_TRUE(list->createButton());
}

TEST_F(StyleguidesListFixture, TheListOutlivesItsView)
{
    // The window may delete the view first; later changes reach a list without widgets.
    delete list->view();
    setStyleguides({});
    list->reloadStyleguides();
    list->resetForSource();
    list->highlightStyleguides({ QStringLiteral("Solo") }, true);
    EXPECT_TRUE(list->sections().empty());
}

TEST_F(StyleguidesListFixture, CopyingALinkPutsTheStyleguidesAddressOnTheClipboard)
{
    const auto route = Route::styleguide(QStringLiteral("Solo"));
    const std::pair<BarrelCardAction, QString> cases[] = {
        { BarrelCardAction::copyAppURI, route->url() },
        { BarrelCardAction::copyWebLink, route->webURL(false).toString() },
    };
    // Each copy action must put its own form of Solo's address on the clipboard, which is cleared
    // first.
    for (const auto& [action, expected] : cases) {
        QGuiApplication::clipboard()->clear();
        list->performMenuChoice(nullptr, *named("Solo"), { action, std::nullopt }, {});
        EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    }
    EXPECT_TRUE(route->url().startsWith(QStringLiteral("mxr://")));
}
