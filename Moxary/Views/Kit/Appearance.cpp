#include "Appearance.h"

#include <QApplication>
#include <QWidget>

namespace Moxary {

Appearance& Appearance::shared()
{
    static auto* appearance = new Appearance;
    return *appearance;
}

void Appearance::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT changed(mode);
    for (auto* widget : QApplication::allWidgets())
        widget->update();
}

} // namespace Moxary
