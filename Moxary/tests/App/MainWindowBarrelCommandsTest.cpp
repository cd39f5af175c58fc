/*
 * Tests the main window's barrel commands (leave, archive or activate, pin or unpin) from the
 * enabled state the menu shows, through the confirmation alerts, to the reports given when a
 * request finishes. The fixture fills WindowServices with recorders: each barrel request is pushed
 * onto requests with its completion. The test later calls that completion with refusal() or
 * nullopt to play the answer. RecordingDialogs captures alerts and answers them by button index,
 * Toast::of reads any success message on the window, and the recording analytics client collects
 * tracked events. deliver calls the window's result handlers directly, without any request.
 */
#include <Moxary/App/CommandAction.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/NavigationController.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Kit/ViewController.h>
#include <Moxary/Views/Kit/Window.h>
#include <Moxary/Views/Roles/BarrelRepresenting.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QDir>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

using Quendle::Identifier;
using Role = Quendle::BarrelMember::Role;
using Pin = BarrelPinStatus::AvailabilityState;

// A page showing one barrel, as the project and styleguide pages do.
class ShownBarrelView : public ViewController, public BarrelRepresenting
{
public:
    // Answers representedBarrel with whatever the test stored, so the window treats this barrel as
    // the one in front.
    std::shared_ptr<Quendle::Barrel> representedBarrel() const override { return barrel; }
    std::shared_ptr<Quendle::Barrel> barrel;
};

// The requests the window's commands start, each answered by the test.
struct StartedRequest
{
    QString action;
    std::shared_ptr<Quendle::Barrel> barrel;
    // The completion is held uncalled until the test decides the outcome, which lets a test answer
    // even after the window has been destroyed.
    WindowServices::Completion completion;
};

// Builds an active project or styleguide whose identifier is "b-" followed by the name; for
// example, "Kit" gives b-Kit, which the analytics test expects.
std::shared_ptr<Quendle::Barrel> makeBarrel(bool styleguide, const std::string& name)
{
    std::shared_ptr<Quendle::Barrel> barrel;
    if (styleguide)
        barrel = std::make_shared<Quendle::Styleguide>();
    else
        barrel = std::make_shared<Quendle::Project>();
    barrel->identifier = Identifier("b-" + name);
    barrel->name = name;
    barrel->status = Quendle::Barrel::Status::active;
    return barrel;
}

// An error whose message, Refused., the failure alerts must carry in their informative text.
Error refusal()
{
    return Error(QStringLiteral("test"), 1, QStringLiteral("Refused."));
}

// The completions a projects list hands to the barrel requests.
enum class Outcome { leave, archive, activate, pin, unpin };

// Maps each outcome to its result handler; only pin and unpin take the view, which their success
// toasts use as the source view.
void deliver(MainWindowController& window, Outcome outcome, const std::optional<Error>& error,
    const std::shared_ptr<Quendle::Barrel>& barrel, ViewController* view)
{
    switch (outcome) {
    case Outcome::leave:
        return window.handleLeaveBarrelResult(error, barrel);
    case Outcome::archive:
        return window.handleArchiveBarrelResult(error, barrel);
    case Outcome::activate:
        return window.handleActivateBarrelResult(error, barrel);
    case Outcome::pin:
        return window.handlePinBarrelResult(error, barrel, view);
    case Outcome::unpin:
        return window.handleUnpinBarrelResult(error, barrel, view);
    }
}

