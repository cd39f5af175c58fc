/*
 * Tests for the inspector's editable description box, driven through real widgets and input
 * events. The fixture shows a window holding a box with padded text, edits allowed and a
 * 200-letter limit. It also records any URL handed to the external link opener instead of opening
 * it. edit() focuses the text view to start an edit, and each editing test calls it first. The
 * tests check what ending an edit sends, how links and read-only boxes behave, and that a box laid
 * out in a column holds its whole text.
 */
#include <Moxary/Screen/Inspector/InspectorDescriptionView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Text/LinkPolicy.h>
#include <Moxary/Views/Text/TextView.h>

#include <QSignalSpy>
#include <QTest>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

using namespace Moxary;

namespace {

class InspectorDescriptionViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every URL the box would open lands in opened. TearDown clears the opener so no later
        // test inherits this capture.
        LinkPolicy::setExternalOpener([this](const QUrl& url) { opened.append(url); });
        window.resize(300, 200);
        view = new InspectorDescriptionView(QStringLiteral("  Keep the CTA  "), true, 200,
            InspectorDescriptionView::Style::normal, &window);
        view->setGeometry(0, 0, 300, 120);
        window.show();
        window.activateWindow();
        // Focus-driven editing only starts in an active window, so setup stops here if activation
        // never happens.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { LinkPolicy::setExternalOpener({}); }

    void edit()
    {
        view->textView()->setFocus();
        // Focusing the text view is what starts an edit; a test cannot go on if it did not.
        ASSERT_TRUE(view->isEditing());
    }

    QWidget window;
    InspectorDescriptionView* view = nullptr;
    QList<QUrl> opened;
};

} // namespace

TEST_F(InspectorDescriptionViewTest, escapeRestoresTheStoredTextAndSendsNothing)
{
    QSignalSpy changes(view, &InspectorDescriptionView::descriptionChanged);
    edit();
    view->textView()->setPlainText(QStringLiteral("Something else"));
    QTest::keyClick(view->textView(), Qt::Key_Escape);
    EXPECT_FALSE(view->isEditing());
    // Escape ends the edit by putting back the stored text exactly, padding included, so
    // descriptionChanged is not emitted at all.
    EXPECT_EQ(changes.count(), 0) << "not even the trimmed form of the stored text";
    EXPECT_EQ(view->textView()->toPlainText(), QStringLiteral("  Keep the CTA  "));
}

TEST_F(InspectorDescriptionViewTest, endingAnEditSendsTheTrimmedTextOnlyWhenItChanged)
{
    QSignalSpy changes(view, &InspectorDescriptionView::descriptionChanged);
    edit();
    EXPECT_TRUE(view->submitButton()->isVisible());
    // The count is the limit minus the current length: "  Keep the CTA  " has 16 characters, so
    // 200 − 16 = 184.
    EXPECT_EQ(view->letterCountLabel()->fullText(), QStringLiteral("184"));
    view->textView()->setPlainText(QStringLiteral("\n New text \n"));
    // Ctrl+Return ends the edit, and the sent value has the surrounding newlines and spaces
    // dropped.
    QTest::keyClick(view->textView(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(view->isEditing());
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("New text"));
    EXPECT_FALSE(view->submitButton()->isVisible());

    // configure replaces the stored text, so ending the next edit with the text untouched compares
    // equal and emits nothing.
    view->configure(QStringLiteral("Same"), true);
    edit();
    QTest::mouseClick(view->submitButton(), Qt::LeftButton);
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(changes.count(), 1) << "ending without a change sends nothing";
}

TEST_F(InspectorDescriptionViewTest, aClickOnALinkOpensItWithoutEditing)
{
    view->configure(QStringLiteral("See https://example.com/spec for details"), true);
    const auto block = view->textView()->document()->firstBlock();
    const QRectF lineRect = block.layout()->lineAt(0).rect();
    // Somewhere inside "https://example.com/spec".
    const qreal x = block.layout()->lineAt(0).cursorToX(12);
    // "See " takes 4 characters, so the URL covers positions 4 to 28 and cursor position 12 falls
    // inside it. The point uses that x at the middle height of the first line.
    const QPoint point(int(x), int(lineRect.center().y()));
    // Clicking a link opens it through the captured opener and must not start an edit, even though
    // the text view receives the click.
    QTest::mouseClick(view->textView()->viewport(), Qt::LeftButton, {}, point);
    EXPECT_FALSE(view->isEditing());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), QUrl(QStringLiteral("https://example.com/spec")));
}

TEST_F(InspectorDescriptionViewTest, aBoxThatIsNotEditableNeverEdits)
{
    view->configure(QStringLiteral("Read only"), false);
    // Even with focus given to it, a box configured as not editable stays out of editing, and it
    // still reserves a minimum height.
    view->textView()->setFocus();
    QTest::mouseClick(view->textView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(view->isEditing());
    EXPECT_GE(view->sizeHint().height(), 72);
}

namespace {

// Laid out by a column of sections, the box holds its whole text: a short line, long text that
// wraps, and the same after the column narrows.
TEST(InspectorDescriptionViewLayout, theBoxHoldsItsTextWhereverItIsLaidOut)
{
    struct Case
    {
        const char* text;
        int width;
        InspectorDescriptionView::Style style;
        // A text that wraps settles once the column has given the box its width.
        bool settlesAtOnce;
    };
    // There are two styles with one short line that lays out at once, and a long compact text at
    // 200 wide that has to wrap.
    const Case cases[] = {
        { "Hand-off notes", 360, InspectorDescriptionView::Style::compact, true },
        { "Hand-off notes", 360, InspectorDescriptionView::Style::normal, true },
        { "Hand-off notes for the team: the header stays pinned while the list scrolls under it, and the "
          "footer keeps its own colour.",
            200, InspectorDescriptionView::Style::compact, false },
    };
    // Each case builds its own column with a stretch below it. The box gets the column width but
    // only the height it asks for.
    for (const auto& c : cases) {
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* description = new InspectorDescriptionView(QString::fromUtf8(c.text), true, 1024, c.style);
        layout->addWidget(description);
        layout->addStretch();
        column.resize(c.width, 600);
        column.show();
        // As first shown, and again once the pending events have run.
        for (int pass = c.settlesAtOnce ? 0 : 1; pass < 2; ++pass) {
            if (pass == 1)
                QCoreApplication::processEvents();
            auto* text = description->textView();
            // The document height rounded up is what the text needs. It must be at least one line,
            // and the viewport must be at least that tall with no scrolling.
            const int needed = static_cast<int>(std::ceil(text->document()->size().height()));
            const int line = QFontMetrics(text->font()).lineSpacing();
            EXPECT_GE(needed, line) << c.text;
            EXPECT_GE(text->viewport()->height(), needed) << c.text << " is cut, pass " << pass;
            EXPECT_EQ(text->verticalScrollBar()->value(), 0) << c.text << " is scrolled, pass " << pass;
            // The text sits inside the drawn panel (6 points in from the view's edges).
            EXPECT_GE(text->geometry().top(), 6) << c.text;
            EXPECT_LE(text->geometry().bottom(), description->height() - 6) << c.text;
        }
    }
}

} // namespace
