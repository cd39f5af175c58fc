/*
 * Runs a StandinCore on a thread of its own and makes every public call reach it there. start()
 * creates the thread and the core, moves the core across and, while the caller waits, starts the
 * core, which fills in m_port. The query and action methods go through onServerThread, so the
 * caller blocks until the server thread has returned the result. stop() deletes the core on its
 * thread before joining the thread. The address helpers build URLs only from the settings' host
 * and m_port.
 */
#include "StandinServer.h"

#include <openssl/crypto.h>

#include "RandomSecret.h"
#include "StandinCore.h"

#include <QMetaObject>
#include <QThread>

#include <type_traits>

namespace Moxary::Standin {

StandinServer::StandinServer(StandinSettings settings)
    : m_settings(std::move(settings))
{
    // OpenSSL frees its state in an exit handler, while the server thread that signed tokens with
    // it may still be running its thread-local destructors: keep the state until the process ends.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    // A secret that every checkout shares would let anyone sign tokens or channel grants.
    if (m_settings.pushSecret.isEmpty())
        m_settings.pushSecret = randomSecret();
    if (m_settings.tokenSigningKey.isEmpty())
        m_settings.tokenSigningKey = randomSecret();
}

StandinServer::~StandinServer()
{
    stop();
}

// Blocks the calling thread until `function` has run on the server thread and hands back its
// result; the core must exist, so it is only usable between start() and stop().
template <typename Function> auto StandinServer::onServerThread(Function function) const
{
    using Result = std::invoke_result_t<Function>;
    Q_ASSERT(m_core);
    // A blocking queued call into the thread one is already on would deadlock, so a call from the
    // server thread runs directly.
    if (QThread::currentThread() == m_thread.get()) {
        return function();
    } else if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(m_core, function, Qt::BlockingQueuedConnection);
    } else {
        // Result must be default-constructible and assignable; the lambda writes to this local by
        // reference, which works because the invocation waits for the lambda to finish.
        Result result {};
        QMetaObject::invokeMethod(
            m_core, [&] { result = function(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

bool StandinServer::start(QString* error)
{
    // A second start() is a no-op that reports success and keeps the first port.
    if (m_core)
        return true;
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("standin"));
    // The core is built here and moved before the thread starts, so its events and children belong
    // to the server thread from the start.
    m_core = new StandinCore(m_settings);
    m_core->moveToThread(m_thread.get());
    m_thread->start();
    QString reason;
    bool started = false;
    QMetaObject::invokeMethod(
        m_core, [&] { started = m_core->start(&reason, &m_port); }, Qt::BlockingQueuedConnection);
    if (!started) {
        // Failure tears everything down through stop(), leaving the object as before start() so it
        // can be tried again.
        stop();
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

void StandinServer::stop()
{
    if (!m_core)
        return;
    // Sockets and timers belong to the server thread, so they are torn down there.
    QMetaObject::invokeMethod(
        m_core, [this] { delete m_core; }, Qt::BlockingQueuedConnection);
    // Clearing the pointer makes stop() idempotent, so the destructor's call after an explicit
    // stop() returns at once.
    m_core = nullptr;
    m_thread->quit();
    m_thread->wait();
    m_thread.reset();
    // After stop(), origin() and the URLs built on it name port 0.
    m_port = 0;
}

quint16 StandinServer::port() const
{
    return m_port;
}

QString StandinServer::origin() const
{
    return QStringLiteral("http://%1:%2").arg(m_settings.host).arg(m_port);
}

QString StandinServer::apiBase() const
{
    return origin() + QStringLiteral("/api");
}

QString StandinServer::apiUrl(const QString& path) const
{
    return apiBase() + QLatin1Char('/') + path;
}

QString StandinServer::pushBatchAuthUrl() const
{
    return origin() + QStringLiteral("/v2/auth");
}

QByteArray StandinServer::pushKey() const
{
    return m_settings.pushKey;
}

const StandinSettings& StandinServer::settings() const
{
    return m_settings;
}

QByteArray StandinServer::issueToken(const QString& userId) const
{
    return onServerThread([&] { return m_core->issueToken(userId, std::nullopt); });
}

QByteArray StandinServer::issueToken(const QString& userId, qint64 lifetimeSeconds) const
{
    return onServerThread([&] { return m_core->issueToken(userId, lifetimeSeconds); });
}

QList<RequestRecord> StandinServer::requestLog() const
{
    return onServerThread([&] { return m_core->requestLog(); });
}

QList<RequestRecord> StandinServer::requests(const QByteArray& method, const QString& path) const
{
    QList<RequestRecord> result;
    // Filters one snapshot of the log, taken in a single call to the server thread; method and
    // path must match exactly, e.g. "POST" and "/api/v2/users/login".
    for (const RequestRecord& record : requestLog()) {
        if (record.method == method && record.path == path)
            result.append(record);
    }
    return result;
}

void StandinServer::clearRequestLog()
{
    onServerThread([&] { m_core->clearRequestLog(); });
}

void StandinServer::scriptReply(
    const QByteArray& method, const QString& path, const ScriptedReply& reply, int times)
{
    onServerThread([&] { m_core->scriptReply(method, path, reply, times); });
}

void StandinServer::trigger(const QString& channel, const QString& event, const QByteArray& data,
    const QString& exceptSocketId)
{
    onServerThread([&] { m_core->trigger(channel, event, data, exceptSocketId); });
}

QStringList StandinServer::pushTraffic() const
{
    return onServerThread([&] { return m_core->pushTraffic(); });
}

QStringList StandinServer::subscribers(const QString& channel) const
{
    return onServerThread([&] { return m_core->subscribers(channel); });
}

bool StandinServer::renameScreen(
    const QString& actingUserId, const QString& screenId, const QString& name)
{
    return onServerThread([&] { return m_core->renameScreen(actingUserId, screenId, name); });
}

QString StandinServer::addComment(
    const QString& actingUserId, const QString& dotId, const QString& text)
{
    return onServerThread([&] { return m_core->addComment(actingUserId, dotId, text); });
}

QByteArray StandinServer::record(const QString& kind, const QString& id) const
{
    return onServerThread([&] { return m_core->record(kind, id); });
}

void StandinServer::reset()
{
    // The core's success flag and reason are dropped here.
    onServerThread([&] { m_core->reset(); });
}

} // namespace Moxary::Standin
