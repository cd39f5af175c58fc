#pragma once

#include "ColorRef.h"

#include <Moxary/Foundation/AttributedString.h>

#include <QLabel>

#include <optional>
#include <utility>
#include <vector>

namespace Moxary {

// A read-only, single-line text that truncates its tail with an ellipsis when narrower than its
// text, and can mark ranges of its text (search matches) with the accent colour. Text is always
// plain: it often comes from the service or from users. Make one with `makeLabel()`; font, colour
// and text are the caller's. A single line keeps the height of one line in any layout; with word
// wrap on, the label takes the height its width needs (see `setWordWrap`).
class Label : public QLabel
{
    Q_OBJECT
public:
    // A range of the text in UTF-16 units: start and length.
    using Range = std::pair<qsizetype, qsizetype>;

    // What `setHighlightedText` lays over the whole string besides the marks.
    struct Attributes
    {
        std::optional<ColorRef> foreground;
        std::optional<QFont::Weight> weight;
    };

    explicit Label(QWidget* parent = nullptr);

    // The whole text, which may be shown truncated.
    const QString& fullText() const { return m_text; }
    void setPlainText(const QString& text);

    // Shows the text with the ranges marked by the accent colour at 20 % over the given attributes.
    // With no ranges (or an empty list) the plain text is set and the attributes are not used.
    void setHighlightedText(const QString& text, const std::optional<std::vector<Range>>& ranges,
        const Attributes& attributes = {});
    bool isHighlighted() const { return !m_ranges.empty(); }

    // Text with attributes of its own (emphasised words of an interface text): shown whole, wrapped
    // when word wrap is on, never truncated; colours it does not set come from `setTextColor`.
    void setAttributedText(const AttributedString& text);
    bool isAttributed() const { return m_attributed.has_value(); }

    // The colour of the text, resolved at paint time; none leaves the palette's.
    void setTextColor(std::optional<ColorRef> color);
    const std::optional<ColorRef>& textColor() const { return m_textColor; }

    // Wrapping text that does not fit the height ends its last visible line with an ellipsis.
    void setTruncatesLastVisibleLine(bool truncates);

    // Wrapping text grows taller as the label gets narrower: turning wrap on lets a label whose
    // vertical policy is still the fixed one of a single line grow (preferred), and turning it off
    // again restores that. A policy the caller sets after this call stays. Hides QLabel's
    // non-virtual setter: call it through a `Label`.
    void setWordWrap(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Wrapping text grows with a narrower width, whatever size policy the caller set.
    bool hasHeightForWidth() const override { return wordWrap(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    bool paintTruncatedLines();

    QString m_text;
    std::vector<Range> m_ranges;
    std::optional<AttributedString> m_attributed;
    Attributes m_attributes;
    std::optional<ColorRef> m_textColor;
    bool m_refreshing = false;
    bool m_truncatesLastVisibleLine = false;
    // Word wrap turned the fixed vertical policy into a preferred one.
    bool m_wrapFreedHeight = false;
};

// A label set up as the designs' read-only labels are: no border, no background, left aligned,
// selectable, single line, truncating its tail. A subclass of `Label` gets a set-up instance of
// itself.
template <class T = Label> T* makeLabel(QWidget* parent = nullptr)
{
    return new T(parent);
}

// The designs' most common label: not selectable, in a font and a colour.
template <class T = Label>
T* makeLabel(const QFont& font, const ColorRef& color, QWidget* parent = nullptr)
{
    T* label = makeLabel<T>(parent);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

} // namespace Moxary
