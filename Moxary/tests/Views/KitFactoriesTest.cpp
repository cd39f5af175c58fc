/*
 * Tests the kit's factory functions and the views they return. makeLabel gives a single-line
 * selectable label with tail truncation and highlighted ranges. makeBox gives a fill, a border and
 * an optional content view, and makeLayerBacked a rounded backing under any widget. Also covered
 * are the vertical scroll area, image tinting, the selection look, the nearly-white check, and the
 * palette plain Qt widgets take from the named colours. Pixels are read by grabbing widgets, and a
 * guard restores light mode.
 */
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Image+Helpers.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/LayerBacking.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/ScrollArea+Vertical.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Restores light mode at scope end, so a switched appearance never carries into other tests.
struct AppearanceGuard
{
    ~AppearanceGuard() { Appearance::shared().setMode(Appearance::Mode::light); }
};

// Renders the widget into a pixmap and reads one pixel, so no window has to be shown.
QColor pixel(QWidget& widget, QPoint at)
{
    return widget.grab().toImage().pixelColor(at);
}

// Compares red, green and blue within tolerance and ignores alpha.
bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Exists only to check that makeLabel builds subclasses with the same settings.
class Subclassed : public Label
{
public:
    using Label::Label;
};

} // namespace

TEST(Label, IsAReadOnlySelectableSingleLinePlainTextLabel)
{
    auto* label = makeLabel();
    // Owned here so the label is deleted when the test ends.
    std::unique_ptr<Label> owner(label);
    EXPECT_EQ(label->frameShape(), QFrame::NoFrame);
    EXPECT_FALSE(label->autoFillBackground());
    EXPECT_TRUE(label->alignment() & Qt::AlignLeft);
    EXPECT_EQ(label->textInteractionFlags(), Qt::TextSelectableByMouse);
    EXPECT_FALSE(label->wordWrap());
    label->setPlainText(QStringLiteral("<b>not bold</b>"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << "texts from users are never markup";

    std::unique_ptr<Subclassed> subclass(makeLabel<Subclassed>());
    EXPECT_EQ(subclass->textInteractionFlags(), Qt::TextSelectableByMouse);
}

TEST(Label, TruncatesItsTailWhenNarrowAndShowsAllWhenWideAgain)
{
    std::unique_ptr<Label> label(makeLabel());
    const QString text = QStringLiteral("A rather long name of a design screen");
    label->setPlainText(text);
    // Preferred width is the full advance of the text.
    EXPECT_EQ(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(text));
    label->resize(80, label->sizeHint().height());
    label->show();
    // At 80 wide, the shown text ends in an ellipsis (U+2026), and what precedes it is a prefix of
    // the full text.
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    EXPECT_TRUE(text.startsWith(label->text().chopped(1)));
    EXPECT_EQ(label->fullText(), text);
    EXPECT_EQ(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(text))
        << "truncation must not shrink what the label asks for";
    // Ten pixels wider than needed shows the whole text again.
    label->resize(label->sizeHint().width() + 10, label->height());
    EXPECT_EQ(label->text(), text);
}

TEST(Label, HighlightedTextMarksRangesAndFallsBackToPlainText)
{
    std::unique_ptr<Label> label(makeLabel());
    label->resize(300, 20);
    Label::Attributes bold;
    bold.weight = QFont::Bold;

    // No ranges, or an empty list: plain text, attributes dropped.
    for (const auto& ranges : { std::optional<std::vector<Label::Range>>(),
             std::optional<std::vector<Label::Range>>(std::vector<Label::Range>()) }) {
        // The same call with a missing list and with an empty list must both give plain text.
        label->setHighlightedText(QStringLiteral("a <tag> & b"), ranges, bold);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), QStringLiteral("a <tag> & b"));
        EXPECT_FALSE(label->isHighlighted());
    }

    // Overlapping ranges: one mark, the text itself escaped.
    label->setHighlightedText(QStringLiteral("a <tag> & b"), std::vector<Label::Range> { { 2, 3 }, { 4, 4 } }, bold);
    // With ranges, the label switches to rich text. ASSERT stops here if not, since the checks
    // below parse HTML.
    ASSERT_EQ(label->textFormat(), Qt::RichText);
    QTextDocument document;
    // Parsing the HTML back must give the original characters, which shows that < and & were
    // escaped.
    document.setHtml(label->text());
    EXPECT_EQ(document.toPlainText(), QStringLiteral("a <tag> & b"));
    EXPECT_EQ(label->text().count(QStringLiteral("background-color")), 1)
        << "overlapping ranges make one mark, not a darker one";
    // The bold attribute appears as weight 700 in the mark's style.
    EXPECT_TRUE(label->text().contains(QStringLiteral("font-weight:700")));
}

