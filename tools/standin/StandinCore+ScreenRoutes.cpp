/*
 * Registers the screen routes of a project: renaming, the open-dot check, note lists, screen
 * creation, deleting and moving screens, annotations, version commits and versions, and asset
 * stubs. Every handler first runs inProject, which returns a ready 404 reply when the caller is
 * not a member of the path's project or, where asked, the path's screen is not filed under that
 * project. Records are stored in the store as compact JSON under a kind, an identifier and a
 * parent identifier. Most writes then call pushWrite on the project channel with the path
 * parameters and the changed data. New identifiers are 24 hexadecimal digits made from random
 * bytes.
 */
#include "RandomSecret.h"
#include "StandinCore.h"
#include "StandinRecordHelpers.h"
#include "StandinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary::Standin {

namespace {

// The store files each record under one of these kind strings, so a route must read a kind with
// the same text it was written with.
const QString projectKind = QStringLiteral("project");
const QString screenKind = QStringLiteral("screen");
const QString versionKind = QStringLiteral("version");
const QString annotationKind = QStringLiteral("annotation");

QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

HttpReply notFound(const QString& kind)
{
    return HttpReply::error(404, QStringLiteral("Not found"),
        QStringLiteral("The %1 does not exist or you are not one of its members.").arg(kind));
}

HttpReply badRequest(const QString& message)
{
    return HttpReply::error(400, QStringLiteral("Bad request"), message);
}

// Identifiers the service makes: 24 hexadecimal digits.
QString newIdentifier()
{
    // Twelve random bytes become 24 lowercase hexadecimal digits, because each byte turns into
    // two.
    return QString::fromLatin1(randomSecret(12).toHex());
}

// Each stored JSON text is parsed on its own. A record that is not a JSON object is appended as an
// empty object.
QJsonArray recordsOf(const StandinStore& store, const QString& kind, const QString& parent)
{
    QJsonArray list;
    for (const QByteArray& json : store.records(kind, parent))
        list.append(object(json));
    return list;
}

} // namespace

