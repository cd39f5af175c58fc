/*
 * Tests TextView and the helpers around it: a formatter cutting pastes to its limit, focus and
 * click signals, finding and opening links under a point, counting laid-out lines, pasting an
 * address as a Markdown link, and turning an AttributedString into QTextDocument formats. Link
 * tests fill a shown view with linked and plain pieces and probe points through cursorRect of
 * known positions. Static helpers are run on plain QTextEdit widgets.
 */
#include <Moxary/Views/Text/AttributedTextRendering.h>
#include <Moxary/Views/Text/LinkPolicy.h>
#include <Moxary/Views/Text/TextView.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

struct Piece
{
    const char* text;
    const char* link; // none for plain text
};

// Puts linked and plain pieces of text into the view and shows it, so clicks can find them.
void fill(TextView& view, std::initializer_list<Piece> pieces)
{
    // A cursor made on the document starts at its beginning and moves past each inserted piece, so
    // pieces follow one another in order.
    QTextCursor cursor(view.document());
    for (const Piece& piece : pieces) {
        QTextCharFormat format;
        if (piece.link) {
            format.setAnchor(true);
            format.setAnchorHref(QString::fromUtf8(piece.link));
        }
        cursor.insertText(QString::fromUtf8(piece.text), format);
    }
    view.show();
}

} // namespace

TEST(TextView, FormatterCutsAPasteAndTellsOfTheChange)
{
    TextView view;
    view.setFormatter(
        std::make_shared<TextFormatter>(TextFormatter::Format(std::nullopt, QString(), 10)));
    // The text is typed before the spies are made, so they see only the changes from the paste.
    QTest::keyClicks(&view, QStringLiteral("12345678"));
    QSignalSpy textChanges(&view, &QTextEdit::textChanged);
    QSignalSpy caretMoves(&view, &QTextEdit::cursorPositionChanged);
    QApplication::clipboard()->setText(QStringLiteral("abcde"));
    view.paste();
    EXPECT_EQ(view.toPlainText(), QStringLiteral("12345678ab"));
    EXPECT_EQ(view.textCursor().position(), 10);
    EXPECT_GE(textChanges.count(), 1);
    EXPECT_GE(caretMoves.count(), 1);

    // With the formatter removed, "xyz" goes past the former limit of ten.
    view.setFormatter(nullptr);
    QTest::keyClicks(&view, QStringLiteral("xyz"));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("12345678abxyz")) << "without a formatter";
}

