/*
 * Converts an AttributedString's runs into Qt text formats. The result is either a list of format
 * ranges for a QTextLayout, or text inserted run by run into a QTextDocument, which html then
 * serialises.
 */
#include "AttributedTextRendering.h"

#include <QTextCursor>
#include <QTextDocument>

namespace Moxary {

QTextCharFormat AttributedTextRendering::charFormat(const TextAttributes& attributes)
{
    QTextCharFormat format;
    // Only attributes that are set touch the format; the others stay unset and inherit from the
    // surrounding text.
    if (attributes.font)
        format.setFont(*attributes.font, QTextCharFormat::FontPropertiesAll);
    if (attributes.foregroundColor)
        format.setForeground(*attributes.foregroundColor);
    if (attributes.link) {
        format.setAnchor(true);
        format.setAnchorHref(*attributes.link);
    }
    if (attributes.underline)
        format.setFontUnderline(*attributes.underline);
    if (attributes.toolTip)
        format.setToolTip(*attributes.toolTip);
    return format;
}

QList<QTextLayout::FormatRange> AttributedTextRendering::formatRanges(const AttributedString& text)
{
    QList<QTextLayout::FormatRange> ranges;
    for (const auto& run : text.runs()) {
        // Runs without attributes get no range and are drawn in the layout's base format.
        if (run.attributes.isEmpty())
            continue;
        ranges.append(
            { int(run.range.location), int(run.range.length), charFormat(run.attributes) });
    }
    return ranges;
}

void AttributedTextRendering::setContents(QTextDocument& document, const AttributedString& text)
{
    document.clear();
    QTextCursor cursor(&document);
    // Only characters inside a run are inserted, in run order.
    for (const auto& run : text.runs())
        cursor.insertText(
            text.string().mid(run.range.location, run.range.length), charFormat(run.attributes));
}

QString AttributedTextRendering::html(const AttributedString& text)
{
    QTextDocument document;
    setContents(document, text);
    return document.toHtml();
}

} // namespace Moxary
