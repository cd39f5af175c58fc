/*
 * Tests BarrelInspectorViewController and IntegrationView against a Fixture whose Services
 * callbacks only record what the inspector asks for: opened URLs, Slack code redemptions and
 * begin/end activity counts. Each test builds a project or styleguide with makeBarrel, constructs
 * the inspector, shows its view, drains the event loop and then finds widgets by object name.
 * Model changes reach the inspector as notifications posted on the fixture's NotificationCenter.
 * Service replies are simulated later by calling the stored Completion callbacks by hand, while
 * RecordingDialogs and RecordingAnalyticsClient capture the alerts and events that follow, in
 * order.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Dashboard/Inspector/BarrelInspectorViewController.h>
#include <Moxary/Dashboard/Inspector/IntegrationView.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/PlusView.h>
#include <Moxary/Views/Controls/UserImageView.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Integration.h>
#include <Quendle/Metadata.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QChildEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Moxary;
using Role = Quendle::BarrelMember::Role;

namespace {

// Identifier the fixture reports as the signed-in user; it matches member("viewer"), which
// makeBarrel always adds, so by default the viewer is a member of every barrel built here.
const Quendle::Identifier viewerIdentifier("viewer");

// Builds a member whose user has the given identifier, the email "<identifier>@example.test" and
// the full name "Member <identifier>"; passing std::nullopt as role gives a member with no role,
// which later tests use to block opening.
std::shared_ptr<Quendle::BarrelMember> member(const std::string& identifier, std::optional<Role> role = Role::user)
{
    auto user = std::make_shared<Quendle::User>(Quendle::Identifier(identifier), identifier + "@example.test");
    user->fullName = "Member " + identifier;
    return std::make_shared<Quendle::BarrelMember>(user, role, std::nullopt, std::nullopt);
}

// B is Project or Styleguide; the name contains "&" so menu escaping can be checked, and the
// member count is otherMembers + 1 because the viewer is always first, e.g. makeBarrel("P1", 12)
// yields 13 members.
template <class B> std::shared_ptr<B> makeBarrel(const char* identifier, int otherMembers = 0)
{
    auto barrel = std::make_shared<B>();
    barrel->identifier = Quendle::Identifier(identifier);
    barrel->name = "Checkout & Pay";
    barrel->kind = Quendle::Barrel::Kind::web;
    barrel->densityScale = 2;
    std::vector<std::shared_ptr<Quendle::BarrelMember>> members { member("viewer") };
    for (int i = 1; i <= otherMembers; ++i)
        members.push_back(member("m" + std::to_string(i)));
    barrel->setMembers(members);
    return barrel;
}

// Scope is a comma-separated list here, and the tests treat "emoji:read" in it as the emoji
// permission; the configuration page address is derived from the channel name.
std::shared_ptr<Quendle::IntegrationSlack> slack(const std::string& channel, std::optional<std::string> scope)
{
    auto made = std::make_shared<Quendle::IntegrationSlack>();
    made->channel = channel;
    made->scope = std::move(scope);
    made->configurationURL = "https://example.slack.test/" + channel;
    return made;
}

// One captured redeemSlackCode call; keeping the completion lets a test answer the redemption
// later, even after the inspector that asked has been destroyed.
struct Redemption
{
    QString code;
    QString redirectURI;
    BarrelInspectorViewController::Completion completion;
};

// Members initialise in declaration order, so center exists before barrels receives its address;
// the services() lambdas capture this, so a Fixture must outlive every inspector built from it.
struct Fixture
{
    NotificationCenter center;
    BarrelController barrels { &center };
    // Every URL passed to openURL, in call order; tests read the query items of these
    // authorization addresses.
    QList<QUrl> opened;
    QList<Redemption> redemptions;
    // Raised by beginActivity and lowered by endActivity, so it returns to 0 only when every
    // started activity has ended.
    int activities = 0;

    // Returns a fresh Services value each time, so a test can copy it and override single
    // callbacks without affecting other inspectors.
    BarrelInspectorViewController::Services services()
    {
        BarrelInspectorViewController::Services made;
        made.center = &center;
        made.barrels = &barrels;
        // Always the viewer, as a new User object per call, so membership checks compare
        // identifiers.
        made.signedInUser = [] { return std::make_shared<const Quendle::User>(viewerIdentifier); };
        made.openURL = [this](const QUrl& url) { opened.append(url); };
        made.slackSettings = [] {
            // Base address for the Slack redirect; the redemption test expects
            // "redeem-slack-code?stid=<barrel>" appended to it.
            return SlackAuthorization::settings(nullptr, QUrl(QStringLiteral("https://app.example.test/")));
        };
        // Records the code and redirect instead of contacting a service; the completion stays
        // pending until the test calls it.
        made.redeemSlackCode = [this](const auto&, const QString& code, const QString& redirectURI, QObject*,
                                   BarrelInspectorViewController::Completion completion) {
            redemptions.append({ code, redirectURI, std::move(completion) });
        };
        made.beginActivity = [this] { ++activities; };
        made.endActivity = [this] { --activities; };
        return made;
    }
};

// Collects children of type T with the given object name (any name when null) whose own hidden
// flag is clear; isHidden ignores ancestors, so this works whether or not the view itself is
// shown.
template <class T> QList<T*> shown(QWidget* view, const char* name = nullptr)
{
    QList<T*> found;
    for (auto* widget : view->findChildren<T*>(name ? QString::fromLatin1(name) : QString()))
        if (!widget->isHidden() && widget->parent())
            found.append(widget);
    return found;
}

// Posts the notification carrying a returned Slack code, with code and state in the user info and
// no sender, as the app would after the browser redirect.
void post(NotificationCenter& center, const QString& code, const QString& state)
{
    center.post(QString::fromLatin1(BarrelInspectorViewController::addToSlackNotification), nullptr,
        { { QStringLiteral("code"), code }, { QStringLiteral("state"), state } });
}

// Reads the "state" query item of an authorization URL, or an empty string if it has none.
QString stateOf(const QUrl& url) { return QUrlQuery(url).queryItemValue(QStringLiteral("state")); }

} // namespace

// Each case sets the column width and member count and expects the avatars and overflow text; at
// width 250, twelve members all fit, but thirteen show eleven avatars and "+2", so the overflow
// label takes one avatar slot.
TEST(BarrelInspectorViewController, MembersRowFollowsTheColumnWidth)
{
    // Width, members → avatars shown and the "+" text (empty: no plus view).
    const struct
    {
        // Width given to the inspector's view before layout.
        int width;
        // Total members, including the viewer.
        int members;
        int avatars;
        // Expected overflow text, or "" when no overflow view should be shown.
        const char* plus;
    } cases[] = {
        { 250, 12, 12, "" },
        { 250, 13, 11, "+2" },
        { 250, 5, 5, "" },
        { 220, 12, 9, "+3" },
        { 220, 10, 10, "" },
    };
    for (const auto& test : cases) {
        // Tags failures with width*100 + members, e.g. 250 and 13 give 25013.
        SCOPED_TRACE(test.width * 100 + test.members);
        Fixture fixture;
        BarrelInspectorViewController inspector(
            makeBarrel<Quendle::Project>("P1", test.members - 1), nullptr, fixture.services());
        QWidget* view = inspector.view();
        view->resize(test.width, 700);
        view->show();
        // Resize and show only schedule layout; draining events lets the avatar row be laid out
        // before counting.
        Testing::drainEvents();
        EXPECT_EQ(shown<UserImageView>(view, "memberAvatar").size(), test.avatars);
        const auto plus = shown<PlusView>(view, "membersPlusView");
        // The overflow view must exist exactly when overflow text is expected.
        ASSERT_EQ(plus.size(), *test.plus ? 1 : 0);
        if (*test.plus) {
            EXPECT_EQ(plus.front()->textLabel()->text(), QString::fromLatin1(test.plus));
            // The tool tip names exactly the members left out.
            EXPECT_EQ(plus.front()->toolTip().count(QLatin1Char('\n')) + 1, test.members - test.avatars);
        }
    }
}

// Checks that the integration rows, the invitation label, the emoji hint and the add menu all
// follow what is connected.
TEST(BarrelInspectorViewController, IntegrationsSectionByWhatIsConnected)
{
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    BarrelInspectorViewController inspector(project, nullptr, fixture.services());
    QWidget* view = inspector.view();
    view->resize(250, 700);
    view->show();
    Testing::drainEvents();
    // With nothing connected, every add entry is offered, including the Storybook one.
    EXPECT_EQ(inspector.integrationsMenuTitles(),
        QStringList({ "Connect to Jira", "Add to Slack", "Add to Microsoft Teams", "Connect to Trello",
            "Connect to Storybook" }));
    // The invitation text is shown only while there are no integration rows.
    EXPECT_EQ(shown<QLabel>(view, "integrationsInvitation").size(), 1);
    // Counted with findChildren, so visibility is not checked here, only that the button exists.
    EXPECT_EQ(view->findChildren<Button*>(QStringLiteral("connectMicrosoftTeams")).size(), 1);
    // Saves a screenshot for visual inspection.
    Testing::grabForALook(*view, "barrel-inspector-empty");

    // One Slack channel without emoji access and a Storybook; the change arrives as a notification.
    project->integration = std::make_shared<Quendle::Integration>(
        std::vector { slack("design", "incoming-webhook") }, nullptr, std::nullopt);
    project->metadata = std::make_shared<Quendle::Metadata>(Quendle::Metadata::Storybook { "https://sb.example.test" });
    // The key path list is empty; integrationDidChange alone has to trigger the rebuild.
    ModelChangeNotification::post(fixture.center, BarrelNotification::integrationDidChange, {}, project.get());
    Testing::drainEvents();
    // Rows appear with the Storybook row first and the Slack channel after it.
    const auto rows = shown<IntegrationView>(view);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->logoImage(), QStringLiteral("logoStorybook"));
    EXPECT_EQ(rows[1]->title(), QStringLiteral("design"));
    EXPECT_TRUE(shown<QLabel>(view, "integrationsInvitation").isEmpty());
    // The hint appears because the only channel's scope lacks emoji:read.
    EXPECT_EQ(shown<QWidget>(view, "slackEmojisHint").size(), 1);
    // Once a channel exists, the Slack entry reads "Add Another…", and the Storybook entry
    // disappears because one is already connected.
    EXPECT_EQ(inspector.integrationsMenuTitles(),
        QStringList({ "Connect to Jira", "Add Another…", "Add to Microsoft Teams", "Connect to Trello" }));
    Testing::grabForALook(*view, "barrel-inspector-connected");

    // A channel that may read emojis ends the hint.
    project->integration->slacks->push_back(slack("emoji", "incoming-webhook,emoji:read"));
    ModelChangeNotification::post(fixture.center, BarrelNotification::integrationDidChange, {}, project.get());
    Testing::drainEvents();
    EXPECT_TRUE(shown<QWidget>(view, "slackEmojisHint").isEmpty());
    // Storybook plus two channels.
    EXPECT_EQ(shown<IntegrationView>(view).size(), 3);
}

// A styleguide viewed by a non-member: rows are read-only, and the styleguide-only labels show
// their placeholders.
TEST(BarrelInspectorViewController, ReadOnlyViewerAndKindSpecificSections)
{
    Fixture fixture;
    auto styleguide = makeBarrel<Quendle::Styleguide>("S1");
    styleguide->integration = std::make_shared<Quendle::Integration>(
        std::vector { slack("ui", "emoji:read") }, nullptr, std::nullopt);
    auto services = fixture.services();
    // Somebody who is not among the members.
    services.signedInUser = [] { return std::make_shared<const Quendle::User>(Quendle::Identifier("stranger")); };
    BarrelInspectorViewController inspector(styleguide, nullptr, services);
    QWidget* view = inspector.view();
    // Rows are built at construction, before the view is shown or events are drained.
    const auto rows = view->findChildren<IntegrationView*>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(rows.front()->isEditable());
    // The description label is absent for this styleguide.
    EXPECT_TRUE(view->findChildren<QLabel*>(QStringLiteral("barrelInspectorDescription")).isEmpty());
    const auto parents = view->findChildren<QLabel*>(QStringLiteral("barrelInspectorParentStyleguides"));
    ASSERT_EQ(parents.size(), 1);
    // Placeholder text while no parent styleguide is set.
    EXPECT_EQ(parents.front()->text(), QStringLiteral("No parent styleguides."));
    const auto extensions = view->findChildren<QLabel*>(QStringLiteral("barrelInspectorExtensions"));
    ASSERT_EQ(extensions.size(), 1);
    // Placeholder text for the extensions label.
    EXPECT_EQ(extensions.front()->text(), QStringLiteral("…"));
}

// A rename that the inspector itself caused must not overwrite the text field, while one pushed
// from elsewhere must.
TEST(BarrelInspectorViewController, OwnNameEditIsNotRewritten)
{
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    BarrelInspectorViewController inspector(project, nullptr, fixture.services());
    auto* name = inspector.view()->findChild<QLineEdit*>(QStringLiteral("barrelInspectorName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("Checkout & Pay"));
    project->name = "Renamed here";
    // ChangeSource::api is handled as the inspector's own edit, so the field keeps its text.
    ModelChangeNotification::post(fixture.center, BarrelNotification::didChange, { BarrelNotification::KeyPath::name },
        project.get(), ChangeSource::api);
    EXPECT_EQ(name->text(), QStringLiteral("Checkout & Pay"));
    project->name = "Renamed elsewhere";
    // ChangeSource::push is a change from elsewhere, so the field is refreshed.
    ModelChangeNotification::post(fixture.center, BarrelNotification::didChange, { BarrelNotification::KeyPath::name },
        project.get(), ChangeSource::push);
    EXPECT_EQ(name->text(), QStringLiteral("Renamed elsewhere"));
}

// barrelInformationText joins the platform name and the density label: Android at 1.5 gives
// "hdpi", an unmapped density gives "—", and with no kind only the scale is shown, as "2x".
TEST(BarrelInspectorViewController, InformationLine)
{
    auto project = std::make_shared<Quendle::Project>();
    project->kind = Quendle::Barrel::Kind::android;
    project->densityScale = 1.5;
    EXPECT_EQ(BarrelInspectorViewController::barrelInformationText(*project), QStringLiteral("Android, hdpi"));
    project->kind = Quendle::Barrel::Kind::android;
    project->densityScale = 7;
    EXPECT_EQ(BarrelInspectorViewController::barrelInformationText(*project), QStringLiteral("Android, —"));
    project->kind.reset();
    project->densityScale = 2;
    EXPECT_EQ(BarrelInspectorViewController::barrelInformationText(*project), QStringLiteral("2x"));
}

// Two inspectors start Slack authorization at once; a returned code must reach only the inspector
// whose state matches, exactly once, and its result must still be reported after that inspector is
// gone.
TEST(BarrelInspectorViewController, SlackCodeGoesOnceToTheInspectorThatAskedForIt)
{
    Fixture fixture;
    Testing::RecordingDialogs dialogs;
    auto analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
    // Tracker is global state, so it is restored at the end of the test.
    Tracker::setClient(analytics);
    Tracker::setSendsEvents(true);
    // Held in a unique_ptr so it can be destroyed while its redemption is still pending.
    auto first = std::make_unique<BarrelInspectorViewController>(
        makeBarrel<Quendle::Project>("P1"), nullptr, fixture.services());
    BarrelInspectorViewController second(makeBarrel<Quendle::Styleguide>("S2"), nullptr, fixture.services());
    // Each start opens an authorization address with its own state and logs one "Clicked add
    // integration button" event.
    first->startSlackAuthorization();
    second.startSlackAuthorization();
    ASSERT_EQ(fixture.opened.size(), 2);
    const QString firstState = stateOf(fixture.opened[0]);
    const QString secondState = stateOf(fixture.opened[1]);
    ASSERT_FALSE(firstState.isEmpty());
    ASSERT_NE(firstState, secondState);

    // Unknown states, a state in other letters and a missing code do nothing.
    post(fixture.center, QStringLiteral("c0"), QStringLiteral("NOT-A-STATE"));
    post(fixture.center, QStringLiteral("c0"), secondState.toLower());
    post(fixture.center, QString(), secondState);
    EXPECT_TRUE(fixture.redemptions.isEmpty());

    // Only the exact state of the second inspector matches, and its redirect names styleguide S2.
    post(fixture.center, QStringLiteral("c2"), secondState);
    ASSERT_EQ(fixture.redemptions.size(), 1);
    EXPECT_EQ(fixture.redemptions[0].code, QStringLiteral("c2"));
    EXPECT_EQ(fixture.redemptions[0].redirectURI, QStringLiteral("https://app.example.test/redeem-slack-code?stid=S2"));
    // The activity began when the code was sent and lasts until the completion runs.
    EXPECT_EQ(fixture.activities, 1);
    // A replayed app address cannot redeem a second code.
    post(fixture.center, QStringLiteral("c3"), secondState);
    EXPECT_EQ(fixture.redemptions.size(), 1);

    // The column closes before the service answers: the loading bar still ends and the failure
    // is still told.
    post(fixture.center, QStringLiteral("c1"), firstState);
    // redemptions[1] belongs to the first inspector, P1; redemptions[0] belongs to S2.
    ASSERT_EQ(fixture.redemptions.size(), 2);
    first.reset();
    // The failure reaches a dialog even though the first inspector has been destroyed.
    fixture.redemptions[1].completion(Error(QStringLiteral("test"), 1, QStringLiteral("Refused")));
    // Success for S2 ends its activity and logs the styleguide event.
    fixture.redemptions[0].completion(std::nullopt);
    // Both started activities ended, one per completion.
    EXPECT_EQ(fixture.activities, 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Adding project to Slack failed"));
    QStringList events;
    for (const auto& event : analytics->events)
        events.append(event.name);
    // Two click events from the starts, then one success event; the failed redemption logs
    // nothing.
    EXPECT_EQ(events, QStringList({ "Clicked add integration button", "Clicked add integration button",
                          "Added styleguide to Slack" }));
    // Restores the global tracker so later tests send no events.
    Tracker::setClient(nullptr);
    Tracker::setSendsEvents(false);
}

// Checks the row's logo, title, label edge with and without the gear, and the click signal.
TEST(IntegrationView, SettingsButtonAndLabelEdge)
{
    auto teams = std::make_shared<Quendle::IntegrationTeamsChannel>();
    teams->channel = "General";
    // The second argument, false, builds the row the later comment calls read-only.
    IntegrationView row(IntegrationView::IntegrationKind::channel(teams), false);
    EXPECT_EQ(row.logoImage(), QStringLiteral("logoTeams"));
    EXPECT_EQ(row.title(), QStringLiteral("General"));
    row.resize(250, IntegrationView::rowHeight);
    row.show();

    row.setSettingsButtonVisible(true);
    Testing::drainEvents();
    // QRect::right() is the last pixel, so right() + 1 is the label's end: a 6-pixel gap before
    // the gear.
    EXPECT_EQ(row.titleLabel()->geometry().right() + 1 + 6, row.settingsButton()->geometry().left());
    row.setSettingsButtonVisible(false);
    Testing::drainEvents();
    // Without the gear the label stops 12 pixels from the row's right edge, e.g. at 238 when the
    // row is 250 wide.
    EXPECT_EQ(row.titleLabel()->geometry().right() + 1, row.width() - 12);

    // A read-only row still reports the click, so the owner can say why nothing happens.
    row.setSettingsButtonVisible(true);
    int clicks = 0;
    QObject::connect(&row, &IntegrationView::settingsButtonClicked, &row,
        [&](Button*, const IntegrationView::IntegrationKind& kind) { clicks += kind.isMicrosoftTeams(); });
    row.settingsButton()->click();
    EXPECT_EQ(clicks, 1);
}

// The viewer's role decides which row menus open, which add entries work and which services are
// reached.
TEST(BarrelInspectorViewController, RowMenusFollowTheViewersRole)
{
    Fixture fixture;
    Testing::RecordingDialogs dialogs;
    auto project = makeBarrel<Quendle::Project>("P1");
    // The viewer is a workspace Developer: Storybook yes, chat channels no.
    project->setMembers({ member("viewer", Role::knight) });
    project->integration = std::make_shared<Quendle::Integration>(
        std::vector { slack("design", "emoji:read") }, nullptr, std::nullopt);
    project->metadata = std::make_shared<Quendle::Metadata>(Quendle::Metadata::Storybook { "https://sb.example.test" });
    int storybookRemovals = 0;
    QList<BarrelInspectorViewController::Completion> slackRemovals;
    auto services = fixture.services();
    services.removeStorybookIntegration = [&](const auto&, auto) { ++storybookRemovals; };
    services.removeSlackIntegration = [&](const auto&, const auto&, auto completion) { slackRemovals.append(completion); };
    BarrelInspectorViewController inspector(project, nullptr, services);
    QWidget* view = inspector.view();
    view->resize(250, 700);
    view->show();
    Testing::drainEvents();
    const auto rows = view->findChildren<IntegrationView*>();
    ASSERT_EQ(rows.size(), 2);
    // Row order is not relied on here; rows are picked by kind.
    auto* storybookRow = rows[0]->integrationKind().isStorybook() ? rows[0] : rows[1];
    auto* slackRow = storybookRow == rows[0] ? rows[1] : rows[0];

    // The hover look shows and hides every row's gear together.
    inspector.setHovered(false);
    EXPECT_TRUE(slackRow->settingsButton()->isHidden() && storybookRow->settingsButton()->isHidden());
    inspector.setHovered(true);
    EXPECT_FALSE(slackRow->settingsButton()->isHidden() || storybookRow->settingsButton()->isHidden());

    slackRow->settingsButton()->click();
    // The Slack row gets no menu for this role.
    EXPECT_FALSE(slackRow->settingsButton()->findChild<QMenu*>(QStringLiteral("integrationRowMenu")));
    storybookRow->settingsButton()->click();
    auto* menu = storybookRow->settingsButton()->findChild<QMenu*>(QStringLiteral("integrationRowMenu"));
    ASSERT_TRUE(menu);
    // The Storybook menu has exactly two entries: links and removal.
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Manage Links"));

    // Removing the Storybook asks first; only "Remove" sends.
    menu->actions()[1]->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // Answer index 1 cancels, so nothing is sent.
    dialogs.answer(1);
    EXPECT_EQ(storybookRemovals, 0);
    // Choosing removal by title asks again; the second dialog is confirmed with answer 0.
    inspector.rowMenuItemChosen(storybookRow->integrationKind(), QStringLiteral("Remove Integration"), nullptr);
    dialogs.answer(0);
    EXPECT_EQ(storybookRemovals, 1);

    // The add menu is open to a Developer, but its Slack entry is not.
    view->findChild<Button*>(QStringLiteral("barrelInspectorAddIntegrationButton"))->click();
    auto* addMenu = view->findChild<QMenu*>(QStringLiteral("integrationsMenu"));
    ASSERT_TRUE(addMenu);
    // Index 1 is the Slack entry in the add menu order checked earlier; for this role it opens
    // nothing.
    addMenu->actions()[1]->trigger();
    EXPECT_TRUE(fixture.opened.isEmpty());

    // Channel pages come from the service: only web and chat addresses open.
    const auto slackKind = slackRow->integrationKind();
    // The kind shares the model's IntegrationSlack, so changing it through the copy changes the
    // address the inspector reads.
    slackKind.slack->configurationURL = "javascript:alert(1)";
    inspector.rowMenuItemChosen(slackKind, QStringLiteral("View in Slack"), nullptr);
    EXPECT_TRUE(fixture.opened.isEmpty());
    // The flag is set only after a channel page has actually been opened.
    EXPECT_FALSE(inspector.shouldFetchTeamsWhenBecomeActive());
    slackKind.slack->configurationURL = "https://example.slack.test/design";
    inspector.rowMenuItemChosen(slackKind, QStringLiteral("View in Slack"), nullptr);
    EXPECT_EQ(fixture.opened.size(), 1);
    // Opening a chat page sets the flag, so data is refetched when the app becomes active again.
    EXPECT_TRUE(inspector.shouldFetchTeamsWhenBecomeActive());

    inspector.rowMenuItemChosen(slackKind, QStringLiteral("Remove Integration"), nullptr);
    ASSERT_EQ(slackRemovals.size(), 1);
    // The refused removal adds a third dialog, after the two confirmations.
    slackRemovals[0](Error(QStringLiteral("test"), 1, QStringLiteral("Refused")));
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].alert.messageText, QStringLiteral("Removing project from Slack failed"));
}

// The name field trims input, rejects blanks, leaves over-long names alone and reports a failed
// rename.
TEST(BarrelInspectorViewController, RenamingInPlace)
{
    Fixture fixture;
    Testing::RecordingDialogs dialogs;
    auto project = makeBarrel<Quendle::Project>("P1");
    QList<std::pair<std::string, BarrelInspectorViewController::Completion>> renames;
    auto services = fixture.services();
    services.changeName = [&](const auto&, const std::string& name, auto completion) {
        renames.append({ name, completion });
    };
    BarrelInspectorViewController inspector(project, nullptr, services);
    auto* name = inspector.view()->findChild<QLineEdit*>(QStringLiteral("barrelInspectorName"));
    ASSERT_TRUE(name);
    ASSERT_FALSE(name->isReadOnly());

    // Blanks alone are never sent; the old name comes back.
    name->setText(QStringLiteral("   "));
    // Emitting the signal directly runs the commit path without focus changes.
    Q_EMIT name->editingFinished();
    EXPECT_TRUE(renames.isEmpty());
    EXPECT_EQ(name->text(), QStringLiteral("Checkout & Pay"));

    name->setText(QStringLiteral("  Checkout  "));
    Q_EMIT name->editingFinished();
    ASSERT_EQ(renames.size(), 1);
    EXPECT_EQ(renames[0].first, "Checkout");
    // The field shows the trimmed name that was sent.
    EXPECT_EQ(name->text(), QStringLiteral("Checkout"));
    renames[0].second(Error(QStringLiteral("test"), 1, QStringLiteral("Refused")));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The alert quotes the new name in typographic quotes.
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Renaming project to \u201CCheckout\u201D failed"));

    // A name longer than the typing limit is neither cut nor sent back.
    project->name = std::string(150, 'n');
    // updateName refreshes the field from the model, showing all 150 characters.
    inspector.updateName();
    EXPECT_EQ(name->text().size(), 150);
    Q_EMIT name->editingFinished();
    // Still one rename: finishing the edit does not send the over-long name.
    EXPECT_EQ(renames.size(), 1);

    // Somebody who is not a member only reads it.
    auto readOnly = fixture.services();
    readOnly.signedInUser = [] { return std::make_shared<const Quendle::User>(Quendle::Identifier("stranger")); };
    // Same project, but the signed-in user is not a member.
    BarrelInspectorViewController other(project, nullptr, readOnly);
    EXPECT_TRUE(other.view()->findChild<QLineEdit*>(QStringLiteral("barrelInspectorName"))->isReadOnly());
}

// Reconnect removes the old channel, hides the hint for good and reopens authorization with the
// emoji scope.
TEST(BarrelInspectorViewController, ReconnectingSlackForEmojis)
{
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    const auto old = slack("design", "incoming-webhook");
    project->integration = std::make_shared<Quendle::Integration>(std::vector { old }, nullptr, std::nullopt);
    std::vector<std::shared_ptr<Quendle::IntegrationSlack>> removed;
    QStringList hidden;
    auto services = fixture.services();
    // Captures which channel object removal was asked for; the completion is never called here.
    services.removeSlackIntegration = [&](const auto&, const auto& slack, auto) { removed.push_back(slack); };
    services.hideHint = [&](const QString& hint) { hidden.append(hint); };
    BarrelInspectorViewController inspector(project, nullptr, services);
    QWidget* view = inspector.view();
    auto* reconnect = view->findChild<Button*>(QStringLiteral("slackEmojisHintAction"));
    ASSERT_TRUE(reconnect);
    EXPECT_EQ(reconnect->title(), QStringLiteral("Reconnect"));
    reconnect->click();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed.front(), old);
    // The hint is recorded as dismissed under the key "SlackEmojis".
    EXPECT_EQ(hidden, QStringList { QStringLiteral("SlackEmojis") });
    ASSERT_EQ(fixture.opened.size(), 1);
    // The new authorization asks for the full scope list, including emoji:read.
    EXPECT_EQ(QUrlQuery(fixture.opened.front()).queryItemValue(QStringLiteral("scope")),
        QStringLiteral("incoming-webhook,emoji:read,links:read,links:write"));
    // Dismissed, it stays away on the next rebuild.
    inspector.updateIntegrations();
    Testing::drainEvents();
    EXPECT_TRUE(shown<QWidget>(view, "slackEmojisHint").isEmpty());
}

// A thousand change notifications must produce a single rebuild of the integration rows.
TEST(BarrelInspectorViewController, ABurstOfChangesRebuildsOnce)
{
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    project->integration = std::make_shared<Quendle::Integration>(
        std::vector { slack("design", "emoji:read") }, nullptr, std::nullopt);
    BarrelInspectorViewController inspector(project, nullptr, fixture.services());
    auto* integrations = inspector.view()->findChild<QWidget*>(QStringLiteral("barrelInspectorIntegrations"));
    ASSERT_TRUE(integrations);
    // Counts IntegrationView children added to the integrations container, i.e. rows created by
    // rebuilds.
    struct RowCounter : QObject
    {
        int rows = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ChildAdded
                && qobject_cast<IntegrationView*>(static_cast<QChildEvent*>(event)->child()))
                ++rows;
            // Returning false lets every event continue to the container.
            return false;
        }
    } counter;
    integrations->installEventFilter(&counter);
    // 500 rounds of two notifications each, all posted before any events are drained.
    for (int i = 0; i < 500; ++i) {
        ModelChangeNotification::post(fixture.center, BarrelNotification::integrationDidChange, {}, project.get());
        ModelChangeNotification::post(fixture.center, BarrelNotification::membersDidChange, {}, project.get());
    }
    Testing::drainEvents();
    // One row added in total means the inspector rebuilt once for the whole burst.
    EXPECT_EQ(counter.rows, 1);
    EXPECT_EQ(shown<IntegrationView>(inspector.view()).size(), 1);
}

// Checks the section line and its menu: projects listed in section order, the current one checked,
// and routes and links opened.
TEST(BarrelInspectorViewController, SectionLineAndItsMenu)
{
    Fixture fixture;
    auto project = makeBarrel<Quendle::Project>("P1");
    auto archived = makeBarrel<Quendle::Project>("P2");
    // Archived projects are left out of the menu.
    archived->status = Quendle::Barrel::Status::archived;
    auto longName = makeBarrel<Quendle::Project>("P3");
    // 33 characters, one over the 32 kept before "…".
    longName->name = std::string(33, 'x');
    longName->kind.reset();
    // With no members the viewer has no role in this project.
    longName->setMembers({});
    for (const auto& each : { project, longName })
        each->status = Quendle::Barrel::Status::active;
    auto organization = std::make_shared<Quendle::Organization>(Quendle::Identifier("W1"), "Studio");
    auto first = std::make_shared<Quendle::Organization::Section>(
        Quendle::Identifier("S0"), "Everything", std::nullopt, std::vector<std::shared_ptr<Quendle::Organization::Section::Link>> {},
        std::vector<Quendle::Identifier> {});
    auto section = std::make_shared<Quendle::Organization::Section>(Quendle::Identifier("S1"), "Checkout & co",
        std::nullopt,
        std::vector { std::make_shared<Quendle::Organization::Section::Link>(
            Quendle::Identifier("L1"), std::string(21, 'l'), "https://docs.example.test") },
        std::vector { Quendle::Identifier("P3"), Quendle::Identifier("P2"), Quendle::Identifier("P1") });
    organization->setSections(std::vector { first, section });
    // Makes the three projects known to the controller under the workspace source, where the menu
    // looks them up.
    fixture.barrels.setProjectsBySource({ { BarrelSource::organization(organization->identifier),
        BarrelController::ProjectList { project, archived, longName } } });
    QList<std::shared_ptr<Route>> routes;
    auto services = fixture.services();
    services.openRoute = [&](const std::shared_ptr<Route>& route) { routes.append(route); };

    // Starts on the first section, whose row stays hidden.
    BarrelInspectorViewController inspector(project, first, services);
    QWidget* view = inspector.view();
    // The workspace's first section is not named.
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("barrelInspectorSectionRow"))->isHidden());
    inspector.setOrganizationSection(section);
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("barrelInspectorSectionRow"))->isHidden());
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("barrelInspectorSection"))->text(), QStringLiteral("Checkout & co"));

    std::unique_ptr<QMenu> menu(inspector.makeSectionMenu(nullptr));
    ASSERT_TRUE(menu);
    const auto items = menu->actions();
    // Two projects, a separator, "Go to Section" and the links submenu.
    ASSERT_EQ(items.size(), 5);
    // Section order, active projects only; names cut at 32 characters; "&" kept as text.
    EXPECT_EQ(items[0]->text(), QString(32, QLatin1Char('x')) + QStringLiteral("…"));
    EXPECT_FALSE(items[0]->isChecked());
    // The "&" is doubled so the menu shows it literally instead of as a shortcut marker.
    EXPECT_EQ(items[1]->text(), QStringLiteral("Checkout && Pay, Web"));
    // The inspected project is checked.
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), QStringLiteral("Go to Section"));
    ASSERT_TRUE(items[4]->menu());
    // The 21-character link name is cut to 20 plus "…".
    EXPECT_EQ(items[4]->menu()->actions().value(0)->text(), QString(20, QLatin1Char('l')) + QStringLiteral("…"));

    items[3]->trigger();
    // The long-named project has no member with a role: it does not open.
    items[0]->trigger();
    items[1]->trigger();
    // Only two routes: the section and P1; the long-named project opened nothing.
    ASSERT_EQ(routes.size(), 2);
    EXPECT_EQ(routes[0]->workspaceIdentifier, QStringLiteral("W1"));
    EXPECT_EQ(routes[1]->barrelIdentifier->identifier, QStringLiteral("P1"));
    items[4]->menu()->actions().value(0)->trigger();
    ASSERT_EQ(fixture.opened.size(), 1);
    // Links open through openURL, not as routes.
    EXPECT_EQ(fixture.opened[0].host(), QStringLiteral("docs.example.test"));
}

// The density button opens the sheet unless the viewer's role refuses it.
TEST(BarrelInspectorViewController, DensityButtonByRole)
{
    // A workspace Reviewer is refused; a project member and a non-member are not stopped here.
    const std::pair<std::optional<Role>, bool> cases[] = {
        { Role::pawn, false }, { Role::user, true }, { Role::rook, true }, { std::nullopt, true } };
    for (const auto& [role, opens] : cases) {
        Fixture fixture;
        auto project = makeBarrel<Quendle::Project>("P1");
        // Either the viewer alone with the given role, or no members, so the viewer is not a
        // member.
        if (role)
            project->setMembers({ member("viewer", *role) });
        else
            project->setMembers({});
        int sheets = 0;
        auto services = fixture.services();
        services.changeDensity = [&](QWidget*) { ++sheets; };
        BarrelInspectorViewController inspector(project, nullptr, services);
        inspector.view()->findChild<Button*>(QStringLiteral("barrelInspectorDensityButton"))->click();
        // On failure the role number, or -1 for none, identifies the case.
        EXPECT_EQ(sheets, opens ? 1 : 0) << (role ? int(*role) : -1);
    }
}

// The parent button appears only when a parent is loaded; removal is confirmed first and its
// failure is reported.
TEST(BarrelInspectorViewController, RemovingAStyleguidesParent)
{
    Fixture fixture;
    Testing::RecordingDialogs dialogs;
    auto parent = makeBarrel<Quendle::Styleguide>("S1");
    parent->name = "Brand";
    auto child = makeBarrel<Quendle::Styleguide>("S2");
    child->name = "Brand iOS";
    child->parentIdentifier = parent->identifier;
    // The parent is loaded under the personal source, which lets the child's parentIdentifier
    // resolve to it.
    fixture.barrels.setStyleguidesBySource({ { BarrelSource::personal(), BarrelController::StyleguideList { parent, child } } });
    QList<BarrelInspectorViewController::Completion> removals;
    auto services = fixture.services();
    services.removeParentStyleguide = [&](const auto&, auto completion) { removals.append(completion); };
    BarrelInspectorViewController inspector(child, nullptr, services);
    QWidget* view = inspector.view();
    auto* button = view->findChild<Button*>(QStringLiteral("barrelInspectorParentStyleguidesButton"));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isHidden());
    // Without a loaded parent there is nothing to remove.
    BarrelInspectorViewController orphan(makeBarrel<Quendle::Styleguide>("S3"), nullptr, services);
    EXPECT_TRUE(orphan.view()->findChild<Button*>(QStringLiteral("barrelInspectorParentStyleguidesButton"))->isHidden());

    button->click();
    auto* menu = button->findChild<QMenu*>(QStringLiteral("parentStyleguidesMenu"));
    ASSERT_TRUE(menu);
    menu->actions().value(0)->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Remove parent styleguide of \u201CBrand iOS\u201D?"));
    // Answer 1 cancels, so removeParentStyleguide is not called.
    dialogs.answer(1);
    EXPECT_TRUE(removals.isEmpty());
    button->click();
    // Each click builds a new menu, so the most recently added one is taken.
    button->findChildren<QMenu*>(QStringLiteral("parentStyleguidesMenu")).constLast()->actions().value(0)->trigger();
    // Answer 0 confirms and calls the service.
    dialogs.answer(0);
    ASSERT_EQ(removals.size(), 1);
    removals[0](Error(QStringLiteral("test"), 1, QStringLiteral("Refused")));
    ASSERT_EQ(dialogs.shown.size(), 3u);
    // The refused removal is the third dialog, after two confirmations.
    EXPECT_EQ(dialogs.shown[2].alert.messageText, QStringLiteral("Removing \u201CBrand iOS\u201D's parent failed"));
}
