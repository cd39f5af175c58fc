/*
 * Tests TabView selection and layout, and NavigationBar layout and behaviour. showsIndicator reads
 * a tab's bottom-middle pixel to tell whether its accent selection bar is drawn. Each
 * NavigationBarTest gets a 600×40 bar at the top of a shown 600×100 window, exposed before the
 * test body runs, so visibility, hover and click checks work on a real window.
 */
#include "ControlsTesting.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Controls/LoadingBar.h>
#include <Moxary/Views/Controls/NavigationBar.h>
#include <Moxary/Views/Controls/TabView.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::pixelOf;
using Moxary::Testing::sameColor;

namespace {

// Samples the middle of the last row, where the selection indicator is drawn, and compares it with
// the accent colour.
bool showsIndicator(Button& tab)
{
    return sameColor(
        pixelOf(tab, { tab.width() / 2, tab.height() - 1 }), Colors::controlAccent().resolve());
}

} // namespace

TEST(TabView, FirstTabStartsSelectedAndOnlyChangesAreReported)
{
    TabView tabs({ QStringLiteral("Projects"), QStringLiteral("Styleguides") });
    tabs.resize(500, 72);
    tabs.show();
    QSignalSpy changes(&tabs, &TabView::selectionChanged);
    EXPECT_EQ(tabs.selectedIndex(), 0);
    EXPECT_TRUE(showsIndicator(*tabs.buttons().at(0)));
    EXPECT_FALSE(showsIndicator(*tabs.buttons().at(1)));

    // Clicking the tab that is already selected emits nothing; only a click on the other tab
    // reports index 1.
    QTest::mouseClick(tabs.buttons().at(0), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 0) << "the selected tab again";
    QTest::mouseClick(tabs.buttons().at(1), Qt::LeftButton);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(showsIndicator(*tabs.buttons().at(1)));
    EXPECT_FALSE(showsIndicator(*tabs.buttons().at(0)));

    // Setting the current index from code is silent, while a different index emits
    // selectionChanged just as a click does.
    tabs.setSelectedIndex(1);
    EXPECT_EQ(changes.count(), 1);
    tabs.setSelectedIndex(0);
    EXPECT_EQ(changes.count(), 2) << "a new index set from code is reported too";
}

TEST(TabView, TabsKeepTheirTitleWidthsTwentyFourApartFromTheLeft)
{
    TabView tabs({ QStringLiteral("Projects"), QStringLiteral("Styleguides") });
    tabs.resize(600, 72);
    const QRect first = tabs.buttons().at(0)->geometry();
    const QRect second = tabs.buttons().at(1)->geometry();
    // The first tab starts at (0, 12), is 59 high and as wide as its sizeHint; the second starts
    // 24 pixels after it.
    EXPECT_EQ(first.topLeft(), QPoint(0, 12));
    EXPECT_EQ(first.height(), 59);
    EXPECT_EQ(first.width(), tabs.buttons().at(0)->sizeHint().width());
    EXPECT_EQ(second.left(), first.right() + 1 + 24);
    EXPECT_EQ(tabs.height(), 72);

    // An empty title list still gives a 72-high bar with selected index 0.
    TabView empty({});
    EXPECT_EQ(empty.height(), 72);
    EXPECT_EQ(empty.selectedIndex(), 0);
}

