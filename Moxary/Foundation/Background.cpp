#include "Background.h"

#include <QCoreApplication>

namespace Moxary {

void GuiThreadGuard::post(std::function<void()> delivery) const
{
    auto* application = QCoreApplication::instance();
    if (!application)
        return;
    // Posted to the application object, which outlives every guard, and checked on arrival: a
    // guard may be destroyed on the GUI thread while this runs on a worker.
    QMetaObject::invokeMethod(
        application,
        [guard = *this, delivery = std::move(delivery)] {
            if (guard.isAlive())
                delivery();
        },
        Qt::QueuedConnection);
}

} // namespace Moxary
