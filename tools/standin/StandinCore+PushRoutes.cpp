/*
 * These are control-only routes that steer the push hub for tests: closing open connections,
 * refusing new ones, muting pongs, pushing chosen events, reporting the hub's state, and granting
 * memberships so that channels may be joined. Each route checks its body first and answers 400
 * with the expected shape before it calls the hub or the store. Replies are either a small JSON
 * count or an empty 204.
 */
#include "PushHub.h"
#include "StandinCore.h"
#include "StandinReplies.h"
#include "StandinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary::Standin {

namespace {

bool isCloseCode(const QJsonValue& value)
{
    // A missing value or a non-number gives -1, and the isDouble test also rejects a string such
    // as "4001".
    const int code = value.toInt(-1);
    return value.isDouble() && code >= 4000 && code <= 4999;
}

} // namespace

// Controls of the push hub for tests of the client's liveness and reconnection.
void StandinCore::installPushRoutes()
{
    using Access = Router::Access;
    using Replies::badRequest;
    // {"code": 4xxx}: ends every open push connection with that code.
    m_router.add("POST", QStringLiteral("control/push/drop"), Access::Control, [this](HttpCall& call) {
        QJsonObject body;
        if (!call.jsonObject(body) || !isCloseCode(body.value(QStringLiteral("code"))))
            return badRequest(QStringLiteral("Expected {\"code\": 4000 to 4999}."));
        // The reply reports how many connections the hub says it closed.
        const int dropped = m_push->dropAll(body.value(QStringLiteral("code")).toInt());
        return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("dropped"), dropped } }));
    });
    // {"code": 4xxx} refuses every new connection with that code; {"code": 0} admits them again.
    m_router.add("POST", QStringLiteral("control/push/refuse"), Access::Control, [this](HttpCall& call) {
        QJsonObject body;
        if (!call.jsonObject(body))
            return badRequest(QStringLiteral("Expected {\"code\": 0 or 4000 to 4999}."));
        const QJsonValue given = body.value(QStringLiteral("code"));
        // 0 and 4000 to 4999 are accepted; for example 1000 or "4001" gets a 400.
        if (!(given.isDouble() && given.toInt(-1) == 0) && !isCloseCode(given))
            return badRequest(QStringLiteral("Expected {\"code\": 0 or 4000 to 4999}."));
        // A code of 0 is passed on like any other, which readmits new connections.
        m_push->setRefusedHandshakeCode(given.toInt());
        return HttpReply::empty(204);
    });
    // {"muted": true} leaves pings unanswered.
    m_router.add("POST", QStringLiteral("control/push/pongs"), Access::Control, [this](HttpCall& call) {
        QJsonObject body;
        // The flag must be a JSON boolean; 1 or "true" is rejected.
        if (!call.jsonObject(body) || !body.value(QStringLiteral("muted")).isBool())
            return badRequest(QStringLiteral("Expected {\"muted\": true or false}."));
        m_push->setPongsMuted(body.value(QStringLiteral("muted")).toBool());
        return HttpReply::empty(204);
    });
    // An array of {"channel", "event", "data"}, pushed in order.
    m_router.add("POST", QStringLiteral("control/push/trigger"), Access::Control, [this](HttpCall& call) {
        // The body is parsed here directly because its top level is an array, not an object.
        const QJsonDocument document = QJsonDocument::fromJson(call.body);
        if (!document.isArray())
            return badRequest(QStringLiteral("Expected [{\"channel\", \"event\", \"data\"}, …]."));
        const QJsonArray events = document.array();
        // Every entry is checked before any is pushed, so one bad entry means nothing is sent.
        for (const QJsonValue& value : events) {
            const QJsonObject event = value.toObject();
            if (!event.value(QStringLiteral("channel")).isString() || !event.value(QStringLiteral("event")).isString())
                return badRequest(QStringLiteral("Expected [{\"channel\", \"event\", \"data\"}, …]."));
        }
        for (const QJsonValue& value : events) {
            const QJsonObject event = value.toObject();
            const QJsonValue data = event.value(QStringLiteral("data"));
            // String data goes out as its own text. Any other value is sent as a compact object,
            // so an array, a number or missing data is sent as "{}".
            const QByteArray text = data.isString() ? data.toString().toUtf8()
                                                    : QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact);
            m_push->trigger(event.value(QStringLiteral("channel")).toString(),
                event.value(QStringLiteral("event")).toString(), text, {});
        }
        // The count is the number of entries pushed, which is every entry once validation passes.
        return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("triggered"), events.size() } }));
    });
    // The hub's state: its connection log, open connections and subscribers per channel.
    m_router.add("GET", QStringLiteral("control/push/state"), Access::Control, [this](HttpCall&) {
        QJsonObject subscribers;
        // The per-channel counts are copied into a JSON object keyed by channel name.
        const auto counts = m_push->subscriberCounts();
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            subscribers.insert(it.key(), it.value());
        return HttpReply::json(QJsonDocument(QJsonObject {
            { QStringLiteral("connections"), QJsonArray::fromStringList(m_push->connectionLog()) },
            { QStringLiteral("open"), m_push->openConnectionCount() },
            { QStringLiteral("subscribers"), subscribers } }));
    });
    // {"userId", "kind", "ids": […]}: makes the user a member of those barrels or workspaces, so
    // that their channels may be heard (many channels without seeding many records).
    m_router.add("POST", QStringLiteral("control/push/members"), Access::Control, [this](HttpCall& call) {
        QJsonObject body;
        if (!call.jsonObject(body) || !body.value(QStringLiteral("userId")).isString()
            || !body.value(QStringLiteral("ids")).isArray())
            return badRequest(QStringLiteral("Expected {\"userId\", \"kind\", \"ids\": […]}."));
        // A missing kind reads as an empty string and fails the test below.
        const QString memberKind = body.value(QStringLiteral("kind")).toString();
        if (memberKind != QLatin1String("project") && memberKind != QLatin1String("styleguide")
            && memberKind != QLatin1String("organization"))
            return badRequest(QStringLiteral("Expected a kind of project, styleguide or organization."));
        const QString userId = body.value(QStringLiteral("userId")).toString();
        // Entries in "ids" that are not strings are skipped without error, and a repeated id just
        // sets the same membership again.
        for (const QJsonValue& id : body.value(QStringLiteral("ids")).toArray()) {
            if (id.isString())
                m_store->setMember(memberKind, id.toString(), userId, true);
        }
        return HttpReply::empty(204);
    });
}

} // namespace Moxary::Standin
