/*
 * Checks the text field family. For FocusTextField it covers the text margins, accessory
 * placement, editing background and caret tint. It also covers the expanding, wrapping and secure
 * variants; the clickable and click-to-copy labels; a URL field that copies only whole addresses;
 * an overlay that passes clicks through; and LinkPolicy's scheme filter. Most tests use Window, a
 * shown, active window with a distinct page colour and a second line edit. This lets grabs show
 * whether a field painted its own background, and lets focus leave a field as it would for a user.
 */
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/Views/Text/ClickToCopyTextField.h>
#include <Moxary/Views/Text/ExpandingFocusTextField.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/Views/Text/LinkPolicy.h>
#include <Moxary/Views/Text/OverlayTextField.h>
#include <Moxary/Views/Text/SecureFocusTextField.h>
#include <Moxary/Views/Text/URLTextField.h>
#include <Moxary/Views/Text/WrappingFocusTextField.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// A probe that reads this colour means the field painted no background at that point.
const QColor pageColor(255, 0, 255);

// A shown, active window with a distinct background, so that a field's own painting shows in
// grabs and focus moves as it does for a user.
struct Window
{
    QWidget widget;
    QVBoxLayout* layout;
    // A second focus target, so that focus can leave the field under test.
    QLineEdit* other;

    Window()
    {
        widget.setAutoFillBackground(true);
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, pageColor);
        widget.setPalette(palette);
        layout = new QVBoxLayout(&widget);
        other = new QLineEdit(&widget);
        layout->addWidget(other);
    }

    template <class Field> Field* add(Field* field)
    {
        layout->addWidget(field);
        return field;
    }

    void show()
    {
        widget.resize(320, 200);
        widget.show();
        // Focus changes inside an inactive window send no focus events. The wait makes the test
        // fail here if the window never becomes active.
        QApplication::setActiveWindow(&widget);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&widget));
    }

    QColor pixel(QWidget* child, QPoint point)
    {
        // Grabs the whole window rather than the child, so the page colour behind an unfilled
        // field shows through.
        return widget.grab().toImage().pixelColor(child->mapTo(&widget, point));
    }
};

} // namespace