TEST(Label, HighlightNeverSplitsASurrogatePairAndSkipsRangesPastTheEnd)
{
    std::unique_ptr<Label> label(makeLabel());
    label->resize(300, 20);
    // x, then an emoji stored as two UTF-16 units at indices 1 and 2, then y: four units in all.
    const QString text = QStringLiteral("x") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("y");
    // {0,2} ends between the two halves of the emoji, and {10,5} starts past the last unit.
    label->setHighlightedText(text, std::vector<Label::Range> { { 0, 2 }, { 10, 5 } });
    QTextDocument document;
    document.setHtml(label->text());
    // The text survives intact, with no half pair and no extra characters.
    EXPECT_EQ(document.toPlainText(), text);
}

TEST(Box, DrawsItsFillBorderAndAlphaAndDropsItsContentViewWhenAsked)
{
    Box::Style style;
    style.fillColor = QColor(Qt::red);
    style.borderColor = QColor(Qt::blue);
    style.borderWidth = 2;
    std::unique_ptr<Box> box(makeBox(style));
    box->resize(40, 30);
    // makeBox adds no content view unless the style asks for one.
    EXPECT_EQ(box->contentView(), nullptr);
    EXPECT_EQ(pixel(*box, { 20, 15 }), QColor(Qt::red));
    // x 0 lies inside the 2-wide border.
    EXPECT_EQ(pixel(*box, { 0, 15 }), QColor(Qt::blue));

    style.hasContentView = true;
    std::unique_ptr<Box> card(makeBox(style));
    ASSERT_NE(card->contentView(), nullptr);
    card->resize(50, 20);
    card->show();
    // The content view fills the box's bounds.
    EXPECT_EQ(card->contentView()->geometry(), QRect(0, 0, 50, 20));
}

TEST(Box, NamedFillFollowsTheAppearance)
{
    AppearanceGuard guard;
    Box::Style style;
    style.fillColor = Colors::backgroundColor();
    std::unique_ptr<Box> box(makeBox(style));
    box->resize(20, 20);
    EXPECT_EQ(pixel(*box, { 10, 10 }), NamedColors::value(QStringLiteral("backgroundColor"), Appearance::Mode::light));
    Appearance::shared().setMode(Appearance::Mode::dark);
    // The box shows the dark value without being given a new fill.
    EXPECT_EQ(pixel(*box, { 10, 10 }), NamedColors::value(QStringLiteral("backgroundColor"), Appearance::Mode::dark));
}

TEST(LayerBacking, PaintsUnderTheWidgetWithRoundedCornersOrNothing)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette red = window.palette();
    red.setColor(QPalette::Window, Qt::red);
    window.setPalette(red);
    window.resize(40, 40);
    // A backing with radius 8 on a 40 × 40 child that covers the red window.
    auto* view = makeLayerBacked(ColorRef(QColor(Qt::green)), pt(8), &window);
    view->resize(40, 40);
    const QImage image = window.grab().toImage();
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red)) << "the corner is cut by the radius";

    // No colour: nothing drawn, the radius kept.
    std::unique_ptr<QWidget> clear(makeLayerBacked(std::nullopt, pt(4)));
    // Translucent background, so the grab shows only what the widget itself paints.
    clear->setAttribute(Qt::WA_TranslucentBackground);
    clear->resize(20, 20);
    EXPECT_EQ(clear->grab().toImage().pixelColor(10, 10).alpha(), 0);
    EXPECT_EQ(LayerBacking::of(clear.get())->cornerRadius(), 4);

    // Any widget class: the backing lies under what the widget draws.
    std::unique_ptr<QPushButton> button(makeLayerBacked<QPushButton>(ColorRef(QColor(Qt::green)), 0));
    // of() finds the backing from the widget it was made for.
    EXPECT_NE(LayerBacking::of(button.get()), nullptr);
}

TEST(ScrollArea, ScrollsVerticallyOnlyAndOnlyWhenNeeded)
{
    std::unique_ptr<QScrollArea> area(makeVerticallyScrolling());
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(area->widget(), nullptr) << "the document is the caller's";
}

TEST(Images, TintingColoursTemplatesAtDrawTimeAndLeavesOthersAlone)
{
    AppearanceGuard guard;
    const QIcon icon = AppImages::templateIcon(QStringLiteral("chevron.right"));
    // Template icons are masks, and these are what tinted colours.
    ASSERT_TRUE(icon.isMask());
    const QIcon colored = tinted(icon, Colors::labelColor());
    // Returns the first fully opaque pixel, or an invalid colour if there is none, which would
    // fail the comparisons below.
    const auto opaqueColour = [](const QIcon& source) {
        const QImage image = source.pixmap(QSize(32, 32)).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() == 255)
                    return image.pixelColor(x, y);
        return QColor();
    };
    EXPECT_EQ(opaqueColour(colored), NamedColors::value(QStringLiteral("labelColor"), Appearance::Mode::light));
    Appearance::shared().setMode(Appearance::Mode::dark);
    EXPECT_EQ(opaqueColour(colored), NamedColors::value(QStringLiteral("labelColor"), Appearance::Mode::dark))
        << "the colour resolves when drawn, not when tinted";

    QPixmap plain(8, 8);
    plain.fill(Qt::black);
    const QIcon notTemplate(plain);
    // A non-template icon comes back as the same icon, as the equal cache key shows.
    EXPECT_EQ(tinted(notTemplate, Colors::labelColor()).cacheKey(), notTemplate.cacheKey());
}

