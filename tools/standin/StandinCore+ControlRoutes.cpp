/*
 * Installs routes for seed files, upload storage and error reports, and the Access::Control
 * routes. These reset the store, read the request log and push traffic, trigger push events,
 * script replies and issue tokens. They also set up second factors and sign-in grants, and act as
 * a user to rename screens or add comments. Small local helpers parse and compact JSON records,
 * make identifiers and pick content types. renameScreen and addComment follow one pattern: look up
 * the record and its parents, check project membership, write the updated record, then trigger an
 * event on the project's private channel.
 */
#include "PushHub.h"
#include "RandomSecret.h"
#include "StandinCore.h"
#include "StandinStore.h"
#include "Totp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace Moxary::Standin {

namespace {

// Any text that is not a JSON object, including an empty record, gives an empty object, which
// callers test with isEmpty.
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

QByteArray compact(const QJsonObject& value)
{
    return QJsonDocument(value).toJson(QJsonDocument::Compact);
}

// Three 32-bit random numbers, each written as 8 zero-padded lowercase hex digits, give a
// 24-character id; a draw of 0x1a2b, for example, contributes "00001a2b".
QString newIdentifier()
{
    QString id;
    for (int i = 0; i < 3; ++i)
        id += QStringLiteral("%1").arg(
            QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    return id;
}

// Only the lowercased last suffix counts, so "Logo.PNG" gives image/png and "a.tar.json" gives
// application/json. Anything else, including a name without a suffix, is application/octet-stream.
QByteArray contentTypeFor(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return QByteArrayLiteral("image/png");
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return QByteArrayLiteral("image/jpeg");
    if (suffix == QLatin1String("svg"))
        return QByteArrayLiteral("image/svg+xml");
    if (suffix == QLatin1String("json"))
        return QByteArrayLiteral("application/json");
    return QByteArrayLiteral("application/octet-stream");
}

HttpReply badRequest(const QString& message)
{
    return HttpReply::error(400, QStringLiteral("Bad request"), message);
}

} // namespace

void StandinCore::installFileRoutes()
{
    using Access = Router::Access;

    // Seed files by name. The router hands over one path segment, so "/" cannot appear; a
    // leading dot is refused so that ".." and hidden files stay out of reach.
    auto serveSeedFile = [this](HttpCall& call) {
        const QString name = call.parameters.value(QStringLiteral("name"));
        // A refused name gets the same 404 as a missing file.
        if (name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('\\')))
            return HttpReply::error(
                404, QStringLiteral("Not found"), QStringLiteral("No such file."));
        // Both routes read from the files/ folder of the configured seed directory.
        QFile file(QDir(m_settings.seedDirectory).filePath(QStringLiteral("files/") + name));
        if (!file.open(QIODevice::ReadOnly))
            return HttpReply::error(
                404, QStringLiteral("Not found"), QStringLiteral("No such file."));
        HttpReply reply;
        reply.body = file.readAll();
        reply.contentType = contentTypeFor(name);
        // Seeded lists (a version's assets) name other seed files; their addresses depend on the
        // port this run took, as the seed records' do.
        if (reply.contentType == QByteArrayLiteral("application/json"))
            reply.body.replace("{origin}", origin().toUtf8());
        return reply;
    };
    m_router.add("GET", QStringLiteral("files/{name}"), Access::Public, serveSeedFile);
    m_router.add("GET", QStringLiteral("image/{name}"), Access::Public, serveSeedFile);

    // Upload storage: a signed PUT stores the bytes, the content-delivery address reads them.
    m_router.add("PUT", QStringLiteral("storage/{key}"), Access::Public, [this](HttpCall& call) {
        // A missing Authorization header, or one without the "AWS " prefix, is refused with 403
        // before anything is stored.
        if (!call.header(QByteArrayLiteral("Authorization")).startsWith("AWS "))
            return HttpReply::error(403, QStringLiteral("Access denied"),
                QStringLiteral("Uploads need an \"AWS\" authorization header."));
        // The request's Content-Type is kept with the bytes so that the cdn route can serve it
        // back.
        m_store->putUpload(call.parameters.value(QStringLiteral("key")),
            call.header(QByteArrayLiteral("Content-Type")), call.body);
        return HttpReply::empty(200);
    });
    m_router.add("GET", QStringLiteral("cdn/{key}"), Access::Public, [this](HttpCall& call) {
        const auto upload = m_store->upload(call.parameters.value(QStringLiteral("key")));
        if (!upload)
            return HttpReply::error(
                404, QStringLiteral("Not found"), QStringLiteral("No such upload."));
        HttpReply reply;
        // An upload stored without a content type is served as application/octet-stream.
        reply.contentType = upload->first.isEmpty() ? QByteArrayLiteral("application/octet-stream")
                                                    : upload->first;
        reply.body = upload->second;
        return reply;
    });