TEST(FocusTextField, TextKeepsClearOfImageAccessoryAndMargins)
{
    struct Case
    {
        const char* name;
        QString image;
        qreal titleMargin;
        qreal rightMargin;
        int accessoryWidth; // 0 for none
        bool centerVertically;
        qreal verticalMargin;
        QMargins expected; // left, top, right, bottom
    };
    // Each side starts at 3. A title margin of 3 gives left 6, a right margin of 38 gives right
    // 41, and a 20-wide accessory gives right 26 (3 + 20 + 3). The 14-point image raises the left
    // to 24. Centred text uses the vertical margin alone, while top-aligned text adds 3 to it.
    const Case cases[] = {
        { "plain", {}, 0, 0, 0, true, 0, { 3, 0, 3, 0 } },
        { "a 14-point image and no title margin", "icSearch", 0, 0, 0, true, 0, { 24, 0, 3, 0 } },
        { "margins", {}, 3, 38, 0, true, 2, { 6, 2, 41, 2 } },
        { "a 20-point accessory", {}, 0, 0, 20, true, 0, { 3, 0, 26, 0 } },
        { "top aligned", {}, 0, 0, 0, false, 0, { 3, 3, 3, 3 } },
        { "top aligned with vertical margin", {}, 6, 6, 0, false, 6, { 9, 9, 9, 9 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusTextField field;
        field.resize(200, 40);
        field.setImage(c.image);
        field.setTitleMargin(c.titleMargin);
        field.setRightMargin(c.rightMargin);
        field.setCenterVertically(c.centerVertically);
        field.setVerticalMargin(c.verticalMargin);
        // The accessory is added only when its width is non-zero, since zero stands for none.
        if (c.accessoryWidth) {
            auto* accessory = new QWidget;
            accessory->setFixedSize(c.accessoryWidth, 10);
            field.setRightAccessoryView(accessory);
        }
        EXPECT_EQ(field.textMargins(), c.expected);
    }
}

TEST(FocusTextField, AccessorySitsInsideTheRightEdgeAndGoesAway)
{
    FocusTextField field;
    field.resize(200, 40);
    QPointer<QWidget> accessory = new QWidget;
    accessory->setFixedSize(20, 10);
    field.setRightAccessoryView(accessory);
    const QRect frame(accessory->mapTo(&field, QPoint(0, 0)), accessory->size());
    // The accessory ends 3 inside the right edge and is centred one pixel above the middle: 40 / 2
    // − 1 = 19.
    EXPECT_EQ(frame.right() + 1, 200 - 3);
    EXPECT_EQ(frame.center().y(), 40 / 2 - 1);
    EXPECT_EQ(accessory->parentWidget()->cursor().shape(), Qt::ArrowCursor);
    // Clearing the accessory deletes it and restores the plain right margin.
    field.setRightAccessoryView(nullptr);
    EXPECT_TRUE(accessory.isNull()) << "the field owns its accessory";
    EXPECT_EQ(field.textMargins().right(), 3);
}

TEST(FocusTextField, BackgroundFollowsEditingAndTheForcedLook)
{
    Window window;
    auto* field = window.add(new FocusTextField);
    auto* readOnly = window.add(new FocusTextField);
    readOnly->setReadOnly(true);
    window.show();
    const QColor background = Colors::controlBackgroundColor().resolve();
    // The probe sits near the right end, past any text, so it reads background rather than glyphs.
    const QPoint probe(field->width() - 8, field->height() / 2);
    EXPECT_EQ(window.pixel(field, probe), pageColor) << "no background while not edited";

    QSignalSpy editing(field, &FocusTextField::editingChanged);
    // Focus starts editing, and the signal carries the new state.
    field->setFocus();
    ASSERT_EQ(editing.count(), 1);
    EXPECT_TRUE(editing.at(0).at(0).toBool());
    EXPECT_EQ(window.pixel(field, probe), background);

    // Moving focus to the read-only field ends the first field's editing, yet the read-only field
    // still reports editing.
    readOnly->setFocus();
    ASSERT_EQ(editing.count(), 2);
    EXPECT_FALSE(editing.at(1).at(0).toBool());
    EXPECT_TRUE(readOnly->isEditing());
    EXPECT_EQ(window.pixel(readOnly, probe), pageColor) << "a read-only field is never filled";
    EXPECT_EQ(window.pixel(field, probe), pageColor);

    // setFocused forces the focused look without focus and without an editing signal. A focused
    // background colour then replaces the default one.
    field->setFocused(true);
    EXPECT_EQ(window.pixel(field, probe), background);
    field->setFocusedBackgroundColor(QColor(0, 128, 0));
    EXPECT_EQ(window.pixel(field, probe), QColor(0, 128, 0));
    EXPECT_EQ(editing.count(), 2) << "the forced look is no editing";
}

TEST(FocusTextField, CaretTakesTheTintColour)
{
    Window window;
    auto* field = window.add(new FocusTextField);
    field->setTintColor(QColor(255, 0, 0));
    window.show();
    field->setFocus();
    const QImage image = field->grab().toImage();
    int redPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            redPixels += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
    }
    // The field is empty, so the red comes from the caret; requiring at least half a line height
    // of red pixels shows a caret line was drawn.
    EXPECT_GE(redPixels, field->fontMetrics().height() / 2) << "a red caret line";
}

TEST(ExpandingFocusTextField, WidthFollowsTheTextOffsetAndAccessory)
{
    ExpandingFocusTextField field;
    field.setRightMarginOffset(-4);
    field.setText(QStringLiteral("Colours"));
    // The width is the text cell plus 3 on each side, shifted by the −4 offset. An accessory later
    // adds its 16 width plus 3.
    EXPECT_EQ(field.sizeHint().width(), -4 + 3 + field.cellWidth() + 3);
    const int narrow = field.sizeHint().width();
    field.setText(QStringLiteral("Colours and text styles"));
    EXPECT_GT(field.sizeHint().width(), narrow);
    const int withoutAccessory = field.sizeHint().width();
    auto* accessory = new QWidget;
    accessory->setFixedSize(16, 16);
    field.setRightAccessoryView(accessory);
    EXPECT_EQ(field.sizeHint().width(), withoutAccessory + 19);
    EXPECT_EQ(field.sizeHint().height(), field.FocusTextField::sizeHint().height());
}

TEST(ExpandingFocusTextField, ClickOnALinkEndsEditingAndEveryClickIsAnnounced)
{
    Window window;
    auto* field = window.add(new ExpandingFocusTextField);
    field->setText(QStringLiteral("Open the link"));
    // Start 9 and length 4 cover "link" in the text.
    field->setClickableRanges({ { 9, 4 } });
    field->setClickable(true);
    window.show();
    QSignalSpy mouseDowns(field, &ExpandingFocusTextField::mouseDown);
    const auto rects = field->clickableRects();
    ASSERT_EQ(rects.size(), 1);
    field->setFocus();
    // A click on the link drops focus and still announces the press. A click 30 pixels to the
    // left, on plain text, keeps editing.
    QTest::mouseClick(field, Qt::LeftButton, {}, rects.front().center());
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(mouseDowns.count(), 1);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(rects.front().left() - 30, 5));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(mouseDowns.count(), 2);

    field->setClickable(false);
    QTest::mouseClick(field, Qt::LeftButton, {}, rects.front().center());
    EXPECT_TRUE(field->hasFocus()) << "ranges act as links only while clickable";
}