class MainWindowBarrelCommandsTest : public ::testing::Test
{
protected:
    MainWindowBarrelCommandsTest()
    {
        services.signedInUser = [this] { return user; };
        // record makes one recorder per action name; each call stores the action, barrel and
        // completion without answering.
        const auto record = [this](const char* action) {
            return [this, action](const std::shared_ptr<Quendle::Barrel>& barrel,
                       WindowServices::Completion completion) {
                requests.push_back({ QString::fromLatin1(action), barrel, std::move(completion) });
            };
        };
        services.leaveBarrel = record("leave");
        services.archiveBarrel = record("archive");
        services.activateBarrel = record("activate");
        services.pinBarrel = record("pin");
        services.unpinBarrel = record("unpin");
        // The pin status is read from the fixture each time it is asked, so a test can change
        // pinStatus before the window is built.
        services.pinStatus = [this](const Quendle::Barrel&) { return pinStatus; };
        analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
        Tracker::setClient(analytics);
        // The recording client becomes the global tracker's client with sending on; the destructor
        // clears the client, so later tests do not write into this fixture's recorder.
        Tracker::setSendsEvents(true);
    }
    ~MainWindowBarrelCommandsTest() override { Tracker::setClient(nullptr); }

    // Builds the window on first use, so services and user set in a test body take effect; tests
    // call controller.reset() to get a fresh window for each case.
    MainWindowController& window()
    {
        if (!controller) {
            controller = std::make_unique<MainWindowController>(services);
            controller->window()->resize(900, 600);
        }
        return *controller;
    }

    ShownBarrelView* show(const std::shared_ptr<Quendle::Barrel>& barrel)
    {
        auto* view = new ShownBarrelView;
        view->barrel = barrel;
        window().navigationController()->push(view);
        return view;
    }

    void member(const std::shared_ptr<Quendle::Barrel>& barrel, Role role)
    {
        // Replaces the member list with the current signed-in user in the given role;
        // const_pointer_cast is needed because the fixture holds the user as const.
        barrel->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::const_pointer_cast<Quendle::User>(user), role, std::nullopt, std::nullopt) });
    }

    // Refreshes the command as the menu does before showing, so text and isEnabled reflect the
    // current barrel, role and pin status; returns null when no command has that name.
    CommandAction* open(const QString& name)
    {
        CommandAction* command = window().command(name);
        if (command)
            command->refresh();
        return command;
    }

    std::shared_ptr<const Quendle::User> user = std::make_shared<Quendle::User>(Identifier("me"));
    WindowServices services;
    std::vector<StartedRequest> requests;
    BarrelPinStatus pinStatus = BarrelPinStatus::available(Pin::canPin);
    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics;
    Testing::RecordingDialogs dialogs;
    std::unique_ptr<MainWindowController> controller;
};

