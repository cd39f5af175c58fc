#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QColor>

namespace Moxary {

// A colour of a control's state: a colour reference, optionally with the pressed or disabled look
// derived from it. Controls keep pressed and disabled looks as effects of one colour rather than as
// separate colours, and resolve them at paint time so that they follow the appearance.
//
//     ControlColor fill = Colors::controlAccent();
//     painter.fillRect(r, (isDown() ? fill.pressed() : fill).resolve());
class ControlColor
{
public:
    ControlColor() = default; // transparent
    ControlColor(ColorRef color)
        : m_light(std::move(color))
        , m_dark(m_light)
    { } // NOLINT
    ControlColor(const QColor& color)
        : ControlColor(ColorRef(color))
    { } // NOLINT
    ControlColor(Qt::GlobalColor color)
        : ControlColor(ColorRef(color))
    { } // NOLINT

    // A colour with a value of its own for each appearance.
    static ControlColor adaptive(const QColor& light, const QColor& dark);

    // The colour darkened (lightened in the dark appearance) as while it is pressed.
    ControlColor pressed() const;
    // The colour faded as while its control is disabled.
    ControlColor disabled() const;
    ControlColor withAlpha(qreal alpha) const;

    QColor resolve() const;

    bool operator==(const ControlColor& other) const = default;

    // Control colours the catalogue does not name.
    static ControlColor iconColor();
    static ControlColor iconHighlightBackgroundColor();
    static ControlColor brightYellow();
    static ControlColor orangeLabelColor();
    static ControlColor shadowColor();

private:
    ColorRef m_light;
    ColorRef m_dark;
    int m_pressed = 0;
    int m_disabled = 0;
};

} // namespace Moxary
