#include "ProcessOperation.h"

#include <QProcess>

#include <csignal>

namespace Moxary {

ProcessOperation::ProcessOperation(
    QString launchPath, QStringList arguments, std::optional<QString> tag)
    : m_launchPath(std::move(launchPath))
    , m_arguments(std::move(arguments))
    , m_tag(std::move(tag))
{ }

ProcessOperation::~ProcessOperation() = default;

void ProcessOperation::execute()
{
    // Runs on the queue's thread, which owns the process object and its signals. The connections
    // keep the operation alive until the program has ended, also after a cancellation has let the
    // queue drop it.
    const auto self = shared_from_this();
    m_process = new QProcess;
    m_process->setProgram(m_launchPath);
    m_process->setArguments(m_arguments);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(m_process, &QProcess::readyReadStandardOutput, m_process,
        [this, self] { m_standardOutput += m_process->readAllStandardOutput(); });
    QObject::connect(m_process, &QProcess::readyReadStandardError, m_process,
        [this, self] { m_standardError += m_process->readAllStandardError(); });
    QObject::connect(m_process, &QProcess::finished, m_process,
        [this, self](int exitCode, QProcess::ExitStatus status) {
            m_standardOutput += m_process->readAllStandardOutput();
            m_standardError += m_process->readAllStandardError();
            // A program ended by a signal has no exit status of its own; report it as failed.
            const int code
                = status == QProcess::CrashExit ? (exitCode != 0 ? exitCode : -1) : exitCode;
            if (code == 0)
                terminate(m_standardOutput);
            else
                terminate(ProcessError { code, m_standardOutput, m_standardError });
        });
    QObject::connect(
        m_process, &QProcess::errorOccurred, m_process, [this, self](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            terminate(ProcessError { -1, {}, m_process->errorString().toUtf8() });
        });
    m_process->start();
    m_processIdentifier.store(m_process->processId());
    // A cancellation that came between the start and the launch found no program to interrupt.
    if (const qint64 pid = m_processIdentifier.load(); pid > 0 && isCancelled())
        ::kill(static_cast<pid_t>(pid), SIGINT);
}

void ProcessOperation::terminate(const Outcome& outcome)
{
    m_processIdentifier.store(0);
    // The operation may own the last reference to itself through the queue; keep it alive until
    // the handler has run.
    const auto self = shared_from_this();
    m_process->disconnect();
    m_process->deleteLater();
    m_process = nullptr;
    if (!isFinished())
        setState(OperationState::finished);
    if (m_terminationHandler)
        m_terminationHandler(outcome);
}

void ProcessOperation::cancel()
{
    AsynchronousOperation::cancel();
    if (const qint64 pid = m_processIdentifier.load(); pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGINT);
    // A waiting operation is finished at once rather than when the queue next looks at it, which
    // may be only after unrelated long programs end; it never launches, as start() skips it.
    if (isExecuting() || state() == OperationState::ready)
        setState(OperationState::finished);
}

} // namespace Moxary
