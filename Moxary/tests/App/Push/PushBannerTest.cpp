// The connectivity banner in a main window: drawn above the pages with the kit's banner, one at a
// time, its cross handing the dismissal over, gone when hidden.

#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/NavigationController.h>
#include <Moxary/App/PushWiring.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/BannerViewController.h>
#include <Moxary/Views/Kit/Label.h>

#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

// Searches every descendant of the window by object name, so it returns null once the banner
// widget has been deleted.
QWidget* findBanner(MainWindowController& controller)
{
    return controller.window()->findChild<QWidget*>(QStringLiteral("connectivityBanner"));
}

TEST(PushBannerTest, ShownAboveThePagesOnceAndDismissedThroughItsCross)
{
    MainWindowController controller;
    controller.window()->resize(1000, 600);
    controller.showWindow();
    int dismissals = 0;
    PushWiring::showConnectivityBanner(controller, [&] { ++dismissals; });
    // A second show while one banner is up must not add another; the lookup below expects exactly
    // one widget with this name.
    PushWiring::showConnectivityBanner(controller, [&] { ++dismissals; });
    QApplication::processEvents();

    const auto banners = controller.window()->findChildren<QWidget*>(QStringLiteral("connectivityBanner"));
    ASSERT_EQ(banners.size(), 1);
    QWidget* banner = banners.front();
    EXPECT_TRUE(banner->isVisible());
    QWidget* pages = controller.navigationController()->view();
    // The banner's bottom edge must lie at or above the top of the pages, so it sits above them
    // and does not overlap them.
    EXPECT_LE(banner->geometry().bottom(), pages->geometry().top());
    const auto labels = banner->findChildren<Label*>();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](Label* label) {
        // Plain text format means any markup in the message is shown literally, not rendered.
        return label->text() == PushWiring::bannerMessage && label->textFormat() == Qt::PlainText;
    }));
    // Saves a picture of the window to the temporary directory for inspection; it asserts nothing.
    controller.window()->grab().toImage().save(QDir::temp().filePath(QStringLiteral("moxary-push-banner.png")));

    auto* bannerController = controller.findChild<BannerViewController*>();
    ASSERT_NE(bannerController, nullptr);
    EXPECT_EQ(bannerController->kind(), BannerViewController::Kind::critical);
    QTest::mouseClick(bannerController->dismissButton(), Qt::LeftButton);
    // With one banner shown, the cross calls exactly one dismissal handler, once, across the two
    // show calls.
    EXPECT_EQ(dismissals, 1);

    PushWiring::hideConnectivityBanner();
    // Runs pending deferred deletions so a banner released with deleteLater is actually destroyed
    // before the lookup.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(findBanner(controller), nullptr);
}

} // namespace
} // namespace Moxary
