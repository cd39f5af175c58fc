/*
 * Registers the session-only HTTP routes that create, edit, delete and unlink a project's
 * component annotations. Each handler first runs inProject to confirm that the project exists and
 * the caller is a member. It then checks the stored annotation, and any screen it names, against
 * the project in the path. Writes go to m_store keyed by kind, id and parent, and each write is
 * followed by pushWrite on the project's channel with an event name, the path parameters and the
 * resulting record. The four property routes come from one factory, change, and differ only in
 * event name, copied keys and body check.
 */
#include "StandinCore.h"
#include "StandinRecordHelpers.h"
#include "StandinStore.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace Moxary::Standin {

namespace {

// Record kinds passed to the store: a componentAnnotation record has the project as parent, and
// the annotation record made by unlinking has the screen as parent.
const QString projectKind = QStringLiteral("project");
const QString screenKind = QStringLiteral("screen");
const QString componentAnnotationKind = QStringLiteral("componentAnnotation");
const QString annotationKind = QStringLiteral("annotation");

using RecordHelpers::compact;
using RecordHelpers::newIdentifier;
using RecordHelpers::object;

// Used both for absent records and for projects the caller is not a member of, so the reply does
// not tell the two cases apart.
HttpReply notFound(const QString& kind)
{
    return HttpReply::error(404, QStringLiteral("Not found"),
        QStringLiteral("The %1 does not exist or you are not one of its members.").arg(kind));
}

HttpReply badRequest(const QString& message)
{
    return HttpReply::error(400, QStringLiteral("Bad request"), message);
}

// A position the service keeps: both coordinates present and finite.
bool hasPosition(const QJsonObject& body)
{
    // A missing key yields an undefined value, which fails isDouble, as does text such as "3"; for
    // example {x: 1, y: "2"} returns false.
    for (const char* key : { "x", "y" }) {
        const QJsonValue value = body.value(QLatin1String(key));
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            return false;
    }
    return true;
}

} // namespace

