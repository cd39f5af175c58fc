#pragma once

#include "RequestRecord.h"
#include "ScriptedReply.h"
#include "StandinSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QThread;

namespace Moxary::Standin {

class StandinCore;

// A loopback stand-in of the Moxary service: the JSON API, the push channel's batch
// authorisation, the push WebSocket (Pusher protocol 7), the image and file addresses the
// replies name, the error-tracking store endpoint and the upload storage, all on one origin.
//
// Addresses on the origin "http://127.0.0.1:{port}":
//   /api/...                 the JSON API (apiBase()); "api/config" names every other address
//   /v2/auth                 batch authorisation of push channels (pushBatchAuthUrl())
//   /app/{key}               the push WebSocket
//   /files/{name}            images and files of the seed
//   /image/...               image service (answers with the seed image named by the last segment)
//   /cdn/{key}, /storage/{key}  uploaded files: PUT to /storage, read back from /cdn
//   /errors/api/{project}/store/  error-tracking store endpoint (needs "X-Sentry-Auth")
//   /control/...             the control API below, over HTTP, when the settings enable it
//
// The server runs its own thread, so a test may block on a request while it answers. Every
// method of this class may be called from any thread except the server's own callbacks.
// A QCoreApplication must exist before start() is called.
//
// The demo seed (tools/standin/seed/demo) signs in as "ada@demo.moxary.test" (or the user name
// "ada") with the password "demo-password"; the other users are "ben@…" and "cleo@…" with the
// same password. Their identifiers are in users.json.
//
// Rules the API keeps, on purpose strict so that a client fault shows at once:
//   - an unknown path answers 404 {"title", "message"} and is logged as unrouted; a known path
//     called with a method it does not take answers 405 with "Allow";
//   - a call that needs a session answers 401 "Invalid token" for a token that is not ours
//     (malformed, forged, another run's) and 401 "Session expired" for a missing, expired or
//     signed-out one;
//   - "Content-Encoding: gzip" with a body that does not inflate answers 400;
//   - a body over the settings' limit, as sent or once inflated, answers 413; one that
//     announces such a length is answered when its head arrives and its body is dropped;
//   - a reply to a call whose token expires within the renewal window carries "Moxary-Token".
//
// The request log and the push-traffic log keep only their newest entries, with bodies cut
// (StandinSettings); the control API exists only when the settings ask for it.
class StandinServer
{
public:
    explicit StandinServer(StandinSettings settings = {});
    ~StandinServer();

    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Loads the seed into the store and starts listening. False with a reason on failure.
    bool start(QString* error = nullptr);
    // Closes every connection and stops the thread; also done by the destructor.
    void stop();

    quint16 port() const;
    QString origin() const; // "http://127.0.0.1:{port}"
    QString apiBase() const; // origin() + "/api"
    QString apiUrl(const QString& path) const; // apiBase() + "/" + path
    QString pushBatchAuthUrl() const; // origin() + "/v2/auth"
    QByteArray pushKey() const;
    const StandinSettings& settings() const;

    // A session token for a seeded user, as the sign-in issues it (the settings' lifetime), or
    // with a lifetime of its own; a negative lifetime gives an already expired token. Empty when
    // the user does not exist.
    QByteArray issueToken(const QString& userId) const;
    QByteArray issueToken(const QString& userId, qint64 lifetimeSeconds) const;

    // Requests seen since start or the last clearRequestLog()/reset(), oldest first, within the
    // log's bounds.
    QList<RequestRecord> requestLog() const;
    QList<RequestRecord> requests(const QByteArray& method, const QString& path) const;
    void clearRequestLog();

    // The next `times` calls of `method` on `path` (the full path, as apiUrl() builds it without
    // the origin, e.g. "/api/v2/users/login") get the scripted reply.
    void scriptReply(
        const QByteArray& method, const QString& path, const ScriptedReply& reply, int times = 1);

    // Pushes an event to every socket subscribed to `channel` except `exceptSocketId`.
    // `data` is the event data as JSON text (normally {"params": …, "body": …}).
    void trigger(const QString& channel, const QString& event, const QByteArray& data,
        const QString& exceptSocketId = {});
    // Text frames the push clients sent, oldest first, each prefixed with "{socket id} ".
    QStringList pushTraffic() const;
    // Sockets currently subscribed to a channel.
    QStringList subscribers(const QString& channel) const;

    // Another user's actions: each changes the store and pushes its event to the project's
    // channel, as the service does when someone else works in the same project.
    bool renameScreen(const QString& actingUserId, const QString& screenId, const QString& name);
    // Returns the new comment's identifier, empty when the note does not exist.
    QString addComment(const QString& actingUserId, const QString& dotId, const QString& text);

    // The stored JSON of one record ("user", "project", "screen", "dot", …); empty when absent.
    QByteArray record(const QString& kind, const QString& id) const;

    // Reloads the seed, forgets tokens, scripts and the request log, closes push sockets.
    void reset();

private:
    template <typename Function> auto onServerThread(Function function) const;

    StandinSettings m_settings;
    std::unique_ptr<QThread> m_thread;
    StandinCore* m_core = nullptr;
    quint16 m_port = 0;
};

} // namespace Moxary::Standin
