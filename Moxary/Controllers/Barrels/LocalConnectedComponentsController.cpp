/*
 * Provides the process-wide controller, created on first use and never destroyed. It reads the
 * companion port from the default QSettings, accepting only integers from 1 through 65535.
 */
#include "LocalConnectedComponentsController.h"

#include <QSettings>

namespace Moxary {

LocalConnectedComponentsController& LocalConnectedComponentsController::shared()
{
    static auto* controller = new LocalConnectedComponentsController();
    return *controller;
}

int LocalConnectedComponentsController::companionPort()
{
    bool ok = false;
    const int port
        = QSettings().value(QStringLiteral("ConnectedComponentsCompanionPort")).toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : defaultCompanionPort;
}

} // namespace Moxary
