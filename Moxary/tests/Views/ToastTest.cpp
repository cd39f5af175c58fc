/*
 * Tests where the Toast pill and the ActionableToast box are placed and sized, how they look, and
 * how long they stay. A fixture shows a 500 by 300 window whose whole area hosts each notice, and
 * deletes any notices left over at the end. Tests run with instant motion unless RealTimes is in
 * scope, which makes display timers keep their real intervals. Removed notices are destroyed with
 * deleteLater, so tests deliver the pending deferred deletes before checking a QPointer. Other
 * tests cover repeats from the same source, one kind replacing the other, hover and buttons, and
 * areas derived from a ViewController.
 */
#include <Moxary/Views/Kit/ActionableToast.h>
#include <Moxary/Views/Kit/Motion.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

void flushDeletes()
{
    // Objects removed with deleteLater are destroyed only when their DeferredDelete events are
    // delivered; sending them here lets a QPointer become null within the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Timers at their real lengths for one test; animations stay instant in effect because the tests
// never wait for them.
struct RealTimes
{
    // Restores instant mode when it goes out of scope, so later tests keep instant timings.
    RealTimes() { Motion::setInstant(false); }
    ~RealTimes() { Motion::setInstant(true); }
};

struct ToastFixture : ::testing::Test
{
    ToastFixture()
    {
        window.resize(500, 300);
        window.show();
    }
    ~ToastFixture() override
    {
        // Removes any notices still in the window before the fixture is destroyed.
        for (auto* child : window.findChildren<SlidingNotice*>())
            delete child;
    }
    QRect area { 0, 0, 500, 300 };
    QWidget window;
};

// Both helpers measure with the application font at a given pixel size, so expectations follow
// whatever fonts the platform supplies.
int textWidth(const QString& text, int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).horizontalAdvance(text);
}

int lineHeight(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).height();
}

} // namespace

TEST_F(ToastFixture, PillSitsTwelveBelowTheTopCentredAndSizedByItsText)
{
    const QString message = QStringLiteral("Copied to clipboard");
    Toast::showIn(&window, message, nullptr, area, pt(300));
    Toast* toast = Toast::of(&window);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->geometry(), area);
    const QRect pill = toast->pill()->geometry();
    // The pill is its text's width plus 24 and its line height plus 12, but never under 31 high.
    // It is centred, so a 200-wide pill in the 500-wide window starts at 150.
    EXPECT_EQ(pill.width(), textWidth(message, 16) + 24);
    EXPECT_EQ(pill.height(), std::max(31, lineHeight(16) + 12));
    EXPECT_EQ(pill.top(), 12);
    EXPECT_EQ(pill.left(), (500 - pill.width()) / 2);

    // The accent at 90 % over the window, away from the rounded ends and the text.
    const QImage image = window.grab().toImage();
    const QColor accent = Colors::controlAccent().resolve();
    const QColor under = window.palette().color(QPalette::Window);
    const QColor seen = image.pixelColor(pill.left() + 16, pill.top() + 2);
    // The pixel sits 16 in and 2 down, clear of the rounded ends and the text, and should blend 90
    // % accent with 10 % window colour within 2.
    EXPECT_NEAR(seen.blue(), 0.9 * accent.blue() + 0.1 * under.blue(), 2);
    EXPECT_NEAR(seen.red(), 0.9 * accent.red() + 0.1 * under.red(), 2);

    // Clicks beside the pill, and on it, reach the window below.
    EXPECT_EQ(window.childAt(pill.center()), nullptr);
}

TEST_F(ToastFixture, LongMessagesWrapWithinTheMaximumAndNarrowAreasKeepTheInsets)
{
    const QString message = QStringLiteral("A message much longer than the maximum width of a toast, which has to wrap onto more lines");
    auto* toast = new Toast(message, nullptr, area, pt(300), &window);
    const QRect hidden = toast->pill()->geometry();
    EXPECT_EQ(hidden.width(), 300);
    EXPECT_GT(hidden.height(), 31);
    // Before it shows, the pill waits above the area: with a pill 50 high, its text is 38 high,
    // and the top is at -(38 + 12) = -50.
    EXPECT_EQ(hidden.top(), -(hidden.height() - 12 + 12)) << "it waits its text's height plus 12 above the area";
    toast->show(true);
    EXPECT_EQ(toast->pill()->y(), 12);

    auto* narrow = new Toast(message, nullptr, QRect(0, 0, 200, 100), pt(300), &window);
    // In a 200-wide area the pill keeps 12 from each side, so 176 replaces the 300 maximum.
    EXPECT_EQ(narrow->pill()->width(), 200 - 24);
}

