#include "ProcessPromises.h"

#include "ProcessManager.h"
#include "ProcessOperation.h"

#include <Moxary/Foundation/ErrorException.h>
#include <Moxary/Foundation/Error.h>

#include <QCoreApplication>
#include <QPromise>

#include <atomic>
#include <memory>

namespace Moxary::ProcessPromises {

namespace {

// The program's end and its cancellation arrive on different threads, and a cancelled running
// program still reports its end later; whichever comes first settles the promise.
class Settlement
{
public:
    Settlement() { m_promise.start(); }

    QFuture<QByteArray> future() { return m_promise.future(); }

    static void settle(const std::shared_ptr<Settlement>& settlement,
        const std::optional<QByteArray>& output, const std::optional<Error>& error)
    {
        if (settlement->m_claimed.exchange(true))
            return;
        auto work = [settlement, output, error] {
            if (error)
                settlement->m_promise.setException(std::make_exception_ptr(ErrorException(*error)));
            else
                settlement->m_promise.addResult(output.value_or(QByteArray()));
            settlement->m_promise.finish();
        };
        if (auto* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
        else
            work();
    }

private:
    QPromise<QByteArray> m_promise;
    std::atomic<bool> m_claimed { false };
};

} // namespace

QFuture<QByteArray> runProcess(ProcessManager& manager, const QString& launchPath,
    const QStringList& arguments, QualityOfService /*qualityOfService*/,
    OperationQueuePriority queuePriority, const std::optional<QString>& tag)
{
    auto settlement = std::make_shared<Settlement>();
    auto operation = std::make_shared<ProcessOperation>(launchPath, arguments, tag);
    operation->setQueuePriority(queuePriority);
    operation->setTerminationHandler([settlement](const ProcessOperation::Outcome& outcome) {
        ProcessManager::handleResult(outcome,
            [&settlement](
                const std::optional<QByteArray>& output, const std::optional<Error>& error) {
                Settlement::settle(settlement, output, error);
            });
    });
    // A program cancelled before it started never reports an end, and one cancelled while it
    // runs is finished before it ends; either way the caller must hear of it now.
    operation->addStateObserver(
        [settlement](AsynchronousOperation& changed, AsynchronousOperation::StateNotice notice) {
            if (notice == AsynchronousOperation::StateNotice::didChange && changed.isFinished()
                && changed.isCancelled())
                Settlement::settle(settlement, std::nullopt, Error::cancelled());
        });
    manager.addOperation(std::move(operation));
    return settlement->future();
}

} // namespace Moxary::ProcessPromises