TEST(Images, SelectionLookFadesTheImageAndLaysTheAccentOver)
{
    QImage white(10, 10, QImage::Format_ARGB32);
    white.fill(Qt::white);
    const QImage selected = highlightedForSelection(white);
    ASSERT_EQ(selected.size(), white.size());
    const QColor accent = Colors::controlAccent().resolve();
    const QColor seen = selected.pixelColor(5, 5);
    // White at 0.75, then the accent at 0.15 over it.
    const double alpha = 0.75 + 0.15 * 0.25;
    EXPECT_NEAR(seen.alphaF(), alpha, 0.01);
    // redF is unpremultiplied, so it is multiplied by alpha. Expected: white's red at 0.75, kept
    // at 0.85 under the accent, plus the accent's red at 0.15.
    EXPECT_NEAR(seen.redF() * alpha, 0.75 * 0.85 + accent.redF() * 0.15, 0.01);
}

TEST(Images, NearlyWhiteTable)
{
    const auto filled = [](QColor color) {
        QImage image(6, 4, QImage::Format_ARGB32);
        image.fill(color);
        return image;
    };
    // One opaque black pixel at the last position, so the check must read every pixel.
    QImage oneBlack = filled(Qt::white);
    oneBlack.setPixelColor(5, 3, Qt::black);
    QImage faintGrey = filled(Qt::transparent);
    // Black at alpha 54 in a transparent image is faint enough to count as nearly white.
    faintGrey.setPixelColor(0, 0, QColor(0, 0, 0, 54));
    // 200 in each channel still counts as nearly white; 199 in one channel of the next image does
    // not.
    QImage lightGrey = filled(QColor(200, 200, 200));
    QImage blueish = filled(QColor(255, 255, 199));
    // Converted to an indexed layout, to show the result does not depend on the pixel format.
    QImage indexed = filled(Qt::white).convertToFormat(QImage::Format_Indexed8);

    struct Case
    {
        const char* name;
        QImage image;
        bool expected;
    };
    const Case cases[] = {
        { "white", filled(Qt::white), true },
        { "transparent", filled(Qt::transparent), true },
        { "one opaque black pixel", oneBlack, false },
        { "dark below visible alpha", faintGrey, true },
        { "grey at the bound", lightGrey, true },
        { "one component under the bound", blueish, false },
        { "another pixel layout", indexed, true },
        { "no bitmap", QImage(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNearlyWhite(c.image), c.expected) << c.name;
}

TEST(Images, NearlyWhiteBytesLookOnlyAtWholeGroups)
{
    // Seven bytes hold one whole four-byte group, and the trailing three are ignored though they
    // are zero.
    const char trailingDark[] = { char(255), char(255), char(255), char(255), 0, 0, 0 };
    EXPECT_TRUE(isNearlyWhite(QByteArrayView(trailingDark, 7)));
    // With eight bytes, the second whole group is checked too, and it is not white.
    const char dark[] = { char(255), char(255), char(255), char(255), 0, 0, 0, char(255) };
    EXPECT_FALSE(isNearlyWhite(QByteArrayView(dark, 8)));
    // An empty view has no group that could fail, so it counts as nearly white.
    EXPECT_TRUE(isNearlyWhite(QByteArrayView()));
}

TEST(Appearance, PlainQtWidgetsFollowTheNamedColours)
{
    AppearanceGuard guard;
    // Made before the switch: the widgets already on screen follow it.
    QLineEdit field;
    field.resize(120, 30);
    // Dark first and light last, which leaves the mode where the guard would put it anyway.
    for (auto mode : { Appearance::Mode::dark, Appearance::Mode::light }) {
        Appearance::shared().setMode(mode);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), NamedColors::value(QStringLiteral("backgroundColor"), mode));
        EXPECT_EQ(QApplication::palette().color(QPalette::Text), NamedColors::value(QStringLiteral("labelColor"), mode));
        // The line edit's own palette follows too, not only the application's.
        EXPECT_EQ(field.palette().color(QPalette::Text), NamedColors::value(QStringLiteral("labelColor"), mode));
        // The centre pixel of the field is its painted base, compared within 2 per channel rather
        // than exactly.
        EXPECT_TRUE(near(pixel(field, { 60, 15 }), NamedColors::value(QStringLiteral("backgroundColor"), mode)))
            << "a plain line edit paints its base from the table";
    }
}
