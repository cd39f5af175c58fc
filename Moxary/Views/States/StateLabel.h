#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QLabel>

namespace Moxary {

// A label of the state and decoration views: plain text (texts may come from the service), the
// system font at a size in points and a weight, and a text colour resolved when painting so that it
// follows the appearance.
class StateLabel : public QLabel
{
    Q_OBJECT

public:
    StateLabel(qreal pointSize, QFont::Weight weight, ColorRef color, QWidget* parent = nullptr);

    void setColor(ColorRef color);
    const ColorRef& color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef m_color;
};

} // namespace Moxary
