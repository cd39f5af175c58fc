#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QAbstractButton>

#include <optional>

namespace Moxary {

// A round, clickable colour swatch. Rows of them offer colour choices; the owner turns the chosen
// one on, which adds a ring around the swatch. The disc is `inset` × 2 smaller than the button on
// every side, the ring (when on) is `inset` wide along the edge with a gap of `inset` inside it.
// The owner gives the size (for example 24 × 24 with inset 2.5) and listens to `clicked`.
class ColorPickerButton : public QAbstractButton
{
    Q_OBJECT
public:
    ColorPickerButton(ColorRef color, std::optional<ColorRef> borderColor, qreal inset,
        QWidget* parent = nullptr);

    const ColorRef& color() const { return m_color; }
    const std::optional<ColorRef>& borderColor() const { return m_borderColor; }
    qreal inset() const { return m_inset; }

    // Whether this is the chosen colour; clicks leave it to the owner.
    bool isOn() const { return m_isOn; }
    void setOn(bool on);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef m_color;
    std::optional<ColorRef> m_borderColor;
    qreal m_inset = 1;
    bool m_isOn = false;
};

} // namespace Moxary