void StandinCore::installScreenRoutes()
{
    using Access = Router::Access;
    using RecordHelpers::pathParameters;
    using RecordHelpers::projectChannel;

    // Every screen route names a project the caller belongs to and, where it names one, a screen
    // of that project; anything else is answered as missing.
    const auto inProject = [this](HttpCall& call, bool withScreen) -> std::optional<HttpReply> {
        // The project must both exist and list the caller. Only then is the screen checked, so a
        // stranger always gets the project's 404 first.
        const QString projectId = call.parameters.value(QStringLiteral("pid"));
        if (m_store->record(projectKind, projectId).isEmpty()
            || !m_store->isMember(projectKind, projectId, call.userId))
            return notFound(projectKind);
        if (!withScreen)
            return std::nullopt;
        const QString screenId = call.parameters.value(QStringLiteral("sid"));
        // A screen filed under another project gets 404 here even when the caller belongs to that
        // other project.
        if (m_store->record(screenKind, screenId).isEmpty()
            || m_store->parent(screenKind, screenId) != projectId)
            return notFound(screenKind);
        return std::nullopt;
    };
    // The raw body is parsed with no error check. A body that is not a JSON object becomes an
    // empty object, so later key checks fail on it.
    const auto body = [](const HttpCall& call) { return object(call.body); };

    // Renaming and describing a screen: one of the two keys, as text.
    m_router.add("PUT", QStringLiteral("api/projects/{pid}/screens/{sid}"), Access::Session,
        [=, this](HttpCall& call) {
            if (auto refusal = inProject(call, true))
                return *refusal;
            const QJsonObject change = body(call);
            const QString screenId = call.parameters.value(QStringLiteral("sid"));
            QJsonObject screen = object(m_store->record(screenKind, screenId));
            // The pushed object always starts with the screen's "_id". A size of 1 after the loop
            // therefore means neither key was sent; for example {"name":"A"} leaves a size of 2.
            QJsonObject pushed { { QStringLiteral("_id"), screenId } };
            for (const char* key : { "name", "description" }) {
                const QString name = QLatin1String(key);
                if (!change.contains(name))
                    continue;
                // A wrong type rejects the whole call. Nothing is stored yet, so an earlier key
                // that was already copied is dropped too.
                if (!change.value(name).isString())
                    return badRequest(QStringLiteral("\"%1\" must be text.").arg(name));
                screen.insert(name, change.value(name));
                pushed.insert(name, change.value(name));
            }
            if (pushed.size() == 1)
                return badRequest(QStringLiteral("Nothing to change."));
            m_store->updateRecord(screenKind, screenId, compact(screen));
            // Only the changed keys and the "_id" are pushed, not the whole screen record.
            pushWrite(call, projectChannel(call), QStringLiteral("UpdateScreen"),
                pathParameters(call), pushed);
            return HttpReply::empty(204);
        });

    // Whether any of the screens has an open dot.
    m_router.add("POST", QStringLiteral("api/projects/{pid}/screens/notes/getOpenNotes"),
        Access::Session, [=, this](HttpCall& call) {
            if (auto refusal = inProject(call, false))
                return *refusal;
            // The "screens" value is a list of screen identifiers. A non-string entry turns into
            // an empty identifier and finds no dots.
            const QJsonValue screens = body(call).value(QStringLiteral("screens"));
            if (!screens.isArray())
                return badRequest(QStringLiteral("\"screens\" must be a list."));
            bool open = false;
            for (const QJsonValue& screen : screens.toArray()) {
                // Dots are filed under their screen's identifier. Once "open" is true it stays
                // true for the rest of the loop.
                for (const QJsonValue& dot :
                    recordsOf(*m_store, QStringLiteral("dot"), screen.toString()))
                    open = open
                        || dot.toObject().value(QStringLiteral("status")).toString()
                            == QLatin1String("open");
            }
            return HttpReply::json(
                QJsonDocument(QJsonObject { { QStringLiteral("hasOpenNotes"), open } }));
        });

    // The notes of one screen: the records of a kind filed under it, under one key. (Its flows
    // are filed under the project: installScreenFlowRoutes.)
    const auto screenRecords = [=, this](const QString& kind, const QString& key) {
        return [=, this](HttpCall& call) {
            if (auto refusal = inProject(call, true))
                return *refusal;
            return HttpReply::json(QJsonDocument(QJsonObject { { key,
                recordsOf(*m_store, kind, call.parameters.value(QStringLiteral("sid"))) } }));
        };
    };
    m_router.add("GET", QStringLiteral("api/projects/{pid}/screens/{sid}/annotations"),
        Access::Session, screenRecords(annotationKind, QStringLiteral("annotations")));
    m_router.add("GET", QStringLiteral("api/v2/projects/{pid}/screens/{sid}/dots"), Access::Session,
        screenRecords(QStringLiteral("dot"), QStringLiteral("dots")));

    // A new screen: the record as sent, with the service's identifier and version data.
    m_router.add("POST", QStringLiteral("api/v4/projects/{pid}/screens"), Access::Session,
        [=, this](HttpCall& call) {
            if (auto refusal = inProject(call, false))
                return *refusal;
            QJsonObject screen = body(call);
            // Only "name" is checked. Every other key is kept as sent.
            if (!screen.value(QStringLiteral("name")).isString())
                return badRequest(QStringLiteral("\"name\" must be text."));
            const QString screenId = newIdentifier();
            screen.insert(QStringLiteral("_id"), screenId);
            // The sent "latestVersion" and its "snapshot" each get a fresh identifier. A version
            // that was not sent starts as an empty object.
            QJsonObject version = screen.value(QStringLiteral("latestVersion")).toObject();
            version.insert(QStringLiteral("_id"), newIdentifier());
            QJsonObject snapshot = version.value(QStringLiteral("snapshot")).toObject();
            snapshot.insert(QStringLiteral("_id"), newIdentifier());
            version.insert(QStringLiteral("snapshot"), snapshot);
            // The creation time is a fixed string rather than the clock, so replies do not change
            // from run to run.
            version.insert(QStringLiteral("created"), QStringLiteral("2024-03-01T12:00:00.000Z"));
            screen.insert(QStringLiteral("latestVersion"), version);
            // Any sent "variantGroup" is taken out. When it is non-empty it is replaced by a new
            // group that keeps only the sent name and lists this one screen, with the screen's
            // name as its variant name.
            const QJsonObject group = screen.take(QStringLiteral("variantGroup")).toObject();
            if (!group.isEmpty()) {
                screen.insert(QStringLiteral("variantGroup"),
                    QJsonObject { { QStringLiteral("_id"), newIdentifier() },
                        { QStringLiteral("name"), group.value(QStringLiteral("name")) },
                        { QStringLiteral("screens"),
                            QJsonArray { QJsonObject { { QStringLiteral("id"), screenId },
                                { QStringLiteral("variantName"),
                                    screen.value(QStringLiteral("name")) } } } } });
            }
            // The screen is filed under the path's project, which later screen checks compare
            // against.
            m_store->insertRecord(screenKind, screenId,
                call.parameters.value(QStringLiteral("pid")), compact(screen));
            pushWrite(call, projectChannel(call), QStringLiteral("CreateScreen"),
                pathParameters(call), screen);
            return HttpReply::json(QJsonDocument(screen), 201);
        });

    // Deleting and moving screens take the dashboard's "items"; the reply carries nothing.
    const auto takesItems = [](const QJsonObject& sent) {
        const QJsonValue items = sent.value(QStringLiteral("items"));
        if (!items.isArray())
            return false;
        for (const QJsonValue& item : items.toArray()) {
            const QJsonObject entry = item.toObject();
            const QString type = entry.value(QStringLiteral("type")).toString();
            if (!entry.value(QStringLiteral("_id")).isString()
                || (type != QLatin1String("screen") && type != QLatin1String("variantGroup")))
                return false;
        }
        return true;
    };
    // The target project of a move must be the caller's too.
    const auto itemsRoute = [=, this](const QString& event, bool toTarget) {
        return [=, this](HttpCall& call) {
            if (auto refusal = inProject(call, false))
                return *refusal;
            // For a transfer, the caller must also be a member of the target project named by
            // "tid". This uses the same 404 as a missing project.
            if (toTarget
                && !m_store->isMember(
                    projectKind, call.parameters.value(QStringLiteral("tid")), call.userId))
                return notFound(projectKind);
            const QJsonObject sent = body(call);
            if (!takesItems(sent))
                return badRequest(
                    QStringLiteral("\"items\" must list screens and variant groups."));
            // Deleting and moving store nothing here. The sent body is only pushed, and the reply
            // is 204.
            pushWrite(call, projectChannel(call), event, pathParameters(call), sent);
            return HttpReply::empty(204);
        };
    };
    m_router.add("DELETE", QStringLiteral("api/projects/{pid}/screens"), Access::Session,
        itemsRoute(QStringLiteral("DeleteScreens"), false));
    m_router.add("PUT", QStringLiteral("api/v2/projects/{pid}/screens/projects/{tid}"),
        Access::Session, itemsRoute(QStringLiteral("TransferScreens"), true));

    // Annotations: created with the service's identifier, changed one property at a time.
    m_router.add("POST", QStringLiteral("api/projects/{pid}/screens/{sid}/annotations"),
        Access::Session, [=, this](HttpCall& call) {
            if (auto refusal = inProject(call, true))
                return *refusal;
            QJsonObject annotation = body(call);
            // Both coordinates must be JSON numbers; all other keys are kept as sent.
            if (!annotation.value(QStringLiteral("x")).isDouble()
                || !annotation.value(QStringLiteral("y")).isDouble())
                return badRequest(QStringLiteral("\"x\" and \"y\" must be numbers."));
            const QString annotationId = newIdentifier();
            annotation.insert(QStringLiteral("_id"), annotationId);
            // The annotation is filed under the path's screen, which changeAnnotation checks
            // later.
            m_store->insertRecord(annotationKind, annotationId,
                call.parameters.value(QStringLiteral("sid")), compact(annotation));
            pushWrite(call, projectChannel(call), QStringLiteral("CreateAnnotation"),
                pathParameters(call), annotation);
            return HttpReply::json(QJsonDocument(annotation), 201);
        });
    // Builds a handler that requires every listed key in the body and copies their values without
    // checking type. With the empty list that both DELETE routes pass, the record is stored
    // unchanged and "UpdateAnnotation" is still pushed.
    const auto changeAnnotation = [=, this](const QStringList& keys) {
        return [=, this](HttpCall& call) {
            if (auto refusal = inProject(call, true))
                return *refusal;
            const QString annotationId = call.parameters.value(QStringLiteral("aid"));
            QJsonObject annotation = object(m_store->record(annotationKind, annotationId));
            // An annotation filed under a different screen is answered as missing, even when it
            // exists.
            if (annotation.isEmpty()
                || m_store->parent(annotationKind, annotationId)
                    != call.parameters.value(QStringLiteral("sid")))
                return notFound(annotationKind);
            const QJsonObject change = body(call);
            for (const QString& key : keys) {
                if (!change.contains(key))
                    return badRequest(QStringLiteral("\"%1\" is missing.").arg(key));
                annotation.insert(key, change.value(key));
            }
            m_store->updateRecord(annotationKind, annotationId, compact(annotation));
            pushWrite(call, projectChannel(call), QStringLiteral("UpdateAnnotation"),
                pathParameters(call), annotation);
            return HttpReply::empty(204);
        };
    };
    m_router.add("PUT",
        QStringLiteral("api/projects/{pid}/screens/{sid}/annotations/{aid}/coordinates"),
        Access::Session, changeAnnotation({ QStringLiteral("x"), QStringLiteral("y") }));
    m_router.add("PUT", QStringLiteral("api/projects/{pid}/screens/{sid}/annotations/{aid}/text"),
        Access::Session, changeAnnotation({ QStringLiteral("text") }));
    m_router.add("PUT", QStringLiteral("api/projects/{pid}/screens/{sid}/annotations/{aid}/type"),
        Access::Session, changeAnnotation({ QStringLiteral("type") }));
    m_router.add("DELETE",
        QStringLiteral("api/projects/{pid}/screens/{sid}/annotations/{aid}/type"), Access::Session,
        changeAnnotation({}));
    m_router.add("DELETE", QStringLiteral("api/projects/{pid}/screens/{sid}/annotations/{aid}"),
        Access::Session, changeAnnotation({}));

    // A screen version's commit and the version itself. Each change is stored, so the version
    // list answers what was changed; a commit value may be cleared with null.
    const auto changeVersion = [=, this](const QString& commitKey) {
        return [=, this](HttpCall& call) {
            if (auto refusal = inProject(call, true))
                return *refusal;
            const QString versionId = call.parameters.value(QStringLiteral("vid"));
            if (m_store->record(versionKind, versionId).isEmpty()
                || m_store->parent(versionKind, versionId)
                    != call.parameters.value(QStringLiteral("sid")))
                return notFound(versionKind);
            // An empty commit key marks the DELETE route, which removes the version record. It
            // does not read a body.
            if (commitKey.isEmpty()) {
                m_store->removeRecord(versionKind, versionId);
            } else {
                QJsonObject sent;
                // Here the parse result is checked, and the key must be present even if its value
                // is null.
                if (!call.jsonObject(sent) || !sent.contains(commitKey))
                    return badRequest(QStringLiteral("Expected \"%1\" in the body.").arg(commitKey));
                const QJsonValue value = sent.value(commitKey);
                const bool isMessage = commitKey == QLatin1String("message");
                // "message" must be text and the other key ("color") must be an object. Null
                // passes either way; for example {"color":null} removes "color" from the stored
                // commit.
                if (!value.isNull() && (isMessage ? !value.isString() : !value.isObject()))
                    return badRequest(isMessage ? QStringLiteral("\"message\" must be text or null.")
                                                    : QStringLiteral("\"color\" must be an object or null."));
                QJsonObject version = object(m_store->record(versionKind, versionId));
                QJsonObject commit = version.value(QStringLiteral("commit")).toObject();
                if (value.isNull())
                    commit.remove(commitKey);
                else
                    commit.insert(commitKey, value);
                version.insert(QStringLiteral("commit"), commit);
                m_store->updateRecord(versionKind, versionId, compact(version));
            }
            // The body is pushed as sent. For the DELETE route it is whatever body the request
            // had.
            pushWrite(call, projectChannel(call), QStringLiteral("UpdateVersion"), pathParameters(call),
                body(call));
            return HttpReply::empty(204);
        };
    };
    m_router.add("PUT",
        QStringLiteral("api/projects/{pid}/screens/{sid}/versions/{vid}/commit/color"),
        Access::Session, changeVersion(QStringLiteral("color")));
    m_router.add("PUT",
        QStringLiteral("api/projects/{pid}/screens/{sid}/versions/{vid}/commit/message"),
        Access::Session, changeVersion(QStringLiteral("message")));
    m_router.add("DELETE", QStringLiteral("api/projects/{pid}/screens/{sid}/versions/{vid}"),
        Access::Session, changeVersion(QString()));
    m_router.add("POST", QStringLiteral("api/v2/projects/{pid}/screens/{sid}/versions"),
        Access::Session, [=, this](HttpCall& call) {
            if (auto refusal = inProject(call, true))
                return *refusal;
            QJsonObject version = body(call);
            const QString versionId = newIdentifier();
            version.insert(QStringLiteral("_id"), versionId);
            // As with new screens, the creation time is fixed rather than taken from the clock.
            version.insert(QStringLiteral("created"), QStringLiteral("2024-03-01T12:00:00.000Z"));
            QJsonObject snapshot = version.value(QStringLiteral("snapshot")).toObject();
            snapshot.insert(QStringLiteral("_id"), newIdentifier());
            version.insert(QStringLiteral("snapshot"), snapshot);
            m_store->insertRecord(versionKind, versionId,
                call.parameters.value(QStringLiteral("sid")), compact(version));
            pushWrite(call, projectChannel(call), QStringLiteral("CreateVersion"),
                pathParameters(call), version);
            return HttpReply::json(QJsonDocument(version), 201);
        });

    // Assets: the address of a version's list, and processing one content.
    m_router.add("GET", QStringLiteral("api/v2/projects/{pid}/screens/{sid}/versions/{vid}/assets"),
        Access::Session, [=, this](HttpCall& call) {
            if (auto refusal = inProject(call, true))
                return *refusal;
            // The address is built from origin() and the version identifier; for example, version
            // "v1" gives origin() followed by "/files/assets-v1.json".
            return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("url"),
                origin() + QStringLiteral("/files/assets-")
                    + call.parameters.value(QStringLiteral("vid")) + QStringLiteral(".json") } }));
        });
    m_router.add("POST",
        QStringLiteral(
            "api/projects/{pid}/screens/{sid}/versions/{vid}/assets/{aid}/contents/{cid}/process"),
        Access::Session, [=, this](HttpCall& call) {
            // After the access check this replies 204 and stores nothing.
            if (auto refusal = inProject(call, true))
                return *refusal;
            return HttpReply::empty(204);
        });
}

} // namespace Moxary::Standin
