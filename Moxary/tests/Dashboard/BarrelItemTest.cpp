#include <Moxary/Dashboard/Common/BarrelItem.h>
#include <Moxary/Dashboard/Common/BarrelItemView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/DottedButton.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Status = Quendle::Barrel::Status;

namespace {

struct RecordingList : BarrelItemDelegate
{
    std::vector<std::string> calls;
    void openBarrel(BarrelItem*, const Quendle::Barrel& barrel) override { calls.push_back("open " + barrel.name); }
    void barrelItemWillShowMenu(BarrelItem*, const Quendle::Barrel&) override { calls.push_back("menu"); }
    void performMenuChoice(BarrelItem*, const Quendle::Barrel&, const BarrelCardMenu::Choice& choice, QPoint point) override
    {
        calls.push_back("choice " + std::to_string(int(choice.action)) + " at " + std::to_string(point.x()) + ","
            + std::to_string(point.y()));
    }
    void join(BarrelItem*, const Quendle::Barrel&) override { calls.push_back("join"); }
    void togglePin(BarrelItem*, const Quendle::Barrel&, QWidget*) override { calls.push_back("pin"); }
};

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
        Moxary::Testing::drainEvents();
    }
};

} // namespace

TEST_F(CardFixture, DoubleClickOpensOnlyActiveBarrels)
{
    show(project(Status::archived, true));
    QTest::mouseDClick(item.view(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(list.calls.empty());
    show(project(Status::active, true));
    QTest::mouseDClick(item.view(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(list.calls, (std::vector<std::string> { "open Mobile Banking" }));
}

TEST_F(CardFixture, HoverShowsTheButtonsOrTheJoinBar)
{
    show(project(Status::active, true));
    EXPECT_FALSE(item.view()->settingsBox()->isVisibleTo(item.view()));
    EXPECT_FALSE(item.view()->pinBox()->isVisibleTo(item.view()));
    item.setHovered(true);
    EXPECT_TRUE(item.view()->settingsBox()->isVisibleTo(item.view()));
    EXPECT_TRUE(item.view()->pinBox()->isVisibleTo(item.view()));
    EXPECT_FALSE(item.view()->joinBackgroundButton()->isVisibleTo(item.view()));
    QTest::mouseClick(item.view()->pinButton(), Qt::LeftButton);
    EXPECT_EQ(list.calls.back(), "pin");

    show(project(Status::active, false));
    item.setHovered(true);
    EXPECT_TRUE(item.view()->joinBackgroundButton()->isVisibleTo(item.view()));
    EXPECT_FALSE(item.view()->usersView()->isVisibleTo(item.view()));
    QTest::mouseClick(item.view()->joinBackgroundButton(), Qt::LeftButton);
    EXPECT_EQ(list.calls.back(), "join");
    item.setHovered(false);
    EXPECT_FALSE(item.view()->joinBackgroundButton()->isVisibleTo(item.view()));
}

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
    item.performMenuItem(int(archive - menu.actions.begin()), std::nullopt);
    const QWidget* settings = item.view()->settingsBox();
    const QPoint expected = settings->mapTo(item.view(), QPoint(settings->width(), settings->height() / 2));
    EXPECT_EQ(list.calls.back(), "choice " + std::to_string(int(BarrelCardAction::archive)) + " at "
            + std::to_string(expected.x()) + "," + std::to_string(expected.y()));
}

TEST_F(CardFixture, LooksOfArchivedAndSearchedCards)
{
    show(project(Status::archived, true));
    EXPECT_EQ(item.view()->contentBox()->alphaValue(), 0.5);
    EXPECT_FALSE(item.view()->workflowStatusButton()->isEnabled());
    EXPECT_EQ(item.view()->kindTextField()->fullText(), "iOS");
    EXPECT_TRUE(item.view()->kindTextField()->isHighlighted());
    EXPECT_TRUE(item.view()->nameTextField()->isHighlighted());
    item.setSelected(true);
    EXPECT_FALSE(item.view()->borderBox()->isVisibleTo(item.view()));
    item.setSelected(false);
    item.setHighlighted(true);
    // A highlighted archived card keeps its thin border and no frame.
    EXPECT_TRUE(item.view()->borderBox()->isVisibleTo(item.view()));

    QMimeData data;
    BarrelItem::writeDragData(data, *item.barrel());
    EXPECT_TRUE(data.formats().contains(BarrelItem::pasteboardType()));
    EXPECT_TRUE(BarrelItem::pasteboardType().endsWith(".workspace.barrel"));
}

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
