#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QWidget>

namespace Moxary {

// A filled dot that marks something new or unread, optionally with a small white centre. Its size
// comes from its style: small 9, medium 12, big 18 points across.
class BadgeView : public QWidget
{
    Q_OBJECT

public:
    struct Style
    {
        enum class Size {
            small,
            medium,
            big,
        };
        Size size = Size::small;
        bool displaysDot = false;

        qreal diameter() const;
        // The white centre's share of the view's width and height.
        qreal centreFactor() const { return size == Size::big ? 1.0 / 4 : 1.0 / 6; }
        bool operator==(const Style&) const = default;
    };

    explicit BadgeView(QWidget* parent = nullptr);

    // The dot's colour: the application's orange unless an owner sets another.
    static QColor defaultColor();
    void setColor(ColorRef color);
    const ColorRef& color() const { return m_color; }
    // A hidden badge keeps its size but draws nothing.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    void setStyle(Style style);
    const Style& style() const { return m_style; }

    // The white centre for the current size, when the style shows one.
    std::optional<QRectF> centreRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef m_color;
    bool m_shown = true;
    Style m_style;
};

} // namespace Moxary
