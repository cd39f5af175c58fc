#include "ConstantTime.h"
#include "PushHub.h"
#include "RandomSecret.h"
#include "SessionTokens.h"
#include "StandinCore.h"
#include "StandinStore.h"
#include "Totp.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QUuid>

#include <functional>

namespace Moxary::Standin {

namespace {

// The service's date form: "yyyy-MM-dd'T'HH:mm:ss.SSSZZZZZ" in UTC, so always ending in "Z".
QString apiDate(const QDateTime& moment)
{
    // The moment is converted to UTC before formatting. For example, 14:03:07.250 at UTC+2 gives a
    // time part of "12:03:07.250Z".
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

QJsonObject object(const QByteArray& json)
{
    // Unparsable JSON, or JSON whose top level is not an object, yields an empty QJsonObject.
    // Callers then edit an empty record instead of failing.
    return QJsonDocument::fromJson(json).object();
}

// Every malformed-input reply in this file goes through here, with status 400 and the title "Bad
// request".
HttpReply badRequest(const QString& message)
{
    return HttpReply::error(400, QStringLiteral("Bad request"), message);
}

} // namespace

// Routes marked Access::Session read call.userId and call.tokenId for the signed-in caller;
// Access::Public routes do not use them.
void StandinCore::installServiceRoutes()
{
    using Access = Router::Access;
    // The record kind under which m_store keeps user records; it is captured by value into the
    // handlers that read or rewrite the caller's own record.
    const QString user = QStringLiteral("user");

    // Signing in.
    m_router.add(
        "POST", QStringLiteral("api/v2/users/login"), Access::Public, [this](HttpCall& call) {
            QJsonObject body;
            // Both fields must be JSON strings; a missing field or a number is refused before
            // authenticate is called.
            if (!call.jsonObject(body) || !body.value(QStringLiteral("handle")).isString()
                || !body.value(QStringLiteral("password")).isString())
                return badRequest(QStringLiteral("Expected {\"handle\", \"password\"}."));
            const auto entry
                = m_store->authenticate(body.value(QStringLiteral("handle")).toString(),
                    body.value(QStringLiteral("password")).toString());
            // An unknown handle and a wrong password get the same 401 text.
            if (!entry)
                return HttpReply::error(401, QStringLiteral("Login failed"),
                    QStringLiteral("The e-mail address, user name or password is incorrect."));
            // A second factor first: the answer names the verification step, not a session.
            // A user who must set one up gets the same kind of step, for the set-up.
            const bool setupRequired = m_mfaSetupRequired.contains(entry->id);
            // A user with a confirmed key, or one who still has to set a key up, gets no session
            // token here.
            if (setupRequired || m_mfaKeys.contains(entry->id)) {
                // The step token maps to the user in m_mfaTokens until a good code removes it. It
                // goes back with status 403 and the mfaSetupRequired flag.
                const QByteArray step = randomSecret(16);
                m_mfaTokens.insert(step, entry->id);
                return HttpReply::json(QJsonDocument(QJsonObject {
                                           { QStringLiteral("token"), QString::fromLatin1(step) },
                                           { QStringLiteral("mfaSetupRequired"), setupRequired } }),
                    403);
            }
            // Without a second factor, the reply is the user's stored record with a session token
            // added, issued at the current second.
            QJsonObject signedIn = object(entry->json);
            signedIn.insert(QStringLiteral("token"),
                QString::fromUtf8(m_tokens->issue(entry->id, QDateTime::currentSecsSinceEpoch())));
            return HttpReply::json(QJsonDocument(signedIn));
        });

    // The browser sign-in: "auth/grant" names a pending sign-in, which the control API approves
    // for a user (standing in for the web application), and "auth/grant/token" redeems it.
    m_router.add("POST", QStringLiteral("api/auth/grant"), Access::Public, [this](HttpCall&) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // A default PendingGrant has an empty userId, so grant/token refuses this id until
        // something fills in the user and code.
        m_pendingGrants.insert(id, PendingGrant {});
        return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("id"), id } }));
    });
    m_router.add(
        "POST", QStringLiteral("api/auth/grant/token"), Access::Public, [this](HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body))
                return badRequest(QStringLiteral("Expected {\"redeemerId\", \"code\"}."));
            const QString redeemer = body.value(QStringLiteral("redeemerId")).toString();
            // An unknown redeemerId gives a default-constructed grant with an empty userId, which
            // the next check refuses.
            const PendingGrant grant = m_pendingGrants.value(redeemer);
            // Unknown, unapproved and wrong-code redemptions all get the same 403. The code
            // comparison runs in constant time.
            if (grant.userId.isEmpty()
                || !equalInConstantTime(
                    body.value(QStringLiteral("code")).toString().toUtf8(), grant.code))
                return HttpReply::error(403, QStringLiteral("Login failed"),
                    QStringLiteral("The sign-in code is not valid."));
            // The grant is removed only on success, so a wrong code leaves it redeemable and a
            // right one works once.
            m_pendingGrants.remove(redeemer);
            const QByteArray token
                = m_tokens->issue(grant.userId, QDateTime::currentSecsSinceEpoch());
            return HttpReply::json(QJsonDocument(
                QJsonObject { { QStringLiteral("token"), QString::fromUtf8(token) } }));
        });

    // The second factor of a password sign-in: the verification step's token in "Moxary-Token"
    // and a code, which `accepts` checks for the step's user; a good one ends the step with a
    // session token.
    const auto secondFactor
        = [this](HttpCall& call, const QString& refusal,
              const std::function<bool(const QString&, const QString&)>& accepts) {
              const QByteArray step = call.header(QByteArrayLiteral("Moxary-Token"));
              const auto user = m_mfaTokens.constFind(step);
              // Step validity is checked before the body is parsed, so an expired step gets 401
              // even with a malformed body.
              if (step.isEmpty() || user == m_mfaTokens.constEnd())
                  return HttpReply::error(401, QStringLiteral("Unauthorized"),
                      QStringLiteral("The verification step has expired."));
              QJsonObject body;
              if (!call.jsonObject(body) || !body.value(QStringLiteral("code")).isString())
                  return badRequest(QStringLiteral("Expected {\"code\"}."));
              // The user id is copied before the step is removed, since the iterator into
              // m_mfaTokens would be invalid after removal.
              const QString userId = *user;
              // A rejected code keeps the step token in place, so the client can retry with
              // another code.
              if (!accepts(userId, body.value(QStringLiteral("code")).toString()))
                  return HttpReply::error(403, QStringLiteral("Invalid code"), refusal);
              // Each step token yields at most one session token.
              m_mfaTokens.remove(step);
              const QByteArray token = m_tokens->issue(userId, QDateTime::currentSecsSinceEpoch());
              QJsonObject answer { { QStringLiteral("token"), QString::fromUtf8(token) } };
              // The first code of a set-up confirms it and hands out the recovery codes.
              if (m_mfaPendingKeys.contains(userId))
                  answer.insert(QStringLiteral("recoveryCodes"),
                      QJsonArray::fromStringList(confirmMultiFactorSetup(userId)));
              return HttpReply::json(QJsonDocument(answer));
          };
    // With the authenticator's current code.
    m_router.add("POST", QStringLiteral("api/users/mfa/verify"), Access::Public,
        [this, secondFactor](HttpCall& call) {
            return secondFactor(call, QStringLiteral("The code is not valid. Please try again."),
                [this](const QString& userId, const QString& code) {
                    // During set-up the unconfirmed key is checked, so the first code proves the
                    // authenticator holds the new key.
                    const QByteArray key = m_mfaPendingKeys.contains(userId)
                        ? m_mfaPendingKeys.value(userId)
                        : m_mfaKeys.value(userId);
                    return Totp::accepts(key, code, QDateTime::currentSecsSinceEpoch());
                });
        });
    // With one of the user's recovery codes instead, each used up by its sign-in.
    m_router.add("POST", QStringLiteral("api/users/mfa/recover"), Access::Public,
        [this, secondFactor](HttpCall& call) {
            return secondFactor(call, QStringLiteral("The recovery code is not valid."),
                [this](const QString& userId, const QString& code) {
                    // operator[] creates an empty list for a user with no codes, and the loop then
                    // finds nothing.
                    QStringList& codes = m_mfaRecoveryCodes[userId];
                    const QByteArray given = code.toUtf8();
                    qsizetype found = -1;
                    // Every code is compared, so that the time taken tells nothing about which
                    // one matched.
                    for (qsizetype i = 0; i < codes.size(); ++i)
                        if (equalInConstantTime(given, codes.at(i).toUtf8()) && found < 0)
                            found = i;
                    if (found < 0)
                        return false;
                    // Removing the match makes it single-use. For example, codes [a, b, c] given b
                    // gives found = 1, leaving [a, c].
                    codes.removeAt(found);
                    return true;
                });
        });

    // The signed-in user's record: "v2/users" for the token sign-in, "users" for the refresh.
    for (const QString& path : { QStringLiteral("api/v2/users"), QStringLiteral("api/users") }) {
        // Both paths share one handler, which returns the stored JSON text unchanged.
        m_router.add("GET", path, Access::Session, [this, user](HttpCall& call) {
            return HttpReply::jsonText(m_store->record(user, call.userId));
        });
    }
    m_router.add(
        "POST", QStringLiteral("api/users/logout"), Access::Session, [this](HttpCall& call) {
            // Only the token this call was made with is revoked; other sessions of the user stay
            // valid.
            m_tokens->revoke(call.tokenId);
            return HttpReply::empty(204);
        });
    m_router.add("PUT", QStringLiteral("api/users/notificationLastReadTime"), Access::Session,
        [this, user](HttpCall& call) {
            // The whole record is read, changed and written back as compact JSON.
            QJsonObject record = object(m_store->record(user, call.userId));
            // The same timestamp is stored and returned, so the reply matches the record.
            const QString now = apiDate(QDateTime::currentDateTimeUtc());
            record.insert(QStringLiteral("notificationLastReadTime"), now);
            m_store->updateRecord(
                user, call.userId, QJsonDocument(record).toJson(QJsonDocument::Compact));
            return HttpReply::json(
                QJsonDocument(QJsonObject { { QStringLiteral("_id"), call.userId },
                    { QStringLiteral("notificationLastReadTime"), now } }));
        });
    // Muted notifications of a project or styleguide the user belongs to, kept on the user.
    for (const QString& verb : { QStringLiteral("mute"), QStringLiteral("unmute") }) {
        m_router.add("PUT", QStringLiteral("api/users/notificationsettings/{kind}/{id}/") + verb,
            Access::Session, [this, user, verb](HttpCall& call) {
                const QString kind = call.parameters.value(QStringLiteral("kind"));
                const QString id = call.parameters.value(QStringLiteral("id"));
                // The plural path segment becomes the record kind, so "projects" gives "project"
                // and "styleguides" gives "styleguide"; anything else gives an empty string and a
                // 404.
                const QString recordKind = kind == QStringLiteral("projects")
                    ? QStringLiteral("project")
                    : kind == QStringLiteral("styleguides") ? QStringLiteral("styleguide")
                                                            : QString();
                if (recordKind.isEmpty())
                    return HttpReply::error(404, QStringLiteral("Not found"),
                        QStringLiteral("Expected projects or styleguides."));
                // A record the caller does not belong to gets the same 404 as one that does not
                // exist.
                if (!m_store->isMember(recordKind, id, call.userId))
                    return HttpReply::error(404, QStringLiteral("Not found"),
                        QStringLiteral("No such %1.").arg(recordKind));
                QJsonObject record = object(m_store->record(user, call.userId));
                QJsonObject settings
                    = record.value(QStringLiteral("notificationSettings")).toObject();
                const QString listKey = recordKind == QStringLiteral("project")
                    ? QStringLiteral("mutedProjects")
                    : QStringLiteral("mutedStyleguides");
                // QJson values are copies, so the edited list and settings must be inserted back
                // level by level before the record is saved.
                QJsonArray list = settings.value(listKey).toArray();
                if (verb == QStringLiteral("mute")) {
                    // Muting twice leaves a single entry.
                    if (!list.contains(id))
                        list.append(id);
                } else {
                    // The loop walks backwards so that removeAt does not skip the element after a
                    // removed one, and every copy of the id goes.
                    for (qsizetype i = list.size() - 1; i >= 0; --i) {
                        if (list.at(i).toString() == id)
                            list.removeAt(i);
                    }
                }
                settings.insert(listKey, list);
                record.insert(QStringLiteral("notificationSettings"), settings);
                m_store->updateRecord(
                    user, call.userId, QJsonDocument(record).toJson(QJsonDocument::Compact));
                return HttpReply::empty(204);
            });
    }
    m_router.add(
        "PUT", QStringLiteral("api/users/emotar"), Access::Session, [this, user](HttpCall& call) {
            QJsonObject body;
            // The key must be present and either a string or null; an absent key is refused rather
            // than treated as null.
            if (!call.jsonObject(body) || !body.contains(QStringLiteral("emotar"))
                || !(body.value(QStringLiteral("emotar")).isString()
                    || body.value(QStringLiteral("emotar")).isNull()))
                return badRequest(QStringLiteral("Expected {\"emotar\": text or null}."));
            QJsonObject record = object(m_store->record(user, call.userId));
            // Null clears the field from the record.
            if (body.value(QStringLiteral("emotar")).isNull())
                record.remove(QStringLiteral("emotar"));
            else
                record.insert(QStringLiteral("emotar"), body.value(QStringLiteral("emotar")));
            m_store->updateRecord(
                user, call.userId, QJsonDocument(record).toJson(QJsonDocument::Compact));
            // The pushed partial carries the new emotar, which is null when it was cleared.
            QJsonObject partial { { QStringLiteral("_id"), call.userId } };
            partial.insert(QStringLiteral("emotar"), body.value(QStringLiteral("emotar")));
            // The change is handed to pushWrite for the caller's own "private-user@" channel as
            // UpdateUserEmotar, keyed by "uid".
            pushWrite(call, QStringLiteral("private-user@") + call.userId,
                QStringLiteral("UpdateUserEmotar"),
                QJsonObject { { QStringLiteral("uid"), call.userId } }, partial);
            return HttpReply::empty(204);
        });

    // The user-level requests of the start-up.
    m_router.add("GET", QStringLiteral("api/users/acquaintances"), Access::Session,
        [this, user](HttpCall& call) {
            QJsonArray others;
            // Every user record except the caller's is returned, parsed into objects.
            for (const QByteArray& json : m_store->recordsExcept(user, call.userId))
                others.append(object(json));
            return HttpReply::json(
                QJsonDocument(QJsonObject { { QStringLiteral("acquaintances"), others } }));
        });
    m_router.add(
        "GET", QStringLiteral("api/users/surveys/delighted/info"), Access::Session, [](HttpCall&) {
            // A fixed answer that no survey is to be shown.
            return HttpReply::json(
                QJsonDocument(QJsonObject { { QStringLiteral("canSurveyBeShown"), false } }));
        });
    m_router.add("GET", QStringLiteral("api/users/terms"), Access::Session, [this](HttpCall& call) {
        // Only status=waiting_for_approval is served; any other query, or none, gets 400.
        if (call.query.queryItemValue(QStringLiteral("status"))
            != QLatin1String("waiting_for_approval"))
            return badRequest(QStringLiteral("Expected the query status=waiting_for_approval."));
        QJsonArray waiting;
        for (const QByteArray& json : m_store->records(QStringLiteral("terms"))) {
            const QJsonObject terms = object(json);
            // Acceptances are keyed "<userId>:<termsId>", so user u1 and terms t7 give "u1:t7". A
            // missing record means the terms still wait.
            const QString accepted
                = call.userId + QLatin1Char(':') + terms.value(QStringLiteral("_id")).toString();
            if (m_store->record(QStringLiteral("acceptedTerms"), accepted).isEmpty())
                waiting.append(terms);
        }
        return HttpReply::json(QJsonDocument(waiting));
    });
    m_router.add("PUT", QStringLiteral("api/users/terms/{id}/accept"), Access::Session,
        [this](HttpCall& call) {
            const QString id = call.parameters.value(QStringLiteral("id"));
            // Unknown terms ids are refused before anything is written.
            if (m_store->record(QStringLiteral("terms"), id).isEmpty())
                return HttpReply::error(
                    404, QStringLiteral("Not found"), QStringLiteral("No such terms."));
            // The record is written under the same key form that api/users/terms checks, so
            // accepted terms drop out of that list.
            m_store->insertRecord(QStringLiteral("acceptedTerms"),
                call.userId + QLatin1Char(':') + id, call.userId,
                QJsonDocument(QJsonObject { { QStringLiteral("_id"), id } })
                    .toJson(QJsonDocument::Compact));
            pushWrite(call, QStringLiteral("private-user@") + call.userId,
                QStringLiteral("AcceptTerms"),
                QJsonObject {
                    { QStringLiteral("uid"), call.userId }, { QStringLiteral("teid"), id } },
                QJsonObject {});
            return HttpReply::empty(204);
        });
    // Support-chat reports: accepted and forgotten.
    m_router.add("POST", QStringLiteral("api/intercom/users/attributes"), Access::Session,
        [](HttpCall& call) {
            QJsonObject body;
            // Only the shape is checked; nothing is stored.
            if (!call.jsonObject(body)
                || !body.value(QStringLiteral("customAttributes")).isObject())
                return badRequest(QStringLiteral("Expected {\"customAttributes\": {…}}."));
            return HttpReply::empty(204);
        });
    // Acknowledged with 204 and nothing else.
    m_router.add("POST", QStringLiteral("api/intercom/users/sessions"), Access::Session,
        [](HttpCall&) { return HttpReply::empty(204); });

    // The configuration names this origin for every endpoint; fetched before signing in too.
    m_router.add("GET", QStringLiteral("api/api/config"), Access::Public,
        [this](HttpCall&) { return HttpReply::jsonText(m_store->configuration()); });

    // Batch authorisation of push channels. The body is JSON as the application sends it, or a
    // form as Pusher clients send it; refused channels get an entry without "data".
    m_router.add("POST", QStringLiteral("v2/auth"), Access::Session, [this](HttpCall& call) {
        QJsonObject fields;
        // JSON is tried first. On failure the body is read as a URL-encoded form whose decoded
        // values become string fields. For example, "socket_id=1234.5678&channel_name%5B0%5D=x"
        // gives socket_id and channel_name[0].
        if (!call.jsonObject(fields)) {
            const QUrlQuery form(QString::fromUtf8(call.body));
            for (const auto& [name, value] : form.queryItems(QUrl::FullyDecoded))
                fields.insert(name, value);
        }
        const QString socketId = fields.value(QStringLiteral("socket_id")).toString();
        // The socket id is checked before any channel is signed.
        if (!PushHub::isValidSocketId(socketId))
            return badRequest(QStringLiteral("Expected a socket id of the form \"1234.5678\"."));
        QJsonObject reply;
        // Indices are read from 0 upwards until the first missing or non-string one, so a gap ends
        // the batch.
        for (int index = 0;; ++index) {
            const QJsonValue channel = fields.value(QStringLiteral("channel_name[%1]").arg(index));
            if (!channel.isString())
                break;
            const QString name = channel.toString();
            QJsonObject entry;
            // Only channels that mayHear allows get an "auth" signature from m_push over the
            // socket id and channel name; refused ones get an empty object.
            if (mayHear(call.userId, name))
                entry.insert(QStringLiteral("data"),
                    QJsonObject { { QStringLiteral("auth"),
                        QString::fromUtf8(m_push->signature(socketId, name)) } });
            // Entries are keyed by channel name, so a repeated name keeps only its last entry.
            reply.insert(name, entry);
        }
        // An empty reply means no channel_name[0] was given.
        if (reply.isEmpty())
            return badRequest(QStringLiteral("Expected at least \"channel_name[0]\"."));
        return HttpReply::json(QJsonDocument(reply));
    });
}

} // namespace Moxary::Standin
