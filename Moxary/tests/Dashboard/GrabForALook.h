#pragma once

#include <Moxary/tests/Support/EventLoopWaits.h>

#include <QString>
#include <QWidget>

#include <cstdlib>

namespace Moxary::Testing {

// Saves the widget as it paints to MOXARY_GRAB_FOLDER/<name>.png, when that folder is set, so
// that a change can be looked at; nothing otherwise.
inline void grabForALook(QWidget& view, const char* name)
{
    const char* folder = std::getenv("MOXARY_GRAB_FOLDER");
    if (!folder)
        return;
    drainEvents();
    view.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
}

} // namespace Moxary::Testing
