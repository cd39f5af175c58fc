/*
 * Checks how Label sizes, wraps, truncates and colours its text. Column places a Label in a
 * zero-margin vertical layout, with an optional stretch below it, and layOut gives it the geometry
 * a shown window would. wrappedTextHeight measures the same text with QFontMetrics alone, so the
 * label's height can be compared against a figure that does not come from Label. The tests run
 * tables of cases through that path. They also check the size hint with explicit line breaks, how
 * setWordWrap changes the size policy, and that the label paints its own colour inside several
 * kinds of parent, counted by pixelsNear.
 */
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace Moxary;

namespace {

// The text is long enough to need several lines in an 80 or 160 pixel column, and the assertions
// expect it to fit on one line at 1200.
const QString longText = QStringLiteral("Every screen of the checkout flow keeps its own notes, versions and assets");

// A label in a column of a given width with room to spare below it, laid out as a window shows it.
struct Column
{
    // With stretch the spare height goes to the stretch, so the label's height shows what it asks
    // for. Without it the label is the layout's only item and could be handed all 600 pixels
    // unless its size policy holds it, which is what the case without stretch checks.
    explicit Column(bool stretch)
    {
        auto* layout = new QVBoxLayout(&host);
        // Zero margins and spacing make the label exactly as wide as the column, which the tests
        // assert with an exact comparison.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(label);
        if (stretch)
            layout->addStretch(1);
    }

    void layOut(int width)
    {
        // 600 pixels is far more than any case needs, so any height the label takes beyond its
        // text shows up.
        host.resize(width, 600);
        host.show();
        // Activating the layout and then processing events lets pending layout and resize events
        // run before the tests read the geometry.
        host.layout()->activate();
        QApplication::processEvents();
    }

    QWidget host;
    // Adding the label to host's layout in the constructor makes host its parent, so host's
    // destruction also deletes the label.
    Label* label = makeLabel();
};

// How tall the text is when broken into lines no wider than `width`, measured without the label.
int wrappedTextHeight(const QFont& font, const QString& text, int width)
{
    // The 100'000 pixel height only keeps the bounding rectangle from clipping, so the width alone
    // decides the line breaks.
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 100'000), Qt::TextWordWrap, text).height();
}

} // namespace

TEST(LabelWrapping, AWrappedLabelTakesTheHeightItsWidthNeedsAndASingleLineKeepsOneLine)
{
    struct Case
    {
        bool wraps;
        bool highlighted;
        bool stretch;
        int width;
    };
    // The cases cover a label without wrapping in narrow and wide columns, one without the
    // stretch, highlighted text, and wrapping at 80, 160 and 1200 pixels.
    const Case cases[] = {
        { false, false, true, 80 },
        { false, false, true, 1200 },
        { false, false, false, 80 },
        { false, true, true, 80 },
        { true, false, true, 80 },
        { true, false, true, 160 },
        { true, false, true, 1200 },
        { true, true, true, 80 },
        { true, true, true, 1200 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "wraps " << c.wraps << ", highlighted " << c.highlighted
                                          << ", stretch " << c.stretch << ", width " << c.width);
        Column column(c.stretch);
        Label& label = *column.label;
        label.setWordWrap(c.wraps);
        // Highlighted text goes through a different setter, so these cases check that it sizes the
        // same way as plain text.
        if (c.highlighted)
            label.setHighlightedText(longText, std::vector<Label::Range> { { 6, 6 }, { 30, 5 } });
        else
            label.setPlainText(longText);
        column.layOut(c.width);

        const QFontMetrics metrics(label.font());
        // This holds in every case because the column has no margins.
        EXPECT_EQ(label.width(), c.width);
        if (!c.wraps) {
            // One line, however narrow the column and however much room is left below.
            EXPECT_EQ(label.height(), metrics.height());
            // The size hint must also be one line, or a layout could still give the label more
            // height later.
            EXPECT_EQ(label.sizeHint().height(), metrics.height());
            continue;
        }
        // Integer division rounds down, so this line count can only be an undercount. For example,
        // a measured 51 pixels at a line spacing of 17 gives 3 lines.
        const int lines = wrappedTextHeight(label.font(), longText, c.width) / metrics.lineSpacing();
        // Equal heights show that the layout honoured the label's height-for-width at its actual
        // width.
        EXPECT_EQ(label.height(), label.heightForWidth(c.width));
        EXPECT_GE(label.height(), lines * metrics.lineSpacing());
        // The threshold of 200 separates the narrow cases (80 and 160) from the wide one (1200).
        if (c.width < 200)
            EXPECT_GE(lines, 3) << "the text must not fit a narrow column on one line";
        else
            EXPECT_LT(label.height(), 2 * metrics.lineSpacing()) << "a wide column shows one line";
    }
}

TEST(LabelWrapping, LineBreaksOfTheTextCountAtItsNaturalWidth)
{
    std::unique_ptr<Label> label(makeLabel());
    const QFontMetrics metrics(label->font());
    // The text has two explicit line breaks, which makes three lines when wrapping is on.
    label->setPlainText(QStringLiteral("First line\nSecond line\nThird line"));
    EXPECT_EQ(label->sizeHint().height(), metrics.height()) << "a single line shows no breaks";
    label->setWordWrap(true);
    // With wrapping on, the hint covers all three lines but stays under four, even though no width
    // constrains it.
    EXPECT_GE(label->sizeHint().height(), 3 * metrics.lineSpacing());
    EXPECT_LT(label->sizeHint().height(), 4 * metrics.lineSpacing());
}