TEST_F(MainWindowBarrelCommandsTest, LeavingAsksOnlyMembersWhoseRoleMayLeave)
{
    struct Case
    {
        const char* name;
        bool styleguide;
        std::optional<Role> role; // none: not among the members
        bool signedIn;
        std::optional<QString> question;
    };
    // The question is set only where the leave item should be enabled and ask before leaving:
    // owners, non-members and signed-out windows get neither the item nor an alert.
    const Case cases[] = {
        { "project owner", false, Role::owner, true, std::nullopt },
        { "stranger", false, std::nullopt, true, std::nullopt },
        { "signed out", true, Role::user, false, std::nullopt },
        { "project member", false, Role::user, true, QStringLiteral("Leave “Icons”?") },
        { "styleguide member", true, Role::user, true, QStringLiteral("Leave “Icons”?") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new window, no alerts, no requests and a fresh user, since an
        // earlier case may have cleared the user.
        controller.reset();
        dialogs.shown.clear();
        requests.clear();
        user = std::make_shared<Quendle::User>(Identifier("me"));
        const auto barrel = makeBarrel(c.styleguide, "Icons");
        if (c.role)
            member(barrel, *c.role);
        else
            barrel->setMembers({ std::make_shared<Quendle::BarrelMember>(
                std::make_shared<Quendle::User>(Identifier("someone else")), Role::user,
                std::nullopt, std::nullopt) });
        // Clearing the user after filling the members leaves a member list whose user nobody is
        // signed in as.
        if (!c.signedIn)
            user = nullptr;
        show(barrel);
        CommandAction* leave = open(QStringLiteral("leaveBarrel"));
        ASSERT_NE(leave, nullptr);
        EXPECT_EQ(leave->isEnabled(), c.question.has_value());
        // A shortcut fires without the menu: the command asks again and stays silent.
        leave->setEnabled(true);
        leave->trigger();
        // Triggering only shows the question; no request starts before an answer.
        EXPECT_TRUE(requests.empty());
        if (!c.question) {
            // Nor does a direct call from elsewhere than the menu ask.
            window().leaveRepresentedBarrel();
            EXPECT_TRUE(dialogs.shown.empty());
            continue;
        }
        // Exactly one alert, the confirmation: titled with the barrel's quoted name, with no
        // informative text, Leave at index 0 and Cancel at index 1, in the default alert style.
        ASSERT_EQ(dialogs.shown.size(), 1u);
        const auto& alert = dialogs.shown[0].alert;
        EXPECT_EQ(alert.messageText, *c.question);
        EXPECT_TRUE(alert.informativeText.isEmpty());
        EXPECT_EQ(alert.buttonTitles, (QStringList { "Leave", "Cancel" }));
        EXPECT_EQ(alert.style, Dialogs::Alert().style);
    }
}

TEST_F(MainWindowBarrelCommandsTest, LeavingStartsOnlyWhenConfirmedAndReportsItsOutcome)
{
    const auto barrel = makeBarrel(true, "Icons");
    member(barrel, Role::user);
    show(barrel);
    window().showWindow();

    open(QStringLiteral("leaveBarrel"))->trigger();
    // Index 1 is Cancel, so nothing is sent.
    dialogs.answer(1);
    EXPECT_TRUE(requests.empty());

    open(QStringLiteral("leaveBarrel"))->trigger();
    // Index 0 is Leave: exactly one leave request, for this barrel.
    dialogs.answer(0);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].action, QStringLiteral("leave"));
    EXPECT_EQ(requests[0].barrel, barrel);

    requests[0].completion(refusal());
    // Two confirmations plus the failure make three alerts; the failure is attached to the window,
    // and no toast appears.
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].alert.messageText, QStringLiteral("Leaving “Icons” failed"));
    EXPECT_TRUE(dialogs.shown[2].alert.informativeText.contains(QStringLiteral("Refused.")));
    EXPECT_EQ(dialogs.shown[2].window, window().window());
    EXPECT_EQ(Toast::of(window().window()), nullptr);

    open(QStringLiteral("leaveBarrel"))->trigger();
    dialogs.answer(0);
    ASSERT_EQ(requests.size(), 2u);
    // A success shows a toast on the window and no further alert, so the count stays at four:
    // three confirmations and one failure.
    requests[1].completion(std::nullopt);
    Toast* toast = Toast::of(window().window());
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->message(), QStringLiteral("You've left this styleguide"));
    EXPECT_EQ(dialogs.shown.size(), 4u);
}

TEST_F(MainWindowBarrelCommandsTest, AnAnswerAfterTheWindowClosedStillReportsAFailure)
{
    const auto barrel = makeBarrel(false, "App");
    member(barrel, Role::user);
    show(barrel);
    for (int started = 0; started < 2; ++started) {
        open(QStringLiteral("leaveBarrel"))->trigger();
        dialogs.answer(0);
    }
    ASSERT_EQ(requests.size(), 2u);
    // Both requests are still pending when the window is destroyed.
    controller.reset();

    // A success with no window to show it in shows nothing and fails nothing.
    requests[0].completion(std::nullopt);
    EXPECT_EQ(dialogs.shown.size(), 2u);

    requests[1].completion(refusal());
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].alert.messageText, QStringLiteral("Leaving “App” failed"));
    // The failure alert still appears, shown without a window.
    EXPECT_FALSE(dialogs.shown[2].hadWindow);
}

