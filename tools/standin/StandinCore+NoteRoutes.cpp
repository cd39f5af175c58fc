/*
 * Dots on screens and dots on flows are served by one set of handler factories, each parameterised
 * by a DotOwner. Every handler first requires the caller to be a member of the project named by
 * {pid}, and the dot's stored parent to be the owner named in the path; otherwise it answers 404.
 * A dot's comments live inside the dot's JSON as an array, so every comment change rewrites the
 * whole dot record. Each write then calls pushWrite on the project's private channel with an event
 * name built from the action, the owner's prefix and the object acted on.
 */
#include "StandinCore.h"
#include "StandinRecordHelpers.h"
#include "StandinStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace Moxary::Standin {

namespace {

using namespace RecordHelpers;

QString now()
{
    // UTC with milliseconds and a trailing Z. Dots and their comments use the same format, so
    // created and updated stamps compare as text in time order.
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

// A missing dot, a dot under another owner, a caller outside the project and a missing comment all
// get this same reply.
HttpReply notFound()
{
    return HttpReply::error(
        404, QStringLiteral("Not found"), QStringLiteral("The note does not exist."));
}

// A body of the wrong shape is reported with a message saying what was expected.
HttpReply badRequest(const QString& message)
{
    return HttpReply::error(400, QStringLiteral("Bad request"), message);
}

// Where the dots of one board live: screen dots under their screen, flow dots under their flow.
struct DotOwner
{
    QString dotKind; // "dot" or "flowDot"
    QString ownerParameter; // "sid" or "fid"
    // Both owners use their path parameter name as the push key too, so the event parameters carry
    // "sid" or "fid".
    QString ownerIdKey; // the push parameter naming the owner
    QString eventPrefix; // "" or "Flow"
};

// With an empty prefix the screen events are named "CreateDot", "UpdateDot", "DeleteDotComment"
// and so on.
const DotOwner screenOwner { QStringLiteral("dot"), QStringLiteral("sid"), QStringLiteral("sid"),
    QString() };
// The "Flow" prefix turns the same actions into "CreateFlowDot", "DeleteFlowDotComment" and so on.
const DotOwner flowOwner { QStringLiteral("flowDot"), QStringLiteral("fid"), QStringLiteral("fid"),
    QStringLiteral("Flow") };

} // namespace

void StandinCore::installNoteRoutes()
{
    using Access = Router::Access;

    // The project must hold the caller, and a screen owner must belong to the project.
    const auto ownerOf
        = [this](const HttpCall& call, const DotOwner& owner) -> std::optional<QString> {
        // Every dot route carries {pid}, and membership is checked against that project.
        const QString projectId = call.parameters.value(QStringLiteral("pid"));
        const QString ownerId = call.parameters.value(owner.ownerParameter);
        if (!m_store->isMember(QStringLiteral("project"), projectId, call.userId))
            return std::nullopt;
        // Only a screen is checked against its parent project; a flow id passes as soon as the
        // caller belongs to the project.
        if (owner.dotKind == screenOwner.dotKind
            && m_store->parent(QStringLiteral("screen"), ownerId) != projectId)
            return std::nullopt;
        return ownerId;
    };
    const auto storedDot
        = [this, ownerOf](const HttpCall& call, const DotOwner& owner) -> QJsonObject {
        const auto ownerId = ownerOf(call, owner);
        const QString dotId = call.parameters.value(QStringLiteral("did"));
        // A dot whose stored parent differs from the owner in the path reads as missing, so a dot
        // cannot be reached through another screen or flow.
        if (!ownerId || m_store->parent(owner.dotKind, dotId) != *ownerId)
            return {};
        return object(m_store->record(owner.dotKind, dotId));
    };
    // This builds the push parameters from the path. A "did" is present only once the path or
    // createDot supplies it, and "cid" travels under the key "cmid".
    const auto params = [](const HttpCall& call, const DotOwner& owner) {
        QJsonObject result { { QStringLiteral("pid"),
                                 call.parameters.value(QStringLiteral("pid")) },
            { owner.ownerIdKey, call.parameters.value(owner.ownerParameter) },
            { QStringLiteral("uid"), call.userId } };
        if (call.parameters.contains(QStringLiteral("did")))
            result.insert(QStringLiteral("did"), call.parameters.value(QStringLiteral("did")));
        if (call.parameters.contains(QStringLiteral("cid")))
            result.insert(QStringLiteral("cmid"), call.parameters.value(QStringLiteral("cid")));
        return result;
    };
    // All dot events of a project go out on one channel, for example "private-project@p1" for pid
    // p1.
    const auto channel = [](const HttpCall& call) {
        return QStringLiteral("private-project@") + call.parameters.value(QStringLiteral("pid"));
    };
    // Only four user fields are copied, and keys the user record lacks are left out; a missing
    // user gives an empty author object.
    const auto author = [this](const HttpCall& call) {
        const QJsonObject user = object(m_store->record(QStringLiteral("user"), call.userId));
        QJsonObject visible;
        for (const char* key : { "_id", "email", "username", "fullName" }) {
            if (user.contains(QLatin1String(key)))
                visible.insert(QLatin1String(key), user.value(QLatin1String(key)));
        }
        return visible;
    };

    // Each factory captures the helper lambdas by value and returns a separate handler for the
    // given owner, so one body serves both the screen routes and the flow routes.
    const auto createDot = [=, this](const DotOwner& owner) {
        return [=, this](HttpCall& call) {
            const auto ownerId = ownerOf(call, owner);
            if (!ownerId)
                return notFound();
            QJsonObject dot;
            if (!call.jsonObject(dot))
                return badRequest(QStringLiteral("The dot is not a JSON object."));
            // A missing or non-array "comments" value reads as empty and is rejected along with an
            // empty array.
            const QJsonArray sent = dot.value(QStringLiteral("comments")).toArray();
            if (sent.isEmpty() || !dot.value(QStringLiteral("x")).isDouble()
                || !dot.value(QStringLiteral("y")).isDouble())
                return badRequest(QStringLiteral("A dot needs a place and a first comment."));
            const QString id = newIdentifier();
            const QString created = now();
            QJsonArray comments;
            // Every sent comment gets a new id, the caller as author, and the dot's creation time
            // as both its created and updated stamps, overwriting any such fields the client sent.
            for (const QJsonValue& value : sent) {
                QJsonObject comment = value.toObject();
                comment.insert(QStringLiteral("_id"), newIdentifier());
                comment.insert(QStringLiteral("author"), author(call));
                comment.insert(QStringLiteral("created"), created);
                comment.insert(QStringLiteral("updated"), created);
                comments.append(comment);
            }
            // The service numbers and opens a new dot itself when the client leaves that out.
            if (!dot.value(QStringLiteral("status")).isString())
                dot.insert(QStringLiteral("status"), QStringLiteral("open"));
            // The default name is one more than the largest numeric name under the same owner. For
            // names "1", "3" and "abc" ("abc" reads as 0) the new name is "4"; an owner with no
            // dots gives "1".
            if (!dot.value(QStringLiteral("name")).isString()) {
                int largest = 0;
                for (const QByteArray& json : m_store->records(owner.dotKind, *ownerId))
                    largest = std::max(
                        largest, object(json).value(QStringLiteral("name")).toString().toInt());
                dot.insert(QStringLiteral("name"), QString::number(largest + 1));
            }
            // These server fields overwrite any client fields with the same keys, and every other
            // client key is stored as sent.
            dot.insert(QStringLiteral("_id"), id);
            dot.insert(QStringLiteral("createdBy"), author(call));
            dot.insert(QStringLiteral("created"), created);
            dot.insert(QStringLiteral("comments"), comments);
            // The owner is stored as the parent, and that is the link that storedDot and the list
            // route check.
            m_store->insertRecord(owner.dotKind, id, *ownerId, compact(dot));
            // The new id is put into the path parameters so that params() adds "did" to the
            // creation event.
            call.parameters.insert(QStringLiteral("did"), id);
            pushWrite(call, channel(call),
                QStringLiteral("Create") + owner.eventPrefix + QStringLiteral("Dot"),
                params(call, owner), dot);
            return HttpReply::json(QJsonDocument(dot));
        };
    };
    const auto updateDot = [=, this](const DotOwner& owner) {
        return [=, this](HttpCall& call) {
            QJsonObject dot = storedDot(call, owner);
            if (dot.isEmpty())
                return notFound();
            QJsonObject body;
            if (!call.jsonObject(body))
                return badRequest(QStringLiteral("The change is not a JSON object."));
            // Only these five keys change the stored dot; any other key in the body is ignored for
            // storage.
            for (const char* key : { "x", "y", "status", "color", "node" }) {
                if (body.contains(QLatin1String(key)))
                    dot.insert(QLatin1String(key), body.value(QLatin1String(key)));
            }
            m_store->updateRecord(
                owner.dotKind, dot.value(QStringLiteral("_id")).toString(), compact(dot));
            // The event carries the request body as sent, not the merged dot, so it can include
            // keys that were not stored.
            pushWrite(call, channel(call),
                QStringLiteral("Update") + owner.eventPrefix + QStringLiteral("Dot"),
                params(call, owner), body);
            return HttpReply::json(QJsonDocument(dot));
        };
    };
    const auto deleteDot = [=, this](const DotOwner& owner) {
        return [=, this](HttpCall& call) {
            const QJsonObject dot = storedDot(call, owner);
            if (dot.isEmpty())
                return notFound();
            // Deletion needs no body, and both the event data and the reply are empty objects.
            m_store->removeRecord(owner.dotKind, dot.value(QStringLiteral("_id")).toString());
            pushWrite(call, channel(call),
                QStringLiteral("Delete") + owner.eventPrefix + QStringLiteral("Dot"),
                params(call, owner), QJsonObject {});
            return HttpReply::json(QJsonDocument(QJsonObject {}));
        };
    };
    const auto addComment = [=, this](const DotOwner& owner) {
        return [=, this](HttpCall& call) {
            QJsonObject dot = storedDot(call, owner);
            if (dot.isEmpty())
                return notFound();
            QJsonObject body;
            // The note must be a JSON string; an empty string is accepted.
            if (!call.jsonObject(body) || !body.value(QStringLiteral("note")).isString())
                return badRequest(QStringLiteral("A comment needs a note."));
            const QString created = now();
            const QJsonObject comment { { QStringLiteral("_id"), newIdentifier() },
                { QStringLiteral("note"), body.value(QStringLiteral("note")) },
                { QStringLiteral("author"), author(call) }, { QStringLiteral("created"), created },
                { QStringLiteral("updated"), created } };
            // New comments are appended, so the array stays in the order the comments were added.
            QJsonArray comments = dot.value(QStringLiteral("comments")).toArray();
            comments.append(comment);
            dot.insert(QStringLiteral("comments"), comments);
            m_store->updateRecord(
                owner.dotKind, dot.value(QStringLiteral("_id")).toString(), compact(dot));
            // The new comment's id is added as "cid" so that the event carries it as "cmid".
            call.parameters.insert(
                QStringLiteral("cid"), comment.value(QStringLiteral("_id")).toString());
            pushWrite(call, channel(call),
                QStringLiteral("Create") + owner.eventPrefix + QStringLiteral("DotComment"),
                params(call, owner), comment);
            return HttpReply::json(QJsonDocument(comment));
        };
    };
    // Edits the note of one comment (`note` set) or removes the comment.
    const auto changeComment = [=, this](const DotOwner& owner, bool remove) {
        return [=, this](HttpCall& call) {
            QJsonObject dot = storedDot(call, owner);
            if (dot.isEmpty())
                return notFound();
            QJsonObject body;
            // Removal skips reading the body, so the body stays empty and the delete event is
            // pushed with empty data.
            if (!remove
                && (!call.jsonObject(body) || !body.value(QStringLiteral("note")).isString()))
                return badRequest(QStringLiteral("A comment needs a note."));
            QJsonArray comments = dot.value(QStringLiteral("comments")).toArray();
            const QString commentId = call.parameters.value(QStringLiteral("cid"));
            // The scan runs to the end, so if ids repeat the last match is the one changed.
            qsizetype found = -1;
            for (qsizetype i = 0; i < comments.size(); ++i) {
                if (comments.at(i)[QStringLiteral("_id")].toString() == commentId)
                    found = i;
            }
            if (found < 0)
                return notFound();
            if (remove) {
                comments.removeAt(found);
            } else {
                QJsonObject comment = comments.at(found).toObject();
                comment.insert(QStringLiteral("note"), body.value(QStringLiteral("note")));
                // Only the note and the updated stamp change; created and author stay as stored.
                comment.insert(QStringLiteral("updated"), now());
                comments.replace(found, comment);
            }
            dot.insert(QStringLiteral("comments"), comments);
            m_store->updateRecord(
                owner.dotKind, dot.value(QStringLiteral("_id")).toString(), compact(dot));
            pushWrite(call, channel(call),
                (remove ? QStringLiteral("Delete") : QStringLiteral("Update")) + owner.eventPrefix
                    + (remove ? QStringLiteral("DotComment") : QStringLiteral("DotCommentNote")),
                params(call, owner), body);
            return HttpReply::json(QJsonDocument(QJsonObject {}));
        };
    };

    // Only these paths are shared; both screen POST routes use their own v2 paths below.
    const QString screenDots = QStringLiteral("api/projects/{pid}/screens/{sid}/dots");
    const QString flowDots = QStringLiteral("api/projects/{pid}/flows/{fid}/dots");
    // Only the creations on a screen take the "v2" prefix.
    m_router.add("POST", QStringLiteral("api/v2/projects/{pid}/screens/{sid}/dots"),
        Access::Session, createDot(screenOwner));
    m_router.add(
        "PUT", screenDots + QStringLiteral("/{did}"), Access::Session, updateDot(screenOwner));
    m_router.add(
        "DELETE", screenDots + QStringLiteral("/{did}"), Access::Session, deleteDot(screenOwner));
    m_router.add("POST", QStringLiteral("api/v2/projects/{pid}/screens/{sid}/dots/{did}/comments"),
        Access::Session, addComment(screenOwner));
    m_router.add("PUT", screenDots + QStringLiteral("/{did}/comments/{cid}/note"), Access::Session,
        changeComment(screenOwner, false));
    m_router.add("DELETE", screenDots + QStringLiteral("/{did}/comments/{cid}"), Access::Session,
        changeComment(screenOwner, true));

    // Flows alone have a list route; it returns every dot stored under the flow, in store order.
    m_router.add("GET", flowDots, Access::Session, [this, ownerOf](HttpCall& call) {
        const auto ownerId = ownerOf(call, flowOwner);
        if (!ownerId)
            return notFound();
        QJsonArray dots;
        for (const QByteArray& json : m_store->records(flowOwner.dotKind, *ownerId))
            dots.append(object(json));
        return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("dots"), dots } }));
    });
    // Flow creation takes no "v2" prefix, unlike screen creation.
    m_router.add("POST", flowDots, Access::Session, createDot(flowOwner));
    m_router.add("PUT", flowDots + QStringLiteral("/{did}"), Access::Session, updateDot(flowOwner));
    m_router.add(
        "DELETE", flowDots + QStringLiteral("/{did}"), Access::Session, deleteDot(flowOwner));
    m_router.add("POST", flowDots + QStringLiteral("/{did}/comments"), Access::Session,
        addComment(flowOwner));
    m_router.add("PUT", flowDots + QStringLiteral("/{did}/comments/{cid}/note"), Access::Session,
        changeComment(flowOwner, false));
    // The service's flow-dot comment deletion ends in "/".
    m_router.add("DELETE", flowDots + QStringLiteral("/{did}/comments/{cid}/"), Access::Session,
        changeComment(flowOwner, true));
}

} // namespace Moxary::Standin
