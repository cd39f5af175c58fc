/*
 * Tests Window and TransientWindowController with GoogleTest on Qt widgets. The Window test checks
 * that content fills the window and that only closes that go through close() are counted by
 * closedByUser. The TransientWindow tests check that the window is a frameless, rounded panel
 * painted in the secondary background, and they check when it hides itself. The tests switch
 * activation and application state directly, so the controller reacts before each assertion.
 */
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/TransientWindowController.h>
#include <Moxary/Views/Kit/Window.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Makes window the active window, then processes pending events so that activation handlers have
// run before the caller asserts.
void activate(QWidget* window)
{
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

} // namespace

TEST(Window, ContentFillsItAndUserClosesAreReported)
{
    Window window;
    auto* content = new QLabel(QStringLiteral("content"));
    window.setContent(content);
    window.resize(300, 200);
    window.show();
    // The content rectangle equals the whole 300×200 area from the origin, so setContent lays the
    // content out with no margin.
    EXPECT_EQ(content->geometry(), QRect(0, 0, 300, 200));
    QSignalSpy closed(&window, &Window::closedByUser);
    // dismiss() hides the window from code and leaves the spy at 0; close() below is expected to
    // count exactly once.
    window.dismiss();
    EXPECT_EQ(closed.count(), 0) << "closing from code is not the user's";
    window.show();
    window.close();
    EXPECT_EQ(closed.count(), 1);
}

TEST(TransientWindow, IsARoundedPanelOfItsSizeInTheSecondaryBackground)
{
    TransientWindowController controller(QSizeF(540, 456));
    EXPECT_EQ(controller.window()->size(), QSize(540, 456));
    EXPECT_TRUE(controller.window()->windowFlags() & Qt::FramelessWindowHint);
    controller.showWindow();
    const QImage image = controller.window()->grab().toImage();
    // (270, 228) is the centre of the 540×456 panel, far from the rounded corners, so it should
    // show the plain fill.
    EXPECT_EQ(image.pixelColor(270, 228), Colors::secondaryBackgroundColor().resolve());
    EXPECT_LT(image.pixelColor(0, 0).alpha(), 255) << "the corners are rounded";
}

TEST(TransientWindow, DismissingAHiddenWindowDoesNothing)
{
    TransientWindowController controller(QSizeF(100, 100));
    // Dismissing a window that was never shown must leave it hidden and must not fail.
    controller.dismiss();
    EXPECT_FALSE(controller.window()->isVisible());
    controller.showWindow();
    controller.dismiss();
    EXPECT_FALSE(controller.window()->isVisible());
    EXPECT_NE(controller.window(), nullptr) << "the window is kept for the next showing";
}

TEST(TransientWindow, GoesWhenAMainWindowBecomesActiveButNotForOtherWindows)
{
    Window other;
    other.show();
    Window main;
    main.setMainWindow(true);
    main.show();
    TransientWindowController controller(QSizeF(200, 100));
    controller.showWindow();
    // Activating a window that is not a main window must leave the transient window up, while
    // activating the main window must hide it.
    activate(&other);
    EXPECT_TRUE(controller.window()->isVisible()) << "a window that is not a main window leaves it up";
    activate(&main);
    EXPECT_FALSE(controller.window()->isVisible());
}

TEST(TransientWindow, GoesWhenTheApplicationIsLeft)
{
    TransientWindowController controller(QSizeF(200, 100));
    controller.showWindow();
    // The offscreen platform never leaves the application: say it did.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(controller.window()->isVisible());
}