TEST_F(MainWindowBarrelCommandsTest, EveryFailedRequestIsAnAlertTitledAfterItsStep)
{
    const std::pair<Outcome, const char*> cases[] = {
        { Outcome::leave, "Leaving" },
        { Outcome::archive, "Archiving" },
        { Outcome::activate, "Activating" },
        { Outcome::pin, "Pinning" },
        { Outcome::unpin, "Unpinning" },
    };
    const auto barrel = makeBarrel(false, "App");
    ShownBarrelView* view = show(barrel);
    window().showWindow();
    // Every outcome is tried on the same window; alerts and events are cleared before each one, so
    // the counts apply to that outcome alone.
    for (const auto& [outcome, verb] : cases) {
        SCOPED_TRACE(verb);
        dialogs.shown.clear();
        analytics->events.clear();
        deliver(window(), outcome, refusal(), barrel, view);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].alert.messageText,
            QString::fromLatin1(verb) + QStringLiteral(" “App” failed"));
        // A failure is only reported: no success message and no event.
        EXPECT_EQ(Toast::of(window().window()), nullptr);
        EXPECT_TRUE(analytics->events.empty());
    }
}

TEST_F(MainWindowBarrelCommandsTest, SuccessesAreToastsOrEventsNamingTheBarrelsKind)
{
    struct Case
    {
        const char* name;
        bool styleguide;
        Outcome outcome;
        std::optional<QString> toast;
        std::optional<QString> event;
    };
    // Archive and activate succeed silently with an analytics event; pin, unpin and leave show a
    // toast instead. Each message names the barrel's kind, project or styleguide.
    const Case cases[] = {
        { "archive project", false, Outcome::archive, std::nullopt,
            QStringLiteral("Archived project") },
        { "archive styleguide", true, Outcome::archive, std::nullopt,
            QStringLiteral("Archived styleguide") },
        { "activate styleguide", true, Outcome::activate, std::nullopt,
            QStringLiteral("Activated styleguide") },
        { "pin project", false, Outcome::pin, QStringLiteral("Project pinned "), std::nullopt },
        { "unpin styleguide", true, Outcome::unpin, QStringLiteral("Styleguide unpinned "),
            std::nullopt },
        { "leave project", false, Outcome::leave, QStringLiteral("You've left this project"),
            std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        analytics->events.clear();
        const auto barrel = makeBarrel(c.styleguide, "Kit");
        ShownBarrelView* view = show(barrel);
        window().showWindow();
        deliver(window(), c.outcome, std::nullopt, barrel, view);
        EXPECT_TRUE(dialogs.shown.empty());
        Toast* toast = Toast::of(window().window());
        EXPECT_EQ(toast ? std::optional(toast->message()) : std::nullopt, c.toast);
        // The pin and unpin toasts point at the page that showed the barrel; the leave toast's
        // source is not checked here.
        if (toast && c.outcome != Outcome::leave) {
            EXPECT_EQ(toast->sourceView(), view->view());
        }
        EXPECT_EQ(analytics->eventNames(), c.event ? QStringList { *c.event } : QStringList {});
        // The event is about the barrel.
        if (c.event) {
            ASSERT_EQ(analytics->events.size(), 1u);
            // The event's group key follows the barrel's kind, and its value is the identifier
            // makeBarrel gave, b-Kit.
            EXPECT_EQ(
                analytics->events[0].groups.value(
                    c.styleguide ? QStringLiteral("styleguide_id") : QStringLiteral("project_id")),
                QStringLiteral("b-Kit"));
        }
    }
}

TEST_F(MainWindowBarrelCommandsTest, TheArchiveItemFollowsTheStatusAndTheRole)
{
    const auto barrel = makeBarrel(false, "App");
    member(barrel, Role::owner);
    show(barrel);

    // An active barrel offers Archive; as owner, the item is on and its trigger sends an archive
    // request.
    CommandAction* archive = open(QStringLiteral("archiveBarrel"));
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->text(), QStringLiteral("Archive Project"));
    EXPECT_TRUE(archive->isEnabled());
    archive->trigger();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].action, QStringLiteral("archive"));
    requests[0].completion(std::nullopt);
    EXPECT_EQ(analytics->eventNames(), QStringList { QStringLiteral("Archived project") });

    // Once the barrel is archived, the same command offers Activate and sends an activate request
    // instead.
    barrel->status = Quendle::Barrel::Status::archived;
    archive = open(QStringLiteral("archiveBarrel"));
    EXPECT_EQ(archive->text(), QStringLiteral("Activate Project"));
    archive->trigger();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].action, QStringLiteral("activate"));
    requests[1].completion(refusal());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Activating “App” failed"));

    // A reviewer may not archive: the item is off and its shortcut sends nothing.
    member(barrel, Role::pawn);
    archive = open(QStringLiteral("archiveBarrel"));
    EXPECT_FALSE(archive->isEnabled());
    archive->setEnabled(true);
    archive->trigger();
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(MainWindowBarrelCommandsTest, ThePinItemFollowsThePinnedList)
{
    struct Case
    {
        const char* name;
        BarrelPinStatus status;
        bool styleguide;
        QString title;
        std::optional<QString> action; // none: disabled
        QString toast;
    };
    // The title comes from the pin status and the kind; only canPin and pinned enable the item,
    // and each sends its own request whose success toast names the kind.
    const Case cases[] = {
        { "can pin", BarrelPinStatus::available(Pin::canPin), false, "Pin Project", "pin",
            "Project pinned " },
        { "pinned", BarrelPinStatus::available(Pin::pinned), true, "Unpin Styleguide", "unpin",
            "Styleguide unpinned " },
        { "list full", BarrelPinStatus::available(Pin::disabled), false, "Pin Project",
            std::nullopt, {} },
        { "personal", BarrelPinStatus::unavailable(), false, "Pin Project", std::nullopt, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        requests.clear();
        pinStatus = c.status;
        const auto barrel = makeBarrel(c.styleguide, "App");
        member(barrel, Role::user);
        ShownBarrelView* view = show(barrel);
        window().showWindow();
        CommandAction* pin = open(QStringLiteral("pinBarrel"));
        ASSERT_NE(pin, nullptr);
        EXPECT_EQ(pin->text(), c.title);
        EXPECT_EQ(pin->isEnabled(), c.action.has_value());
        pin->setEnabled(true);
        pin->trigger();
        // A disabled item that is forced on and triggered still sends no request.
        if (!c.action) {
            EXPECT_TRUE(requests.empty());
            continue;
        }
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].action, *c.action);
        requests[0].completion(std::nullopt);
        Toast* toast = Toast::of(window().window());
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->message(), c.toast);
        EXPECT_EQ(toast->sourceView(), view->view());
    }
}

TEST_F(MainWindowBarrelCommandsTest, TheBarrelMenuShowsTheStatusItems)
{
    const auto barrel = makeBarrel(false, "App");
    member(barrel, Role::owner);
    show(barrel);
    window().showWindow();
    QMenu* menu = window().barrelMenu();
    // aboutToShow is emitted by hand before the popup; the test then waits until the menu is
    // visible before reading its item titles.
    Q_EMIT menu->aboutToShow();
    menu->popup(window().window()->mapToGlobal(QPoint(40, 40)));
    Testing::waitUntil([menu] { return menu->isVisible(); });
    QStringList titles;
    for (const QAction* action : menu->actions())
        titles << action->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Archive Project")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Pin Project")));
    // When MOXARY_GRAB_DIR names a folder, a picture of the open menu is saved there as
    // barrel-menu.png; otherwise nothing is written.
    const QString folder = qEnvironmentVariable("MOXARY_GRAB_DIR");
    if (!folder.isEmpty())
        menu->grab().save(QDir(folder).filePath(QStringLiteral("barrel-menu.png")));
    menu->hide();
}

} // namespace
} // namespace Moxary
