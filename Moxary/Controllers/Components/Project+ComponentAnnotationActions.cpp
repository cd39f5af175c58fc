/*
 * Sends the service requests that create, move, retext, set or clear the kind of, unlink and
 * delete a project's component annotations. Each action first applies its change to the loaded
 * project through the ProjectComponentAnnotations helpers and then sends one request. sendChange
 * handles plain changes and undoes them on an error while the project is still alive, and
 * sendCreating handles requests whose reply names a new identifier. In the callbacks, projects and
 * screens are held weakly and annotations strongly. The notification center is captured by
 * reference, so it must outlive every pending request.
 */
#include "Project+ComponentAnnotationActions.h"
#include "Project+ComponentAnnotationModelUpdates.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Flows/ModelActionSupport.h>
#include <Moxary/Controllers/Screens/Screen+Annotations.h>
#include <Moxary/Controllers/Screens/ScreenActionSupport.h>
#include <Quendle/Annotation.h>
#include <Quendle/ComponentAnnotation.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>

#include <chrono>
#include <cmath>

namespace Moxary::ComponentAnnotationActions {

namespace {

using namespace ProjectComponentAnnotations;
using Quendle::ComponentAnnotation;
using Annotation = std::shared_ptr<ComponentAnnotation>;
using ProjectRef = std::weak_ptr<Quendle::Project>;

QString projectPath(const Quendle::Project& project, const QString& rest)
{
    return QStringLiteral("projects/") + NetworkClient::pathSegment(project.identifier.rawValue)
        + rest;
}

// rest is appended as given: it is empty for a delete, and otherwise starts with '/'. For example,
// "/type" gives "projects/<p>/componentAnnotations/<a>/type".
QString annotationPath(
    const Quendle::Project& project, const ComponentAnnotation& annotation, const QString& rest)
{
    return projectPath(project,
        QStringLiteral("/componentAnnotations/")
            + NetworkClient::pathSegment(annotation.identifier().rawValue) + rest);
}

// Only the project's class kind log information is used from the project.
NetworkClient::RequestDescription request(const QByteArray& method,
    const Quendle::Project& project, const QString& path,
    std::optional<NetworkClient::Parameters> body)
{
    return actionRequest(
        method, path, std::move(body), BarrelClassKind::of(project).logUserInfo());
}

// Only annotations the service already knows, of a project it knows, are changed.
bool isStored(const Quendle::Project& project, const ComponentAnnotation& annotation)
{
    return !project.identifier.isLocal() && !annotation.identifier().isLocal();
}

// Sends a change the project already shows; a refusal runs `undo` while the project is loaded.
ActionTask sendChange(const ModelActionEnvironment& environment,
    const std::shared_ptr<Quendle::Project>& project,
    const NetworkClient::RequestDescription& description,
    std::function<void(Quendle::Project&)> undo, ActionCompletion block,
    std::function<void(Quendle::Project&)> stored = {})
{
    // The completion runs whether or not the project is still loaded. The optional stored hook
    // runs only after a success, which lets a text edit stamp its update date.
    return sendModelAction(environment, description,
        [weak = ProjectRef(project), undo = std::move(undo), stored = std::move(stored),
            done = boundCompletion(environment, std::move(block))](
            const std::optional<Error>& error) {
            if (const auto loaded = weak.lock()) {
                if (error)
                    undo(*loaded);
                else if (stored)
                    stored(*loaded);
            }
            if (done)
                done(error);
        });
}

// Sends a request whose reply (a partial record of `Reply`) names what was made; a reply without
// an identifier is a failure.
template <class Reply>
ActionTask sendCreating(QString replyType, const ModelActionEnvironment& environment,
    const NetworkClient::RequestDescription& description,
    std::function<void(const Quendle::Identifier&)> adopt,
    std::function<void(const Error&)> undo, ActionCompletion block)
{
    // The order is fixed: adopt or undo first, then the completion, then the failure log. adopt
    // and undo are not guarded here, so callers guard their own weak references.
    auto sent = environment.client.send(description,
        modelValueDecoder<Reply>(std::move(replyType)), nullptr,
        [adopt = std::move(adopt), undo = std::move(undo),
            done = boundCompletion(environment, std::move(block))](
            NetworkResult<Reply> result) {
            std::optional<Error> error;
            if (const auto* failure = std::get_if<Error>(&result))
                error = *failure;
            else if (const auto& identifier
                = std::get<Reply>(result).identifier)
                adopt(*identifier);
            else
                error = Error::findingFailed(
                    QStringLiteral("partial component annotation identifier"));
            if (error)
                undo(*error);
            if (done)
                done(error);
            if (error)
                ModelActions::logFailure(*error);
        });
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

ActionTask changeKind(const std::shared_ptr<Quendle::Project>& project, const Annotation& annotation,
    const std::optional<Quendle::Identifier>& kind, const ModelActionEnvironment& environment,
    ActionCompletion block)
{
    // Setting and clearing a kind share the "/type" path. A kind is sent as PUT with {"type": id},
    // and none is sent as DELETE with no body. Undo restores the old kind, which may itself be
    // empty.
    if (!project || !annotation || !isStored(*project, *annotation))
        return nullptr;
    const auto old = annotation->kindIdentifier();
    auto& center = environment.center;
    if (!updateComponentAnnotationKind(*project, *annotation, kind, center))
        return nullptr;
    std::optional<NetworkClient::Parameters> body;
    if (kind)
        body = NetworkClient::Parameters {
            { QStringLiteral("type"), QString::fromStdString(kind->rawValue) } };
    return sendChange(environment, project,
        request(kind ? "PUT" : "DELETE", *project,
            annotationPath(*project, *annotation, QStringLiteral("/type")), std::move(body)),
        [annotation, old, &center](Quendle::Project& loaded) {
            updateComponentAnnotationKind(loaded, *annotation, old, center);
        },
        std::move(block));
}

} // namespace

ActionTask createComponentAnnotation(const std::shared_ptr<Quendle::Project>& project,
    const Annotation& annotation, const ModelActionEnvironment& environment, ActionCompletion block)
{
    if (!project || !annotation)
        return nullptr;
    const auto screen = annotation->screen();
    // A screen and finite coordinates are required. The annotation's own identifier is not
    // checked, because it is expected to be local.
    if (!screen || !std::isfinite(annotation->x()) || !std::isfinite(annotation->y()))
        return nullptr;
    // If the model cannot be turned into parameters, nullptr is returned before the project
    // changes.
    auto body = modelParameters(*annotation);
    if (!body)
        return nullptr;
    auto& center = environment.center;
    // The annotation is appended only when the project has its list loaded. The request is sent
    // either way.
    if (const auto& list = project->componentAnnotations())
        insertComponentAnnotation(*project, annotation, qsizetype(list->size()), center);
    // screenId is added to the model's own fields, because the body holds no screen reference
    // otherwise.
    body->insert(
        QStringLiteral("screenId"), QString::fromStdString(screen->identifier().rawValue));
    return sendCreating<ComponentAnnotation::Partial>(
        QStringLiteral("ComponentAnnotation.Partial"), environment,
        request("POST", *project, projectPath(*project, QStringLiteral("/componentAnnotations")),
            std::move(body)),
        [annotation](const Quendle::Identifier& identifier) {
            annotation->setIdentifier(identifier);
        },
        [weak = ProjectRef(project), annotation, &center](const Error&) {
            if (const auto loaded = weak.lock())
                removeComponentAnnotation(*loaded, *annotation, center);
        },
        std::move(block));
}

ActionTask moveComponentAnnotation(const std::shared_ptr<Quendle::Project>& project,
    const Annotation& annotation, double x, double y, const ModelActionEnvironment& environment,
    ActionCompletion block)
{
    if (!project || !annotation || !isStored(*project, *annotation) || !std::isfinite(x)
        || !std::isfinite(y))
        return nullptr;
    const double oldX = annotation->x();
    const double oldY = annotation->y();
    auto& center = environment.center;
    // With both coordinates given, the helper reports a change whenever the annotation is listed.
    // An unchanged position is therefore still applied, announced and sent.
    if (!updateComponentAnnotation(*project, *annotation, x, y, ChangeSource::api, true, center))
        return nullptr;
    return sendChange(environment, project,
        request("PUT", *project,
            annotationPath(*project, *annotation, QStringLiteral("/coordinates")),
            NetworkClient::Parameters { { QStringLiteral("x"), x }, { QStringLiteral("y"), y } }),
        [annotation, oldX, oldY, &center](Quendle::Project& loaded) {
            updateComponentAnnotation(
                loaded, *annotation, oldX, oldY, ChangeSource::api, true, center);
        },
        std::move(block));
}

ActionTask editComponentAnnotationText(const std::shared_ptr<Quendle::Project>& project,
    const Annotation& annotation, const std::string& text, const ModelActionEnvironment& environment,
    ActionCompletion block)
{
    if (!project || !annotation || !isStored(*project, *annotation))
        return nullptr;
    const std::string old = annotation->text();
    auto& center = environment.center;
    if (!updateComponentAnnotationText(*project, *annotation, text, center))
        return nullptr;
    // The service takes the text path with its closing slash.
    return sendChange(environment, project,
        request("PUT", *project, annotationPath(*project, *annotation, QStringLiteral("/text/")),
            NetworkClient::Parameters { { QStringLiteral("text"), QString::fromStdString(text) } }),
        [annotation, old, &center](Quendle::Project& loaded) {
            updateComponentAnnotationText(loaded, *annotation, old, center);
        },
        std::move(block),
        [annotation, &center](Quendle::Project& loaded) {
            updateComponentAnnotationUpdateDate(
                loaded, *annotation, std::chrono::system_clock::now(), center);
        });
}

ActionTask setComponentAnnotationKind(const std::shared_ptr<Quendle::Project>& project,
    const Annotation& annotation, const Quendle::Identifier& kindIdentifier,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    return changeKind(project, annotation, kindIdentifier, environment, std::move(block));
}

ActionTask removeComponentAnnotationKind(const std::shared_ptr<Quendle::Project>& project,
    const Annotation& annotation, const ModelActionEnvironment& environment, ActionCompletion block)
{
    return changeKind(project, annotation, std::nullopt, environment, std::move(block));
}

ActionTask unlinkComponentAnnotation(const std::shared_ptr<Quendle::Project>& project,
    const Annotation& annotation, const std::shared_ptr<Quendle::Screen>& screen, double x,
    double y, const ModelActionEnvironment& environment, ActionCompletion block)
{
    if (!project || !annotation || !screen || project->identifier.isLocal()
        || screen->identifier().isLocal() || annotation->identifier().isLocal()
        || !std::isfinite(x) || !std::isfinite(y))
        return nullptr;
    // The screen annotation copies the identifier, kind, text, creator and create date, and takes
    // the given x and y with the present time as its update date. The reply's identifier later
    // replaces the copied one.
    const auto screenAnnotation = Quendle::Annotation::create(annotation->identifier(),
        annotation->kindIdentifier(), annotation->text(), x, y, annotation->creator(),
        annotation->createDate(), std::chrono::system_clock::now());
    auto& center = environment.center;
    // The component annotation leaves the project before the screen annotation is added. Its old
    // index is kept for the undo.
    const auto index
        = replaceComponentAnnotation(*project, *annotation, screenAnnotation, *screen, center);
    if (!index)
        return nullptr;
    // The path is "projects/<p>/screens/<s>/componentAnnotations/<a>/unlink", and its body holds
    // only x and y.
    return sendCreating<Quendle::Annotation::Partial>(QStringLiteral("Annotation.Partial"),
        environment,
        request("POST", *project,
            projectPath(*project,
                QStringLiteral("/screens/") + NetworkClient::pathSegment(screen->identifier().rawValue)
                    + QStringLiteral("/componentAnnotations/")
                    + NetworkClient::pathSegment(annotation->identifier().rawValue)
                    + QStringLiteral("/unlink")),
            NetworkClient::Parameters { { QStringLiteral("x"), x }, { QStringLiteral("y"), y } }),
        [screenAnnotation](const Quendle::Identifier& identifier) {
            screenAnnotation->setIdentifier(identifier);
        },
        [weakProject = ProjectRef(project), weakScreen = std::weak_ptr(screen), annotation,
            screenAnnotation, index = *index, &center](const Error&) {
            if (const auto loaded = weakScreen.lock())
                removeAnnotation(*loaded, *screenAnnotation, center);
            if (const auto loaded = weakProject.lock())
                insertComponentAnnotation(*loaded, annotation, qsizetype(index), center);
        },
        std::move(block));
}

ActionTask deleteComponentAnnotation(const std::shared_ptr<Quendle::Project>& project,
    const Annotation& annotation, const ModelActionEnvironment& environment, ActionCompletion block)
{
    if (!project || !annotation || !isStored(*project, *annotation))
        return nullptr;
    auto& center = environment.center;
    // The index is captured so that a refusal reinserts the annotation at the same place. The
    // insert helper clamps it when the list is shorter by then.
    const auto index = removeComponentAnnotation(*project, *annotation, center);
    if (!index)
        return nullptr;
    return sendChange(environment, project,
        request("DELETE", *project, annotationPath(*project, *annotation, QString()),
            std::nullopt),
        [annotation, index = *index, &center](Quendle::Project& loaded) {
            insertComponentAnnotation(loaded, annotation, qsizetype(index), center);
        },
        std::move(block));
}

} // namespace Moxary::ComponentAnnotationActions
