#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QWidget>

#include <optional>

namespace Moxary {

// A swatch of a colour that may be transparent: drawn over a checkerboard so that transparency
// shows, as a rounded rectangle or an oval, with a border (1 point inside the edge) and a
// highlighted look (a 2-point yellow border and a light yellow wash) for a selected or matching
// item. Without a colour it draws nothing at all.
class ColorView : public QWidget
{
    Q_OBJECT
public:
    struct Shape
    {
        bool oval = false;
        qreal cornerRadius = 0;
        static Shape rectangle(qreal cornerRadius) { return { false, cornerRadius }; }
        static Shape ellipse() { return { true, 0 }; }
    };

    explicit ColorView(Shape shape, QWidget* parent = nullptr);

    const std::optional<ColorRef>& color() const { return m_color; }
    void setColor(const std::optional<ColorRef>& color);
    const ColorRef& borderColor() const { return m_borderColor; }
    void setBorderColor(const ColorRef& color);
    bool isHighlighted() const { return m_isHighlighted; }
    void setHighlighted(bool highlighted);
    Shape shape() const { return m_shape; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape m_shape;
    std::optional<ColorRef> m_color;
    ColorRef m_borderColor;
    bool m_isHighlighted = false;
};

} // namespace Moxary