TEST(ExpandingFocusTextField, RightClickWithoutSpellingMenuStillReachesTheOwner)
{
    ExpandingFocusTextField field;
    // With the spelling menu off, the context event is still accepted and announced as a right
    // press.
    field.setShouldSupportSpellCheckMenu(false);
    QSignalSpy rightDowns(&field, &ExpandingFocusTextField::rightMouseDown);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), field.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&field, &event);
    EXPECT_EQ(rightDowns.count(), 1);
    EXPECT_TRUE(event.isAccepted());
}

TEST(WrappingFocusTextField, HeightGrowsByLinesAboveTheMinimum)
{
    WrappingFocusTextField field;
    field.resize(300, 40);
    // Height is ceil(18 + n × lineSpacing) for n lines, but never below the minimum. One line
    // stays at 90, seven lines exceed it, and a cap of three lines limits n once the minimum is 0.
    field.setMargins(6, 6, 6);
    field.setMinimumHeight(90);
    const qreal line = QFontMetricsF(field.font()).lineSpacing();
    field.setPlainText(QStringLiteral("one line"));
    EXPECT_EQ(field.sizeHint().height(), 90);
    field.setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7"));
    EXPECT_EQ(field.sizeHint().height(), int(std::ceil(18 + 7 * line)));
    field.setMaximumNumberOfLines(3);
    field.setMinimumHeight(0);
    EXPECT_EQ(field.sizeHint().height(), int(std::ceil(18 + 3 * line)));
}

TEST(WrappingFocusTextField, PastesGoToTheHandlerOnlyWhenAccepted)
{
    WrappingFocusTextField field;
    field.setPlainText(QStringLiteral("a word"));
    QTextCursor cursor = field.textCursor();
    // Selects "word" (positions 2 to 6), so the first paste replaces it.
    cursor.setPosition(2);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    field.setTextCursor(cursor);
    std::optional<TextRange> offered;
    bool handles = true;
    field.setPasteHandler([&](const QMimeData*, TextRange range) {
        offered = range;
        return handles;
    });
    QApplication::clipboard()->setText(QStringLiteral("thing"));

    field.paste();
    EXPECT_FALSE(offered) << "not consulted while pastes are not accepted";
    EXPECT_EQ(field.toPlainText(), QStringLiteral("a thing"));

    // Once pastes are accepted, the handler is offered the selected range, here all 7 characters.
    // Returning true means it took the paste, and the text is left alone.
    field.setAcceptsPasteOperation(true);
    field.selectAll();
    field.paste();
    EXPECT_EQ(offered, (TextRange { 0, 7 }));
    EXPECT_EQ(field.toPlainText(), QStringLiteral("a thing")) << "the handler took it";
    // Returning false lets the field paste normally, replacing the whole selection.
    handles = false;
    field.paste();
    EXPECT_EQ(field.toPlainText(), QStringLiteral("thing"));
}

