#pragma once

#include "ProcessOperation.h"

#include <Moxary/Foundation/AsynchronousOperation.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace Moxary {

class Error;
class OperationQueue;

// Runs external programs (unzip, the XD tool, Sketch's command-line tool) on one queue, as many at
// once as the machine has cores, and reports their standard output or an error value with the
// exit status and both outputs.
class ProcessManager
{
public:
    explicit ProcessManager(int maxConcurrentProcesses);
    ~ProcessManager();
    static ProcessManager& shared();

    // Called once when the program has ended, on the queue's thread; never for a run cancelled
    // before it started.
    using Completion = std::function<void(
        const std::optional<QByteArray>& output, const std::optional<Error>& error)>;
    void run(const QString& launchPath, const QStringList& arguments,
        OperationQueuePriority priority = OperationQueuePriority::normal,
        const std::optional<QString>& tag = std::nullopt, Completion completion = {});
    void cancelOperations(const QString& tag);

    // For callers that prepare the operation themselves (its priority, its termination handler,
    // an eye on its cancellation) before it can start.
    void addOperation(std::shared_ptr<ProcessOperation> operation);

    // Calls `completion` once with the output, or with the error value callers receive for a
    // failed program: the exit status as code, "Process failed.", and both outputs as text when
    // they are UTF-8.
    static void handleResult(
        const ProcessOperation::Outcome& outcome, const Completion& completion);

private:
    std::unique_ptr<OperationQueue> m_queue;
};

} // namespace Moxary
