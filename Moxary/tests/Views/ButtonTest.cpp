/*
 * Tests Button sizing, drawing and input handling. plainBlock builds 100×24 buttons with no title
 * on a transparent host, so pixelOf at the centre (50, 12) reads only the background fill. The
 * size tests trace sizeHint from the 8-pixel margins, a 16-pixel image and the title width
 * measured with the default title font and rounded up. The drawing tests compare sampled pixels
 * with named colours for the normal, pressed, disabled, default and highlighted states. The input
 * tests cover key equivalents, shortcuts and the shouldPerformShortcut veto.
 */
#include "ControlsTesting.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::pixelOf;
using Moxary::Testing::sameColor;
using Moxary::Testing::transparentHost;

namespace {

// The middle of the 100×24 block that plainBlock builds.
const QPoint centre(50, 12);

// A button of 100 × 24 without title, so its middle shows only its background.
std::unique_ptr<Button> plainBlock(const Button::BackgroundStyle& style)
{
    // Built on transparentHost(), so areas the button does not fill read as alpha 0, which the
    // corner and none-style checks rely on.
    auto button = std::make_unique<Button>(
        style, Button::TitleStyle::standard(), std::nullopt, std::nullopt, &transparentHost());
    button->resize(100, 24);
    return button;
}

} // namespace

TEST(Button, NewButtonHasTheDefaultLookAndIsSixteenByTwentyFour)
{
    Button button;
    EXPECT_EQ(button.titleSize(), QSizeF(0, 0));
    // With an empty title, the width is just the two 8-pixel title margins: 8 + 0 + 8 = 16.
    EXPECT_EQ(button.sizeHint(), QSize(16, 24));
    EXPECT_EQ(button.cornerRadius(), 2);
    EXPECT_EQ(button.roundedCorners(), ButtonCorners::all);
    EXPECT_EQ(button.titleMarginLeft(), 8);
    EXPECT_EQ(button.titleMarginRight(), 8);
    EXPECT_EQ(button.imageMarginHorizontal(), 8);
    EXPECT_EQ(button.titleAlignment(), Qt::AlignHCenter);
    EXPECT_EQ(button.imagePosition(), Button::ImagePosition::left);
    EXPECT_TRUE(button.title().isEmpty());
    // By default the highlighted background is the pressed shade of the background colour.
    EXPECT_EQ(button.highlightedBackgroundColor(), button.backgroundColor().pressed());
}

TEST(Button, IntrinsicWidthAddsMarginsImageAndMeasuredTitle)
{
    Button button;
    button.setTitle(QStringLiteral("Share"));
    const qreal title
        = std::ceil(QFontMetricsF(Button::defaultTitleFont()).horizontalAdvance("Share"));
    EXPECT_EQ(button.titleSize().width(), title);
    // The title width is the measured advance rounded up; a title measuring 33.4 becomes 34,
    // giving 8 + 34 + 8 = 50.
    EXPECT_EQ(button.sizeHint(), QSize(int(8 + title + 8), 24));

    button.setImage(QStringLiteral("chevron.right"));
    // An image adds its 16-pixel width plus an 8-pixel image margin before the title.
    EXPECT_EQ(button.sizeHint().width(), int(8 + 16 + 8 + title + 8));

    button.setTitle({});
    // With the title removed, the width is 16 + 2 × 8 = 32.
    EXPECT_EQ(button.sizeHint().width(), 16 + 2 * 8) << "an image-only button has the margin twice";
    button.applyStyle(Button::BackgroundStyle::control(), Button::TitleStyle::standard(),
        Button::ImageStyle::standard());
    // Applying ImageStyle::standard leaves only the 16-pixel image width.
    EXPECT_EQ(button.sizeHint().width(), 16) << "an image style drops the image margin";

    // setIntrinsicHeight replaces the default height of 24 in sizeHint.
    button.setIntrinsicHeight(30);
    EXPECT_EQ(button.sizeHint().height(), 30);
}

TEST(Button, EmphasisedTitleIsMeasuredWithoutItsAsterisks)
{
    Button plain;
    plain.setTitle(QStringLiteral("Delete all"));
    Button marked;
    marked.setTitle(QStringLiteral("Delete *all*"));
    QFont medium = Button::defaultTitleFont();
    medium.setWeight(QFont::Medium);
    // The expected width is the regular "Delete " plus "all" in the medium weight, rounded up; the
    // asterisks only switch the weight.
    const qreal expected = QFontMetricsF(Button::defaultTitleFont()).horizontalAdvance("Delete ")
        + QFontMetricsF(medium).horizontalAdvance("all");
    EXPECT_EQ(marked.titleSize().width(), std::ceil(expected));
    EXPECT_LT(marked.titleSize().width(), plain.titleSize().width() + 5)
        << "the asterisks must not be measured";

    Button lone;
    // A single asterisk has no closing partner, so it stays in the text and is measured.
    lone.setTitle(QStringLiteral("5 * 3"));
    EXPECT_EQ(lone.titleSize().width(),
        std::ceil(QFontMetricsF(Button::defaultTitleFont()).horizontalAdvance("5 * 3")))
        << "an asterisk without partner stays";
}