namespace {

struct NavigationBarTest : ::testing::Test
{
    void SetUp() override
    {
        window.resize(600, 100);
        bar = new NavigationBar(&window);
        bar->setGeometry(0, 0, 600, 40);
        window.show();
        // An ASSERT in SetUp aborts the test; waiting for exposure makes isVisible and mouse moves
        // reliable in the tests.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    NavigationBar* bar = nullptr;
};

// A title that wants far more room than any bar has.
QLabel* longTitle()
{
    // 80 wide letters are far wider than 600; plain text format keeps the label from interpreting
    // markup, and the caller owns the label until it is given to a bar.
    auto* label = new QLabel(QString(80, u'W'));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TEST_F(NavigationBarTest, FreshBarIsFortyHighWithNothingInIt)
{
    EXPECT_EQ(bar->height(), 40);
    EXPECT_FALSE(bar->backButtonContainer()->isVisible());
    EXPECT_EQ(bar->titleView(), nullptr);
    EXPECT_EQ(bar->accessoryView(), nullptr);
    // The 2-high loading bar and the 1-high separator both sit at the bottom and overlap on row
    // 39.
    EXPECT_EQ(bar->loadingBar()->geometry(), QRect(0, 38, 600, 2));
    EXPECT_EQ(bar->separator()->geometry(), QRect(0, 39, 600, 1));
}

TEST_F(NavigationBarTest, BackButtonMovesBetweenWindowButtonsAndFullScreen)
{
    bar->setDisplaysBackButton(true);
    EXPECT_TRUE(bar->backButtonContainer()->isVisible());
    // In a window the back button container starts at x 74, and in full screen it starts at x 6;
    // the button sits 6 into the container.
    EXPECT_EQ(bar->backButtonContainer()->x(), 74);
    EXPECT_LE(bar->backButtonContainer()->width(), 160);
    EXPECT_EQ(bar->backButton()->x(), 6);
    bar->setFullScreen(true);
    EXPECT_EQ(bar->backButtonContainer()->x(), 6);
    // Going full screen reuses the single FocusView and does not create a second one.
    EXPECT_EQ(bar->findChildren<FocusView*>().size(), 1) << "moved, not added again";
}

TEST_F(NavigationBarTest, BackButtonShowsItsBackgroundOnlyUnderThePointer)
{
    bar->setDisplaysBackButton(true);
    const QPoint over = bar->backButtonContainer()->geometry().center();
    // Hovering over the container's centre turns on the back button's background, and hiding the
    // button clears it again.
    QTest::mouseMove(window.windowHandle(), over);
    EXPECT_TRUE(bar->backButton()->drawsBackground());
    bar->setDisplaysBackButton(false);
    EXPECT_FALSE(bar->backButton()->drawsBackground());
    // The pointer moves to (590, 90), off the button, before it is shown again, so any remaining
    // highlight would be stale hover state.
    QTest::mouseMove(window.windowHandle(), { 590, 90 });
    bar->setDisplaysBackButton(true);
    EXPECT_FALSE(bar->backButton()->drawsBackground()) << "no highlight left over from before";
}

TEST_F(NavigationBarTest, LongTitleGivesWayToTheBackButtonAndTheAccessory)
{
    auto* title = longTitle();
    bar->setTitleView(title);
    EXPECT_GE(title->x(), 74);
    EXPECT_LE(title->geometry().right() + 1, 600 - 8);
    // A title centred in 600 pixels, for example spanning x 74 to 525, has QRect centre (74 + 525)
    // / 2 = 299.
    EXPECT_EQ(title->geometry().center().x(), 299) << "still centred";

    // With both a back button and an accessory, the title keeps 8 pixels from each, and the
    // accessory keeps 8 from the right edge.
    bar->setDisplaysBackButton(true);
    auto* accessory = new QLabel(QStringLiteral("Share"));
    bar->setAccessoryView(accessory);
    const QRect back = bar->backButtonContainer()->geometry();
    EXPECT_EQ(accessory->geometry().right() + 1, 600 - 8);
    EXPECT_GE(title->x(), back.right() + 1 + 8);
    EXPECT_LE(title->geometry().right() + 1, accessory->x() - 8);

    // Removing the title unparents it, so the test must delete it itself.
    bar->setTitleView(nullptr);
    EXPECT_EQ(title->parentWidget(), nullptr) << "the old title is out of the bar";
    delete title;
}

TEST_F(NavigationBarTest, ATitleGivenItsTextAfterwardsGetsRoomForIt)
{
    auto* title = new QLabel;
    title->setTextFormat(Qt::PlainText);
    bar->setTitleView(title);
    title->setText(QStringLiteral("Projects"));
    // The text arrives after the label was laid out empty; processing events lets the bar resize
    // the title to its new size hint.
    QCoreApplication::processEvents();
    EXPECT_GE(title->width(), title->sizeHint().width()) << "not cut to the empty label's width";
    EXPECT_EQ(title->geometry().center().x(), 299);
}

TEST_F(NavigationBarTest, DoubleClickOnTheBackgroundIsReportedWhenEnabled)
{
    QSignalSpy zooms(bar, &NavigationBar::doubleClicked);
    // (300, 15) is empty bar background; the double-click emits doubleClicked there until it is
    // disabled.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(300, 15));
    EXPECT_EQ(zooms.count(), 1);
    bar->setDoubleClickEnabled(false);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(300, 15));
    EXPECT_EQ(zooms.count(), 1);
}