TEST(WrappingFocusTextField, ReturnEndsTheLineInsteadOfBreakingIt)
{
    WrappingFocusTextField field;
    QSignalSpy returns(&field, &WrappingFocusTextField::returnPressed);
    QTest::keyClicks(&field, QStringLiteral("ab"));
    // Return emits returnPressed and inserts no line break.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1);
    EXPECT_EQ(field.toPlainText(), QStringLiteral("ab"));
}

TEST(SecureFocusTextField, ShowsBulletsAndInsetsBothSides)
{
    SecureFocusTextField field;
    field.setTitleMargin(6);
    EXPECT_EQ(field.echoMode(), QLineEdit::Password);
    // The title margin 6 applies on both sides: 3 + 6 = 9 on the left and on the right.
    EXPECT_EQ(field.textMargins(), QMargins(9, 0, 9, 0));
    field.setText(QStringLiteral("secret"));
    EXPECT_NE(field.displayText(), QStringLiteral("secret"));
}

TEST(ClickTextField, ClickableRangeAndPressedColour)
{
    Window window;
    auto* field = window.add(new ClickTextField(QStringLiteral("Read the guide")));
    field->setClickableRange(TextRange { 9, 5 });
    field->setClickedTextColor(QColor(0, 0, 200));
    window.show();
    QSignalSpy clicks(field, &ClickTextField::clicked);
    const auto rects = field->clickableRects();
    ASSERT_EQ(rects.size(), 1);
    // The range starts after "Read", so its rect lies right of that word's width.
    EXPECT_GT(rects.front().left(), field->fontMetrics().horizontalAdvance(QStringLiteral("Read")));

    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(3, field->height() / 2));
    EXPECT_EQ(clicks.count(), 0) << "the first word is no link";
    QTest::mouseClick(field, Qt::LeftButton, {}, rects.front().center());
    EXPECT_EQ(clicks.count(), 1);

    const QColor normal = field->palette().color(QPalette::WindowText);
    // Pressing on the range switches the text colour until release. Releasing elsewhere restores
    // the colour and fires nothing.
    QTest::mousePress(field, Qt::LeftButton, {}, rects.front().center());
    EXPECT_EQ(field->palette().color(QPalette::WindowText), QColor(0, 0, 200));
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(3, field->height() / 2));
    EXPECT_EQ(field->palette().color(QPalette::WindowText), normal);
    EXPECT_EQ(clicks.count(), 1) << "released outside: no action";
}

TEST(ClickTextField, NotClickableIgnoresClicksButNotContextClicks)
{
    Window window;
    auto* field = window.add(new ClickTextField(QStringLiteral("Learn more")));
    window.show();
    QSignalSpy clicks(field, &ClickTextField::clicked);
    QSignalSpy contextClicks(field, &ClickTextField::contextClicked);
    const QPoint middle = field->rect().center();

    // A Control-click and a Control-Shift-click both also count as ordinary clicks, which the
    // count of 2 below relies on.
    QTest::mouseClick(field, Qt::LeftButton, Qt::ControlModifier, middle);
    EXPECT_EQ(contextClicks.count(), 1) << "a Control-click is a context click";
    QTest::mouseClick(field, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, middle);
    EXPECT_EQ(contextClicks.count(), 1) << "only Control itself counts";

    field->setClickable(false);
    QTest::mouseClick(field, Qt::LeftButton, {}, middle);
    EXPECT_EQ(clicks.count(), 2) << "the two clicks before it still counted";
    QTest::mouseClick(field, Qt::RightButton, {}, middle);
    EXPECT_EQ(contextClicks.count(), 2);

    // Underlining needs the field to be clickable; the argument turns it on or off.
    field->updateUnderline(true);
    EXPECT_FALSE(field->font().underline()) << "no underline while not clickable";
    field->setClickable(true);
    field->updateUnderline(true);
    EXPECT_TRUE(field->font().underline());
    field->updateUnderline(false);
    EXPECT_FALSE(field->font().underline());
}

