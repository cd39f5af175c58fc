#include "GuiThreadGuard.h"

#include <QCoreApplication>

namespace Moxary {

void GuiThreadGuard::post(std::function<void()> delivery, std::function<void()> dropped) const
{
    auto* application = QCoreApplication::instance();
    if (!application) {
        if (isAlive())
            delivery();
        else if (dropped)
            dropped();
        return;
    }
    // Posted to the application object, which outlives every guard, and checked on arrival: a
    // guard may be destroyed on the GUI thread while this runs on a worker.
    QMetaObject::invokeMethod(
        application,
        [guard = *this, delivery = std::move(delivery), dropped = std::move(dropped)] {
            if (guard.isAlive())
                delivery();
            else if (dropped)
                dropped();
        },
        Qt::QueuedConnection);
}

} // namespace Moxary
