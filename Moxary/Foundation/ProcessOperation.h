#pragma once

#include <Moxary/Foundation/AsynchronousOperation.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>
#include <variant>

class QProcess;

namespace Moxary {

// One external program run on an operation queue: its standard output and standard error are
// collected while it writes (so a full pipe never blocks it), and its end is reported once.
class ProcessOperation final : public AsynchronousOperation
{
public:
    struct ProcessError
    {
        int code = 0;
        QByteArray standardOutput;
        QByteArray standardError;
    };
    using Outcome = std::variant<QByteArray, ProcessError>;
    using TerminationHandler = std::function<void(const Outcome&)>;

    ProcessOperation(
        QString launchPath, QStringList arguments, std::optional<QString> tag = std::nullopt);
    ~ProcessOperation() override;

    void setTerminationHandler(TerminationHandler handler)
    {
        m_terminationHandler = std::move(handler);
    }
    const std::optional<QString>& tag() const { return m_tag; }

    void cancel() override;

protected:
    void execute() override;

private:
    void terminate(const Outcome& outcome);

    QString m_launchPath;
    QStringList m_arguments;
    std::optional<QString> m_tag;
    TerminationHandler m_terminationHandler;
    QProcess* m_process = nullptr;
    std::atomic<qint64> m_processIdentifier { 0 };
    QByteArray m_standardOutput;
    QByteArray m_standardError;
};

} // namespace Moxary