TEST(LabelWrapping, WrapFreesOnlyTheFixedHeightOfASingleLineAndTurningItOffRestoresIt)
{
    // before and between are the vertical policies a caller sets before and during wrapping, with
    // nullopt meaning none. wrapping and unwrapped are the vertical policies expected once
    // wrapping is turned on and then off.
    struct Case
    {
        std::optional<QSizePolicy::Policy> before; // what the caller set before wrapping
        std::optional<QSizePolicy::Policy> between; // what the caller set while wrapping
        QSizePolicy::Policy wrapping;
        QSizePolicy::Policy unwrapped;
    };
    // Case by case: with nothing set, wrapping turns Fixed into Preferred and turning it off
    // restores Fixed. A policy set before wrapping is left alone. A policy set while wrapping
    // survives when wrapping is turned off, even Fixed.
    const Case cases[] = {
        { std::nullopt, std::nullopt, QSizePolicy::Preferred, QSizePolicy::Fixed },
        { QSizePolicy::Maximum, std::nullopt, QSizePolicy::Maximum, QSizePolicy::Maximum },
        { std::nullopt, QSizePolicy::Expanding, QSizePolicy::Expanding, QSizePolicy::Expanding },
        { std::nullopt, QSizePolicy::Fixed, QSizePolicy::Fixed, QSizePolicy::Fixed },
    };
    for (const Case& c : cases) {
        // A missing policy shows as -1 in the trace.
        SCOPED_TRACE(::testing::Message() << "before " << (c.before ? int(*c.before) : -1) << ", between "
                                          << (c.between ? int(*c.between) : -1));
        std::unique_ptr<Label> label(makeLabel());
        if (c.before)
            label->setSizePolicy(QSizePolicy::Preferred, *c.before);
        label->setWordWrap(true);
        if (c.between)
            label->setSizePolicy(QSizePolicy::Preferred, *c.between);
        EXPECT_EQ(label->sizePolicy().verticalPolicy(), c.wrapping);
        EXPECT_TRUE(label->hasHeightForWidth());
        label->setWordWrap(false);
        EXPECT_EQ(label->sizePolicy().verticalPolicy(), c.unwrapped);
        EXPECT_FALSE(label->hasHeightForWidth());
        // Only the vertical policy may change. The horizontal one stays at the Preferred that
        // every case leaves it.
        EXPECT_EQ(label->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    }
}

TEST(LabelWrapping, TurningWrapOffTruncatesAgainAndOnShowsTheWholeText)
{
    Column column(true);
    Label& label = *column.label;
    label.setPlainText(longText);
    column.layOut(120);
    // At 120 pixels the text must already be shortened and end with the truncation character.
    // ASSERT stops the test otherwise, since the rest would prove nothing.
    ASSERT_TRUE(label.text().endsWith(QChar(0x2026)));
    label.setWordWrap(true);
    EXPECT_EQ(label.text(), longText);
    label.setWordWrap(false);
    // Truncation comes back without another call to layOut.
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026)));
}

namespace {

// How many pixels of an image are close to a colour.
int pixelsNear(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A pixel counts when each channel is within 39 of the target. For example, (200, 30,
            // 40) counts for (220, 20, 30), because the differences are 20, 10 and 10.
            if (std::abs(pixel.red() - colour.red()) < 40 && std::abs(pixel.green() - colour.green()) < 40
                && std::abs(pixel.blue() - colour.blue()) < 40)
                ++count;
        }
    }
    return count;
}

} // namespace

TEST(LabelColour, PaintsInItsOwnColourWhateverRoleItsParentGivesIt)
{
    // Inside a button a widget's text role is the button's; on a field it is the text role.
    struct Case
    {
        const char* name;
        // A factory gives each case a fresh parent, which the unique_ptr below owns.
        std::function<QWidget*()> makeParent;
    };
    const std::vector<Case> cases = {
        { "button", [] { return new Button(); } },
        { "base", [] {
             auto* widget = new QWidget();
             widget->setBackgroundRole(QPalette::Base);
             return widget;
         } },
        { "window", [] { return new QWidget(); } },
    };
    const QColor own(220, 20, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> parent(c.makeParent());
        QPalette colours = parent->palette();
        // All three text roles get the same green, so whichever role the parent hands its
        // children, the green would show if the label painted with the parent's palette.
        for (const auto role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
            colours.setColor(role, QColor(20, 200, 40));
        parent->setPalette(colours);
        parent->resize(200, 40);
        // The label is a child of parent, so it is deleted along with parent at the end of each
        // case.
        Label* label = makeLabel(systemFont(20, QFont::Bold), ColorRef(own), parent.get());
        label->setPlainText(QStringLiteral("MMMM"));
        label->setGeometry(0, 0, 200, 40);
        const QImage image = label->grab().toImage();
        // More than 20 near-red pixels show that text was painted in the label's own colour. No
        // near-green pixel shows that the parent's roles were ignored.
        EXPECT_GT(pixelsNear(image, own), 20);
        EXPECT_EQ(pixelsNear(image, QColor(20, 200, 40)), 0);
    }
}