    // The error-tracking store endpoint.
    m_router.add("POST", QStringLiteral("errors/api/{project}/store/"), Access::Public,
        [this](HttpCall& call) {
            const QByteArray auth = call.header(QByteArrayLiteral("X-Sentry-Auth"));
            // All three conditions must hold: the header starts with "Sentry ", it contains
            // "sentry_key=", and the {project} segment equals the configured project as UTF-8
            // bytes.
            if (!auth.startsWith("Sentry ") || !auth.contains("sentry_key=")
                || call.parameters.value(QStringLiteral("project")).toUtf8()
                    != m_settings.errorTrackingProject)
                return HttpReply::error(401, QStringLiteral("Unauthorized"),
                    QStringLiteral("Missing or wrong \"X-Sentry-Auth\" or project."));
            QJsonObject event;
            // The body is parsed only to check that it is a JSON object; the store keeps the raw
            // bytes.
            if (!call.jsonObject(event))
                return badRequest(QStringLiteral("The event is not a JSON object."));
            m_store->addErrorReport(call.body);
            // Each accepted event gets a fresh identifier in the reply.
            return HttpReply::json(
                QJsonDocument(QJsonObject { { QStringLiteral("id"), newIdentifier() } }));
        });
}

void StandinCore::installControlRoutes()
{
    using Access = Router::Access;

    m_router.add("POST", QStringLiteral("control/reset"), Access::Control, [this](HttpCall&) {
        QString error;
        // reset reports its reason through error, which becomes the message of the 500 reply.
        if (!reset(&error))
            return HttpReply::error(500, QStringLiteral("Reset failed"), error);
        return HttpReply::empty(204);
    });
    m_router.add("GET", QStringLiteral("control/requests"), Access::Control, [this](HttpCall&) {
        QJsonArray entries;
        // Header names are lowercased and bodies read as UTF-8 text; the other fields are copied
        // from each logged request as recorded.
        for (const RequestRecord& record : m_log.entries()) {
            QJsonObject headers;
            for (const auto& [name, value] : record.headers)
                headers.insert(QString::fromLatin1(name).toLower(), QString::fromUtf8(value));
            entries.append(QJsonObject {
                { QStringLiteral("method"), QString::fromLatin1(record.method) },
                { QStringLiteral("path"), record.path }, { QStringLiteral("query"), record.query },
                { QStringLiteral("headers"), headers },
                { QStringLiteral("body"), QString::fromUtf8(record.body) },
                { QStringLiteral("truncated"), record.truncated },
                { QStringLiteral("status"), record.status },
                { QStringLiteral("routed"), record.routed } });
        }
        return HttpReply::json(QJsonDocument(entries));
    });
    m_router.add("GET", QStringLiteral("control/push-traffic"), Access::Control, [this](HttpCall&) {
        return HttpReply::json(QJsonDocument(QJsonArray::fromStringList(m_push->traffic())));
    });
    m_router.add(
        "POST", QStringLiteral("control/trigger"), Access::Control, [this](HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("channel")).isString()
                || !body.value(QStringLiteral("event")).isString())
                return badRequest(QStringLiteral("Expected {\"channel\", \"event\", \"data\"}."));
            const QJsonValue data = body.value(QStringLiteral("data"));
            // A string "data" is sent as its own text; anything else is compacted as an object, so
            // an array, a number or missing data becomes "{}".
            const QByteArray text = data.isString()
                ? data.toString().toUtf8()
                : QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact);
            m_push->trigger(body.value(QStringLiteral("channel")).toString(),
                body.value(QStringLiteral("event")).toString(), text,
                body.value(QStringLiteral("exceptSocketId")).toString());
            return HttpReply::empty(204);
        });
    m_router.add("POST", QStringLiteral("control/reply"), Access::Control, [this](HttpCall& call) {
        QJsonObject body;
        if (!call.jsonObject(body) || !body.value(QStringLiteral("method")).isString()
            || !body.value(QStringLiteral("path")).isString())
            return badRequest(QStringLiteral(
                "Expected {\"method\", \"path\", \"status\", \"body\", \"delayMs\", \"times\"}."));
        ScriptedReply reply;
        // A status or delayMs that is missing or not a whole number becomes 0; "times" falls back
        // to 1 in the same cases.
        reply.status = body.value(QStringLiteral("status")).toInt();
        const QJsonValue replyBody = body.value(QStringLiteral("body"));
        // A string body is sent as is and an object is compacted; any other value gives an empty
        // body.
        reply.body = replyBody.isString() ? replyBody.toString().toUtf8()
            : replyBody.isObject()
            ? QJsonDocument(replyBody.toObject()).toJson(QJsonDocument::Compact)
            : QByteArray();
        reply.delayMilliseconds = body.value(QStringLiteral("delayMs")).toInt();
        scriptReply(body.value(QStringLiteral("method")).toString().toLatin1(),
            body.value(QStringLiteral("path")).toString(), reply,
            body.value(QStringLiteral("times")).toInt(1));
        return HttpReply::empty(204);
    });
    m_router.add("POST", QStringLiteral("control/token"), Access::Control, [this](HttpCall& call) {
        QJsonObject body;
        if (!call.jsonObject(body))
            return badRequest(QStringLiteral("Expected {\"userId\", \"lifetimeSeconds\"}."));
        const QJsonValue lifetime = body.value(QStringLiteral("lifetimeSeconds"));
        // Only a JSON number is passed on as the lifetime; any other value leaves it unset for
        // issueToken. An empty token is answered as an unknown user.
        const QByteArray token = issueToken(body.value(QStringLiteral("userId")).toString(),
            lifetime.isDouble() ? std::optional<qint64>(lifetime.toInteger()) : std::nullopt);
        if (token.isEmpty())
            return HttpReply::error(
                404, QStringLiteral("Not found"), QStringLiteral("No such user."));
        return HttpReply::json(
            QJsonDocument(QJsonObject { { QStringLiteral("token"), QString::fromUtf8(token) } }));
    });
    // Gives a user a second factor: {"userId", "secret"} with the authenticator's base32 secret,
    // and optionally "recoveryCodes", each good for one sign-in.
    m_router.add("POST", QStringLiteral("control/mfa"), Access::Control, [this](HttpCall& call) {
        QJsonObject body;
        call.jsonObject(body);
        // Missing fields read as empty strings, which the check below turns into a 404.
        const QString userId = body.value(QStringLiteral("userId")).toString();
        const QByteArray key = Totp::decodeBase32(body.value(QStringLiteral("secret")).toString());
        // An unknown user and a secret that decodes to nothing both reply 404 with nothing stored.
        if (m_store->record(QStringLiteral("user"), userId).isEmpty() || key.isEmpty())
            return HttpReply::error(
                404, QStringLiteral("Not found"), QStringLiteral("No such user, or no secret."));
        m_mfaKeys.insert(userId, key);
        QStringList recoveryCodes;
        // Non-string and empty codes are dropped; without the field the user's recovery codes are
        // set to an empty list.
        for (const QJsonValue& code : body.value(QStringLiteral("recoveryCodes")).toArray())
            if (code.isString() && !code.toString().isEmpty())
                recoveryCodes.append(code.toString());
        m_mfaRecoveryCodes.insert(userId, recoveryCodes);
        return HttpReply::empty(204);
    });
    m_router.add("POST", QStringLiteral("control/grant"), Access::Control, [this](HttpCall& call) {
        QJsonObject body;
        call.jsonObject(body);
        const QString redeemer = body.value(QStringLiteral("redeemerId")).toString();
        const QString userId = body.value(QStringLiteral("userId")).toString();
        // The redeemer must already have a pending entry; this route fills it with a user and a
        // code rather than creating one.
        if (!m_pendingGrants.contains(redeemer)
            || m_store->record(QStringLiteral("user"), userId).isEmpty())
            return HttpReply::error(
                404, QStringLiteral("Not found"), QStringLiteral("No such sign-in or user."));
        // Random, so that knowing who signs in tells nothing about the code.
        const PendingGrant grant { userId, randomSecret(16) };
        m_pendingGrants.insert(redeemer, grant);
        return HttpReply::json(QJsonDocument(
            QJsonObject { { QStringLiteral("code"), QString::fromLatin1(grant.code) } }));
    });
    m_router.add("POST", QStringLiteral("control/act/rename-screen"), Access::Control,
        [this](HttpCall& call) {
            QJsonObject body;
            call.jsonObject(body);
            // A false result from renameScreen, whatever its cause, is answered with 404.
            if (!renameScreen(body.value(QStringLiteral("userId")).toString(),
                    body.value(QStringLiteral("screenId")).toString(),
                    body.value(QStringLiteral("name")).toString()))
                return HttpReply::error(
                    404, QStringLiteral("Not found"), QStringLiteral("No such screen or member."));
            return HttpReply::empty(204);
        });
    m_router.add(
        "POST", QStringLiteral("control/act/add-comment"), Access::Control, [this](HttpCall& call) {
            QJsonObject body;
            call.jsonObject(body);
            const QString id = addComment(body.value(QStringLiteral("userId")).toString(),
                body.value(QStringLiteral("dotId")).toString(),
                body.value(QStringLiteral("text")).toString());
            // addComment signals every refusal with an empty id.
            if (id.isEmpty())
                return HttpReply::error(
                    404, QStringLiteral("Not found"), QStringLiteral("No such note or member."));
            return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("_id"), id } }));
        });
}

