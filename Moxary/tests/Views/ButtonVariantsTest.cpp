/*
 * Tests for the button variants: each test builds one button, sets it up, then checks its size
 * hint, title margins, cursor, emitted signals or pixels sampled from a grab. Buttons whose pixels
 * are read are parented to transparentHost(), and the checks treat alpha 0 as "nothing drawn
 * here". sameColor compares within a tolerance, 4 in most calls here, so antialiased edges of
 * rings and dots still match.
 */
#include "ControlsTesting.h"

#include <Moxary/Views/Controls/CursorButton.h>
#include <Moxary/Views/Controls/DottedButton.h>
#include <Moxary/Views/Controls/ExpandingButton.h>
#include <Moxary/Views/Controls/ImportButton.h>
#include <Moxary/Views/Controls/TouchForwardingButton.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::pixelOf;
using Moxary::Testing::sameColor;
using Moxary::Testing::transparentHost;

namespace { } // namespace

// The minimum size wins while the title fits: "Parts" gives exactly 154 × 30. A longer title
// widens the hint past 154, but the height stays at the minimum 30.
TEST(ExpandingButton, MinimumSizeBoundsTheWidthAndGivesTheHeight)
{
    ExpandingButton button;
    button.setMinSize({ 154, 30 });
    button.setTitle(QStringLiteral("Parts"));
    EXPECT_EQ(button.sizeHint(), QSize(154, 30));
    button.setTitle(QStringLiteral("A title far too long for one hundred and fifty points"));
    EXPECT_GT(button.sizeHint().width(), 154);
    EXPECT_EQ(button.sizeHint().height(), 30);
}

TEST(ExpandingButton, ReservingRoomAddsTheSecondaryImageOnTheOtherSide)
{
    ExpandingButton button;
    button.applyDropdownLook(QStringLiteral("chevron.right"), std::nullopt);
    ASSERT_EQ(button.imagePosition(), Button::ImagePosition::right);
    button.setTitleMarginLeft(6);
    button.setImageMarginHorizontal(8);
    button.setSecondaryImage(QStringLiteral("icChevronDown"));
    // With these margins one call raises titleMarginLeft from 6 to 30, so each call adds 24.
    button.reserveSecondaryImageSpace();
    EXPECT_EQ(button.titleMarginLeft(), 30);
    button.reserveSecondaryImageSpace();
    EXPECT_EQ(button.titleMarginLeft(), 54) << "each call adds again";
}

TEST(ExpandingButton, SecondaryImageIsDrawnOppositeTheMainOne)
{
    ExpandingButton button(&transparentHost());
    button.applyStyle(Button::BackgroundStyle::none(), Button::TitleStyle::standard());
    button.setImageColor(ColorRef(QColor(Qt::red)));
    button.setMinSize({ 100, 24 });
    button.setSecondaryImage(QStringLiteral("icChevronDown"));
    button.resize(100, 24);
    // Main image on the left: the chevron sits 8 from the right edge, spanning x 76–92.
    const QImage image = button.grab().toImage();
    // Each pixel with alpha above 128 counts as drawn. It goes to `right` if it lies in the
    // chevron's span x 76–92 and to `left` otherwise, so any ink outside that span fails the test.
    int right = 0;
    int left = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 100; ++x)
            if (image.pixelColor(x, y).alpha() > 128)
                (x >= 76 && x < 92 ? right : left) += 1;
    EXPECT_GT(right, 0);
    EXPECT_EQ(left, 0);
}

TEST(TouchForwardingButton, HoldingTheAreaPressesTheVisibleButton)
{
    QWidget window;
    auto* visible = new Button(&window);
    auto* area = new TouchForwardingButton(&window);
    area->setGeometry(0, 0, 100, 60);
    area->setForwardedButton(visible);
    window.show();
    // The spy watches the area, not the visible button, so the counts below are clicks on the area
    // itself.
    QSignalSpy clicked(area, &Button::clicked);
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_TRUE(visible->isDown());
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_FALSE(visible->isDown());
    EXPECT_EQ(clicked.count(), 1);

    // With the forwarded button deleted, the grab paints the area once more and the click still
    // reaches the area's own clicked signal.
    delete visible;
    area->grab();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(clicked.count(), 2) << "a forwarded button that has gone away changes nothing";
}