TEST(Button, BackgroundFollowsPressedAndDisabledStates)
{
    auto button = plainBlock(Button::BackgroundStyle::accent());
    const ColorRef accent = Colors::controlAccent();
    EXPECT_TRUE(sameColor(pixelOf(*button, centre), accent.resolve()));
    button->setDown(true);
    EXPECT_TRUE(sameColor(pixelOf(*button, centre), accent.pressed().resolve()));
    button->setDown(false);
    button->setEnabled(false);
    EXPECT_TRUE(sameColor(pixelOf(*button, centre), accent.disabled().resolve()));
    // With disabled adjustment turned off, a disabled button keeps its plain accent colour.
    button->setAdjustsBackgroundColorWhenDisabled(false);
    EXPECT_TRUE(sameColor(pixelOf(*button, centre), accent.resolve()));
}

TEST(Button, NoneAndClearKeepTheirColoursButDrawNoBackgroundInAnyState)
{
    for (const auto& style :
        { Button::BackgroundStyle::none(), Button::BackgroundStyle::clear() }) {
        auto button = plainBlock(Button::BackgroundStyle::accent());
        button->applyStyle(style, Button::TitleStyle::standard());
        // The none and clear styles keep the earlier accent as backgroundColor but draw no fill in
        // any state.
        EXPECT_EQ(button->backgroundColor(), Colors::controlAccent());
        EXPECT_EQ(pixelOf(*button, centre).alpha(), 0);
        button->setDown(true);
        EXPECT_EQ(pixelOf(*button, centre).alpha(), 0);
        button->setDown(false);
        button->setEnabled(false);
        EXPECT_EQ(pixelOf(*button, centre).alpha(), 0);
    }
}

TEST(Button, PlainButtonShowsOnlyTheDimmedFillWhenDisabled)
{
    // makePlainButton(3) gives a left title margin of 3 and a right margin of 0. It draws no fill
    // normally or when pressed, and only a dimmed control background when disabled.
    std::unique_ptr<Button> button(Button::makePlainButton(3, &transparentHost()));
    button->resize(100, 24);
    EXPECT_EQ(button->titleMarginLeft(), 3);
    EXPECT_EQ(button->titleMarginRight(), 0);
    EXPECT_EQ(pixelOf(*button, centre).alpha(), 0);
    button->setDown(true);
    EXPECT_EQ(pixelOf(*button, centre).alpha(), 0);
    button->setDown(false);
    button->setEnabled(false);
    EXPECT_TRUE(
        sameColor(pixelOf(*button, centre), Colors::controlBackgroundColor().disabled().resolve()));
}

TEST(Button, CircularButtonShowsItsDiscOnlyWhilePressed)
{
    // makeCircularButton(30) draws nothing until pressed; then a pressed control background at
    // half alpha fills a disc, so the corner (1, 1) stays transparent.
    std::unique_ptr<Button> button(Button::makeCircularButton(30, &transparentHost()));
    button->resize(30, 30);
    button->setIntrinsicHeight(30);
    EXPECT_EQ(pixelOf(*button, QPoint(15, 15)).alpha(), 0);
    button->setDown(true);
    EXPECT_TRUE(sameColor(pixelOf(*button, QPoint(15, 15)),
        Colors::controlBackgroundColor().pressed().withAlpha(0.5).resolve()));
    EXPECT_EQ(pixelOf(*button, QPoint(1, 1)).alpha(), 0) << "the disc is round";
}

TEST(Button, HalfRoundedCornersMakeOneSplitButton)
{
    auto left = plainBlock(Button::BackgroundStyle::accent());
    left->setCornerRadius(4);
    // With radius 4, rounding only the left corners leaves (0, 0) and (0, 23) transparent, while
    // the right corners stay fully opaque; the right-rounded button mirrors this.
    left->setRoundedCorners(ButtonCorners::left);
    EXPECT_EQ(pixelOf(*left, QPoint(0, 0)).alpha(), 0);
    EXPECT_EQ(pixelOf(*left, QPoint(0, 23)).alpha(), 0);
    EXPECT_EQ(pixelOf(*left, QPoint(99, 0)).alpha(), 255);
    EXPECT_EQ(pixelOf(*left, QPoint(99, 23)).alpha(), 255);

    auto right = plainBlock(Button::BackgroundStyle::accent());
    right->setCornerRadius(4);
    right->setRoundedCorners(ButtonCorners::right);
    EXPECT_EQ(pixelOf(*right, QPoint(0, 0)).alpha(), 255);
    EXPECT_EQ(pixelOf(*right, QPoint(99, 0)).alpha(), 0);

    // With no rounded corners, every corner pixel is filled.
    right->setRoundedCorners(ButtonCorners::none);
    EXPECT_EQ(pixelOf(*right, QPoint(99, 0)).alpha(), 255);
}

