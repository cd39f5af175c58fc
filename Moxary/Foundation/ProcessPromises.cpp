#include "ProcessPromises.h"

#include "ProcessManager.h"
#include "ProcessOperation.h"

#include <Moxary/Foundation/Background.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/ErrorException.h>

#include <atomic>
#include <memory>

namespace Moxary::ProcessPromises {

namespace {

// The program's end and its cancellation arrive on different threads, and a cancelled running
// program still reports its end later; whichever comes first settles the promise.
class Settlement
{
public:
    explicit Settlement(QObject* context)
        : m_caller(context)
        , m_promise(std::make_shared<QPromise<QByteArray>>())
    {
        m_promise->start();
    }

    QFuture<QByteArray> future() { return m_promise->future(); }

    static void settle(const std::shared_ptr<Settlement>& settlement,
        const std::optional<QByteArray>& output, const std::optional<Error>& error)
    {
        if (settlement->m_claimed.exchange(true))
            return;
        if (error)
            settleOnGuiThread<QByteArray>(settlement->m_caller, settlement->m_promise, *error);
        else
            settleOnGuiThread<QByteArray>(
                settlement->m_caller, settlement->m_promise, output.value_or(QByteArray()));
    }

private:
    const GuiThreadGuard m_caller;
    std::shared_ptr<QPromise<QByteArray>> m_promise;
    std::atomic<bool> m_claimed { false };
};

} // namespace

QFuture<QByteArray> runProcess(ProcessManager& manager, QObject* context, const QString& launchPath,
    const QStringList& arguments, QualityOfService /*qualityOfService*/,
    OperationQueuePriority queuePriority, const std::optional<QString>& tag)
{
    auto settlement = std::make_shared<Settlement>(context);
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
