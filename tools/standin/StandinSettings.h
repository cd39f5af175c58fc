#pragma once

#include <QByteArray>
#include <QString>

namespace Moxary::Standin {

// Everything a deployment of the stand-in may want to change. The keys and secrets have
// defaults so that a fresh checkout runs, but they are never baked into the request handling:
// the program takes them from its command line or environment, tests from this struct.
struct StandinSettings
{
    // Listening address; tests keep port 0 and read the port the server took.
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 0;

    // Folder with the hand-written seed (JSON files and their images). Empty means the demo
    // workspace that ships beside the stand-in's sources.
    QString seedDirectory;

    // SQLite file the seed is loaded into. Empty means a temporary file removed on shutdown.
    QString databasePath;

    // Application key of the push channel ("/app/{key}") and the secret that signs channel
    // authorisations.
    QByteArray pushKey = QByteArrayLiteral("a7c05e3b9d8f61e24b0c");
    QByteArray pushSecret = QByteArrayLiteral("standin-push-secret-change-me");

    // HMAC-SHA256 key of the session tokens and their lifetime. A reply to a request whose
    // token expires within the renewal window carries a fresh token in "Moxary-Token".
    QByteArray tokenSigningKey = QByteArrayLiteral("standin-token-key-change-me");
    qint64 tokenLifetimeSeconds = 7 * 24 * 3600;
    qint64 tokenRenewalWindowSeconds = 24 * 3600;

    // Activity time-out announced in "pusher:connection_established".
    int activityTimeoutSeconds = 120;

    // Build settings read by the error-tracking store endpoint ("/errors/api/{project}/store/").
    QByteArray errorTrackingProject = QByteArrayLiteral("1");
};

} // namespace Moxary::Standin