TEST_F(ToastFixture, ARepeatForTheSameSourceOnlyRestartsTheTime)
{
    RealTimes times;
    QPushButton copy(&window);
    Toast::showIn(&window, QStringLiteral("Copied to clipboard"), &copy, area, pt(300));
    Toast* first = Toast::of(&window);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->displayTimer().interval(), 3200);
    const QPoint position = first->pill()->pos();

    // The same message from the same source keeps the first toast in place and restarts its timer,
    // so only one toast exists.
    Toast::showIn(&window, QStringLiteral("Copied to clipboard"), &copy, area, pt(300));
    EXPECT_EQ(Toast::of(&window), first);
    EXPECT_EQ(first->pill()->pos(), position);
    EXPECT_TRUE(first->displayTimer().isActive());
    EXPECT_EQ(window.findChildren<Toast*>().size(), 1);

    // Without a source view, or with another message: the old toast goes at once.
    QPointer<Toast> old(first);
    // Without a source, even the same message replaces the toast.
    Toast::showIn(&window, QStringLiteral("Copied to clipboard"), nullptr, area, pt(300));
    flushDeletes();
    EXPECT_FALSE(old);
    old = Toast::of(&window);
    Toast::showIn(&window, QStringLiteral("Section created"), nullptr, area, pt(300));
    flushDeletes();
    EXPECT_FALSE(old);
    EXPECT_EQ(Toast::of(&window)->message(), QStringLiteral("Section created"));
}

TEST_F(ToastFixture, TheDisplayTimeEndsTheToast)
{
    Toast::showIn(&window, QStringLiteral("Copied to clipboard"), nullptr, area, pt(300));
    QPointer<Toast> toast = Toast::of(&window);
    ASSERT_TRUE(toast);
    // Outside RealTimes one round of event processing lets the display time run out and schedule
    // the toast's deletion.
    QCoreApplication::processEvents();
    flushDeletes();
    EXPECT_FALSE(toast);
}

TEST_F(ToastFixture, EachKindRemovesTheOtherAtOnce)
{
    ActionableToast::showIn(&window, QStringLiteral("You’ll get emails about updates to this project."),
        QStringLiteral("Unfollow"), [] { }, area, pt(600));
    QPointer<ActionableToast> actionable = ActionableToast::of(&window);
    ASSERT_TRUE(actionable);
    Toast::showIn(&window, QStringLiteral("Copied to clipboard"), nullptr, area, pt(300));
    flushDeletes();
    EXPECT_FALSE(actionable);
    QPointer<Toast> plain = Toast::of(&window);
    ActionableToast::showIn(&window, QStringLiteral("Again"), QStringLiteral("Go to Flows"), [] { }, area, pt(600));
    flushDeletes();
    EXPECT_FALSE(plain);
    EXPECT_NE(ActionableToast::of(&window), nullptr);
}

TEST_F(ToastFixture, ActionableToastHoldsWhileHoveredAndRunsItsActionWithoutGoing)
{
    int actions = 0;
    ActionableToast::showIn(&window, QStringLiteral("You won’t get any new emails about updates to this project."),
        QStringLiteral("Manage settings"), [&actions] { ++actions; }, area, pt(600));
    ActionableToast* toast = ActionableToast::of(&window);
    ASSERT_NE(toast, nullptr);
    // The hover box is the action button's grandparent widget.
    QWidget* box = toast->actionButton()->parentWidget()->parentWidget();
    EXPECT_GE(box->height(), 30);
    EXPECT_EQ(box->y(), 12);

    {
        RealTimes times;
        QEvent enter(QEvent::Enter);
        // Entering stops the display timer; leaving restarts it with the full 10000 interval, so
        // over 9000 remains.
        QCoreApplication::sendEvent(box, &enter);
        EXPECT_FALSE(toast->displayTimer().isActive()) << "no time runs while the pointer rests on it";
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(box, &leave);
        EXPECT_TRUE(toast->displayTimer().isActive());
        EXPECT_EQ(toast->displayTimer().interval(), 10000);
        EXPECT_GT(toast->displayTimer().remainingTime(), 9000) << "leaving starts a full display time";
    }

    // The buttons take clicks through the overlay.
    const QPoint actionCentre = toast->actionButton()->mapTo(&window, toast->actionButton()->rect().center());
    EXPECT_EQ(window.childAt(actionCentre), toast->actionButton());
    // The action runs and the toast stays; only the close button removes it, and without running
    // the action.
    QTest::mouseClick(toast->actionButton(), Qt::LeftButton);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(ActionableToast::of(&window), toast);
    QPointer<ActionableToast> watched(toast);
    QTest::mouseClick(toast->closeButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    flushDeletes();
    EXPECT_FALSE(watched);
    EXPECT_EQ(actions, 1);
}

TEST_F(ToastFixture, FromAViewControllerTheAreaIsItsViewMovedByTheOffset)
{
    ViewController controller;
    Toast::showFrom(controller, QStringLiteral("Copied to clipboard"));
    // A view not inside a window has no area to show in, so nothing is created.
    EXPECT_EQ(Toast::of(&window), nullptr) << "a view not in a window shows nothing";

    QWidget* view = controller.view();
    view->setParent(&window);
    view->setGeometry(40, 60, 300, 200);
    view->show();
    // The offset moves the area up by 24: the view at (40, 60) gives a toast at (40, 36), while
    // the ActionableToast below, shown without an offset, keeps (40, 60).
    Toast::showFrom(controller, QStringLiteral("Copied to clipboard"), nullptr, -24);
    ASSERT_NE(Toast::of(&window), nullptr);
    EXPECT_EQ(Toast::of(&window)->geometry(), QRect(40, 60 - 24, 300, 200));

    ActionableToast::showFrom(controller, QStringLiteral("Added 3 screens to the flow."), QStringLiteral("Go to Flows"), 600, [] { });
    ASSERT_NE(ActionableToast::of(&window), nullptr);
    EXPECT_EQ(ActionableToast::of(&window)->geometry(), QRect(40, 60, 300, 200));
}