TEST(ImportButton, RingShowsTheFinishedShareFromTheTop)
{
    ImportButton button(&transparentHost());
    button.resize(24, 24);
    const QColor accent = Colors::controlAccent().resolve();
    const QColor control = Colors::controlBackgroundColor().resolve();
    const QPoint top(12, 2), upperRight(18, 5), left(2, 12), centre(12, 12);
    struct Case
    {
        double fraction;
        QColor top, upperRight, left;
    };
    // Probe points sit on the ring: top (12, 2), upper right (18, 5), left (2, 12). A quarter
    // colours the top and upper right but not the left. 1.5 is expected to draw the same full ring
    // as 1.
    const Case cases[] = {
        { 0, control, control, control },
        { 0.25, accent, accent, control },
        { 1, accent, accent, accent },
        { 1.5, accent, accent, accent },
    };
    for (const auto& c : cases) {
        // The fraction is printed with any failure, so the failing case can be told apart.
        SCOPED_TRACE(c.fraction);
        button.setFractionCompleted(c.fraction);
        EXPECT_TRUE(sameColor(pixelOf(button, top), c.top, 4));
        EXPECT_TRUE(sameColor(pixelOf(button, upperRight), c.upperRight, 4));
        EXPECT_TRUE(sameColor(pixelOf(button, left), c.left, 4));
        EXPECT_EQ(pixelOf(button, centre).alpha(), 0) << "a ring, not a disc";
    }
    // In the failed state the ring at the upper-right probe takes the orange label colour instead
    // of the accent.
    button.setFailed(true);
    EXPECT_TRUE(sameColor(pixelOf(button, { 18, 5 }), Colors::orangeLabelColor().resolve(), 4));
}

TEST(DottedButton, StyleTableGivesMarginsAndSizes)
{
    DottedButton button;
    // With no colour set, only the 1-point gap is left; a colour adds 18 in the default style and
    // 16 in smaller().
    EXPECT_EQ(button.titleMarginLeft(), 1) << "no colour: the gap only";
    button.setColor(ColorRef(QColor(Qt::green)));
    EXPECT_EQ(button.titleMarginLeft(), 18 + 1);
    EXPECT_EQ(button.titleMarginRight(), 4);
    EXPECT_EQ(button.sizeHint().height(), 22);

    // big(100) is expected to give a width of at least 100 and a height of 30.
    button.setStyle(DottedButton::Style::big(100));
    EXPECT_GE(button.sizeHint().width(), 100);
    EXPECT_EQ(button.sizeHint().height(), 30);

    button.setStyle(DottedButton::Style::smaller());
    EXPECT_EQ(button.titleMarginLeft(), 16 + 1);
    EXPECT_EQ(button.sizeHint().height(), 20);
}

TEST(DottedButton, MediumDotOnlyIsASquareWithTheDotTwelveFromTheLeft)
{
    DottedButton button(&transparentHost());
    button.setStyle(DottedButton::Style::medium());
    button.setColor(ColorRef(QColor(Qt::green)));
    // With the title hidden the margin drops to 0 and the hint becomes the 24 × 24 square. The
    // pixel at (18, 12) is the green dot, and (6, 12) is left empty.
    button.setHideTitle(true);
    button.applyStyle(Button::BackgroundStyle::none(), Button::TitleStyle::standard());
    EXPECT_EQ(button.sizeHint(), QSize(24, 24));
    EXPECT_EQ(button.titleMarginLeft(), 0);
    button.resize(24, 24);
    EXPECT_TRUE(sameColor(pixelOf(button, { 18, 12 }), Qt::green));
    EXPECT_EQ(pixelOf(button, { 6, 12 }).alpha(), 0);
}

TEST(CursorButton, KeepsTheTextCursorAndDrawsNoBackground)
{
    CursorButton button(&transparentHost());
    button.resize(60, 24);
    // The I-beam is expected from the start. setCursorShape must not replace it, and the sample at
    // (30, 12) must stay transparent whether the button is down or not.
    EXPECT_EQ(button.cursor().shape(), Qt::IBeamCursor);
    button.setCursorShape(Qt::PointingHandCursor);
    EXPECT_EQ(button.cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(pixelOf(button, { 30, 12 }).alpha(), 0);
    button.setDown(true);
    EXPECT_EQ(pixelOf(button, { 30, 12 }).alpha(), 0);
}
