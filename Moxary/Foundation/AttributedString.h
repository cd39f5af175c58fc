#pragma once

#include "StringHelpers.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

namespace Moxary {

// The attributes of a stretch of text. An absent field means "not set", so that attributes can
// be layered: `merged` lets the fields set in the other set win.
struct TextAttributes
{
    std::optional<QFont> font = {};
    std::optional<QColor> foregroundColor = {};
    std::optional<QString> link = {};
    std::optional<bool> underline = {};
    std::optional<QString> toolTip = {};

    TextAttributes merged(const TextAttributes& over) const;
    bool isEmpty() const;
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// Text with attributes on ranges of it (UTF-16 units): the value that controllers build for
// notification texts and views draw (Moxary/Views/Text/AttributedTextDocument). A plain value;
// no widget is involved in making one.
//
//     auto text = AttributedString::fromAsteriskMarkup(
//         QStringLiteral("Upload *three* screens"), font, {}, QFont::Medium);
class AttributedString
{
public:
    // A stretch of equal attributes; the runs are in order and cover the whole text.
    struct Run
    {
        TextRange range;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    explicit AttributedString(QString string, const TextAttributes& attributes = {});

    const QString& string() const { return m_string; }
    qsizetype length() const { return m_string.size(); }
    bool isEmpty() const { return m_string.isEmpty(); }
    const QList<Run>& runs() const { return m_runs; }
    TextAttributes attributesAt(qsizetype index) const;

    // Layers `attributes` over those already on `range` (clipped to the text).
    void addAttributes(const TextAttributes& attributes, TextRange range);
    void setFont(const QFont& font, TextRange range);
    void append(const AttributedString& other);

    // The first element, then the separator and the element for each further element; an empty
    // list gives an empty string.
    static AttributedString joined(
        const QList<AttributedString>& strings, const AttributedString& separator);

    // The ranges of every match of the regular expression in the text, in order; a pattern that
    // does not compile is logged and gives none.
    QList<TextRange> rangesOfMatches(const QString& pattern) const;

    // Segments between single asterisks on one line ("*three*") lose their asterisks and take the
    // application font of the same size at `emphasisWeight`; everything else takes `font`, which
    // wins over a font in `attributes`. A lone asterisk or "**" stays as it is.
    static AttributedString fromAsteriskMarkup(const QString& text, const QFont& font,
        const TextAttributes& attributes = {}, QFont::Weight emphasisWeight = QFont::Medium);

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    // Makes `position` the start of a run and returns that run's index (the count at the end).
    qsizetype splitAt(qsizetype position);
    void coalesce();

    QString m_string;
    QList<Run> m_runs;
};

} // namespace Moxary
