/*
 * Exercises the barrel inspector column through Google Test and real Qt widgets. Each test builds
 * a Project or Styleguide with the local helpers and fills a Services struct whose callbacks
 * record what the inspector asks for instead of acting on it. It then constructs a
 * BarrelInspectorViewController and drives its view by clicks, menus, posted notifications and
 * stored completion callbacks. Fixture owns the NotificationCenter and BarrelController the
 * inspector listens to, and it collects every URL passed to openURL, so tests assert on recorded
 * requests rather than on side effects. Calling view() builds the widgets and starts the
 * refetches, so most tests call it before probing children. RecordedAnalytics and the ModeGuard
 * structs set process-wide state for one test and put it back to a fixed value in their
 * destructors.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Inspector/BarrelDescriptionEditor.h>
#include <Moxary/Dashboard/Inspector/BarrelInspectorViewController.h>
#include <Moxary/Dashboard/Inspector/InspectorImageHintCard.h>
#include <Moxary/Dashboard/Inspector/IntegrationView.h>
#include <Moxary/Dashboard/Inspector/JiraAttachmentView.h>
#include <Moxary/Dashboard/Inspector/JiraReminderView.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/UserImageView.h>
#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Integration.h>
#include <Quendle/Metadata.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

using namespace Moxary;
using Role = Quendle::BarrelMember::Role;

namespace {

// Identifier of the signed-in account returned by the default Services. makeBarrel's member uses
// the same string, so the signed-in user and that member share an identifier, and the member's
// role is what each test varies.
const Quendle::Identifier viewer("viewer");

// The user gets an e-mail and a full name derived from identifier, so "bare" becomes "Member
// bare". A nullopt role gives a member with no role, which the Storybook test expects to hide the
// card. The two trailing nullopts are passed straight to the BarrelMember constructor.
std::shared_ptr<Quendle::BarrelMember> member(const std::string& identifier, std::optional<Role> role)
{
    auto user = std::make_shared<Quendle::User>(Quendle::Identifier(identifier), identifier + "@example.test");
    user->fullName = "Member " + identifier;
    return std::make_shared<Quendle::BarrelMember>(user, role, std::nullopt, std::nullopt);
}

// A template, so one set of defaults serves both Project and Styleguide. Every barrel starts as an
// active web barrel named "Team Chat" with density scale 1, and its only member is the viewer with
// the given role. Tests change kind, name or members afterwards to make a case differ.
template <class B> std::shared_ptr<B> makeBarrel(const char* identifier, std::optional<Role> role = Role::user)
{
    auto barrel = std::make_shared<B>();
    barrel->identifier = Quendle::Identifier(identifier);
    barrel->name = "Team Chat";
    barrel->kind = Quendle::Barrel::Kind::web;
    barrel->densityScale = 1;
    barrel->status = Quendle::Barrel::Status::active;
    // setMembers replaces the whole list. Later tests call it again on the same barrel to give the
    // viewer a different role before building a second inspector.
    barrel->setMembers({ member("viewer", role) });
    return barrel;
}

// Builds a project-kind attachment whose identifier is "A-" plus the key, so "CHAT-7" gives
// "A-CHAT-7". item names the barrel it belongs to. JiraReminderAndAttachments passes "P9" for one
// attachment and expects only the "P1" one to be listed.
std::shared_ptr<Quendle::JiraAttachment> attachment(const std::string& key, const std::string& item, const std::string& url)
{
    auto made = std::make_shared<Quendle::JiraAttachment>();
    made->identifier = Quendle::Identifier("A-" + key);
    made->issueKey = key;
    made->issueURL = url;
    made->itemIdentifier = Quendle::Identifier(item);
    made->kind = Quendle::JiraAttachment::Kind::project;
    // Both details and status are allocated so the row can show the summary and status name. The
    // inspector shows the status uppercased, so "In Progress" is expected as "IN PROGRESS".
    made->details = std::make_shared<Quendle::JiraAttachment::Details>();
    made->details->summary = "Checkout totals";
    made->details->status = std::make_shared<Quendle::JiraAttachment::Details::Status>();
    made->details->status->name = "In Progress";
    return made;
}

// center is declared before barrels because members initialise in declaration order and the
// controller is built with a pointer to center. opened receives, in call order, every URL the
// inspector asks to open.
struct Fixture
{
    NotificationCenter center;
    BarrelController barrels { &center };
    QList<QUrl> opened;

    // Returns a fresh Services on each call. Tests copy it, override single callbacks, then hand
    // it to the inspector. Several lambdas capture this, so the Fixture must outlive every
    // inspector built from the result.
    BarrelInspectorViewController::Services services()
    {
        BarrelInspectorViewController::Services made;
        made.center = &center;
        made.barrels = &barrels;
        // The default user has e-mail notifications enabled. FollowMenu swaps in a user built
        // without setting that flag and then gets a menu holding only the settings entry.
        made.signedInUser = [] {
            auto user = std::make_shared<Quendle::User>(viewer);
            user->emailNotificationsEnabled = true;
            return std::shared_ptr<const Quendle::User>(user);
        };
        // Records instead of opening, so tests can count and inspect requests. After the Jira row
        // click, for example, opened[1].path() is "/browse/CHAT-7".
        made.openURL = [this](const QUrl& url) { opened.append(url); };
        made.shortLinkURL = [](const QString& path) { return QUrl(QStringLiteral("https://mxr.example.test/") + path); };
        return made;
    }
};

// Returns children of type T, optionally filtered by objectName, that would be visible once view
// is shown. isVisibleTo ignores whether view itself is on screen, so this also works for the
// never-shown view in the styleguide-link test.
template <class T> QList<T*> shown(QWidget* view, const char* name = nullptr)
{
    QList<T*> found;
    // A null name becomes an empty QString, which findChildren treats as matching any object name.
    for (auto* widget : view->findChildren<T*>(name ? QString::fromLatin1(name) : QString()))
        if (widget->isVisibleTo(view))
            found.append(widget);
    return found;
}

// Collects action texts in menu order. A null menu yields an empty list, so it can be fed the
// result of a factory that may return null.
QStringList titles(QMenu* menu)
{
    QStringList made;
    if (menu)
        for (auto* action : menu->actions())
            made.append(action->text());
    return made;
}

// For the object's lifetime, installs a recording client on the global Tracker and turns event
// sending on. The destructor clears the client so events from later tests are not recorded into
// this one.
struct RecordedAnalytics
{
    std::shared_ptr<Testing::RecordingAnalyticsClient> client = std::make_shared<Testing::RecordingAnalyticsClient>();
    RecordedAnalytics()
    {
        Tracker::setClient(client);
        Tracker::setSendsEvents(true);
    }
    ~RecordedAnalytics() { Tracker::setClient(nullptr); }
    // Names are returned in recording order, so tests can use contains for presence or count to
    // check that one action logged exactly one event.
    QStringList names() const
    {
        QStringList made;
        for (const auto& event : client->events)
            made.append(event.name);
        return made;
    }
};

} // namespace

// Only a web barrel whose viewer has the user or knight role gets the Storybook card. A pawn, no
// role or an iOS barrel gets none, and the integrations invitation text changes with the card's
// presence.
TEST(InspectorCards, StorybookCardOnlyForWebProjectsAndThoseWhoMayConnect)
{
    // Platform, viewer role → the card shows.
    const struct
    {
        Quendle::Barrel::Kind kind;
        std::optional<Role> role;
        bool shows;
    } cases[] = {
        { Quendle::Barrel::Kind::web, Role::user, true },
        { Quendle::Barrel::Kind::web, Role::knight, true },
        { Quendle::Barrel::Kind::web, Role::pawn, false },
        { Quendle::Barrel::Kind::web, std::nullopt, false },
        { Quendle::Barrel::Kind::iOS, Role::user, false },
    };
    for (const auto& test : cases) {
        // Puts the kind in the tens and the role in the units, with 9 standing for no role, so a
        // failure message shows which row of the table failed.
        SCOPED_TRACE(int(test.kind) * 10 + (test.role ? int(*test.role) : 9));
        Fixture fixture;
        auto project = makeBarrel<Quendle::Project>("P1", test.role);
        project->kind = test.kind;
        int dismissed = 0;
        auto services = fixture.services();
        // Counts calls so the test can check that the hide button reaches the service exactly
        // once.
        services.dismissStorybookOnboarding = [&] { ++dismissed; };
        BarrelInspectorViewController inspector(project, nullptr, services);
        QWidget* view = inspector.view();
        view->resize(250, 800);
        view->show();
        // Whatever the case, the card stays hidden until setShouldDisplayStorybookHint(true) is
        // called.
        EXPECT_TRUE(shown<InspectorImageHintCard>(view, "storybookHintCard").isEmpty());
        inspector.setShouldDisplayStorybookHint(true);
        // Processes pending events so any deferred updates from the flag change are applied before
        // visibility is read.
        Testing::drainEvents();
        const auto cards = shown<InspectorImageHintCard>(view, "storybookHintCard");
        ASSERT_EQ(cards.size(), test.shows ? 1 : 0);
        const auto invitation = shown<QLabel>(view, "integrationsInvitation");
        ASSERT_EQ(invitation.size(), 1);
        // Beside the card the invitation names four tools; alone it names five.
        const QString plain = QTextDocumentFragment::fromHtml(invitation.front()->text()).toPlainText();
        EXPECT_EQ(plain,
            test.shows ? QStringLiteral("You can also connect to tools you use everyday; like Jira, Slack, Teams and Trello.")
                       : QStringLiteral("Connect to tools you use everyday; like Jira, Slack, Microsoft Teams, Trello and Storybook."));
        // Rows without a card have nothing to click or capture.
        if (!test.shows)
            continue;
        Testing::grabForALook(*view, "inspector-storybook-card");
        // Hiding must both call the dismiss service and take the card out of the visible set.
        cards.front()->hideButton()->click();
        EXPECT_EQ(dismissed, 1);
        EXPECT_TRUE(shown<InspectorImageHintCard>(view, "storybookHintCard").isEmpty());
    }
}

// The card needs at least 10 loaded screens and a registration at least 14 days old. The cases pin
// both edges: 9 screens fail even at 30 days, and 13 days fail even with 10 screens.
TEST(InspectorCards, LinkToStyleguideCardWaitsForScreensAndTwoWeeks)
{
    // Loaded screens, days since registration → the card shows.
    const struct
    {
        int screens;
        int days;
        bool shows;
    } cases[] = { { 10, 14, true }, { 9, 30, false }, { 10, 13, false }, { 40, 200, true } };
    // One fixed instant is used by both services.now and the registration date, so the day
    // arithmetic cannot drift while the test runs.
    const auto now = std::chrono::system_clock::now();
    for (const auto& test : cases) {
        // Screens in the thousands and days below, so 10 screens and 14 days trace as 10014.
        SCOPED_TRACE(test.screens * 1000 + test.days);
        Fixture fixture;
        auto project = makeBarrel<Quendle::Project>("P1");
        std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> screens;
        for (int i = 0; i < test.screens; ++i) {
            const std::string id = "s" + std::to_string(i);
            // Only distinct identifiers matter here. Each screen's name equals its id and every
            // other field is left empty.
            screens.emplace(Quendle::Identifier(id), Quendle::Screen::make(Quendle::Identifier(id), id, "", nullptr,
                std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt));
        }
        project->setScreensByIdentifier(std::move(screens));
        // The link rule reads the account the controllers see as signed in.
        UserController::shared().setUser(std::make_shared<Quendle::SignedInUser>(Quendle::User(viewer), std::nullopt));
        auto services = fixture.services();
        // One hour past the whole days puts registration just beyond the boundary. For 14 days
        // that is 337 hours before now, which a 14-day threshold accepts; for 13 days it is 313
        // hours, which falls short.
        const auto registered = now - std::chrono::hours(24 * test.days + 1);
        services.signedInUser = [registered] {
            auto user = std::make_shared<Quendle::User>(viewer);
            user->registrationDate = registered;
            return std::shared_ptr<const Quendle::User>(user);
        };
        services.now = [now] { return now; };
        QStringList hidden;
        services.hideApplicationHint = [&](const QString& hint) { hidden.append(hint); };
        QList<QWidget*> anchors;
        // The chooser receives the anchor widget to place itself against. The test only checks
        // that one request arrives.
        services.linkToStyleguide = [&](const auto&, QWidget* anchor) { anchors.append(anchor); };
        BarrelInspectorViewController inspector(project, nullptr, services);
        QWidget* view = inspector.view();
        const auto cards = shown<InspectorImageHintCard>(view, "linkToStyleguideHintCard");
        // Cleared before the ASSERT because a failing ASSERT returns from the test and would skip
        // the reset, leaking the shared user into later tests. The card has already been decided
        // when view() built it.
        UserController::shared().setUser(nullptr);
        ASSERT_EQ(cards.size(), test.shows ? 1 : 0);
        if (!test.shows)
            continue;
        cards.front()->actionButton()->click();
        ASSERT_EQ(anchors.size(), 1);
        cards.front()->learnMoreButton()->click();
        ASSERT_EQ(fixture.opened.size(), 1);
        // Learn more opens a help article by path rather than calling a dedicated service.
        EXPECT_EQ(fixture.opened[0].path(), QStringLiteral("/article/highlighting-components"));
        cards.front()->hideButton()->click();
        // This card's hide button records its hint key through hideApplicationHint, unlike the
        // Storybook card, which calls a dismiss callback.
        EXPECT_EQ(hidden, QStringList { QStringLiteral("HighlightComponentsLinkStyleguide") });
    }
}

// A project with a Jira workspace shows a reminder that names the site when a name is known. Its
// attach button asks to connect the site when there is no token, and opens the site when there is
// one. Once the workspace is gone and attachments exist, the attachment list replaces the
// reminder.
TEST(InspectorCards, JiraReminderAndAttachments)
{
    RecordedAnalytics analytics;
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    project->jiraIntegrationWorkspace
        = std::make_shared<Quendle::JiraWorkspace>(false, "https://chat.atlassian.test", std::string("Demo Chat"));
    QList<QUrl> sites;
    auto services = fixture.services();
    services.connectJiraSite = [&](const QUrl& site) { sites.append(site); };
    BarrelInspectorViewController inspector(project, nullptr, services);
    QWidget* view = inspector.view();
    view->resize(250, 700);
    view->show();
    const auto reminders = shown<JiraReminderView>(view);
    ASSERT_EQ(reminders.size(), 1);
    EXPECT_EQ(reminders.front()->text(), QStringLiteral("Connected to Demo Chat's Jira"));
    // An existing workspace removes the Connect to Jira entry from the integrations menu.
    EXPECT_FALSE(inspector.integrationsMenuTitles().contains(QStringLiteral("Connect to Jira")));
    // Without a token the set-up sheet for the site; with one the site itself.
    reminders.front()->attachButton()->click();
    ASSERT_EQ(sites.size(), 1);
    EXPECT_EQ(sites[0].host(), QStringLiteral("chat.atlassian.test"));
    EXPECT_TRUE(fixture.opened.isEmpty());
    EXPECT_TRUE(analytics.names().contains(QStringLiteral("Clicked attach Jira issue")));

    // A site address that is no web page never opens.
    for (const char* url : { "https://chat.atlassian.test", "file:///etc/passwd" }) {
        project->jiraIntegrationWorkspace = std::make_shared<Quendle::JiraWorkspace>(true, url, std::nullopt);
        // Change notifications are delivered through the fixture's center, the one the inspector
        // was given in services.
        ModelChangeNotification::post(fixture.center, BarrelNotification::didChange,
            { BarrelNotification::KeyPath::jiraIntegrationWorkspace }, project.get());
        Testing::drainEvents();
        const auto lines = shown<JiraReminderView>(view);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.front()->text(), QStringLiteral("Connected to Jira"));
        lines.front()->attachButton()->click();
    }
    ASSERT_EQ(fixture.opened.size(), 1);
    EXPECT_EQ(fixture.opened[0].scheme(), QStringLiteral("https"));

    // Attachments of this project only, without a workspace; a click opens the issue.
    project->jiraIntegrationWorkspace = nullptr;
    auto jira = std::make_shared<Quendle::IntegrationJira>();
    jira->attachments = { attachment("CHAT-7", "P1", "https://chat.atlassian.test/browse/CHAT-7"),
        attachment("OTHER-1", "P9", "https://chat.atlassian.test/browse/OTHER-1") };
    // The second argument carries the Jira integration and the third the Teams channels, as
    // TheColumnRefreshesWhenItOpens passes a channel vector there.
    project->integration = std::make_shared<Quendle::Integration>(std::nullopt, jira, std::nullopt);
    // integrationDidChange is posted with no key paths and is enough to rebuild the Jira rows.
    ModelChangeNotification::post(fixture.center, BarrelNotification::integrationDidChange, {}, project.get());
    Testing::drainEvents();
    EXPECT_TRUE(shown<JiraReminderView>(view).isEmpty());
    const auto lists = shown<JiraAttachmentView>(view);
    ASSERT_EQ(lists.size(), 1);
    // Only CHAT-7 belongs to P1; OTHER-1 is tied to P9 and is filtered out.
    ASSERT_EQ(lists.front()->count(), 1);
    EXPECT_EQ(lists.front()->rowText(0), QStringLiteral("CHAT-7 Checkout totals"));
    EXPECT_EQ(lists.front()->statusText(0), QStringLiteral("IN PROGRESS"));
    EXPECT_FALSE(inspector.integrationsMenuTitles().contains(QStringLiteral("Connect to Jira")));
    Testing::grabForALook(*view, "inspector-jira-attachments");
    lists.front()->clickRow(0);
    ASSERT_EQ(fixture.opened.size(), 2);
    EXPECT_EQ(fixture.opened[1].path(), QStringLiteral("/browse/CHAT-7"));
    // An exact count of one shows that the row click logged a single event and was not also
    // counted by the earlier attach click.
    EXPECT_EQ(analytics.names().count(QStringLiteral("Clicked Jira issue")), 1);
}

// With the pawn role the reminder is read-only. Its attach button neither asks to connect nor
// opens the tokened site.
TEST(InspectorCards, JiraAttachRefusedForAReviewer)
{
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1", Role::pawn);
    project->jiraIntegrationWorkspace = std::make_shared<Quendle::JiraWorkspace>(true, "https://chat.atlassian.test", std::nullopt);
    int sheets = 0;
    auto services = fixture.services();
    services.connectJiraSite = [&](const QUrl&) { ++sheets; };
    BarrelInspectorViewController inspector(project, nullptr, services);
    const auto reminders = shown<JiraReminderView>(inspector.view());
    ASSERT_EQ(reminders.size(), 1);
    EXPECT_FALSE(reminders.front()->isEditable());
    reminders.front()->attachButton()->click();
    EXPECT_EQ(sheets, 0);
    EXPECT_TRUE(fixture.opened.isEmpty());
}

TEST(InspectorCards, FollowMenu)
{
    Testing::RecordingDialogs dialogs;
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    bool following = true;
    QList<std::pair<bool, BarrelInspectorViewController::Completion>> requests;
    int settings = 0;
    auto services = fixture.services();
    // The three callbacks are: whether a barrel is followed, a follow or unfollow request with a
    // completion, and opening the settings. The first reads `following` by reference, so flipping
    // that variable changes the next menu built.
    services.emailFollowing = BarrelInspectorViewController::Services::EmailFollowing {
        [&](const QString& identifier) { return identifier == QStringLiteral("P1") && following; },
        [&](const auto&, bool follow, auto completion) { requests.append({ follow, completion }); },
        [&] { ++settings; } };
    BarrelInspectorViewController inspector(project, nullptr, services);
    inspector.view();

    std::unique_ptr<QMenu> menu(inspector.makeFollowMenu(nullptr));
    EXPECT_EQ(titles(menu.get()), QStringList({ "Unfollow project updates", "Manage notification settings…" }));
    // While following, the first item asks to unfollow, so the request carries false.
    menu->actions()[0]->trigger();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_FALSE(requests[0].first);
    // Completing with an Error makes the inspector show an alert through the recording dialogs,
    // with a message naming the failed unfollow.
    requests[0].second(Error(QStringLiteral("test"), 1, QStringLiteral("Refused")));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Unfollowing project failed"));
    menu->actions()[1]->trigger();
    EXPECT_EQ(settings, 1);

    // The existing menu is not updated; a new one must be built to reflect the changed state.
    following = false;
    menu.reset(inspector.makeFollowMenu(nullptr));
    EXPECT_EQ(titles(menu.get()).value(0), QStringLiteral("Follow project updates"));

    // E-mail updates switched off: only the settings.
    services.signedInUser = [] { return std::make_shared<const Quendle::User>(viewer); };
    BarrelInspectorViewController quiet(project, nullptr, services);
    menu.reset(quiet.makeFollowMenu(nullptr));
    EXPECT_EQ(titles(menu.get()), QStringList({ "Manage notification settings…" }));
    // A styleguide has no follow menu.
    BarrelInspectorViewController styleguide(makeBarrel<Quendle::Styleguide>("S1"), nullptr, services);
    // A styleguide yields a null menu; otherwise the caller owns the returned QMenu, hence the
    // unique_ptr.
    EXPECT_EQ(styleguide.makeFollowMenu(nullptr), nullptr);

    // Without e-mail following the settings are the web application's page.
    auto plain = fixture.services();
    plain.webAppURL = [] { return QUrl(QStringLiteral("https://app.example.test")); };
    BarrelInspectorViewController unfollowable(project, nullptr, plain);
    menu.reset(unfollowable.makeFollowMenu(nullptr));
    EXPECT_EQ(titles(menu.get()), QStringList({ "Manage notification settings…" }));
    menu->actions()[0]->trigger();
    ASSERT_EQ(fixture.opened.size(), 1);
    EXPECT_EQ(fixture.opened[0], QUrl(QStringLiteral("https://app.example.test/profile/account?notifications=true")));
    // A base that is not a web address yields an empty URL.
    EXPECT_TRUE(BarrelInspectorViewController::notificationSettingsPage(QUrl(QStringLiteral("file:///tmp"))).isEmpty());
}

// The invite content is built anew through makeInviteContent each time the popover opens, so a
// second opening raises made to 2.
TEST(InspectorCards, ShareButtonTogglesTheInvitePopover)
{
    Fixture fixture;
    int made = 0;
    auto services = fixture.services();
    services.makeInviteContent = [&](QWidget* parent) -> QWidget* {
        ++made;
        auto* content = new QLabel(QStringLiteral("Invite"), parent);
        content->setObjectName(QStringLiteral("inviteForm"));
        return content;
    };
    BarrelInspectorViewController inspector(makeBarrel<Quendle::Project>("P1"), nullptr, services);
    QWidget* view = inspector.view();
    view->resize(250, 700);
    view->show();
    auto* share = view->findChild<Button*>(QStringLiteral("barrelInspectorShareButton"));
    ASSERT_TRUE(share);
    share->click();
    EXPECT_TRUE(inspector.isSharePopoverOpen());
    EXPECT_EQ(made, 1);
    share->click();
    // The closed state is checked only after draining events, so a close that completes through
    // the event loop is counted.
    Testing::drainEvents();
    EXPECT_FALSE(inspector.isSharePopoverOpen());
    share->click();
    EXPECT_TRUE(inspector.isSharePopoverOpen());
    EXPECT_EQ(made, 2);
}

// The candidates are the organization's active styleguides minus the styleguide itself and its
// current parent. The menu titles switch between select and change-or-remove depending on whether
// a parent is set.
TEST(InspectorCards, ChoosingAParentStyleguide)
{
    Fixture fixture;
    auto organization = std::make_shared<Quendle::Organization>(Quendle::Identifier("W1"), "Studio");
    auto brand = makeBarrel<Quendle::Styleguide>("S1", Role::owner);
    brand->name = "Brand";
    auto icons = makeBarrel<Quendle::Styleguide>("S2", Role::owner);
    icons->name = "Icons";
    auto web = makeBarrel<Quendle::Styleguide>("S3", Role::owner);
    web->name = "Brand Web";
    for (const auto& each : { brand, icons, web })
        each->organization = organization;
    // Styleguides are registered under their organization's source. The candidate list comes from
    // here, in this order.
    fixture.barrels.setStyleguidesBySource(
        { { BarrelSource::organization(organization->identifier), BarrelController::StyleguideList { brand, icons, web } } });
    // The viewer is an Editor of the workspace: every active styleguide there may be linked.
    fixture.barrels.setMemberProfileLookup([](const Quendle::Identifier&) { return member("viewer", Role::rook); });
    std::vector<std::shared_ptr<Quendle::Styleguide>> offered;
    auto services = fixture.services();
    // Records the candidate list the inspector offers, in the order it offers them.
    services.chooseParentStyleguide = [&](const auto&, const auto& candidates, QWidget*) { offered = candidates; };

    BarrelInspectorViewController inspector(web, nullptr, services);
    QWidget* view = inspector.view();
    EXPECT_FALSE(view->findChild<Button*>(QStringLiteral("barrelInspectorParentStyleguidesButton"))->isHidden());
    std::unique_ptr<QMenu> menu(inspector.makeParentStyleguideMenu(nullptr));
    EXPECT_EQ(titles(menu.get()), QStringList({ "Select Parent Styleguide" }));
    menu->actions()[0]->trigger();
    // The inspector is on web (S3), which is left out; brand and icons keep their registration
    // order.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], brand);
    EXPECT_EQ(offered[1], icons);

    // With a parent: another may be chosen (never the parent itself), or the parent removed.
    web->parentIdentifier = brand->identifier;
    web->ancestorIdentifiers = { brand->identifier };
    // The parent label updates by posting this notification by name with the styleguide as object.
    ModelChangeNotification::post(fixture.center, QStringLiteral("StyleguideDidChangeNotification"), {}, web.get());
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("barrelInspectorParentStyleguides"))->text(), QStringLiteral("Brand"));
    menu.reset(inspector.makeParentStyleguideMenu(nullptr));
    EXPECT_EQ(titles(menu.get()), QStringList({ "Change Parent Styleguide", "Remove Parent Styleguide" }));
    menu->actions()[0]->trigger();
    // The current parent, brand, is now excluded, leaving icons.
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], icons);
    view->resize(250, 700);
    view->show();
    Testing::grabForALook(*view, "inspector-styleguide-with-parent");

    // A reviewer gets no menu at all.
    web->setMembers({ member("viewer", Role::pawn) });
    // With the pawn role the parent button is hidden and no menu is built.
    BarrelInspectorViewController reviewer(web, nullptr, services);
    EXPECT_TRUE(reviewer.view()->findChild<Button*>(QStringLiteral("barrelInspectorParentStyleguidesButton"))->isHidden());
    EXPECT_EQ(reviewer.makeParentStyleguideMenu(nullptr), nullptr);
}

// The section menu lists the section's projects. Choosing one the viewer has not joined shows a
// preview instead of navigating, and only the preview's open callback routes to that project's
// dashboard and logs analytics.
TEST(InspectorCards, ASectionProjectNotJoinedOpensItsPreview)
{
    RecordedAnalytics analytics;
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    auto stranger = makeBarrel<Quendle::Project>("P2");
    stranger->name = "Elsewhere";
    // The only member is someone else, so the viewer is not a member of P2.
    stranger->setMembers({ member("someone", Role::owner) });
    auto organization = std::make_shared<Quendle::Organization>(Quendle::Identifier("W1"), "Studio");
    auto first = std::make_shared<Quendle::Organization::Section>(Quendle::Identifier("S0"), "Everything", std::nullopt,
        std::vector<std::shared_ptr<Quendle::Organization::Section::Link>> {}, std::vector<Quendle::Identifier> {});
    auto section = std::make_shared<Quendle::Organization::Section>(Quendle::Identifier("S1"), "Chat", std::nullopt,
        std::vector<std::shared_ptr<Quendle::Organization::Section::Link>> {},
        std::vector { Quendle::Identifier("P1"), Quendle::Identifier("P2") });
    organization->setSections(std::vector { first, section });
    // Both projects are registered under the organization source so the section's identifiers P1
    // and P2 can be resolved to barrels.
    fixture.barrels.setProjectsBySource(
        { { BarrelSource::organization(organization->identifier), BarrelController::ProjectList { project, stranger } } });
    QList<std::shared_ptr<Route>> routes;
    QList<std::function<void()>> previews;
    auto services = fixture.services();
    services.openRoute = [&](const std::shared_ptr<Route>& route) { routes.append(route); };
    // The expectation inside the callback checks that the preview is for the stranger, which ties
    // the action at index 1 to P2.
    services.showBarrelPreview = [&](const auto& previewed, std::function<void()> open) {
        EXPECT_EQ(previewed, stranger);
        previews.append(open);
    };
    BarrelInspectorViewController inspector(project, section, services);
    inspector.view();
    std::unique_ptr<QMenu> menu(inspector.makeSectionMenu(nullptr));
    ASSERT_TRUE(menu);
    menu->actions().value(1)->trigger();
    // Nothing is routed until the preview's open callback runs.
    EXPECT_TRUE(routes.isEmpty());
    ASSERT_EQ(previews.size(), 1);
    // The preview asks to open it: the project's dashboard.
    previews[0]();
    ASSERT_EQ(routes.size(), 1);
    EXPECT_EQ(routes[0]->barrelIdentifier->identifier, QStringLiteral("P2"));
    EXPECT_EQ(analytics.names().count(QStringLiteral("Navigated to project")), 1);
}

TEST(InspectorCards, EditingTheDescription)
{
    RecordedAnalytics analytics;
    Testing::RecordingDialogs dialogs;
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    project->description = "Chat client";
    QList<std::pair<std::string, BarrelInspectorViewController::Completion>> saved;
    auto services = fixture.services();
    services.changeDescription = [&](const auto&, const std::string& text, auto completion) {
        saved.append({ text, completion });
    };
    // The editor caps the description at 20 letters.
    services.descriptionLimit = 20;
    BarrelInspectorViewController inspector(project, nullptr, services);
    QWidget* view = inspector.view();
    view->show();
    auto* editor = view->findChild<BarrelDescriptionEditor*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->label()->text(), QStringLiteral("Chat client"));

    // Escape gives the stored text back; an unchanged text sends nothing.
    editor->beginEditing();
    editor->editor()->setPlainText(QStringLiteral("Something else"));
    // Escape ends editing and restores the stored text without saving.
    QTest::keyClick(editor->editor(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isEditing());
    EXPECT_EQ(editor->label()->text(), QStringLiteral("Chat client"));
    editor->beginEditing();
    // Finishing with the stored text unchanged sends no request.
    editor->doneButton()->click();
    EXPECT_TRUE(saved.isEmpty());

    // Pasting beyond the limit keeps the first 20 letters.
    editor->beginEditing();
    // The pasted text is 32 letters long. It is cut to the first 20, "The web chat client,", so
    // the counter reads 0 left.
    editor->editor()->setPlainText(QStringLiteral("The web chat client, version two"));
    EXPECT_EQ(editor->letterCountLabel()->text(), QStringLiteral("0 letters left"));
    editor->doneButton()->click();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].first, "The web chat client,");
    // A successful completion logs the description-change analytics event.
    saved[0].second(std::nullopt);
    EXPECT_TRUE(analytics.names().contains(QStringLiteral("Changed description")));
    editor->beginEditing();
    editor->editor()->setPlainText(QStringLiteral("Other"));
    editor->doneButton()->click();
    ASSERT_EQ(saved.size(), 2);
    // A failed completion shows an alert whose message names the failed description change.
    saved[1].second(Error(QStringLiteral("test"), 1, QStringLiteral("Refused")));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Changing project description failed"));

    // Another application coming to the front keeps the editing; leaving the field ends it.
    editor->beginEditing();
    editor->editor()->setPlainText(QStringLiteral("Leaving"));
    // A focus-out caused by another window activating keeps the editor open, while a tab-out
    // commits the typed text as a new save request.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(editor->editor(), &away);
    EXPECT_TRUE(editor->isEditing());
    QFocusEvent tabbed(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(editor->editor(), &tabbed);
    EXPECT_FALSE(editor->isEditing());
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved[2].first, "Leaving");

    // A reviewer reads it only.
    project->setMembers({ member("viewer", Role::pawn) });
    BarrelInspectorViewController reviewer(project, nullptr, services);
    auto* readOnly = reviewer.view()->findChild<BarrelDescriptionEditor*>();
    // With the pawn role, beginEditing has no effect.
    readOnly->beginEditing();
    EXPECT_FALSE(readOnly->isEditing());
}

// Constructing the inspector fetches nothing; the first view() call starts the barrel, Teams and
// Jira fetches. The completions are stored and invoked later, in any order.
TEST(InspectorCards, TheColumnRefreshesWhenItOpens)
{
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    QList<BarrelInspectorViewController::Completion> details, teams, jira;
    auto services = fixture.services();
    services.refetchBarrel = [&](const auto&, auto completion) { details.append(completion); };
    services.fetchTeamsIntegration = [&](const auto&, auto completion) { teams.append(completion); };
    services.fetchJiraIntegration = [&](const auto&, auto completion) { jira.append(completion); };
    auto inspector = std::make_unique<BarrelInspectorViewController>(project, nullptr, services);
    EXPECT_TRUE(details.isEmpty());
    QWidget* view = inspector->view();
    ASSERT_EQ(details.size(), 1);
    ASSERT_EQ(teams.size(), 1);
    ASSERT_EQ(jira.size(), 1);

    // What the answers brought shows once they are in; a failed Teams answer still redraws.
    auto channel = std::make_shared<Quendle::IntegrationTeamsChannel>();
    channel->channel = "Release notes";
    project->integration = std::make_shared<Quendle::Integration>(
        std::nullopt, nullptr, std::vector { channel });
    // Even a failed Teams answer redraws, showing the channel already set on the model.
    teams[0](Error(QStringLiteral("test"), 1, QStringLiteral("Offline")));
    ASSERT_EQ(shown<IntegrationView>(view).size(), 1);
    project->description = "Fetched";
    details[0](std::nullopt);
    EXPECT_EQ(view->findChild<BarrelDescriptionEditor*>()->label()->text(), QStringLiteral("Fetched"));
    project->jiraIntegrationWorkspace = std::make_shared<Quendle::JiraWorkspace>(false, "https://x.atlassian.test", std::nullopt);
    // A failed Jira answer leaves the reminder hidden despite the workspace on the model; a
    // successful one shows it.
    jira[0](Error(QStringLiteral("test"), 1, QStringLiteral("Offline")));
    EXPECT_TRUE(shown<JiraReminderView>(view).isEmpty());
    jira[0](std::nullopt);
    EXPECT_EQ(shown<JiraReminderView>(view).size(), 1);
    // Answers after the column has gone do nothing.
    inspector.reset();
    details[0](std::nullopt);
    teams[0](std::nullopt);
}

// The page is the base, then "project" or "styleguide", then the barrel identifier, then
// openSlackPreferences with the channel identifier. A base ending in "/web/" keeps that prefix,
// and an empty base yields an empty URL.
TEST(InspectorCards, SlackPreferencesOpenTheWebApplicationsPage)
{
    EXPECT_EQ(BarrelInspectorViewController::slackPreferencesPage(
                  QUrl(QStringLiteral("https://app.example.test")), *makeBarrel<Quendle::Project>("P1"), QStringLiteral("K1")),
        QUrl(QStringLiteral("https://app.example.test/project/P1?openSlackPreferences=K1")));
    EXPECT_EQ(BarrelInspectorViewController::slackPreferencesPage(
                  QUrl(QStringLiteral("https://app.example.test/web/")), *makeBarrel<Quendle::Styleguide>("S1"), QStringLiteral("K1")),
        QUrl(QStringLiteral("https://app.example.test/web/styleguide/S1?openSlackPreferences=K1")));
    EXPECT_TRUE(BarrelInspectorViewController::slackPreferencesPage(QUrl(), *makeBarrel<Quendle::Project>("P1"), QStringLiteral("K1"))
                    .isEmpty());

    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    auto slack = std::make_shared<Quendle::IntegrationSlack>();
    slack->identifier = Quendle::Identifier("K1");
    slack->channel = "#chat";
    auto services = fixture.services();
    services.webAppURL = [] { return QUrl(QStringLiteral("https://app.example.test")); };
    BarrelInspectorViewController inspector(project, nullptr, services);
    // With no slackPreferences service, choosing Preferences opens the web app page.
    inspector.rowMenuItemChosen(IntegrationView::IntegrationKind::channel(slack), QStringLiteral("Preferences"), nullptr);
    ASSERT_EQ(fixture.opened.size(), 1);
    EXPECT_EQ(fixture.opened[0].query(), QStringLiteral("openSlackPreferences=K1"));

    // The owner's own preferences window, when it has one, instead.
    QList<std::shared_ptr<Quendle::IntegrationSlack>> asked;
    // Once slackPreferences is set it receives the channel, and nothing new is opened, so opened
    // stays at the one earlier entry.
    services.slackPreferences = [&](const auto& channel) { asked.append(channel); };
    BarrelInspectorViewController owned(project, nullptr, services);
    owned.rowMenuItemChosen(IntegrationView::IntegrationKind::channel(slack), QStringLiteral("Preferences"), nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], slack);
    EXPECT_EQ(fixture.opened.size(), 1);
}

TEST(InspectorCards, TeamsChannelsAreFetchedAgainOnReturnFromTeams)
{
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    auto channel = std::make_shared<Quendle::IntegrationTeamsChannel>();
    channel->channel = "Release notes";
    channel->configurationURL = "https://teams.example.test/l/channel/release";
    project->integration = std::make_shared<Quendle::Integration>(std::nullopt, nullptr, std::vector { channel });
    int fetches = 0;
    auto services = fixture.services();
    // This fetch completes synchronously, so each activation that fetches finishes before the next
    // call.
    services.fetchTeamsIntegration = [&](const auto&, auto completion) {
        ++fetches;
        completion(std::nullopt);
    };
    BarrelInspectorViewController inspector(project, nullptr, services);
    // Activation before any trip to Teams fetches nothing.
    inspector.applicationDidBecomeActive();
    EXPECT_EQ(fetches, 0);
    // Opening the channel's configuration URL sets the flag that makes the next activation
    // refetch.
    inspector.rowMenuItemChosen(
        IntegrationView::IntegrationKind::channel(channel), QStringLiteral("View in Microsoft Teams"), nullptr);
    ASSERT_EQ(fixture.opened.size(), 1);
    EXPECT_TRUE(inspector.shouldFetchTeamsWhenBecomeActive());
    // Once per trip.
    inspector.applicationDidBecomeActive();
    inspector.applicationDidBecomeActive();
    // Three activations give one fetch because the first fetching activation clears the flag.
    EXPECT_EQ(fetches, 1);
    EXPECT_FALSE(inspector.shouldFetchTeamsWhenBecomeActive());
}

// The workspace is posted from a stack object that is destroyed at the closing brace. Afterwards
// the project still holds a tokened workspace, the reminder names the site, and because there is a
// token the attach button opens the site directly.
TEST(InspectorCards, AJiraSiteConnectedElsewhereShowsAtOnce)
{
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    BarrelInspectorViewController inspector(project, nullptr, fixture.services());
    QWidget* view = inspector.view();
    EXPECT_TRUE(view->findChildren<JiraReminderView*>().isEmpty());
    {
        const Quendle::JiraWorkspace workspace(true, "https://chat.atlassian.test", std::string("Demo Chat"));
        fixture.center.post(QStringLiteral("JiraIntegrationWorkspaceDidChangeNotification"), &workspace);
    }
    // The model keeps its own copy of what was announced.
    ASSERT_TRUE(project->jiraIntegrationWorkspace);
    EXPECT_TRUE(project->jiraIntegrationWorkspace->hasToken);
    const auto reminders = view->findChildren<JiraReminderView*>();
    ASSERT_EQ(reminders.size(), 1);
    EXPECT_EQ(reminders.front()->text(), QStringLiteral("Connected to Demo Chat's Jira"));
    reminders.front()->attachButton()->click();
    ASSERT_EQ(fixture.opened.size(), 1);
    EXPECT_EQ(fixture.opened[0].host(), QStringLiteral("chat.atlassian.test"));
}

// The inspector is given "Everything", which does not list P1, so the section row starts hidden. A
// projects-change notification makes it resolve the section that lists P1. Clearing the project's
// organization leaves no section and hides the row again.
TEST(InspectorCards, TheSectionLineFollowsMovesBetweenSectionsAndWorkspaces)
{
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    auto organization = std::make_shared<Quendle::Organization>(Quendle::Identifier("W1"), "Studio");
    auto first = std::make_shared<Quendle::Organization::Section>(Quendle::Identifier("S0"), "Everything", std::nullopt,
        std::vector<std::shared_ptr<Quendle::Organization::Section::Link>> {}, std::vector<Quendle::Identifier> {});
    auto chat = std::make_shared<Quendle::Organization::Section>(Quendle::Identifier("S1"), "Chat", std::nullopt,
        std::vector<std::shared_ptr<Quendle::Organization::Section::Link>> {}, std::vector { Quendle::Identifier("P1") });
    organization->setSections(std::vector { first, chat });
    project->organization = organization;
    BarrelInspectorViewController inspector(project, first, fixture.services());
    QWidget* view = inspector.view();
    auto* row = view->findChild<QWidget*>(QStringLiteral("barrelInspectorSectionRow"));
    EXPECT_TRUE(row->isHidden());
    fixture.center.post(QStringLiteral("BarrelControllerProjectsDidChangeNotification"));
    EXPECT_EQ(inspector.organizationSection(), chat);
    EXPECT_FALSE(row->isHidden());
    // Moved to the personal space: no section.
    project->organization = nullptr;
    fixture.center.post(QStringLiteral("BarrelControllerProjectsDidChangeNotification"));
    EXPECT_EQ(inspector.organizationSection(), nullptr);
    EXPECT_TRUE(row->isHidden());
}

TEST(InspectorCards, TextColoursFollowALaterAppearanceSwitch)
{
    // The destructor puts the shared appearance back to light even when an assertion returns
    // early.
    struct ModeGuard
    {
        ~ModeGuard() { Appearance::shared().setMode(Appearance::Mode::light); }
    } guard;
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    // An iOS project shows no Storybook card, so the invitation lists five tools, which is the
    // count checked below.
    project->kind = Quendle::Barrel::Kind::iOS;
    BarrelInspectorViewController inspector(project, nullptr, fixture.services());
    QWidget* view = inspector.view();
    view->resize(250, 700);
    view->show();
    const auto invitation = shown<QLabel>(view, "integrationsInvitation");
    ASSERT_EQ(invitation.size(), 1);
    // A standalone list with a no-op open callback, used only to read its label palettes.
    JiraAttachmentView jira({ attachment("CHK-1", "P1", "https://chat.atlassian.test/browse/CHK-1") }, [](const QUrl&) {});
    jira.resize(250, 30);
    jira.show();
    auto* summary = jira.findChild<QLabel*>(QStringLiteral("jiraAttachmentSummary"));
    auto* status = jira.findChild<QLabel*>(QStringLiteral("jiraAttachmentStatus"));
    ASSERT_TRUE(summary && status);

    // Built in the light appearance, then switched both ways.
    for (const auto mode : { Appearance::Mode::dark, Appearance::Mode::light }) {
        SCOPED_TRACE(mode == Appearance::Mode::dark ? "dark" : "light");
        Appearance::shared().setMode(mode);
        Testing::drainEvents();
        if (mode == Appearance::Mode::dark)
            Testing::grabForALook(*view, "inspector-switched-to-dark");
        // QColor::name gives the #rrggbb form. The invitation HTML must embed the label colour
        // once per tool name, five times in all.
        const QString names = Colors::labelColor().resolve(mode).name();
        EXPECT_EQ(invitation.front()->text().count(names), 5) << invitation.front()->text().toStdString();
        EXPECT_EQ(invitation.front()->palette().color(QPalette::WindowText),
            Colors::secondaryLabelColor().resolve(mode));
        EXPECT_EQ(summary->palette().color(QPalette::WindowText), Colors::secondaryLabelColor().resolve(mode));
        int placeholders = 0;
        // makeBarrel sets no description, so exactly one placeholder label is expected.
        for (const auto* text : view->findChildren<QLabel*>()) {
            if (text->text() != QStringLiteral("No description yet."))
                continue;
            ++placeholders;
            EXPECT_EQ(text->palette().color(QPalette::WindowText), Colors::secondaryLabelColor().resolve(mode));
        }
        EXPECT_EQ(placeholders, 1);
        // The status pill's face, probed where no letter is drawn.
        const QImage face = status->grab().toImage();
        EXPECT_EQ(face.pixelColor(1, 1).rgb(), Colors::controlBackgroundColor().resolve(mode).rgb());
    }
}

// Three members give three avatars. The member with an emotar must use the Emoji source, and one
// with neither emotar nor picture the empty monostate source; the viewer's avatar is not checked.
TEST(InspectorCards, MemberAvatarsShowTheEmojiAvatarOrThePlainDiscNeverTheEmptySeat)
{
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    auto withEmoji = member("emoji", Role::user);
    withEmoji->user->emotar = Quendle::User::Emotar::sunglasses;
    // Neither emoji avatar nor picture.
    auto bare = member("bare", Role::user);
    project->setMembers({ member("viewer", Role::user), withEmoji, bare });
    BarrelInspectorViewController inspector(project, nullptr, fixture.services());
    QWidget* view = inspector.view();
    view->resize(250, 700);
    view->show();
    Testing::drainEvents();
    const auto avatars = shown<UserImageView>(view, "memberAvatar");
    ASSERT_EQ(avatars.size(), 3);
    int checked = 0;
    for (const UserImageView* avatar : avatars) {
        ASSERT_TRUE(avatar->user());
        const std::string who = avatar->user()->identifier.rawValue;
        SCOPED_TRACE(who);
        if (who == "emoji") {
            ASSERT_TRUE(std::holds_alternative<UserImageView::Emoji>(avatar->source()));
            // Checks the exact emoji string the emotar is shown as.
            EXPECT_EQ(std::get<UserImageView::Emoji>(avatar->source()).emoji, QStringLiteral("\U0001F60E"));
            ++checked;
        } else if (who == "bare") {
            EXPECT_TRUE(std::holds_alternative<std::monostate>(avatar->source()));
            ++checked;
        }
    }
    // Both specific members must have been visited, so a missing avatar cannot pass silently.
    EXPECT_EQ(checked, 2);
}

TEST(InspectorCards, LinesCardsAndRowsFollowALaterAppearanceSwitch)
{
    struct ModeGuard
    {
        ~ModeGuard() { Appearance::shared().setMode(Appearance::Mode::light); }
    } guard;
    // Set light explicitly because the separator search below calls resolve() without a mode, and
    // it must match the palette the widgets were built with.
    Appearance::shared().setMode(Appearance::Mode::light);
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    BarrelInspectorViewController inspector(project, nullptr, fixture.services());
    QWidget* view = inspector.view();
    view->resize(250, 700);
    view->show();
    auto* add = view->findChild<Button*>(QStringLiteral("barrelInspectorAddIntegrationButton"));
    ASSERT_NE(add, nullptr);
    std::vector<QWidget*> lines;
    // Separators are filled widgets one pixel high or wide whose window colour is the separator
    // colour.
    for (auto* widget : view->findChildren<QWidget*>())
        if (widget->autoFillBackground() && (widget->height() == 1 || widget->width() == 1)
            && widget->palette().color(QPalette::Window) == Colors::separatorColor().resolve())
            lines.push_back(widget);
    ASSERT_GE(lines.size(), 2u) << "the column's edge and at least one line between its sections";

    InspectorImageHintCard card({ QStringLiteral("S"), QStringLiteral("Stay in sync"),
        QStringLiteral("Connect a channel."), QStringLiteral("Connect") });
    auto slack = std::make_shared<Quendle::IntegrationSlack>();
    slack->channel = "design";
    // Standalone card, row and reminder are built outside the inspector, so their colours are
    // checked in isolation.
    IntegrationView row(IntegrationView::IntegrationKind::channel(slack), true);
    // The second argument false gives a read-only reminder, whose attach link is expected to stay
    // faded at the end of the loop.
    JiraReminderView reminder(QStringLiteral("Acme"), false);
    auto* picture = card.findChild<QLabel*>(QStringLiteral("hintCardPicture"));
    auto* cardTitle = card.findChild<QLabel*>(QStringLiteral("hintCardTitle"));
    auto* cardDescription = card.findChild<QLabel*>(QStringLiteral("hintCardDescription"));
    auto* rowTitle = row.findChild<QLabel*>(QStringLiteral("integrationTitle"));
    auto* reminderText = reminder.findChild<QLabel*>(QStringLiteral("jiraReminderText"));
    auto* reminderLogo = reminder.findChild<QLabel*>(QStringLiteral("jiraReminderLogo"));
    auto* attach = reminder.findChild<Button*>(QStringLiteral("jiraReminderAttach"));
    // The prefix label has no object name here, so it is found by its text.
    QLabel* rowPrefix = nullptr;
    for (auto* label : row.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Connected to "))
            rowPrefix = label;
    ASSERT_TRUE(picture && cardTitle && cardDescription && rowTitle && rowPrefix && reminderText && reminderLogo && attach);

    // Each probe pairs a widget and palette role with a colour reference that is resolved for the
    // mode under test.
    struct Probe
    {
        const char* what;
        QWidget* widget;
        QPalette::ColorRole role;
        ColorRef expected;
    };
    std::vector<Probe> probes {
        { "hint picture", picture, QPalette::WindowText, Colors::controlAccent() },
        { "hint title", cardTitle, QPalette::WindowText, Colors::labelColor() },
        { "hint description", cardDescription, QPalette::WindowText, Colors::secondaryLabelColor() },
        { "integration prefix", rowPrefix, QPalette::WindowText, Colors::secondaryLabelColor() },
        { "integration title", rowTitle, QPalette::WindowText, Colors::labelColor() },
        { "reminder text", reminderText, QPalette::WindowText, Colors::secondaryLabelColor() },
        { "reminder logo", reminderLogo, QPalette::WindowText, Colors::controlAccent() },
    };
    // Separators are filled backgrounds, so their Window role is probed rather than WindowText.
    for (auto* line : lines)
        probes.push_back({ "separator", line, QPalette::Window, Colors::separatorColor() });

    for (const auto mode : { Appearance::Mode::dark, Appearance::Mode::light }) {
        SCOPED_TRACE(mode == Appearance::Mode::dark ? "dark" : "light");
        Appearance::shared().setMode(mode);
        Testing::drainEvents();
        for (const auto& probe : probes)
            EXPECT_EQ(probe.widget->palette().color(probe.role), probe.expected.resolve(mode)) << probe.what;
        // Buttons resolve their title colour when painting: their faded looks keep the appearance's hue.
        EXPECT_EQ(add->titleColor().resolve(mode).name(), Colors::labelColor().resolve(mode).name());
        EXPECT_EQ(attach->titleColor().resolve(mode).name(), Colors::controlAccent().resolve(mode).name());
        EXPECT_LT(attach->titleColor().resolve(mode).alphaF(), 1.0) << "a read-only reminder's link stays faded";
    }
}
