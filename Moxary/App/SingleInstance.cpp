/*
 * Decides at start-up whether this process becomes the listening instance or passes its launch to
 * one already running. start makes sure the socket's folder is private, takes a lock file beside
 * the socket and tries handOver. Only if no instance accepts does it replace any old socket and
 * listen, and each failure on the way leaves the process running alone. A message is a
 * length-prefixed byte array holding a magic number, the arguments and the working folder. The
 * listener replies with the byte "1" after decoding and then emits argumentsReceived, and both
 * sides use SO_PEERCRED to check that the peer runs as the same user.
 */
#include "SingleInstance.h"

#include <Moxary/Foundation/PrivateTemporaryFolder.h>

#include <QDataStream>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>

#include <sys/socket.h>
#include <unistd.h>

namespace Moxary {

namespace {

Q_LOGGING_CATEGORY(lcInstance, "moxary.instance")

constexpr quint32 messageMagic = 0x4d585231; // "MXR1"
// Arguments are a handful of links and paths; anything larger is not a launch.
constexpr qint64 maximumMessageSize = 1 << 20;

// If getsockopt fails, the peer is treated as a different user.
bool peerIsThisUser(const QLocalSocket& socket)
{
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
            &credentials, &length)
        != 0)
        return false;
    return credentials.uid == getuid();
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
{ }

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultSocketPath()
{
    return PrivateTemporaryFolder::defaultPath() + QStringLiteral("/instance");
}

SingleInstance::Role SingleInstance::start(
    const QStringList& arguments, const QString& workingDirectory, int timeoutMs)
{
    const QString folder = QFileInfo(m_socketPath).absolutePath();
    // Without a prepared private folder nothing is created, and the process runs alone.
    if (const auto error = PrivateTemporaryFolder::prepare(folder)) {
        qCWarning(lcInstance) << "No private folder for the instance socket:"
                              << error->description();
        return Role::alone;
    }
    // Two launches at the same moment must not both decide to listen.
    QLockFile lock(m_socketPath + QStringLiteral(".lock"));
    // Waits up to timeoutMs. The lock is released only when start returns, after listen, so a
    // launch waiting on it then finds a listening socket.
    if (!lock.tryLock(timeoutMs)) {
        qCWarning(lcInstance) << "The instance lock is held elsewhere";
        return Role::alone;
    }
    if (handOver(arguments, workingDirectory, timeoutMs))
        return Role::handedOver;

    // No instance answered: whatever socket file is there is left over from one that ended.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    // Restricts the socket file to its owner.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        qCWarning(lcInstance) << "Cannot listen for later launches:" << m_server->errorString();
        // On a failed listen the server is deleted and the pointer cleared, so acceptConnections
        // is never connected.
        delete m_server;
        m_server = nullptr;
        return Role::alone;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return Role::primary;
}

bool SingleInstance::handOver(
    const QStringList& arguments, const QString& workingDirectory, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    // No listener within timeoutMs means no running instance.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (!peerIsThisUser(socket)) {
        qCWarning(lcInstance) << "The instance socket belongs to another user";
        return false;
    }
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    // The body is built first and then written again as a QByteArray, which prefixes its length.
    // This lets the reader wait for the whole message in one transaction.
    stream << messageMagic << arguments << workingDirectory;
    QByteArray framed;
    QDataStream frame(&framed, QIODevice::WriteOnly);
    frame << message;
    socket.write(framed);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running instance confirms once it has the arguments.
    if (!socket.waitForReadyRead(timeoutMs))
        return false;
    // Only the exact reply "1" counts as a handover.
    return socket.read(1) == "1";
}

void SingleInstance::acceptConnections()
{
    // Drains every pending connection each time newConnection fires.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Each socket deletes itself once it disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            qCWarning(lcInstance) << "Refused a launch of another user";
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Checked on each readyRead before decoding; buffering more than the limit aborts the
            // connection.
            if (socket->bytesAvailable() > maximumMessageSize) {
                socket->abort();
                return;
            }
            QDataStream stream(socket);
            // If the length-prefixed array has not fully arrived, the transaction rolls back and
            // the next readyRead starts reading again.
            stream.startTransaction();
            QByteArray message;
            stream >> message;
            if (!stream.commitTransaction())
                return;
            QDataStream body(message);
            quint32 magic = 0;
            QStringList arguments;
            QString workingDirectory;
            body >> magic >> arguments >> workingDirectory;
            // A wrong magic number, or a body too short to decode, drops the connection without a
            // reply, so the sending launch waits until its timeout.
            if (magic != messageMagic || body.status() != QDataStream::Ok) {
                qCWarning(lcInstance) << "Ignored a malformed launch message";
                socket->abort();
                return;
            }
            // The acknowledgement goes out before the signal, so the waiting launch can exit while
            // the arguments are handled here.
            socket->write("1");
            socket->flush();
            Q_EMIT argumentsReceived(arguments, workingDirectory);
        });
    }
}

} // namespace Moxary
