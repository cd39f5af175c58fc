#pragma once

#include <Moxary/Foundation/AttributedString.h>

#include <QList>
#include <QTextCharFormat>
#include <QTextLayout>

class QTextDocument;

namespace Moxary {

// Turns the non-visual `AttributedString` into what Qt draws text with: character formats for a
// QTextLayout (a label or cell that paints its own text) or the contents of a QTextDocument (a
// QTextEdit, QTextBrowser or a document drawn by hand). Text is always inserted as plain text,
// so markup in a user's or the service's text is never interpreted.
struct AttributedTextRendering
{
    static QTextCharFormat charFormat(const TextAttributes& attributes);
    // One range for each run, for QTextLayout::setFormats.
    static QList<QTextLayout::FormatRange> formatRanges(const AttributedString& text);
    // Replaces the document's contents with the text and its attributes.
    static void setContents(QTextDocument& document, const AttributedString& text);
    // The text as Qt rich text, for a QLabel: every part escaped, so it is safe for any text.
    static QString html(const AttributedString& text);
};

} // namespace Moxary