bool StandinCore::renameScreen(
    const QString& actingUserId, const QString& screenId, const QString& name)
{
    const QString screenKind = QStringLiteral("screen");
    QJsonObject screen = object(m_store->record(screenKind, screenId));
    const QString projectId = m_store->parent(screenKind, screenId);
    // Fails without writing when the screen is missing, the new name is empty, or the acting user
    // is not a member of the screen's parent project.
    if (screen.isEmpty() || name.isEmpty()
        || !m_store->isMember(QStringLiteral("project"), projectId, actingUserId))
        return false;
    // Only the name changes; the rest of the screen record is written back as read.
    screen.insert(QStringLiteral("name"), name);
    m_store->updateRecord(screenKind, screenId, compact(screen));
    const QJsonObject data {
        { QStringLiteral("params"),
            QJsonObject { { QStringLiteral("pid"), projectId }, { QStringLiteral("sid"), screenId },
                { QStringLiteral("uid"), actingUserId } } },
        { QStringLiteral("body"),
            QJsonObject { { QStringLiteral("_id"), screenId }, { QStringLiteral("name"), name } } },
    };
    // The event's params name the project, the screen and the acting user, and its body carries
    // the screen id and the new name; an empty socket id is passed as the last argument.
    m_push->trigger(QStringLiteral("private-project@") + projectId, QStringLiteral("UpdateScreen"),
        QJsonDocument(data).toJson(QJsonDocument::Compact), {});
    return true;
}

