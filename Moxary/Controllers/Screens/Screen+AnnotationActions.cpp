/*
 * Sends a screen's annotation edits to the service under
 * `projects/<project>/screens/<screen>/annotations`, changing the local model and posting
 * notifications before each request goes out. Move, text, kind and delete capture the previous
 * value first and pass sendUndoable a closure that restores it on the screen. createAnnotation
 * calls the network client directly and takes the inserted annotation back out when the reply is a
 * failure or carries no identifier. Every action returns nothing and sends nothing when a
 * precondition fails or the local update reports no change.
 */
#include "Screen+AnnotationActions.h"
#include "Screen+Annotations.h"
#include "ScreenActionSupport.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include <Quendle/Annotation.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Styleguide.h>

#include <cmath>

namespace Moxary {

namespace {

// The path of the screen's annotations, or nothing when the screen has no loaded project. A
// project dropped from the caches (sign-out, an outage) while a view still shows its screen is
// no reason to stop the program; a styleguide screen asked for annotations is.
std::optional<QString> annotationsPath(const Quendle::Screen& screen, bool requireProject)
{
    const auto barrel = screen.barrel();
    const auto project = std::dynamic_pointer_cast<Quendle::Project>(barrel);
    // A barrel that is neither a project nor a styleguide gives nothing without logging, and so
    // does every caller passing `requireProject` false.
    if (!project) {
        if (requireProject && barrel && std::dynamic_pointer_cast<Quendle::Styleguide>(barrel))
            qFatal("Retrieving project data from screen failed");
        if (requireProject && !barrel) {
            Logger::log(Logger::Level::error,
                QStringLiteral("Changing annotations of a screen without a loaded project"));
        }
        return std::nullopt;
    }
    return QStringLiteral("projects/") + segment(project->identifier.rawValue)
        + QStringLiteral("/screens/") + segment(screen.identifier().rawValue)
        + QStringLiteral("/annotations");
}

QString annotationPath(const QString& annotations, const Quendle::Annotation& annotation)
{
    return annotations + QLatin1Char('/') + segment(annotation.identifier().rawValue);
}

// The text, kind and kind-removal changes share their preconditions.
std::optional<QString> savedAnnotationPath(
    const Quendle::Screen& screen, const Quendle::Annotation& annotation)
{
    // A local identifier has no service path yet; createAnnotation replaces the annotation's
    // identifier with the one from the reply.
    if (screen.identifier().isLocal() || annotation.identifier().isLocal())
        return std::nullopt;
    const auto path = annotationsPath(screen, false);
    if (!path)
        return std::nullopt;
    return annotationPath(*path, annotation);
}

ActionRequest changeKind(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation,
    const std::optional<Quendle::Identifier>& kind, ActionCompletion completion,
    const ModelActionContext& context)
{
    const auto path = savedAnnotationPath(*screen, *annotation);
    if (!path)
        return std::nullopt;
    // The old kind is read before the update because the undo closure must restore it, and it may
    // be no kind at all.
    const auto old = annotation->kindIdentifier();
    // When the update reports false, no request is sent and the completion is never called.
    if (!updateAnnotationKind(*screen, *annotation, kind, context.notifications()))
        return std::nullopt;
    // A kind sends PUT to `.../type` with a `type` parameter; no kind sends DELETE to the same
    // path without a body.
    NetworkClient::RequestDescription description { .method = kind ? "PUT" : "DELETE",
        .path = *path + QStringLiteral("/type") };
    if (kind)
        description.parameters = NetworkClient::Parameters { { QStringLiteral("type"),
            QString::fromStdString(kind->rawValue) } };
    return sendUndoable<Quendle::Screen>(
        context, description, screen,
        [annotation, old, context](Quendle::Screen& screen) {
            updateAnnotationKind(screen, *annotation, old, context.notifications());
        },
        std::move(completion));
}

} // namespace

ActionRequest createAnnotation(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation, ActionCompletion completion,
    const ModelActionContext& context)
{
    // Passing true makes a styleguide screen stop the program. Non-finite coordinates are rejected
    // before anything changes.
    const auto path = annotationsPath(*screen, true);
    if (!path || !std::isfinite(annotation->x()) || !std::isfinite(annotation->y()))
        return std::nullopt;
    const auto body = modelParameters(*annotation);
    // Returning here leaves the screen untouched, because the annotation is inserted only after
    // its body is built.
    if (!body)
        return std::nullopt;
    insertAnnotation(*screen, annotation, context.notifications());
    NetworkClient::RequestDescription description {
        .method = "POST", .path = *path, .parameters = *body
    };
    // The screen is held weakly, so a pending reply does not keep it alive. The annotation is held
    // strongly so that its identifier can be set from the reply.
    return context.network().send<Quendle::Annotation::Partial>(description,
        modelValueDecoder<Quendle::Annotation::Partial>(QStringLiteral("Annotation.Partial")), nullptr,
        [weakScreen = std::weak_ptr(screen), annotation, context,
            completion = std::move(completion)](
            NetworkResult<Quendle::Annotation::Partial> result) {
            std::optional<Error> error;
            // A reply is either an error, a partial annotation with an identifier, or one without
            // an identifier; the last is treated as a failure.
            if (const auto* failure = std::get_if<Error>(&result))
                error = *failure;
            else if (const auto& identifier
                = std::get<Quendle::Annotation::Partial>(result).identifier)
                annotation->setIdentifier(*identifier);
            else
                error = Error::findingFailed(QStringLiteral("partial annotation identifier"));
            if (error) {
                // The annotation inserted before sending is removed only if the screen still
                // exists.
                if (const auto screen = weakScreen.lock())
                    removeAnnotation(*screen, *annotation, context.notifications());
            }
            // The completion runs before the error is logged.
            if (completion)
                completion(error);
            if (error)
                Logger::log(Logger::Level::error, error->description());
        });
}

ActionRequest moveAnnotation(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation, double x, double y,
    ActionCompletion completion, const ModelActionContext& context)
{
    const auto path = annotationsPath(*screen, true);
    if (!path || annotation->identifier().isLocal() || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    // The coordinates are captured before the update overwrites them, for the undo closure.
    const double oldX = annotation->x();
    const double oldY = annotation->y();
    if (!updateAnnotation(
            *screen, *annotation, x, y, ChangeSource::api, true, context.notifications()))
        return std::nullopt;
    // For example, this puts `x` and `y` to `.../annotations/<annotation>/coordinates`.
    NetworkClient::RequestDescription description { .method = "PUT",
        .path = annotationPath(*path, *annotation) + QStringLiteral("/coordinates"),
        .parameters
        = NetworkClient::Parameters { { QStringLiteral("x"), x }, { QStringLiteral("y"), y } } };
    return sendUndoable<Quendle::Screen>(
        context, description, screen,
        [annotation, oldX, oldY, context](Quendle::Screen& screen) {
            updateAnnotation(
                screen, *annotation, oldX, oldY, ChangeSource::api, true, context.notifications());
        },
        std::move(completion));
}

ActionRequest changeAnnotationText(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation, const std::string& text,
    ActionCompletion completion, const ModelActionContext& context)
{
    const auto path = savedAnnotationPath(*screen, *annotation);
    if (!path)
        return std::nullopt;
    // The old text is copied because updateAnnotationText replaces it on the same object.
    const std::string old = annotation->text();
    if (!updateAnnotationText(*screen, *annotation, text, context.notifications()))
        return std::nullopt;
    NetworkClient::RequestDescription description { .method = "PUT",
        .path = *path + QStringLiteral("/text"),
        .parameters
        = NetworkClient::Parameters { { QStringLiteral("text"), QString::fromStdString(text) } } };
    return sendUndoable<Quendle::Screen>(
        context, description, screen,
        [annotation, old, context](Quendle::Screen& screen) {
            updateAnnotationText(screen, *annotation, old, context.notifications());
        },
        std::move(completion),
        [annotation, context](Quendle::Screen& screen) {
            // This extra closure stamps the annotation's update date with the current clock time.
            updateAnnotationUpdateDate(
                screen, *annotation, std::chrono::system_clock::now(), context.notifications());
        });
}

ActionRequest setAnnotationKind(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation, const Quendle::Identifier& kind,
    ActionCompletion completion, const ModelActionContext& context)
{
    return changeKind(screen, annotation, kind, std::move(completion), context);
}

ActionRequest removeAnnotationKind(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation, ActionCompletion completion,
    const ModelActionContext& context)
{
    return changeKind(screen, annotation, std::nullopt, std::move(completion), context);
}

ActionRequest deleteAnnotation(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation, ActionCompletion completion,
    const ModelActionContext& context)
{
    // Unlike the other edits, a missing screen identifier is not checked here, only the
    // annotation's.
    if (annotation->identifier().isLocal())
        return std::nullopt;
    const auto path = annotationsPath(*screen, false);
    if (!path)
        return std::nullopt;
    // The position it was removed from is kept so the undo closure can put the annotation back in
    // the same place; no position means the screen did not hold it, and nothing is sent.
    const auto position = removeAnnotation(*screen, *annotation, context.notifications());
    if (!position)
        return std::nullopt;
    NetworkClient::RequestDescription description { .method = "DELETE",
        .path = annotationPath(*path, *annotation) };
    return sendUndoable<Quendle::Screen>(
        context, description, screen,
        [annotation, position, context](Quendle::Screen& screen) {
            insertAnnotation(screen, annotation, *position, context.notifications());
        },
        std::move(completion));
}

} // namespace Moxary
