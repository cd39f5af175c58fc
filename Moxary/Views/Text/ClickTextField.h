#pragma once

#include <Moxary/Foundation/StringHelpers.h>
#include <Moxary/Views/Kit/ColorRef.h>

#include <QLabel>
#include <QList>
#include <QRect>
#include <QVariant>

#include <optional>

namespace Moxary {

// A label that works as a link ("Learn more", user and version names, hint texts with an action):
// all of its text, or one range of it, shows `cursor`, takes `clickedTextColor` while the mouse
// is pressed on it and sends `clicked` when the mouse comes up inside. Its owner underlines it on
// hover with `updateUnderline`. Text is always plain.
//
//     auto* learnMore = new ClickTextField(QStringLiteral("Learn more"), parent);
//     learnMore->setTextColor(Colors::labelColor());
//     connect(learnMore, &ClickTextField::clicked, this, &Owner::learnMoreClicked);
class ClickTextField : public QLabel
{
    Q_OBJECT

public:
    explicit ClickTextField(const QString& text = {}, QWidget* parent = nullptr);

    const ColorRef& textColor() const { return m_textColor; }
    void setTextColor(const ColorRef& color);
    const std::optional<ColorRef>& clickedTextColor() const { return m_clickedTextColor; }
    void setClickedTextColor(std::optional<ColorRef> color)
    {
        m_clickedTextColor = std::move(color);
    }

    // The clickable part of the text; none makes the whole field clickable.
    const std::optional<TextRange>& clickableRange() const { return m_clickableRange; }
    void setClickableRange(std::optional<TextRange> range);
    // An identifier the owner attaches to tell its fields apart; the field never reads it.
    QVariant clickIdentifier() const { return m_clickIdentifier; }
    void setClickIdentifier(const QVariant& identifier) { m_clickIdentifier = identifier; }
    bool isClickable() const { return m_clickable; }
    void setClickable(bool clickable);
    void setClickCursor(const QCursor& cursor) { m_cursor = cursor; }

    // The clickable rectangles as the text is laid out now.
    QList<QRect> clickableRects() const;

    // Underlines the whole text when `hovered` and the field is clickable; removes it otherwise.
    void updateUnderline(bool hovered);

Q_SIGNALS:
    void clicked();
    // A right mouse-down (always) or a single Control-click on the clickable text.
    void contextClicked(QMouseEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool hitsClickableRect(const QPointF& position) const;
    void applyTextColor(const ColorRef& color);

    ColorRef m_textColor;
    std::optional<ColorRef> m_clickedTextColor;
    std::optional<TextRange> m_clickableRange;
    QVariant m_clickIdentifier;
    bool m_clickable = true;
    QCursor m_cursor = Qt::PointingHandCursor;
    std::optional<ColorRef> m_savedTextColor;
};

} // namespace Moxary
