#pragma once

#include "Appearance.h"

#include <QColor>
#include <QString>

namespace Moxary {

// A colour as the views keep it: either fixed, or a named colour of the application's catalogue
// whose value depends on the appearance. Resolve it when painting, never earlier, so that a switch
// of appearance takes effect on the next repaint.
class ColorRef
{
public:
    ColorRef() = default; // transparent
    ColorRef(const QColor& fixed)
        : m_fixed(fixed)
    { } // NOLINT: a fixed colour is a colour reference
    ColorRef(Qt::GlobalColor fixed)
        : m_fixed(fixed)
    { } // NOLINT

    // A named colour of the catalogue; an unknown name stops the program when resolved, like any
    // other missing resource of the application.
    static ColorRef named(const QString& name);

    QColor resolve() const { return resolve(Appearance::current()); }
    QColor resolve(Appearance::Mode mode) const;

    bool isNamed() const { return !m_name.isEmpty(); }
    const QString& name() const { return m_name; }

    // The same reference with its alpha multiplied, still following the appearance.
    ColorRef withAlpha(qreal alpha) const;

    // The looks of a control's states, derived from its colour at paint time rather than kept as
    // separate colours: pressed moves the colour away from the window (darker on light windows,
    // lighter on dark ones), disabled fades it. Each call adds one more step of the effect.
    //
    //     const ColorRef fill = Colors::controlAccent();
    //     painter.fillRect(r, (isDown() ? fill.pressed() : fill).resolve());
    ColorRef pressed() const;
    ColorRef disabled() const;

    bool operator==(const ColorRef& other) const = default;

private:
    QString m_name;
    QColor m_fixed = QColor(Qt::transparent);
    qreal m_alpha = 1.0;
    int m_pressed = 0;
    int m_disabled = 0;
};

} // namespace Moxary
