/*
 * Covers the pop-out overlay window: first the pure rules for zoom steps, stored opacity, window
 * and bar sizes and keyboard moves, then an OverlayWindowController built over a shown 375 x 812
 * snapshot. The fixture clears QSettings before and after each test and registers the screen in an
 * iOS project. Stored opacity, stays-in-front and the project's remembered magnification therefore
 * start empty and do not carry between tests.
 */
#include "../Support/SnapshotFixtures.h"

#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Screen/Canvas/CanvasScrollView.h>
#include <Moxary/Screen/Canvas/OverlayRules.h>
#include <Moxary/Screen/Canvas/OverlayWindowController.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Quendle/Project.h>

#include <QLabel>
#include <QSettings>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

TEST(OverlayRules, zoomStepsOpacityAndSizes)
{
    // Zoom moves to the next step: 1.2 goes up to 1.5 or down to 1. 4 has no higher step and 0.5
    // no lower one.
    EXPECT_EQ(OverlayRules::zoomedIn(1.2), 1.5);
    EXPECT_EQ(OverlayRules::zoomedOut(1.2), 1);
    EXPECT_EQ(OverlayRules::zoomedIn(4), std::nullopt);
    EXPECT_EQ(OverlayRules::zoomedOut(0.5), std::nullopt);
    struct Case
    {
        QVariant stored;
        double expected;
    };
    // Stored opacity is clamped to 0.4-1, and a missing or non-numeric value falls back to 0.4.
    const Case cases[]
        = { { 0.2, 0.4 }, { 1.5, 1 }, { QVariant(), 0.4 }, { "dim", 0.4 }, { 0.7, 0.7 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(OverlayRules::opacity(c.stored), c.expected);
    // At magnification 1 the window fits the snapshot. The minimum is 320 square, and the bar is
    // 304 wide for iOS and 264 for web, or 147.5 for iOS at half size.
    const QSizeF size = OverlayRules::windowSize(QSizeF(375, 812), 1);
    EXPECT_EQ(OverlayRules::minimumWindowSize(size), QSizeF(320, 320));
    EXPECT_EQ(OverlayRules::barWidth(Quendle::Barrel::Kind::iOS, size), 304);
    EXPECT_EQ(OverlayRules::barWidth(Quendle::Barrel::Kind::web, size), 264);
    EXPECT_EQ(OverlayRules::barWidth(
                  Quendle::Barrel::Kind::iOS, OverlayRules::windowSize(QSizeF(375, 812), 0.5)),
        147.5);

    const QRect screen(0, 0, 1000, 800);
    // Arrow keys move the frame by 10 with the flag set and by 1 without. A move that would leave
    // the screen, such as 995 + 10 past 1000, gives nothing, and so does any other key.
    EXPECT_EQ(OverlayRules::movedFrame(QRect(100, 100, 50, 50), Qt::Key_Right, true, screen),
        QRect(110, 100, 50, 50));
    EXPECT_EQ(OverlayRules::movedFrame(QRect(100, 100, 50, 50), Qt::Key_Up, false, screen),
        QRect(100, 99, 50, 50));
    EXPECT_EQ(
        OverlayRules::movedFrame(QRect(100, 0, 50, 50), Qt::Key_Up, false, screen), std::nullopt);
    EXPECT_EQ(
        OverlayRules::movedFrame(QRect(995, 100, 5, 5), Qt::Key_Right, true, screen), std::nullopt);
    EXPECT_EQ(
        OverlayRules::movedFrame(QRect(100, 100, 50, 50), Qt::Key_A, false, screen), std::nullopt);
}

class OverlayWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().clear();
        shown = showOnScreen(decodeSnapshot(R"({"_id":"snap","width":375,"height":812})"));
        project->kind = Quendle::Barrel::Kind::iOS;
        project->setScreensByIdentifier(
            std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> {
                { shown.screen->identifier(), shown.screen } });
    }

    void TearDown() override { QSettings().clear(); }

    ShownSnapshot shown;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
};

