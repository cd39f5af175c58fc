#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace Moxary {

// Keeps one running application per user. The first launch listens on a local socket in the
// user's private runtime folder (owner-only, and each peer's user is checked); a later launch
// hands its arguments and working folder to it and exits.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        // This process is the one instance and listens for later launches.
        primary,
        // Another instance took the arguments; this process should exit.
        handedOver,
        // No socket could be made; this process runs alone without hearing from later launches.
        alone,
    };

    explicit SingleInstance(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // "<private runtime folder>/instance".
    static QString defaultSocketPath();

    // Hands the arguments to the running instance, or becomes it. Blocks at most `timeoutMs` per
    // step; called at start-up, before the event loop runs.
    Role start(const QStringList& arguments, const QString& workingDirectory, int timeoutMs = 5000);

    QString socketPath() const { return m_socketPath; }

Q_SIGNALS:
    void argumentsReceived(const QStringList& arguments, const QString& workingDirectory);

private:
    bool handOver(const QStringList& arguments, const QString& workingDirectory, int timeoutMs);
    void acceptConnections();

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};

} // namespace Moxary
