/*
 * Widget tests for BarrelItem and its view. The fixture configures one item again and again with a
 * project, the signed-in user "me", a pin status and highlights, then shows the view and drains
 * events. A recording delegate logs each callback as a string, so tests can compare calls and
 * their order. Tests drive the card with Qt mouse and help events and hover and selection setters,
 * and they compare grabbed images of the face before and after changes.
 */
#include <Moxary/Dashboard/Common/BarrelItem.h>
#include <Moxary/Dashboard/Common/BarrelItemView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/DottedButton.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>
#include <Quendle/WorkflowStatus.h>

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace Moxary;
using Status = Quendle::Barrel::Status;

namespace {

// A delegate that logs each callback as a short string in call order.
struct RecordingList : BarrelItemDelegate
{
    std::vector<std::string> calls;
    void openBarrel(BarrelItem*, const Quendle::Barrel& barrel) override { calls.push_back("open " + barrel.name); }
    void barrelItemWillShowMenu(BarrelItem*, const Quendle::Barrel&) override { calls.push_back("menu"); }
    void performMenuChoice(BarrelItem*, const Quendle::Barrel&, const BarrelCardMenu::Choice& choice, QPoint point) override
    {
        // Logs the action's integer value and the popover point, so tests can check where a menu
        // choice was anchored.
        calls.push_back("choice " + std::to_string(int(choice.action)) + " at " + std::to_string(point.x()) + ","
            + std::to_string(point.y()));
    }
    void join(BarrelItem*, const Quendle::Barrel&) override { calls.push_back("join"); }
    void togglePin(BarrelItem*, const Quendle::Barrel&, QWidget*) override { calls.push_back("pin"); }
    void showWorkflowStatuses(BarrelItem*, const Quendle::Barrel&, QWidget* source) override
    {
        // A null source is logged separately, so a test can tell that a button was passed.
        calls.push_back(source ? "statuses" : "statuses without a source");
    }
};

// The controls are made the first time they show, so one never made is hidden too.
bool shown(const QWidget* control, const QWidget* card) { return control && control->isVisibleTo(card); }

// The only member is an owner whose identifier is "me" when joined, matching the signed-in user;
// otherwise it is "someone", so the user is not a member.
std::shared_ptr<Quendle::Project> project(std::optional<Status> status, bool joined)
{
    auto made = std::make_shared<Quendle::Project>();
    made->identifier = Quendle::Identifier("p1");
    made->name = "Mobile Banking";
    made->status = status;
    made->kind = Quendle::Barrel::Kind::iOS;
    auto user = std::make_shared<Quendle::User>(Quendle::Identifier(joined ? "me" : "someone"));
    user->fullName = "Ada Lovelace";
    made->setMembers({ std::make_shared<Quendle::BarrelMember>(user, Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });
    return made;
}

struct CardFixture : ::testing::Test
{
    BarrelItem item { BarrelItem::Kind::project };
    RecordingList list;

    // Each call reconfigures the same item, so later calls in a test also check how a reused card
    // behaves.
    void show(std::shared_ptr<Quendle::Project> barrel, BarrelPinStatus pin = BarrelPinStatus::available(BarrelPinStatus::AvailabilityState::canPin))
    {
        item.setDelegate(&list);
        BarrelItem::Configuration configuration;
        configuration.barrel = std::move(barrel);
        configuration.signedInUser = Quendle::Identifier("me");
        configuration.pinStatus = pin;
        configuration.nameHighlightRanges = QList<TextRange> { { 7, 4 } };
        configuration.highlightsKind = true;
        item.configure(configuration);
        item.view()->show();
        // Pending layout and paint events run before any assertion looks at the view.
        Moxary::Testing::drainEvents();
    }

    // Events are drained before the grab so the image shows the latest configuration or clock.
    QImage face()
    {
        Moxary::Testing::drainEvents();
        return item.view()->grab().toImage();
    }
};

} // namespace

// A double click on an archived card reaches no delegate method; an active one opens it by name.
TEST_F(CardFixture, DoubleClickOpensOnlyActiveBarrels)
{
    show(project(Status::archived, true));
    QTest::mouseDClick(item.view(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(list.calls.empty());
    show(project(Status::active, true));
    QTest::mouseDClick(item.view(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(list.calls, (std::vector<std::string> { "open Mobile Banking" }));
}

// Without hover the settings and pin boxes are hidden; a member's hover shows them and no join
// bar.
TEST_F(CardFixture, HoverShowsTheButtonsOrTheJoinBar)
{
    show(project(Status::active, true));
    EXPECT_FALSE(shown(item.view()->settingsBox(), item.view()));
    EXPECT_FALSE(shown(item.view()->pinBox(), item.view()));
    item.setHovered(true);
    EXPECT_TRUE(shown(item.view()->settingsBox(), item.view()));
    EXPECT_TRUE(shown(item.view()->pinBox(), item.view()));
    EXPECT_FALSE(shown(item.view()->joinBackgroundButton(), item.view()));
    QTest::mouseClick(item.view()->pinButton(), Qt::LeftButton);
    EXPECT_EQ(list.calls.back(), "pin");

    // A user who is not a member sees the join bar instead of the members while hovering, and the
    // members again afterwards.
    show(project(Status::active, false));
    item.setHovered(true);
    EXPECT_TRUE(shown(item.view()->joinBackgroundButton(), item.view()));
    EXPECT_FALSE(item.view()->showsMembers());
    QTest::mouseClick(item.view()->joinBackgroundButton(), Qt::LeftButton);
    EXPECT_EQ(list.calls.back(), "join");
    item.setHovered(false);
    EXPECT_FALSE(shown(item.view()->joinBackgroundButton(), item.view()));
    EXPECT_TRUE(item.view()->showsMembers());
}

// Clicking settings creates the menu controller and tells the delegate first; the menu is closed
// so later steps are not blocked by a popup.
TEST_F(CardFixture, SettingsMenuOpensBelowThePinAndReportsTheChoice)
{
    show(project(Status::active, true));
    item.setHovered(true);
    QTest::mouseClick(item.view()->settingsButton(), Qt::LeftButton);
    ASSERT_TRUE(item.menuController());
    EXPECT_EQ(list.calls, (std::vector<std::string> { "menu" }));
    item.menuController()->menu()->close();
    // Archive is an owner's entry; its popover point is the settings button's right middle.
    const BarrelCardMenu menu = item.menu();
    const auto archive = std::find(menu.actions.begin(), menu.actions.end(), BarrelCardAction::archive);
    ASSERT_NE(archive, menu.actions.end());
    // The archive choice is reported at the settings box's right-middle point, mapped into the
    // view's coordinates.
    item.performMenuItem(int(archive - menu.actions.begin()), std::nullopt);
    const QWidget* settings = item.view()->settingsBox();
    const QPoint expected = settings->mapTo(item.view(), QPoint(settings->width(), settings->height() / 2));
    EXPECT_EQ(list.calls.back(), "choice " + std::to_string(int(BarrelCardAction::archive)) + " at "
            + std::to_string(expected.x()) + "," + std::to_string(expected.y()));
}

// An archived card has face opacity 0.5 and a disabled status; its kind and name are highlighted
// because the configuration asked for both.
TEST_F(CardFixture, LooksOfArchivedAndSearchedCards)
{
    show(project(Status::archived, true));
    EXPECT_EQ(item.view()->faceOpacity(), 0.5);
    EXPECT_FALSE(item.view()->workflowStatusLook().isEnabled);
    EXPECT_EQ(item.view()->kindText(), "iOS");
    EXPECT_TRUE(item.view()->isKindHighlighted());
    EXPECT_TRUE(item.view()->isNameHighlighted());
    item.setSelected(true);
    // When selected the thin border is dropped, but when only highlighted the archived card keeps
    // it.
    EXPECT_FALSE(item.view()->drawsThinBorder());
    item.setSelected(false);
    item.setHighlighted(true);
    // A highlighted archived card keeps its thin border and no frame.
    EXPECT_TRUE(item.view()->drawsThinBorder());

    QMimeData data;
    // Drag data carries the barrel under the card's pasteboard type.
    BarrelItem::writeDragData(data, *item.barrel());
    EXPECT_TRUE(data.formats().contains(BarrelItem::pasteboardType()));
    EXPECT_TRUE(BarrelItem::pasteboardType().endsWith(".workspace.barrel"));
}

// A fixed clock makes the relative date text and the grabbed images repeatable.
TEST_F(CardFixture, AReusedCardPaintsTheBarrelItShows)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    item.view()->setClock([now] { return now; });
    auto banking = project(Status::active, true);
    // The update time is 3 × 3600 × 1000 ms (three hours) before now, so the date reads "3h".
    banking->updateDate = Quendle::Date(std::chrono::milliseconds(now.toMSecsSinceEpoch() - 3 * 3600 * 1000));
    show(banking);
    const QImage first = face();
    EXPECT_EQ(item.view()->dateText(), "3h");
    EXPECT_EQ(item.view()->accessibleName(), "Mobile Banking");
    EXPECT_EQ(item.view()->accessibleDescription(), "iOS, 3h");

    auto other = project(Status::active, true);
    other->name = "Harbor Wallet with a name far too long for one card";
    other->kind = Quendle::Barrel::Kind::android;
    // 2 × 86400 × 1000 ms is two days, shown as "2d"; the long name and the Android kind change
    // the face.
    other->updateDate = Quendle::Date(std::chrono::milliseconds(now.toMSecsSinceEpoch() - 2 * 86400 * 1000));
    show(other);
    EXPECT_NE(face(), first);
    EXPECT_EQ(item.view()->dateText(), "2d");
    EXPECT_EQ(item.view()->accessibleName(), QString::fromStdString(other->name));

    // Every text laid out for the other barrel is laid out again, none kept from it.
    show(banking);
    // Showing the first barrel again must produce the same image, pixel for pixel.
    EXPECT_EQ(face(), first);
}

// The clock reads through a shared pointer, so moving it changes the card without reconfiguring
// it.
TEST_F(CardFixture, TheDateFollowsTheClockWithoutANewConfiguration)
{
    // Shared: the card's view is deleted later than the fixture.
    auto now = std::make_shared<QDateTime>(QDateTime::currentDateTimeUtc());
    item.view()->setClock([now] { return *now; });
    auto banking = project(Status::active, true);
    banking->updateDate = Quendle::Date(std::chrono::milliseconds(now->toMSecsSinceEpoch() - 5 * 60 * 1000));
    show(banking);
    const QImage fiveMinutes = face();
    EXPECT_EQ(item.view()->dateText(), "5m");
    *now = now->addSecs(120);
    // Five minutes plus the 120 s the clock moved gives "7m", and the grabbed face changes with
    // it.
    EXPECT_EQ(item.view()->dateText(), "7m");
    EXPECT_NE(face(), fiveMinutes);

    // The long date is the date's tooltip; elsewhere the card has none of its own.
    const QRect card = item.view()->faceRect();
    // A point 20 px in from the right edge and 117 px down the face, where the date is drawn.
    const QPoint overDate = card.topLeft() + QPoint(card.width() - 20, 117);
    QHelpEvent onDate(QEvent::ToolTip, overDate, item.view()->mapToGlobal(overDate));
    QApplication::sendEvent(item.view(), &onDate);
    // The tooltip holds the long date, checked here by its year.
    EXPECT_TRUE(QToolTip::text().contains(QString::number(QDateTime::fromMSecsSinceEpoch(now->toMSecsSinceEpoch() - 7 * 60 * 1000).date().year())));
    QToolTip::hideText();
    const QPoint overName = card.topLeft() + QPoint(20, 140);
    QHelpEvent onName(QEvent::ToolTip, overName, item.view()->mapToGlobal(overName));
    QApplication::sendEvent(item.view(), &onName);
    // The event over the name is left unaccepted, so the card supplies no tooltip there.
    EXPECT_FALSE(onName.isAccepted());
}

TEST_F(CardFixture, ControlsAreMadeWhenFirstShown)
{
    // A card nobody hovers, without pin or status, is painted with no widget inside.
    show(project(Status::active, true));
    // The card creates its controls only when they first show, so an unhovered card with no pin or
    // status has no child widgets.
    EXPECT_TRUE(item.view()->findChildren<QWidget*>().isEmpty());

    // A status shows without hover; its button takes the look the card worked out.
    for (const bool joined : { true, false }) {
        auto withStatus = project(Status::active, joined);
        withStatus->workflowStatus = std::make_shared<Quendle::WorkflowStatus>(Quendle::Identifier("s1"), "In review", nullptr);
        show(withStatus);
        ASSERT_TRUE(shown(item.view()->workflowStatusButtonBox(), item.view()));
        EXPECT_EQ(item.view()->workflowStatusButton()->title(), "In review");
        EXPECT_EQ(item.view()->workflowStatusButton()->isEnabled(), joined);
        EXPECT_FALSE(shown(item.view()->settingsBox(), item.view()));
    }
    show(project(Status::active, true));
    EXPECT_FALSE(shown(item.view()->workflowStatusButtonBox(), item.view()));
    auto withStatus = project(Status::active, true);
    withStatus->workflowStatus = std::make_shared<Quendle::WorkflowStatus>(Quendle::Identifier("s1"), "In review", nullptr);
    show(withStatus);
    // Clicking the status button passes the button as the source, so the delegate logs "statuses".
    QTest::mouseClick(item.view()->workflowStatusButton(), Qt::LeftButton);
    EXPECT_EQ(list.calls.back(), "statuses");

    // A pinned barrel shows its pin without hover.
    show(project(Status::active, true), BarrelPinStatus::available(BarrelPinStatus::AvailabilityState::pinned));
    // A pinned card shows its pin without hover, while settings stays hidden.
    EXPECT_TRUE(shown(item.view()->pinBox(), item.view()));
    EXPECT_FALSE(shown(item.view()->settingsBox(), item.view()));
}

// Skipped unless MOXARY_GRAB_FOLDER is set; it saves a PNG of a selected, hovered, pinned card to
// look at.
TEST(BarrelItemLook, GrabsForALook)
{
    const char* folder = std::getenv("MOXARY_GRAB_FOLDER");
    if (!folder)
        GTEST_SKIP() << "set MOXARY_GRAB_FOLDER to look at the card";
    BarrelItem item(BarrelItem::Kind::project);
    BarrelItem::Configuration configuration;
    configuration.barrel = project(Status::active, true);
    configuration.signedInUser = Quendle::Identifier("me");
    configuration.pinStatus = BarrelPinStatus::available(BarrelPinStatus::AvailabilityState::pinned);
    configuration.nameHighlightRanges = QList<TextRange> { { 7, 4 } };
    configuration.highlightsKind = true;
    configuration.shouldDisplayWorkflowStatusButton = true;
    item.configure(configuration);
    item.setSelected(true);
    item.view()->show();
    item.setHovered(true);
    Moxary::Testing::drainEvents();
    item.view()->grab().save(QString::fromLocal8Bit(folder) + "/barrel-card.png");
}