TEST(ClickToCopyTextField, ClickSelectsAllAndOffersTheText)
{
    Window window;
    auto* empty = window.add(new ClickToCopyTextField);
    auto* key = window.add(new ClickToCopyTextField(QStringLiteral("JBSWY3DPEHPK3PXP")));
    window.show();
    QSignalSpy emptyCopies(empty, &ClickToCopyTextField::copyRequested);
    QSignalSpy copies(key, &ClickToCopyTextField::copyRequested);
    // An empty field offers nothing to copy.
    QTest::mouseClick(empty, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(key, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(emptyCopies.count(), 0);
    ASSERT_EQ(copies.count(), 1);
    EXPECT_EQ(copies.at(0).at(0).toString(), QStringLiteral("JBSWY3DPEHPK3PXP"));
    // The click also selects all of the text.
    EXPECT_EQ(key->selectedText(), QStringLiteral("JBSWY3DPEHPK3PXP"));

    // With word wrap on, the size hint follows heightForWidth at the current width.
    key->setWordWrap(true);
    key->resize(60, 10);
    EXPECT_EQ(key->sizeHint(), QSize(60, key->heightForWidth(60)));
}

TEST(URLTextField, CopiesOnlyTheWholeAddress)
{
    Window window;
    auto* field = window.add(new URLTextField);
    field->setText(QStringLiteral("https://example.com/a"));
    window.show();
    QSignalSpy copied(field, &URLTextField::didCopy);
    QApplication::clipboard()->setText(QStringLiteral("before"));

    field->setFocus();
    // With only part of the address selected, Control+C leaves the clipboard unchanged and emits
    // nothing.
    field->setSelection(0, 5);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(copied.count(), 0);

    // A click selects the whole address and counts as a copy. Copying that full selection then
    // writes the clipboard and counts again.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(field->selectedText(), field->text());
    EXPECT_EQ(copied.count(), 1);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("https://example.com/a"));
    EXPECT_EQ(copied.count(), 2);
}

TEST(OverlayTextField, ClicksFallThroughToTheViewBelow)
{
    struct Recorder : QWidget
    {
        int presses = 0;
        // Counts the presses that reach the parent through the overlay.
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    };
    Recorder below;
    below.resize(200, 60);
    auto* overlay = new OverlayTextField(QStringLiteral("Reopen"), &below);
    overlay->setGeometry(10, 10, 100, 30);
    below.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));
    // The point (20, 10) inside the overlay is (30, 20) on the recorder, and the press lands on
    // the recorder.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(below.presses, 1);
    EXPECT_EQ(overlay->textFormat(), Qt::PlainText);
}

TEST(LinkPolicy, OpensOnlyWebMailAndOwnLinks)
{
    struct Case
    {
        const char* url;
        bool opens;
    };
    // Only http, https, mailto and the mxr scheme open, and the scheme's case does not matter. An
    // https URL without a host is refused, and so is an empty URL.
    const Case cases[] = {
        { "https://example.com/a", true },
        { "http://example.com", true },
        { "HTTPS://EXAMPLE.COM", true },
        { "mailto:someone@example.com", true },
        { "mxr://projects/1", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://example.com", false },
        { "https:no-host", false },
        { "smb://server/share", false },
        { "", false },
    };
    QList<QUrl> external;
    QList<QUrl> own;
    // Both openers are replaced so nothing leaves the test: external opens go to the first list,
    // and mxr links go to the second.
    LinkPolicy::setExternalOpener([&](const QUrl& url) { external.append(url); });
    LinkPolicy::setAppLinkHandler([&](const QUrl& url) { own.append(url); });
    for (const Case& c : cases) {
        const QUrl url(QString::fromUtf8(c.url));
        EXPECT_EQ(LinkPolicy::canOpen(url), c.opens) << c.url;
        EXPECT_EQ(LinkPolicy::open(url), c.opens) << c.url;
    }
    // Reset so later callers do not reach lambdas whose captured lists are gone.
    LinkPolicy::setExternalOpener({});
    LinkPolicy::setAppLinkHandler({});
    // Four external opens: the three web URLs and the mail link.
    EXPECT_EQ(external.size(), 4);
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own.front(), QUrl(QStringLiteral("mxr://projects/1")));
}
