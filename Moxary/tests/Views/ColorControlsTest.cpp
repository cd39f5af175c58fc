/*
 * Checks the colour controls by grabbing them as images through the shared helpers and reading
 * single pixels. It covers the picker button's disc, ring and pressed shade, and the colour view's
 * empty, transparent, highlighted and oval states. It also covers the picker's open width, its
 * hover behaviour and its selection. Views drawn alone hang off the transparent host, so that any
 * pixel they leave unpainted reads as alpha 0. The Picker tests run a real picker in a shown
 * window and park the pointer in the far corner before each test, so every test starts with the
 * picker closed.
 */
#include "ControlsTesting.h"

#include <Moxary/Views/Controls/ColorPicker.h>
#include <Moxary/Views/Controls/ColorPickerButton.h>
#include <Moxary/Views/Controls/ColorView.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::pixelOf;
using Moxary::Testing::sameColor;
using Moxary::Testing::transparentHost;

namespace { } // namespace

TEST(ColorPickerButton, DiscIsInsetTwiceAndTheChosenOneHasARing)
{
    // On a 24-point square an inset of 2.5 taken twice puts the disc between 5 and 19, so rows 6
    // and 12 fall on red and row 20 falls below it.
    ColorPickerButton button(QColor(Qt::red), std::nullopt, 2.5, &transparentHost());
    button.resize(24, 24);
    // Rows of the middle column: ring 0–2.5, gap 2.5–5, disc 5–19.
    EXPECT_EQ(pixelOf(button, { 12, 1 }).alpha(), 0);
    // Row 3 lies in the gap, which stays empty whether or not the button is on.
    EXPECT_EQ(pixelOf(button, { 12, 3 }).alpha(), 0);
    EXPECT_TRUE(sameColor(pixelOf(button, { 12, 6 }), Qt::red));
    EXPECT_TRUE(sameColor(pixelOf(button, { 12, 12 }), Qt::red));
    EXPECT_EQ(pixelOf(button, { 12, 20 }).alpha(), 0);

    // Turning the button on adds the ring in the outer band; it is compared with a tolerance of 60
    // rather than the default 2.
    button.setOn(true);
    EXPECT_TRUE(sameColor(pixelOf(button, { 12, 1 }), Qt::red, 60)) << "the ring";
    EXPECT_EQ(pixelOf(button, { 12, 3 }).alpha(), 0) << "the gap";
    EXPECT_TRUE(sameColor(pixelOf(button, { 12, 12 }), Qt::red));

    // Pressing shades the disc itself, so the centre is compared with the pressed variant of red,
    // resolved to a concrete colour.
    button.setDown(true);
    EXPECT_TRUE(
        sameColor(pixelOf(button, { 12, 12 }), ColorRef(QColor(Qt::red)).pressed().resolve()));
}

TEST(ColorView, DrawsNothingWithoutColourAndShowsTheCheckerboardThroughTransparency)
{
    // Until setColor is called the view has no colour at all, so even the corner pixel where a
    // border would go stays transparent.
    ColorView view(ColorView::Shape::rectangle(0), &transparentHost());
    view.resize(40, 40);
    EXPECT_EQ(pixelOf(view, { 0, 0 }).alpha(), 0) << "no colour, not even a border";
    EXPECT_EQ(pixelOf(view, { 20, 20 }).alpha(), 0);

    // Fully transparent black still counts as a colour, unlike none: the border appears and the
    // checkerboard shows through the interior.
    view.setColor(ColorRef(QColor(0, 0, 0, 0)));
    // The border is the inner half of a 2-point line: 1 point.
    EXPECT_TRUE(
        sameColor(pixelOf(view, { 20, 0 }), Colors::separatorColor().resolve().toRgb(), 255));
    // Columns 9 and 13 on row 9 are taken to fall in neighbouring squares; the check only asks
    // that they differ, not which one is light.
    const QColor light = pixelOf(view, { 9, 9 });
    const QColor dark = pixelOf(view, { 13, 9 });
    EXPECT_EQ(light.alpha(), 255);
    EXPECT_NE(light.rgb(), dark.rgb()) << "neighbouring squares of the checkerboard differ";

    // An opaque colour covers the checkerboard completely at the centre.
    view.setColor(ColorRef(QColor(Qt::blue)));
    EXPECT_TRUE(sameColor(pixelOf(view, { 20, 20 }), Qt::blue));
}

TEST(ColorView, HighlightAddsATwoPointYellowBorderAndAWash)
{
    ColorView view(ColorView::Shape::rectangle(0), &transparentHost());
    view.resize(40, 40);
    view.setColor(ColorRef(QColor(Qt::blue)));
    // With the plain 1-point border, row 1 already shows the fill.
    const QColor plainBorder = pixelOf(view, { 20, 1 });
    EXPECT_TRUE(sameColor(plainBorder, Qt::blue)) << "a plain border is 1 point";
    view.setHighlighted(true);
    const ColorRef yellow = Colors::brightYellow();
    QColor washed = yellow.resolve();
    // Once highlighted, row 1 lies inside the 2-point yellow border.
    EXPECT_TRUE(sameColor(pixelOf(view, { 20, 1 }), washed, 3))
        << "a highlighted border is 2 points";
    // The centre keeps most of its blue (above 120) but gains red above 60 from the yellow wash.
    const QColor centre = pixelOf(view, { 20, 20 });
    EXPECT_GT(centre.red(), 60) << "the wash tints the colour towards yellow";
    EXPECT_GT(centre.blue(), 120);
}

