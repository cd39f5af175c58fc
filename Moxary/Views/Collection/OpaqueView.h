#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QWidget>

namespace Moxary {

// A background view that declares itself opaque: it fills its whole rectangle with its colour, so
// nothing behind it is painted first (the backgrounds of list cells).
class OpaqueView : public QWidget
{
    Q_OBJECT

public:
    explicit OpaqueView(ColorRef color, QWidget* parent = nullptr);

    void setColor(ColorRef color);
    const ColorRef& color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef m_color;
};

} // namespace Moxary