QString StandinCore::addComment(
    const QString& actingUserId, const QString& dotId, const QString& text)
{
    const QString dotKind = QStringLiteral("dot");
    QJsonObject dot = object(m_store->record(dotKind, dotId));
    // The project is reached through two parent lookups: dot to screen, then screen to project.
    const QString screenId = m_store->parent(dotKind, dotId);
    const QString projectId = m_store->parent(QStringLiteral("screen"), screenId);
    // The author is embedded as the whole user record, so an unknown acting user fails the check
    // below.
    const QJsonObject author = object(m_store->record(QStringLiteral("user"), actingUserId));
    // Fails without writing when the dot or author is missing, the text is empty, or the user is
    // not a member of the project.
    if (dot.isEmpty() || text.isEmpty() || author.isEmpty()
        || !m_store->isMember(QStringLiteral("project"), projectId, actingUserId))
        return {};
    const QString id = newIdentifier();
    // UTC time with milliseconds and a literal Z; created and updated get the same value.
    const QString now
        = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
    const QJsonObject comment { { QStringLiteral("_id"), id }, { QStringLiteral("note"), text },
        { QStringLiteral("author"), author }, { QStringLiteral("created"), now },
        { QStringLiteral("updated"), now } };
    // A dot without comments starts a new array, and the new comment goes last.
    QJsonArray comments = dot.value(QStringLiteral("comments")).toArray();
    comments.append(comment);
    dot.insert(QStringLiteral("comments"), comments);
    m_store->updateRecord(dotKind, dotId, compact(dot));
    const QJsonObject data {
        { QStringLiteral("params"),
            QJsonObject { { QStringLiteral("pid"), projectId }, { QStringLiteral("sid"), screenId },
                { QStringLiteral("did"), dotId }, { QStringLiteral("cmid"), id },
                { QStringLiteral("uid"), actingUserId } } },
        { QStringLiteral("body"), comment },
    };
    // The event's params add the dot and the new comment id to those of a screen rename, and its
    // body is the full comment as stored.
    m_push->trigger(QStringLiteral("private-project@") + projectId,
        QStringLiteral("CreateDotCommentV2"), QJsonDocument(data).toJson(QJsonDocument::Compact),
        {});
    return id;
}

} // namespace Moxary::Standin
