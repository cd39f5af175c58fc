/*
 * Runs external programs on the manager's own OperationQueue. run() wraps the launch path,
 * arguments and tag in a ProcessOperation, sets its priority and a termination handler, and queues
 * it. When the program ends, handleResult maps the operation's outcome to the completion's
 * output-or-error pair, and processError builds the error value. cancelOperations finds queued
 * operations by tag and cancels them.
 */
#include "ProcessManager.h"

#include "ProcessOperation.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/OperationQueue.h>

#include <QStringDecoder>
#include <QThread>

#include <vector>

namespace Moxary {

namespace {

// Decoding is strict: the result is nullopt as soon as any byte sequence is not valid UTF-8, so
// processError leaves that output out of the user info rather than storing replacement characters.
std::optional<QString> utf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

Error processError(const ProcessOperation::ProcessError& failure)
{
    // A program that exited with status 2 yields an error whose code and "code" user-info value
    // are both 2.
    Error error(ApplicationIdentity::errorDomain(QStringLiteral("ProcessManager")), failure.code,
        QStringLiteral("Process failed."));
    error.setUserInfoValue(QStringLiteral("code"), failure.code);
    if (const auto output = utf8(failure.standardOutput))
        error.setUserInfoValue(QStringLiteral("standardOutputString"), *output);
    if (const auto standardError = utf8(failure.standardError))
        error.setUserInfoValue(QStringLiteral("standardErrorString"), *standardError);
    return error;
}

} // namespace

ProcessManager::ProcessManager(int maxConcurrentProcesses)
    : m_queue(
        std::make_unique<OperationQueue>(QStringLiteral("ProcessManager"), maxConcurrentProcesses))
{ }

ProcessManager::~ProcessManager() = default;

ProcessManager& ProcessManager::shared()
{
    // Built on first use, sized to the machine's thread count, and kept until the process exits.
    static ProcessManager manager(QThread::idealThreadCount());
    return manager;
}

void ProcessManager::run(const QString& launchPath, const QStringList& arguments,
    OperationQueuePriority priority, const std::optional<QString>& tag, Completion completion)
{
    auto operation = std::make_shared<ProcessOperation>(launchPath, arguments, tag);
    operation->setQueuePriority(priority);
    operation->setTerminationHandler(
        [completion = std::move(completion)](const ProcessOperation::Outcome& outcome) {
            // An empty completion leaves the outcome unread.
            if (completion)
                handleResult(outcome, completion);
        });
    addOperation(std::move(operation));
}

void ProcessManager::addOperation(std::shared_ptr<ProcessOperation> operation)
{
    m_queue->addOperation(std::move(operation));
}

void ProcessManager::handleResult(
    const ProcessOperation::Outcome& outcome, const Completion& completion)
{
    if (const auto* output = std::get_if<QByteArray>(&outcome))
        completion(*output, std::nullopt);
    else
        completion(std::nullopt, processError(std::get<ProcessOperation::ProcessError>(outcome)));
}

void ProcessManager::cancelOperations(const QString& tag)
{
    std::vector<ProcessOperation*> running;
    const auto operations = m_queue->operations();
    // Waiting programs first: stopping a running one frees its slot, and the queue would start
    // the next waiting program of the same tag before it was reached here.
    for (const auto& operation : operations) {
        // Other operation types on the queue are skipped, and an untagged operation never equals a
        // tag.
        auto* process = dynamic_cast<ProcessOperation*>(operation.get());
        if (!process || process->tag() != tag)
            continue;
        if (process->isExecuting())
            running.push_back(process);
        else
            process->cancel();
    }
    for (ProcessOperation* process : running)
        process->cancel();
}

} // namespace Moxary
