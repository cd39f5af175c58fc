#pragma once

#include "BoundedLog.h"
#include "HttpCall.h"
#include "RequestRecord.h"
#include "Router.h"
#include "ScriptedReply.h"
#include "StandinSettings.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QHttpServerRequest;
class QJsonArray;
class QHttpServerResponder;
class QTcpSocket;
class QTemporaryDir;

namespace Moxary::Standin {

class PushHub;
class SessionTokens;
class StandinHttpServer;
class StandinStore;

// Everything that runs on the server thread: the HTTP front, the routes, the push hub and the
// store. StandinServer is its thread-safe face.
class StandinCore : public QObject
{
    Q_OBJECT

public:
    explicit StandinCore(StandinSettings settings);
    ~StandinCore() override;

    bool start(QString* error, quint16* port);
    void stop();
    bool reset(QString* error = nullptr);

    // Called by the HTTP front for every request; answers now or after a scripted delay.
    void handle(
        const QHttpServerRequest& request, QHttpServerResponder&& responder, QTcpSocket* socket);

    QByteArray issueToken(const QString& userId, std::optional<qint64> lifetimeSeconds) const;
    QList<RequestRecord> requestLog() const { return m_log.entries(); }
    void clearRequestLog() { m_log.clear(); }
    void scriptReply(
        const QByteArray& method, const QString& path, const ScriptedReply& reply, int times);
    void trigger(const QString& channel, const QString& event, const QByteArray& data,
        const QString& exceptSocketId);
    QStringList pushTraffic() const;
    QStringList subscribers(const QString& channel) const;
    bool renameScreen(const QString& actingUserId, const QString& screenId, const QString& name);
    QString addComment(const QString& actingUserId, const QString& dotId, const QString& text);
    QByteArray record(const QString& kind, const QString& id) const;

private:
    struct Scripted
    {
        ScriptedReply reply;
        int remaining = 0;
    };

    // A browser sign-in: empty until the control API approves it for a user with a one-time
    // code.
    struct PendingGrant
    {
        QString userId;
        QByteArray code;
    };

    HttpReply route(HttpCall& call, bool& routed);
    // Refuses a session call with its reason, or nothing when the call may go on (with its
    // user and token filled in and a renewed token when one is due).
    std::optional<HttpReply> checkSession(HttpCall& call, QByteArray& renewed) const;
    // A copy for the log, with bodies cut to its bound.
    RequestRecord logged(RequestRecord record) const;
    void installServiceRoutes();
    void installIdentityRoutes();
    // The second-factor set-up of a sign-in that "control/mfa-setup" demanded one for.
    void installMultiFactorSetupRoutes();
    // A confirmed set-up: the pending key becomes the user's, with fresh recovery codes.
    QStringList confirmMultiFactorSetup(const QString& userId);
    void installControlRoutes();
    void installFileRoutes();
    void installUserContentRoutes();
    void installBarrelRoutes();
    void installBarrelActionRoutes();
    void installOrganizationRoutes();
    void installTagRoutes();
    void installBarrelStyleRoutes();
    void installSectionRoutes();
    void installComponentSectionRoutes();
    void installComponentUploadRoutes();
    void installFlowRoutes();
    void installNoteRoutes();
    void installStyleRoutes();
    void installScreenRoutes();
    void installSnapshotRoutes();
    void installComponentAnnotationRoutes();
    void installUserChannelRoutes();
    void installScreenFlowPushRoutes();
    void installScreenFlowRoutes();
    // Other people's workspace changes whose events make the application fetch again.
    void installWorkspacePushRoutes();
    void installBarrelInspectorRoutes();
    void installInspectorCardRoutes();
    void installPushRoutes();
    void installIntercomRoutes();
    // The barrels of one kind in a workspace (or, for an empty id, the personal ones) that a user
    // belongs to.
    QJsonArray barrelsOf(const QString& kind, const QString& organizationId, const QString& userId) const;
    QByteArray barrelDetails(const QString& kind, const QByteArray& json) const;
    // Channels this user may hear.
    bool mayHear(const QString& userId, const QString& channel) const;
    QString origin() const;
    // Pushes the event of a client's own write to everyone on the channel but the writer.
    void pushWrite(const HttpCall& call, const QString& channel, const QString& event,
        const QJsonObject& parameters, const QJsonValue& body);

    StandinSettings m_settings;
    quint16 m_port = 0;
    std::unique_ptr<QTemporaryDir> m_temporaryDirectory;
    std::unique_ptr<StandinStore> m_store;
    std::unique_ptr<SessionTokens> m_tokens;
    std::unique_ptr<StandinHttpServer> m_http;
    PushHub* m_push = nullptr;
    Router m_router;
    QHash<QString, QList<Scripted>> m_scripts;
    BoundedLog<RequestRecord> m_log;
    QHash<QString, PendingGrant> m_pendingGrants; // by redeemer id
    QHash<QString, QByteArray> m_mfaKeys; // TOTP keys of users with a second factor, by user id
    QHash<QByteArray, QString> m_mfaTokens; // verification-step tokens, to user ids
    QHash<QString, QStringList> m_mfaRecoveryCodes; // unused recovery codes, by user id
    QSet<QString> m_mfaSetupRequired; // users who must set a second factor up, by user id
    QHash<QString, QByteArray> m_mfaPendingKeys; // keys handed out, not yet confirmed, by user id
};

} // namespace Moxary::Standin