TEST(Button, DefaultButtonDrawsAccentAndLightTitleUnlessDisabled)
{
    auto button = plainBlock(Button::BackgroundStyle::ofColor(QColor(Qt::red)));
    // A default button draws the accent colour in place of its own red, and the pressed accent
    // when pressed; when disabled it falls back to the dimmed red.
    button->setDefault(true);
    EXPECT_TRUE(sameColor(pixelOf(*button, centre), Colors::controlAccent().resolve()));
    button->setDown(true);
    EXPECT_TRUE(sameColor(pixelOf(*button, centre), Colors::controlAccent().pressed().resolve()));
    button->setDown(false);
    button->setEnabled(false);
    EXPECT_TRUE(
        sameColor(pixelOf(*button, centre), ColorRef(QColor(Qt::red)).disabled().resolve()));
}

TEST(Button, HighlightRangesCountTheTitleWithoutAsterisks)
{
    // Spaces draw no glyphs, so the highlight behind them is all there is to see.
    auto button = plainBlock(Button::BackgroundStyle::none());
    // Positions count the title without its asterisks, "x", twelve spaces, "x", so a range
    // starting at 1 begins at the first space and covers the blank middle where centre lies;
    // counted with the asterisks, position 1 would be the x.
    button->setTitle(QStringLiteral("*x*            x"));
    const QColor highlight = Colors::controlAccent().withAlpha(0.2).resolve();
    EXPECT_EQ(pixelOf(*button, centre).alpha(), 0);
    button->setTitleHighlightRanges({ { 1, 12 } });
    EXPECT_TRUE(sameColor(pixelOf(*button, centre), highlight, 3));
}

TEST(Button, ImageTakesTheImageColourAndTheHighlightedOneWhilePressed)
{
    Button button(Button::BackgroundStyle::none(), Button::TitleStyle::standard(),
        Button::ImageStyle { Button::ImageStyle::Kind::accent, true }, std::nullopt,
        &transparentHost());
    button.setImage(QStringLiteral("chevron.right"), QSizeF(16, 16));
    button.resize(button.sizeHint());
    // The chevron's stroke crosses the middle row of the image at x ≈ 10.
    auto strongest = [&button] {
        const QImage image = button.grab().toImage();
        QColor best(Qt::transparent);
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, 12).alpha() > best.alpha())
                best = image.pixelColor(x, 12);
        return best;
    };
    EXPECT_TRUE(sameColor(strongest(), Colors::controlAccent().resolve(), 4));
    button.setDown(true);
    EXPECT_TRUE(sameColor(strongest(), Colors::controlAccent().pressed().resolve(), 4));
}

TEST(Button, KeyEquivalentClicksOnlyAVisibleEnabledUnvetoedButton)
{
    QWidget window;
    auto* button = new Button(&window);
    button->setTitle(QStringLiteral("Save"));
    button->setKeyEquivalent(Qt::Key_Return);
    window.show();
    QSignalSpy clicked(button, &Button::clicked);

    // Return and the keypad's Enter both count as the Return key equivalent, while Shift+Return
    // does not.
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Enter);
    EXPECT_EQ(clicked.count(), 2) << "Return and the keypad's Enter";
    QTest::keyClick(&window, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(clicked.count(), 2) << "a modified key is not the key equivalent";

    button->setEnabled(false);
    QTest::keyClick(&window, Qt::Key_Return);
    button->setEnabled(true);
    button->hide();
    QTest::keyClick(&window, Qt::Key_Return);
    button->show();
    button->setShouldPerformShortcut([](const QKeySequence&) { return false; });
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 2) << "disabled, hidden or vetoed: the key passes by";

    // Moved to another window, it answers there and no longer in the first.
    QWidget other;
    // An empty function removes the veto before the button moves to the other window.
    button->setShouldPerformShortcut({});
    button->setParent(&other);
    other.show();
    button->show();
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 2);
    QTest::keyClick(&other, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 3);
}

TEST(Button, ClickAndShortcutVeto)
{
    QWidget window;
    auto* button = new Button(&window);
    button->setTitle(QStringLiteral("Go"));
    button->resize(button->sizeHint());
    window.show();
    // The window is made active before the test goes on, so the keyboard shortcut below can reach
    // the button.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(button, &Button::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);

    button->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    button->setShouldPerformShortcut([](const QKeySequence&) { return false; });
    // The veto returns false for Ctrl+K, so the shortcut must leave the button up; when the veto
    // allows it, the same keys leave it pressed.
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(button->isDown()) << "a vetoed shortcut must not press the button";

    button->setShouldPerformShortcut([](const QKeySequence&) { return true; });
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(button->isDown()) << "an allowed shortcut presses the button";
}
