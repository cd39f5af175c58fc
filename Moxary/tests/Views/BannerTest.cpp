/*
 * Tests BannerViewController layout, colours, signals and height-for-width, and Label's ellipsis
 * on the last visible line. The layout tests pin the dismiss cross as a 36×36 square at the right
 * edge, vertically centred. The optional button sits directly left of the cross, and the message
 * is inset 30 from the left, 6 from the top and bottom, and 30 from the button or cross. Button
 * clicks are observed with signal spies, and colours are read from a grabbed image.
 */
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/BannerViewController.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

const QString message
    = QStringLiteral("Real-time updates are disabled due to a connectivity issue.");

} // namespace

TEST(Banner, MessageButtonAndCrossAreLaidOutFromTheRight)
{
    BannerViewController banner(
        BannerViewController::Kind::critical, message, QStringLiteral("Learn more"));
    QWidget* view = banner.view();
    view->resize(800, 48);
    view->show();
    const QRect cross = banner.dismissButton()->geometry();
    // For an 800×48 banner the cross is at x 764 and y 6, and is 36 square.
    EXPECT_EQ(cross, QRect(800 - 36, (48 - 36) / 2, 36, 36));
    const QRect button = banner.button()->geometry();
    EXPECT_EQ(button.right() + 1, cross.left());
    // QRect::center rounds down, so a button 24 high at y 12 has centre 23 and one 25 high at y 12
    // has centre 24; the height % 2 term allows for both.
    EXPECT_EQ(button.center().y(), 48 / 2 - 1 + (button.height() % 2));
    const QRect text = banner.textField()->geometry();
    // The message keeps a 30-pixel left inset and 6-pixel top and bottom insets, so for a 48-pixel
    // banner it spans y 6 to 41.
    EXPECT_EQ(text.left(), 30);
    EXPECT_EQ(text.top(), 6);
    EXPECT_EQ(text.bottom() + 1, 48 - 6);
    EXPECT_EQ(text.right() + 1, button.left() - 30);
}

TEST(Banner, WithoutAButtonTheMessageReachesToThirtyBeforeTheCross)
{
    BannerViewController banner(BannerViewController::Kind::normal, message, std::nullopt);
    QWidget* view = banner.view();
    view->resize(600, 40);
    view->show();
    EXPECT_TRUE(banner.button()->isHidden());
    // With the button hidden, the message ends 30 before the cross: 600 − 36 − 30 = 534.
    EXPECT_EQ(banner.textField()->geometry().right() + 1, 600 - 36 - 30);
}

TEST(Banner, KindChoosesTheColour)
{
    // The normal kind uses the accent colour and the critical kind a fixed orange-red.
    const std::pair<BannerViewController::Kind, QColor> cases[] = {
        { BannerViewController::Kind::normal, Colors::controlAccent().resolve() },
        { BannerViewController::Kind::critical, QColor::fromRgb(238, 103, 35) },
    };
    for (const auto& [kind, colour] : cases) {
        BannerViewController banner(kind, message, std::nullopt);
        banner.view()->resize(400, 40);
        // (4, 3) lies near the top-left corner, clear of the text, so it shows only the background
        // colour; grab renders even though the view is not shown.
        EXPECT_EQ(banner.view()->grab().toImage().pixelColor(4, 3), colour);
    }
}

TEST(Banner, ButtonsReportAndNeverRemoveTheBanner)
{
    BannerViewController banner(
        BannerViewController::Kind::normal, message, QStringLiteral("Learn more"));
    banner.view()->resize(800, 40);
    banner.view()->show();
    QSignalSpy clicked(&banner, &BannerViewController::buttonClicked);
    QSignalSpy dismissed(&banner, &BannerViewController::dismissButtonClicked);
    // Both clicks only emit signals; the final check shows the banner stays visible after the
    // cross is clicked.
    QTest::mouseClick(banner.button(), Qt::LeftButton);
    QTest::mouseClick(banner.dismissButton(), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    // buttonClicked carries the banner itself as its first argument.
    EXPECT_EQ(clicked.front().front().value<BannerViewController*>(), &banner);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_TRUE(banner.view()->isVisible());
}

TEST(Banner, ALongMessageWrapsAndAsksForMoreHeight)
{
    // The doubled message fits on one line at width 2000, giving height 36, and must wrap onto
    // more lines at width 360.
    BannerViewController banner(BannerViewController::Kind::normal,
        message + QLatin1Char(' ') + message, QStringLiteral("Learn more"));
    QWidget* view = banner.view();
    EXPECT_EQ(view->heightForWidth(2000), 36);
    EXPECT_GT(view->heightForWidth(360), 36);
}

TEST(Label, WrappedTextCutsItsLastVisibleLineWithAnEllipsis)
{
    const QString text
        = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    Label cut;
    cut.setWordWrap(true);
    cut.setTruncatesLastVisibleLine(true);
    cut.setPlainText(text);
    // Both labels are one line high plus 2, so only the first line shows; the truncating label
    // must render differently from the merely clipped one.
    cut.resize(90, cut.fontMetrics().height() + 2);
    Label clipped;
    clipped.setWordWrap(true);
    clipped.setPlainText(text);
    clipped.resize(cut.size());
    // The same first line; the truncated one ends in an ellipsis where the clipped one shows a
    // word.
    EXPECT_NE(cut.grab().toImage(), clipped.grab().toImage());
}