void StandinCore::installComponentAnnotationRoutes()
{
    using Access = Router::Access;
    using RecordHelpers::pathParameters;
    using RecordHelpers::projectChannel;

    // Every route names a project the caller belongs to; the annotation, and the screen where one
    // is named, must be that project's.
    const auto inProject = [this](const HttpCall& call) -> std::optional<HttpReply> {
        const QString projectId = call.parameters.value(QStringLiteral("pid"));
        // An unknown project and a project the caller does not belong to both fall through to the
        // same 404.
        if (m_store->record(projectKind, projectId).isEmpty()
            || !m_store->isMember(projectKind, projectId, call.userId))
            return notFound(projectKind);
        return std::nullopt;
    };
    // True only when the screen record exists and its store parent is the project from the path,
    // so a screen of another project counts as missing.
    const auto screenOf = [this](const HttpCall& call, const QString& screenId) {
        return !m_store->record(screenKind, screenId).isEmpty()
            && m_store->parent(screenKind, screenId) == call.parameters.value(QStringLiteral("pid"));
    };
    // Yields a copy of the annotation only when it exists and its parent is the path's project, so
    // an id from another project reads as not found.
    const auto storedAnnotation = [this](const HttpCall& call) -> std::optional<QJsonObject> {
        const QString annotationId = call.parameters.value(QStringLiteral("aid"));
        const QJsonObject annotation
            = object(m_store->record(componentAnnotationKind, annotationId));
        if (annotation.isEmpty()
            || m_store->parent(componentAnnotationKind, annotationId)
                != call.parameters.value(QStringLiteral("pid")))
            return std::nullopt;
        return annotation;
    };
    const QString annotations = QStringLiteral("api/projects/{pid}/componentAnnotations");
    const QString annotation = annotations + QStringLiteral("/{aid}");

    // A new annotation of a component, placed from one of the project's screens.
    m_router.add("POST", annotations, Access::Session, [=, this](HttpCall& call) {
        // Checks run in a fixed order (membership, position, text fields, then screen), and the
        // first failure becomes the reply.
        if (auto refusal = inProject(call))
            return *refusal;
        QJsonObject record = object(call.body);
        if (!hasPosition(record))
            return badRequest(QStringLiteral("\"x\" and \"y\" must be numbers."));
        if (!record.value(QStringLiteral("text")).isString()
            || !record.value(QStringLiteral("componentSourceId")).isString())
            return badRequest(QStringLiteral("\"text\" and \"componentSourceId\" must be text."));
        if (!screenOf(call, record.value(QStringLiteral("screenId")).toString()))
            return notFound(screenKind);
        // screenId only serves the screen check and is not kept on the annotation; every other
        // body field is stored as sent.
        record.remove(QStringLiteral("screenId"));
        const QString annotationId = newIdentifier();
        record.insert(QStringLiteral("_id"), annotationId);
        // Both timestamps take one constant string rather than the current time.
        record.insert(QStringLiteral("created"), QStringLiteral("2024-03-01T12:00:00.000Z"));
        record.insert(QStringLiteral("updated"), QStringLiteral("2024-03-01T12:00:00.000Z"));
        // The project is stored as parent, which storedAnnotation later compares with pid.
        m_store->insertRecord(componentAnnotationKind, annotationId,
            call.parameters.value(QStringLiteral("pid")), compact(record));
        pushWrite(call, projectChannel(call), QStringLiteral("CreateComponentAnnotation"),
            pathParameters(call), record);
        return HttpReply::json(QJsonDocument(record), 201);
    });

    // One property at a time; `check` refuses a body that does not carry it.
    const auto change = [=, this](const QString& event, const QStringList& keys,
                            std::function<bool(const QJsonObject&)> check) {
        return [=, this](HttpCall& call) {
            if (auto refusal = inProject(call))
                return *refusal;
            // stored is a local copy; the handler changes it and then writes the whole object back
            // with updateRecord.
            auto stored = storedAnnotation(call);
            if (!stored)
                return notFound(QStringLiteral("component annotation"));
            const QJsonObject sent = object(call.body);
            // A null check, as on the DELETE type route, skips validation, so any body is accepted
            // there.
            if (check && !check(sent))
                return badRequest(QStringLiteral("Expected %1.").arg(keys.join(QLatin1String(", "))));
            // An empty key list is how the DELETE type route drops the field; every other route
            // copies its keys from the body instead.
            if (keys.isEmpty())
                stored->remove(QStringLiteral("type"));
            // Values are copied as sent; for coordinates, hasPosition has already shown that both
            // are finite numbers.
            for (const QString& key : keys)
                stored->insert(key, sent.value(key));
            m_store->updateRecord(componentAnnotationKind,
                call.parameters.value(QStringLiteral("aid")), compact(*stored));
            pushWrite(call, projectChannel(call), event, pathParameters(call), *stored);
            return HttpReply::empty(204);
        };
    };
    const auto isText = [](const QString& key) {
        return [key](const QJsonObject& sent) { return sent.value(key).isString(); };
    };
    m_router.add("PUT", annotation + QStringLiteral("/coordinates"), Access::Session,
        change(QStringLiteral("UpdateComponentAnnotationCoordinate"),
            { QStringLiteral("x"), QStringLiteral("y") }, hasPosition));
    // The service's text route ends with a slash; the one without is not served.
    m_router.add("PUT", annotation + QStringLiteral("/text/"), Access::Session,
        change(QStringLiteral("UpdateComponentAnnotationText"), { QStringLiteral("text") },
            isText(QStringLiteral("text"))));
    m_router.add("PUT", annotation + QStringLiteral("/type"), Access::Session,
        change(QStringLiteral("UpdateComponentAnnotationType"), { QStringLiteral("type") },
            isText(QStringLiteral("type"))));
    m_router.add("DELETE", annotation + QStringLiteral("/type"), Access::Session,
        change(QStringLiteral("DeleteComponentAnnotationType"), {}, nullptr));

    // Existence and project are checked before removal, so a second DELETE of the same id gets
    // 404, and the pushed record is an empty object.
    m_router.add("DELETE", annotation, Access::Session, [=, this](HttpCall& call) {
        if (auto refusal = inProject(call))
            return *refusal;
        if (!storedAnnotation(call))
            return notFound(QStringLiteral("component annotation"));
        m_store->removeRecord(componentAnnotationKind, call.parameters.value(QStringLiteral("aid")));
        pushWrite(call, projectChannel(call), QStringLiteral("DeleteComponentAnnotation"),
            pathParameters(call), QJsonObject {});
        return HttpReply::empty(204);
    });

    // Unlinking: the component's annotation becomes an annotation of the one screen.
    m_router.add("POST",
        QStringLiteral("api/projects/{pid}/screens/{sid}/componentAnnotations/{aid}/unlink"),
        Access::Session, [=, this](HttpCall& call) {
            if (auto refusal = inProject(call))
                return *refusal;
            const QString screenId = call.parameters.value(QStringLiteral("sid"));
            if (!screenOf(call, screenId))
                return notFound(screenKind);
            const auto stored = storedAnnotation(call);
            if (!stored)
                return notFound(QStringLiteral("component annotation"));
            const QJsonObject sent = object(call.body);
            if (!hasPosition(sent))
                return badRequest(QStringLiteral("\"x\" and \"y\" must be numbers."));
            // The screen annotation keeps the stored fields apart from componentSourceId, and
            // takes a fresh _id plus the position from the body.
            QJsonObject record = *stored;
            record.remove(QStringLiteral("componentSourceId"));
            record.insert(QStringLiteral("_id"), newIdentifier());
            record.insert(QStringLiteral("x"), sent.value(QStringLiteral("x")));
            record.insert(QStringLiteral("y"), sent.value(QStringLiteral("y")));
            // The component annotation is removed and its copy is inserted as an annotation whose
            // parent is the screen from the path, not the project.
            m_store->removeRecord(
                componentAnnotationKind, call.parameters.value(QStringLiteral("aid")));
            m_store->insertRecord(
                annotationKind, record.value(QStringLiteral("_id")).toString(), screenId,
                compact(record));
            pushWrite(call, projectChannel(call), QStringLiteral("UnlinkComponentAnnotation"),
                pathParameters(call), record);
            // The reply is 201 with the new screen annotation, including its new _id.
            return HttpReply::json(QJsonDocument(record), 201);
        });
}

} // namespace Moxary::Standin
