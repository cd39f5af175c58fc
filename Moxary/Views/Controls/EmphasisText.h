#pragma once

#include <Moxary/Foundation/AttributedString.h>

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <utility>

class QPainter;

namespace Moxary {

// A single-line interface text in which words between single asterisks are emphasised ("Delete
// *all* versions", read by `AttributedString::fromAsteriskMarkup`): the asterisks are dropped and
// the marked words take the medium weight. Controls measure and draw their titles with it.
class EmphasisText
{
public:
    // Without markup the text is taken as it is, asterisks included (names from the service).
    EmphasisText(const QString& markup, const QFont& font, bool usesMarkup = true);

    // The text without the markup; highlight ranges count UTF-16 units of it.
    const QString& plainText() const { return m_text.string(); }
    QSizeF size() const;

    // Draws the text on one line in the rectangle (truncated with an ellipsis when too wide),
    // aligned horizontally as asked and from the rectangle's top; each (start, length) range of the
    // plain text gets a background in the highlight colour.
    void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QColor& color,
        const QList<std::pair<int, int>>& highlightRanges = {}, const QColor& highlightColor = {},
        Qt::TextElideMode elideMode = Qt::ElideRight) const;

private:
    QFont m_font;
    AttributedString m_text;
    // Measured once: drawing asks for the width every time.
    mutable std::optional<QSizeF> m_size;
};

} // namespace Moxary