TEST(ColorView, OvalLeavesTheCornersEmpty)
{
    ColorView view(ColorView::Shape::ellipse(), &transparentHost());
    view.resize(40, 40);
    view.setColor(ColorRef(QColor(Qt::blue)));
    // Pixel (1, 1) lies outside the ellipse inscribed in the 40 × 40 box, so it stays transparent.
    EXPECT_EQ(pixelOf(view, { 1, 1 }).alpha(), 0);
    EXPECT_TRUE(sameColor(pixelOf(view, { 20, 20 }), Qt::blue));
}

namespace {

struct Picker : ::testing::Test
{
    void SetUp() override
    {
        window.resize(300, 100);
        // Seven swatches of 16 × 16 in a closed box of 22 × 22, placed at (10, 10) in the window.
        picker = new ColorPicker(ColorPicker::sevenColorPalette(), Colors::backgroundColor(),
            std::nullopt, false, 22, 22, QSizeF(16, 16), &window);
        picker->move(10, 10);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Parking the pointer at (290, 90), outside the picker, lets every test start with the
        // picker closed.
        moveTo({ 290, 90 });
    }

    void moveTo(QPoint point) { QTest::mouseMove(window.windowHandle(), point); }

    QWidget window;
    ColorPicker* picker = nullptr;
};

} // namespace

TEST_F(Picker, OpenWidthFollowsThePaletteArithmetic)
{
    EXPECT_EQ(picker->focusedWidth(), 156);
    // While closed the picker keeps its given size; focusedWidth is the width it opens to.
    EXPECT_EQ(picker->size(), QSize(22, 22));
    ColorPicker flow(ColorPicker::fiveColorPalette(), Colors::backgroundColor(),
        Colors::labelColor().withAlpha(0.1), true, 24, 26, QSizeF(18, 18));
    // The second swatch of this picker sits at 24 + 5 + 18 + 2 = 49: one 18-point swatch and one
    // 2-point gap past the first.
    EXPECT_EQ(flow.focusedWidth(), 130);
    EXPECT_EQ(flow.size(), QSize(24, 26));
    // Swatches start 5 right of the closed width, 2 apart.
    EXPECT_EQ(flow.buttons().at(1)->geometry(), QRect(24 + 5 + 20, 4, 18, 18));
}

TEST_F(Picker, HoverOpensWithShadowAndLeavingClosesIt)
{
    // Over the picker it opens to 156, so x 100 now lies in the filled background beyond the
    // closed 22.
    moveTo({ 20, 20 });
    EXPECT_EQ(picker->width(), 156);
    EXPECT_TRUE(picker->isFilled());
    EXPECT_EQ(picker->shadowOpacity(), 1);
    const QColor fill = pixelOf(*picker, { 100, 11 });
    EXPECT_TRUE(sameColor(fill, Colors::backgroundColor().resolve()));

    // The point (250, 80) is outside the opened picker, which spans x 10 to 166 in the window.
    moveTo({ 250, 80 });
    EXPECT_EQ(picker->width(), 22);
    EXPECT_FALSE(picker->isFilled());
    EXPECT_EQ(picker->shadowOpacity(), 0);
}

TEST_F(Picker, ClickSelectsOnceAndTheSelectedSwatchStaysOn)
{
    QSignalSpy selected(picker, &ColorPicker::colorSelected);
    // The picker is opened first so that the swatches are there to be clicked.
    moveTo({ 20, 20 });
    ColorPickerButton* third = picker->buttons().at(2);
    QTest::mouseClick(third, Qt::LeftButton);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<ColorRef>(), ColorRef(Colors::paletteColors().at(2)));
    EXPECT_TRUE(third->isOn());
    EXPECT_FALSE(picker->buttons().at(0)->isOn());

    // A second click on the already chosen swatch emits nothing, and the swatch stays on.
    QTest::mouseClick(third, Qt::LeftButton);
    EXPECT_EQ(selected.count(), 1) << "the chosen colour again tells nobody";
    EXPECT_TRUE(third->isOn());

    // Passing no colour turns every swatch off.
    picker->setSelectedColor(std::nullopt);
    for (auto* button : picker->buttons())
        EXPECT_FALSE(button->isOn());
}

TEST_F(Picker, ExpansionNotAllowedKeepsTheBoxAsItIs)
{
    picker->setExpansionAllowed(false);
    moveTo({ 20, 20 });
    EXPECT_EQ(picker->width(), 22);
    picker->setExpansionAllowed(true);
    // The pointer leaves and comes back, so that the hover is seen afresh now that expansion is
    // allowed.
    moveTo({ 250, 80 });
    moveTo({ 20, 20 });
    EXPECT_EQ(picker->width(), 156);
    // Disallowing expansion while the picker is open does not close it when the pointer leaves.
    picker->setExpansionAllowed(false);
    moveTo({ 250, 80 });
    EXPECT_EQ(picker->width(), 156) << "an open picker stays open too";
}
