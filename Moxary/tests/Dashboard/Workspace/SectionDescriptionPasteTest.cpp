/*
 * Checks how pasting into the section description's editing field treats clipboard text. Each case
 * fills the field with "See brief here", selects a range, puts a string on the clipboard, calls
 * paste and compares the whole plain text.
 */
#include <Moxary/Dashboard/Workspace/SectionDescriptionMarkdownView.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace Moxary;

TEST(SectionDescriptionPaste, AnAddressOverSelectedWordsLinksThem)
{
    // Offsets 4 to 9 select "brief". An address with a host, even with surrounding spaces, becomes
    // a Markdown link over the selection. With an empty selection, with plain text or with a
    // host-less javascript: address, the pasted text is inserted as it is.
    const struct {
        const char* name;
        const char* pasted;
        int selectionStart;
        int selectionEnd;
        const char* result;
    } cases[] = {
        { "address over words", " https://brief.example/q3 ", 4, 9, "See [brief](https://brief.example/q3) here" },
        { "address with nothing selected", "https://brief.example/q3", 4, 4, "See https://brief.example/q3brief here" },
        { "plain text over words", "notes", 4, 9, "See notes here" },
        { "an address without host", "javascript:alert(1)", 4, 9, "See javascript:alert(1) here" },
    };
    for (const auto& c : cases) {
        // A fresh view per case, so no text or cursor from an earlier case carries over.
        SectionDescriptionMarkdownView view(SectionDescriptionMarkdownView::MarkdownKind::normal, SectionDescriptionMarkdownView::Kind::normal);
        view.setEditing(true, false);
        QPlainTextEdit* field = view.descriptionTextField();
        field->setPlainText(QStringLiteral("See brief here"));
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(c.selectionStart);
        cursor.setPosition(c.selectionEnd, QTextCursor::KeepAnchor);
        field->setTextCursor(cursor);
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        field->paste();
        EXPECT_EQ(field->toPlainText().toStdString(), c.result) << c.name;
    }
}
