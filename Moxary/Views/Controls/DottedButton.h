#pragma once

#include "Button.h"

namespace Moxary {

// A button with a coloured dot before its title (workflow statuses, note authors, dot filters).
// The style sets the dot's place, the margins and the height:
//
//     style     dot x   gap to title   right margin   height (and width without title)
//     smaller   4       1              4              20
//     small     6       1              4              22
//     medium    12      6              8              24
//     big       8       8              8              30, at least its minimum width
//
// Without a colour there is no dot (and no room for it); with `hideTitle` it is a square dot.
class DottedButton : public Button
{
    Q_OBJECT
public:
    struct Style
    {
        enum class Kind { big, smaller, small, medium };
        Kind kind = Kind::small;
        qreal minWidth = 0; // big only

        static Style big(qreal minWidth) { return { Kind::big, minWidth }; }
        static Style smaller() { return { Kind::smaller, 0 }; }
        static Style small() { return { Kind::small, 0 }; }
        static Style medium() { return { Kind::medium, 0 }; }
        qreal dotX() const;
        qreal dotArea() const { return dotX() + 12; }
        qreal gap() const;
        qreal rightMargin() const;
        qreal height() const;
    };

    explicit DottedButton(QWidget* parent = nullptr);

    Style style() const { return m_style; }
    void setStyle(Style style);
    const std::optional<ColorRef>& color() const { return m_color; }
    void setColor(const std::optional<ColorRef>& color);
    bool hidesTitle() const { return m_hideTitle; }
    void setHideTitle(bool hide);

    QSize sizeHint() const override;

protected:
    void paintBackground(QPainter& painter) override;

private:
    void updateTitleMargins();

    Style m_style;
    std::optional<ColorRef> m_color;
    bool m_hideTitle = false;
};

} // namespace Moxary
