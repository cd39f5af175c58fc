/*
 * Tests check ScreenContentView through its text view and copy button: ranged text styles become
 * underlines, a hovered style fills its ranges, copying sends trimmed text, and the text box grows
 * to fit its lines. Each test builds its own view and feeds it content plus view models made by
 * RangedTextStyleViewModel.
 */
#include <Moxary/Screen/Canvas/ScreenContentView.h>
#include <Moxary/Screen/Inspector/RangedTextStyleViewModel.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Layer.h>
#include <Quendle/TextStyle.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QCoreApplication>
#include <QTextLayout>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>

using namespace Moxary;

namespace {

// "  Hello\r\nworld \n": style A on "Hello", style B (dominant, unmarked) on the rest, and a
// run of C reaching far past the end.
std::shared_ptr<Quendle::Layer> textLayer()
{
    // The content is 16 characters long: Hello spans 2–7, the line break 7–9, world 9–14, then a
    // space and a newline. The C run starting at 14 reaches 914.
    return Quendle::decodeJson<std::shared_ptr<Quendle::Layer>>(
        R"({"_id":"t","name":"T","sourceId":"s","type":"text",
        "content":"  Hello\r\nworld \n","textStyles":[
         {"range":{"location":2,"length":5},"style":{"fontFace":"A","fontSize":12}},
         {"range":{"location":0,"length":2},"style":{"fontFace":"B","fontSize":12}},
         {"range":{"location":7,"length":9},"style":{"fontFace":"B","fontSize":12}},
         {"range":{"location":14,"length":900},"style":{"fontFace":"C","fontSize":12}}],
        "rect":{"x":0,"y":0,"width":10,"height":10},"opacity":1})");
}

// The cursor selects one character forward, and charFormat reports the character just before the
// cursor's position, so the result is the format at position.
QTextCharFormat formatAt(QTextEdit* text, int position)
{
    QTextCursor cursor(text->document());
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    return cursor.charFormat();
}

TEST(ScreenContentView, underlinesStyledRangesAndFillsTheHoveredStyle)
{
    const auto layer = textLayer();
    const auto models = RangedTextStyleViewModel::make(*layer);
    ScreenContentView view;
    view.setContent(QString::fromStdString(layer->text()->content), models);
    auto* text = view.textView();
    // The carriage return and newline each become a line break, so positions in the text view
    // match the content's positions.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("  Hello\n\nworld \n"));
    // Position 3 falls within Hello, under style A.
    EXPECT_TRUE(formatAt(text, 3).fontUnderline());
    EXPECT_FALSE(formatAt(text, 9).fontUnderline())
        << "the dominant style has no colour and no mark";
    // Position 15 is the last newline, still inside the clipped C run.
    EXPECT_TRUE(formatAt(text, 15).fontUnderline())
        << "a range past the end is clipped, not dropped";

    // The same style from another object highlights by sameness.
    const auto same = Quendle::decodeJson<std::shared_ptr<Quendle::TextStyle>>(
        R"({"fontFace":"a","fontSize":12})");
    view.setHighlightedTextStyle(same);
    // The background takes the colour the matching model resolves to, and the underline stays on
    // the other ranges.
    EXPECT_EQ(formatAt(text, 3).background().color(), models[0].color()->resolve());
    EXPECT_TRUE(formatAt(text, 15).fontUnderline());
    view.setHighlightedTextStyle(nullptr);
    // Clearing the highlight removes the fill brush entirely.
    EXPECT_EQ(formatAt(text, 3).background().style(), Qt::NoBrush);
}

TEST(ScreenContentView, copiesTrimmedTextAndNothingFromAnEmptyField)
{
    ScreenContentView view;
    view.resize(300, 200);
    view.show();
    QSignalSpy copied(&view, &ScreenContentView::copyRequested);
    view.setContent(QStringLiteral("  Sign in \n"), std::vector<RangedTextStyleViewModel> {});
    // The copy button is an image with no title.
    EXPECT_TRUE(view.copyButton()->text().isEmpty());
    EXPECT_FALSE(view.copyButton()->icon().isNull());
    QTest::mouseClick(view.copyButton(), Qt::LeftButton);
    ASSERT_EQ(copied.count(), 1);
    // The copied text has its leading and trailing spaces and its newline removed.
    EXPECT_EQ(copied.at(0).at(0).toString(), "Sign in");
    // A click in the text itself also asks for a copy.
    QTest::mouseClick(view.textView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(copied.count(), 2);
    view.setContent(QString(), std::vector<RangedTextStyleViewModel> {});
    // With empty content, a click emits nothing.
    QTest::mouseClick(view.textView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(copied.count(), 2);
}

// The panel hugs its text: one line for a short text, more as the text wraps or breaks, and the
// section asks for no more than the title, the text and the panel's insets.
TEST(ScreenContentView, theTextBoxIsAsTallAsItsText)
{
    struct Case
    {
        const char* content;
        int width;
        int minLines;
        int maxLines;
    };
    const Case cases[] = {
        { "Sign in", 300, 1, 1 },
        { "One\nTwo\nThree\nFour", 300, 4, 4 },
        { "A longer sentence that cannot fit on one line of a narrow inspector column at all", 120, 3, 12 },
    };
    for (const auto& c : cases) {
        ScreenContentView view;
        view.resize(c.width, 400);
        view.show();
        view.setContent(QString::fromUtf8(c.content), std::vector<RangedTextStyleViewModel> {});
        QCoreApplication::processEvents();
        auto* text = view.textView();
        int lines = 0;
        // Lines are counted across every block, so hard breaks and wrapped lines both add up.
        for (auto block = text->document()->begin(); block.isValid(); block = block.next())
            lines += block.layout()->lineCount();
        // One line's height, rounded up, comes from the first line of the first block.
        const int line = static_cast<int>(std::ceil(text->document()->firstBlock().layout()->lineAt(0).height()));
        EXPECT_GE(lines, c.minLines) << c.content;
        EXPECT_LE(lines, c.maxLines) << c.content;
        // The box may miss its lines by up to 2 points below, or exceed them by up to 4 above.
        EXPECT_GE(text->height(), lines * line - 2) << c.content;
        EXPECT_LE(text->height(), lines * line + 4) << c.content;
        // Title (36), its gap (12), the text and the bottom inset (12).
        EXPECT_LE(view.sizeHint().height(), 36 + 12 + text->height() + 12 + 2) << c.content;
    }
}

} // namespace