TEST(TextView, FocusChangesAndClicksReachTheOwner)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new TextView;
    auto* other = new TextView;
    layout->addWidget(view);
    layout->addWidget(other);
    window.show();
    // Focus events only arrive in an active window, so the test waits for activation before moving
    // focus.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    // Focus starts on other, so the sequence view, other, view gives two becomes and one resign;
    // clicking the already focused view adds a click but no third become.
    QSignalSpy became(view, &TextView::didBecomeFirstResponder);
    QSignalSpy resigned(view, &TextView::didResignFirstResponder);
    QSignalSpy clicked(view, &TextView::didClick);
    view->setFocus();
    other->setFocus();
    view->setFocus();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(became.count(), 2);
    EXPECT_EQ(resigned.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(TextView, LinkUnderAClick)
{
    TextView view;
    view.resize(300, 100);
    fill(view,
        { { "see ", nullptr }, { "guide", "https://example.com/guide" },
            { " other", "not an address" } });

    // "see " fills positions 0 to 3, "guide" 4 to 8 and " other" 9 to 14, so 6 falls inside the
    // linked "guide", 1 in plain text and 12 in " other".
    QTextCursor probe(view.document());
    probe.setPosition(6);
    const QPoint middleOfGuide = view.cursorRect(probe).center();
    EXPECT_EQ(view.linkURL(middleOfGuide), QUrl(QStringLiteral("https://example.com/guide")));
    probe.setPosition(1);
    EXPECT_EQ(view.linkURL(view.cursorRect(probe).center()), std::nullopt);
    probe.setPosition(12);
    // The anchor is there, but an href that makes no address still yields no URL.
    EXPECT_EQ(view.linkURL(view.cursorRect(probe).center()), std::nullopt)
        << "a link text that is no address";
    EXPECT_EQ(view.linkURL(QPoint(290, 90)), std::nullopt) << "past the end of the text";
}

TEST(TextView, OpensOnlyAllowedLinks)
{
    TextView view;
    view.resize(300, 100);
    fill(view, { { "web ", "https://example.com" }, { "script", "javascript:alert(1)" } });
    QList<QUrl> opened;
    // Opened URLs are recorded here, not handed to the system; the opener is cleared before the
    // check so the global hook no longer refers to this local list.
    LinkPolicy::setExternalOpener([&](const QUrl& url) { opened.append(url); });
    QTextCursor probe(view.document());
    probe.setPosition(1);
    EXPECT_TRUE(view.openLink(view.cursorRect(probe).center()));
    probe.setPosition(7);
    ASSERT_TRUE(view.linkURL(view.cursorRect(probe).center()));
    // Position 7 lies in "script": the link is found, but openLink refuses it, so only the https
    // address is recorded.
    EXPECT_FALSE(view.openLink(view.cursorRect(probe).center()));
    LinkPolicy::setExternalOpener({});
    EXPECT_EQ(opened, QList<QUrl> { QUrl(QStringLiteral("https://example.com")) });
}

TEST(TextView, CountsLaidOutLines)
{
    struct Case
    {
        const char* text;
        int lines;
    };
    // A trailing newline starts one more, empty line, so "two\nwords\n" counts three, and an empty
    // document counts none.
    const Case cases[] = { { "", 0 }, { "two", 1 }, { "two\nwords", 2 }, { "two\nwords\n", 3 } };
    for (const Case& c : cases) {
        QTextEdit view;
        view.resize(300, 100);
        view.setPlainText(QString::fromUtf8(c.text));
        EXPECT_EQ(TextView::numberOfLines(&view), c.lines) << c.text;
    }
    QTextEdit narrow;
    narrow.setLineWrapMode(QTextEdit::FixedPixelWidth);
    narrow.setLineWrapColumnOrWidth(60);
    narrow.setPlainText(QStringLiteral("several words that wrap"));
    EXPECT_GE(TextView::numberOfLines(&narrow), 3) << "wrapped lines count";
}

TEST(TextView, PastesAnAddressAsAMarkdownLinkAroundTheSelection)
{
    QTextEdit view;
    view.setPlainText(QStringLiteral("a word here"));
    QMimeData address;
    address.setText(QStringLiteral("https://example.com/x"));
    QMimeData notAddress;
    notAddress.setText(QStringLiteral("just text"));

    // The pair is start and length: {2, 4} covers "word". An empty selection or text that is no
    // address is refused and leaves the text unchanged.
    EXPECT_FALSE(TextView::pasteMarkdownLink(&view, &address, { 2, 0 }));
    EXPECT_FALSE(TextView::pasteMarkdownLink(&view, &notAddress, { 2, 4 }));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("a word here"));
    EXPECT_TRUE(TextView::pasteMarkdownLink(&view, &address, { 2, 4 }));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("a [word](https://example.com/x) here"));
}

TEST(AttributedTextRendering, EmphasisReachesTheDocumentAndMarkupStaysText)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    const auto text = AttributedString::fromAsteriskMarkup(
        QStringLiteral("<b>Upload</b> *three* screens"), font, {}, QFont::Medium);
    QTextDocument document;
    AttributedTextRendering::setContents(document, text);
    // Asterisks are removed and their text emphasised, while the angle-bracket tags stay literal
    // characters.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("<b>Upload</b> three screens"));
    QTextCursor cursor(&document);
    // "<b>Upload</b>" is thirteen units and a space follows, so "three" covers 14 to 18; position
    // 16 is inside it.
    cursor.setPosition(16); // inside "three"
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Medium);
    cursor.setPosition(3);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Normal);

    // Three ranges: the text before the emphasis, "three" at 14 for 5 units, and the text after.
    const auto ranges = AttributedTextRendering::formatRanges(text);
    ASSERT_EQ(ranges.size(), 3);
    EXPECT_EQ(ranges.at(1).start, 14);
    EXPECT_EQ(ranges.at(1).length, 5);

    TextAttributes linked;
    linked.link = QStringLiteral("https://example.com");
    linked.underline = true;
    const auto format = AttributedTextRendering::charFormat(linked);
    EXPECT_TRUE(format.isAnchor());
    EXPECT_EQ(format.anchorHref(), QStringLiteral("https://example.com"));
    EXPECT_TRUE(format.fontUnderline());
}
