#pragma once

#include "QualityOfService.h"

#include <Moxary/Foundation/AsynchronousOperation.h>

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <optional>

class QObject;

namespace Moxary {

class ProcessManager;

namespace ProcessPromises {

// Runs the program on the manager's queue and settles once, on the main thread: fulfilled with
// its standard output (also when empty), or rejected with an ErrorException holding the process
// manager's error value unchanged. When the tag's operations are cancelled, whether the program
// was waiting or running, it is rejected with Error::cancelled() instead, as soon as the
// operation is finished. Settles only while `context` lives; once it is gone the future is
// cancelled instead (the program is not stopped: its tag's operations are the way to do that).
// Chain on the future with whenSettled(), which allows the context to go first.
QFuture<QByteArray> runProcess(ProcessManager& manager, QObject* context, const QString& launchPath,
    const QStringList& arguments,
    QualityOfService qualityOfService = QualityOfService::defaultLevel,
    OperationQueuePriority queuePriority = OperationQueuePriority::normal,
    const std::optional<QString>& tag = std::nullopt);

} // namespace ProcessPromises

} // namespace Moxary
