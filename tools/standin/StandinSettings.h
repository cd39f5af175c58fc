#pragma once

#include <QByteArray>
#include <QString>

namespace Moxary::Standin {

// Everything a deployment of the stand-in may want to change. The program takes the keys and
// secrets from its command line or environment, tests from this struct; a secret left empty is
// replaced by a random one when the server is made, so no two runs share one.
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

    // Application key of the push channel ("/app/{key}"), public like the service's, and the
    // secret that signs channel authorisations (empty: random).
    QByteArray pushKey = QByteArrayLiteral("a7c05e3b9d8f61e24b0c");
    QByteArray pushSecret;

    // HMAC-SHA256 key of the session tokens (empty: random) and their lifetime. A reply to a
    // request whose token expires within the renewal window carries a fresh token in
    // "Moxary-Token".
    QByteArray tokenSigningKey;
    qint64 tokenLifetimeSeconds = 7 * 24 * 3600;
    qint64 tokenRenewalWindowSeconds = 24 * 3600;

    // Activity time-out announced in "pusher:connection_established".
    int activityTimeoutSeconds = 120;

    // Build settings read by the error-tracking store endpoint ("/errors/api/{project}/store/").
    QByteArray errorTrackingProject = QByteArrayLiteral("1");

    // The HTTP control API ("/control/..."): it issues tokens for any user and shows every
    // logged request with its passwords, so only a test run has it. With a key, each control
    // request must carry it in "Moxary-Control-Key". The program offers the API only when it
    // is given a key; the library's own callers (tests in the same process) have it by default.
    bool controlApi = true;
    QByteArray controlKey;

    // Request bodies larger than this, as sent or once inflated, are refused with 413.
    qsizetype maxBodyBytes = 64 * 1024 * 1024;

    // The request log and the push-traffic log keep only their newest entries within these
    // bounds; a body or frame in them is cut to the last bound.
    qsizetype logMaxEntries = 2000;
    qsizetype logMaxBytes = 16 * 1024 * 1024;
    qsizetype loggedBodyMaxBytes = 8 * 1024;
};

} // namespace Moxary::Standin