TEST_F(OverlayWindowTest, opensWithTheStoredSettingsClampedAndSizedToTheSnapshot)
{
    // The stored 0.2 comes back clamped to 0.4, with the slider at 0.
    QSettings().setValue("OverlayOpacity", 0.2);
    OverlayWindowController overlay(shown.snapshot);
    EXPECT_DOUBLE_EQ(overlay.overlayOpacity(), 0.4);
    EXPECT_EQ(overlay.opacitySlider()->value(), 0);
    EXPECT_EQ(overlay.size(), QSize(375, 812));
    EXPECT_EQ(overlay.minimumSize(), QSize(320, 320));
    EXPECT_EQ(overlay.bar()->width(), 304);
    EXPECT_EQ(overlay.zoomLabel()->text(), "100%");
    EXPECT_EQ(overlay.windowTitle(), QStringLiteral("Pop Out \u2014 Home"));
}

// The opacity slider lies between a see-through image on its left and an opaque one on its right.
TEST_F(OverlayWindowTest, theOpacitySliderIsFramedByItsTwoImages)
{
    OverlayWindowController overlay(shown.snapshot);
    overlay.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));
    auto* slider = overlay.opacitySlider();
    auto* transparent = overlay.findChild<QLabel*>(QStringLiteral("icLightSliderTransparent"));
    auto* opaque = overlay.findChild<QLabel*>(QStringLiteral("icLightSliderOpaque"));
    ASSERT_NE(transparent, nullptr);
    ASSERT_NE(opaque, nullptr);
    // Qt's right() is inclusive, so subtracting one gives the true pixel gap of 6 between each
    // image and the slider.
    EXPECT_EQ(slider->geometry().left() - transparent->geometry().right() - 1, 6);
    EXPECT_EQ(opaque->geometry().left() - slider->geometry().right() - 1, 6);
    for (auto* image : { transparent, opaque }) {
        SCOPED_TRACE(image->objectName().toStdString());
        EXPECT_EQ(image->size(), QSize(14, 12));
        const QImage pixels = image->pixmap().toImage();
        ASSERT_FALSE(pixels.isNull());
        // Counts pixels that are more than half opaque, so an image that failed to load or drew
        // nothing fails the check.
        int opaquePixels = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                opaquePixels += qAlpha(pixels.pixel(x, y)) > 128;
        EXPECT_GT(opaquePixels, 0);
    }
}

TEST_F(OverlayWindowTest, zoomingKeepsTheCentreAndRemembersTheLevelForTheProject)
{
    {
        // Scoped so this window is gone before the project's stored level is checked and a new
        // window is opened.
        OverlayWindowController overlay(shown.snapshot);
        overlay.move(200, 100);
        const QPoint centre = overlay.geometry().center();
        // Zooming out from 1 lands on 0.75 and keeps the window centre within 2 pixels.
        overlay.zoomOut();
        EXPECT_EQ(overlay.magnification(), 0.75);
        EXPECT_LE((overlay.geometry().center() - centre).manhattanLength(), 2);
        EXPECT_EQ(overlay.zoomLabel()->text(), "75%");
        overlay.zoomOut();
        EXPECT_FALSE(overlay.canZoomOut());
        // At the lowest step, a further zoomOut leaves 0.5 unchanged.
        overlay.zoomOut();
        EXPECT_EQ(overlay.magnification(), 0.5);
    }
    EXPECT_EQ(BarrelPreferencesController::shared().overlayMagnificationLevel(
                  preferencesBarrel(*project)),
        0.5);
    OverlayWindowController reopened(shown.snapshot);
    EXPECT_EQ(reopened.magnification(), 0.5);
}

TEST_F(OverlayWindowTest, theBarFadesAfterThePointerRestsAndReturnsWithIt)
{
    OverlayWindowController overlay(shown.snapshot);
    overlay.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));
    EXPECT_FALSE(overlay.isBarHidden());
    // Resting the pointer inside hides the bar after a wait, and moving it over the viewport
    // brings the bar back at once.
    QCursor::setPos(overlay.mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(Testing::waitUntil([&] { return overlay.isBarHidden(); }));
    QTest::mouseMove(overlay.scrollView()->viewport(), QPoint(30, 30));
    EXPECT_FALSE(overlay.isBarHidden());
    // Staying in front is stored under OverlayStaysInFront.
    overlay.setStaysInFront(true);
    EXPECT_TRUE(QSettings().value("OverlayStaysInFront").toBool());
}

} // namespace
