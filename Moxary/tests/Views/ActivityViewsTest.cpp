/*
 * Widget tests for LoadingBar and ProgressIndicator. They drive the timers by hand through
 * timerTicked and check colours, cycle position, timer state and whether anything is painted.
 * Removing a widget from its parent window is checked to stop it.
 */
#include "ControlsTesting.h"

#include <Moxary/Views/Controls/LoadingBar.h>
#include <Moxary/Views/Controls/ProgressIndicator.h>

#include <QImage>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::pixelOf;
using Moxary::Testing::sameColor;
using Moxary::Testing::transparentHost;

namespace {

// Grabs the widget to an image and reports whether every pixel is fully transparent; over the
// transparent host, that means nothing was painted.
bool isBlank(QWidget& widget)
{
    const QImage image = widget.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
    return true;
}

} // namespace

TEST(LoadingBar, BandsCycleThroughTheColoursStartingAtOnce)
{
    LoadingBar bar(&transparentHost());
    bar.resize(200, 4);
    const auto colors = LoadingBar::defaultColors();
    bar.startAnimating(colors);
    ASSERT_TRUE(bar.isTimerRunning());
    EXPECT_EQ(bar.backgroundColor(), colors.at(0)) << "the first band starts without waiting";
    EXPECT_TRUE(sameColor(pixelOf(bar, { 100, 2 }), colors.at(0).resolve()));
    // The colour shown after each tick: the default set has three colours, and the cycle wraps
    // from 2 back to 0.
    const int expected[] = { 1, 2, 0, 1 };
    for (const int next : expected) {
        bar.timerTicked();
        EXPECT_EQ(bar.backgroundColor(), colors.at(next));
    }
}

TEST(LoadingBar, StartingAgainKeepsTheFirstColoursAndTheCycle)
{
    LoadingBar bar(&transparentHost());
    bar.startAnimating(LoadingBar::defaultColors());
    bar.timerTicked();
    // A start while the bar is already animating ignores the new colours.
    bar.startAnimating({ QColor(Qt::red) });
    EXPECT_EQ(bar.colors(), LoadingBar::defaultColors());
    // After one tick colour 1 is showing, and index() already points at 2.
    EXPECT_EQ(bar.index(), 2);
}

TEST(LoadingBar, StopClosesAtTheNextTickUnlessStartedAgainFirst)
{
    LoadingBar bar(&transparentHost());
    bar.resize(200, 4);
    bar.startAnimating(LoadingBar::defaultColors());
    bar.timerTicked();
    // A stop request followed by a start before the next tick cancels the stop, and the new
    // colours are used.
    bar.setAnimating(false);
    bar.startAnimating({ QColor(Qt::red) });
    EXPECT_TRUE(bar.isTimerRunning());
    EXPECT_EQ(bar.index(), 2) << "the cycle goes on where it was";
    bar.timerTicked();
    EXPECT_EQ(bar.backgroundColor(), ColorRef(QColor(Qt::red))) << "with the new colours";

    bar.setAnimating(false);
    // With no restart, the next tick stops the timer, clears the colour and leaves the bar blank.
    bar.timerTicked();
    EXPECT_FALSE(bar.isTimerRunning());
    EXPECT_FALSE(bar.backgroundColor().has_value());
    EXPECT_TRUE(isBlank(bar));
}

TEST(LoadingBar, LeavingTheWindowRequestsTheStop)
{
    // Allocated on the heap so the bar can be detached from its parent and both can be deleted in
    // a chosen order.
    auto* parent = new QWidget;
    auto* bar = new LoadingBar(parent);
    bar->startAnimating(LoadingBar::defaultColors());
    bar->setParent(nullptr);
    EXPECT_FALSE(bar->isAnimating());
    EXPECT_TRUE(bar->isTimerRunning()) << "the closing waits for the next tick";
    bar->timerTicked();
    EXPECT_FALSE(bar->isTimerRunning());
    delete bar;
    delete parent;
}

TEST(ProgressIndicator, DrawsOnlyWhileSpinningAndWrapsItsPhase)
{
    ProgressIndicator indicator(QColor(Qt::black), &transparentHost());
    indicator.resize(indicator.sizeHint());
    EXPECT_EQ(indicator.sizeHint(), QSize(16, 16));
    EXPECT_TRUE(isBlank(indicator));

    // Starting twice is harmless; the indicator simply keeps spinning.
    indicator.startAnimation();
    indicator.startAnimation();
    EXPECT_TRUE(indicator.isAnimating());
    EXPECT_FALSE(isBlank(indicator));
    // The spoke straight down (k = 5) is at 10.5/24 + 0.1 of full alpha at phase 0; the brightest
    // one (k = 11) sits 30° right of straight up.
    const QColor brightest = pixelOf(indicator, { 11, 3 });
    const QColor opposite = pixelOf(indicator, { 5, 13 });
    EXPECT_GT(brightest.alpha(), opposite.alpha());

    // Twelve ticks bring the phase back to 0 and a thirteenth gives 1, so the phase wraps modulo
    // 12.
    for (int i = 0; i < 12; ++i)
        indicator.timerTicked();
    EXPECT_EQ(indicator.animationIndexOffset(), 0);
    indicator.timerTicked();
    EXPECT_EQ(indicator.animationIndexOffset(), 1);

    indicator.stopAnimation();
    EXPECT_TRUE(isBlank(indicator));
}

TEST(ProgressIndicator, LeavingTheWindowStopsIt)
{
    auto* parent = new QWidget;
    auto* indicator = new ProgressIndicator(QColor(Qt::black), parent);
    indicator->startAnimation();
    // Unlike LoadingBar's stop request, isAnimating() turns false as soon as the indicator is
    // detached.
    indicator->setParent(nullptr);
    EXPECT_FALSE(indicator->isAnimating());
    delete indicator;
    delete parent;
}
