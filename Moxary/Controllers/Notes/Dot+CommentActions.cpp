/*
 * Carries out adding, editing and deleting a dot's comments against the service. Each action
 * builds the dot's comments path from its project screen or project flow, applies the change to
 * the loaded thread through DotComments at once, and sends the request. On a refusal it undoes the
 * local change, if the dot is still loaded, before calling the completion. Only weak references to
 * the dot are held while a request is out. The notification center is captured by pointer, so it
 * has to outlive the reply.
 */
#include "Dot+CommentActions.h"
#include "Dot+CommentModelUpdates.h"

#include <Quendle/Comment.h>
#include <Quendle/Dot.h>
#include <Quendle/Flow.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/User.h>

namespace Moxary {

namespace {

enum class Owner { screen, flow };

struct CommentsPath
{
    Owner owner;
    QString dotPath; // without the "v2/" that only the addition on a screen takes
};

// The screen is tried first, and a dot whose screen or flow belongs to a barrel that is not a
// project gets no path; a screen dot gives "projects/P/screens/S/dots/D".
std::optional<CommentsPath> commentsPath(const Quendle::Dot& dot)
{
    const QString dotSegment = QStringLiteral("/dots/") + segment(dot.identifier().rawValue);
    if (const auto screen = dot.screen()) {
        if (const auto project = std::dynamic_pointer_cast<Quendle::Project>(screen->barrel()))
            return CommentsPath { Owner::screen,
                QStringLiteral("projects/") + segment(project->identifier.rawValue)
                    + QStringLiteral("/screens/") + segment(screen->identifier().rawValue)
                    + dotSegment };
    }
    if (const auto flow = dot.flow()) {
        if (const auto project = std::dynamic_pointer_cast<Quendle::Project>(flow->barrel()))
            return CommentsPath { Owner::flow,
                QStringLiteral("projects/") + segment(project->identifier.rawValue)
                    + QStringLiteral("/flows/") + segment(flow->identifier().rawValue)
                    + dotSegment };
    }
    return std::nullopt;
}

QString commentPath(const CommentsPath& path, const Quendle::Comment& comment)
{
    // Example: "projects/P/flows/F/dots/D/comments/C".
    return path.dotPath + QStringLiteral("/comments/") + segment(comment.identifier().rawValue);
}

// The reply's author refreshes the comment's author object in place (the signed-in user's own,
// for a comment written here); full name and biography stay.
std::optional<Error> applyAuthor(Quendle::Comment& comment, const Quendle::User::Partial& author)
{
    // Checked before anything changes, so a reply author without an identifier leaves the
    // comment's author untouched.
    if (!author.identifier)
        return missingItem("partial author identifier");
    if (const auto& user = comment.author()) {
        user->identifier = *author.identifier;
        if (author.email)
            user->email = *author.email;
        if (author.username)
            user->username = author.username;
        if (author.emotar)
            user->emotar = author.emotar;
        if (author.avatarURL)
            user->avatarURL = author.avatarURL;
    } else if (author.email) {
        auto user = std::make_shared<Quendle::User>(*author.identifier, *author.email);
        user->username = author.username;
        user->emotar = author.emotar;
        user->avatarURL = author.avatarURL;
        comment.setAuthor(std::move(user));
    }
    return std::nullopt;
}

} // namespace

ActionRequest addComment(const std::shared_ptr<Quendle::Dot>& dot, const std::string& note,
    ActionCallback completion, const ActionEnvironment& environment)
{
    // A dot not yet stored on the service has no identifier to address.
    if (!dot || dot->identifier().isLocal())
        return std::nullopt;
    const auto path = commentsPath(*dot);
    if (!path)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    const auto now = environment.currentDate();
    // The comment starts with a local identifier, the signed-in user's own object as its author,
    // and now as both dates, until the reply replaces them.
    auto comment = std::make_shared<Quendle::Comment>(
        Quendle::Identifier::local(), note, environment.user(), now, now);
    // Appended at the end, so the new comment is the newest in the thread.
    DotComments::insert(*dot, comment, dot->comments().size(), *center);
    const QString prefix = path->owner == Owner::screen ? QStringLiteral("v2/") : QString();
    std::weak_ptr<Quendle::Dot> weakDot = dot;
    return environment.network().send<Quendle::Comment::Partial>(
        { .method = "POST",
            .path = prefix + path->dotPath + QStringLiteral("/comments"),
            .parameters
            = QVariantMap { { QStringLiteral("note"), QString::fromStdString(note) } } },
        modelValueDecoder<Quendle::Comment::Partial>(QStringLiteral("Comment.Partial")),
        environment.context,
        [weakDot, comment, center, completion = std::move(completion)](
            NetworkResult<Quendle::Comment::Partial> result) {
            // Every failure path takes the shown comment out again when the dot is still loaded,
            // then tells the caller, then logs.
            const auto fail = [&](const Error& error) {
                if (const auto stillLoaded = weakDot.lock())
                    DotComments::remove(*stillLoaded, comment, *center);
                if (completion)
                    completion(error);
                logCreationFailure(error);
            };
            if (const auto* error = std::get_if<Error>(&result))
                return fail(*error);
            const auto& partial = std::get<Quendle::Comment::Partial>(result);
            // A reply without an identifier counts as a failure even though the request itself
            // succeeded.
            if (!partial.identifier)
                return fail(missingItem("partial comment identifier"));
            // Each field the reply carries replaces the local value; fields it lacks keep theirs.
            comment->setIdentifier(*partial.identifier);
            if (partial.note)
                comment->setNote(*partial.note);
            if (partial.createDate)
                comment->setCreateDate(*partial.createDate);
            if (partial.updateDate)
                comment->setUpdateDate(*partial.updateDate);
            if (partial.author) {
                if (const auto error = applyAuthor(*comment, *partial.author))
                    return fail(*error);
            }
            if (completion)
                completion(std::nullopt);
        });
}

ActionRequest editComment(const std::shared_ptr<Quendle::Dot>& dot,
    const std::shared_ptr<Quendle::Comment>& comment, const std::string& note,
    ActionCallback completion, const ActionEnvironment& environment)
{
    // A comment that is not yet stored cannot be addressed either.
    if (!dot || !comment || dot->identifier().isLocal() || comment->identifier().isLocal())
        return std::nullopt;
    const auto path = commentsPath(*dot);
    if (!path)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    const std::string previous = comment->note();
    // Unchanged text, or a comment that is no longer in the thread, sends nothing and returns no
    // request.
    if (!DotComments::updateNote(*dot, *comment, note, *center))
        return std::nullopt;
    std::weak_ptr<Quendle::Dot> weakDot = dot;
    // The clock is copied because the environment is only borrowed for the length of this call.
    const auto clock = environment.now;
    return environment.network().send(
        { .method = "PUT",
            .path = commentPath(*path, *comment) + QStringLiteral("/note"),
            .parameters
            = QVariantMap { { QStringLiteral("note"), QString::fromStdString(note) } } },
        environment.context,
        [weakDot, comment, previous, center, clock, completion = std::move(completion)](
            const std::optional<Error>& error) {
            if (const auto stillLoaded = weakDot.lock()) {
                // A refusal restores the previous text; success only stamps the update date.
                if (error)
                    DotComments::updateNote(*stillLoaded, *comment, previous, *center);
                else
                    DotComments::updateDate(*stillLoaded, *comment,
                        clock ? clock() : std::chrono::system_clock::now(), *center);
            }
            if (completion)
                completion(error);
        });
}

ActionRequest deleteComment(const std::shared_ptr<Quendle::Dot>& dot,
    const std::shared_ptr<Quendle::Comment>& comment, ActionCallback completion,
    const ActionEnvironment& environment)
{
    if (!dot || !comment || dot->identifier().isLocal() || comment->identifier().isLocal())
        return std::nullopt;
    const auto path = commentsPath(*dot);
    if (!path)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    // The removed position is remembered, so a refusal puts the comment back where it was.
    const auto index = DotComments::remove(*dot, comment, *center);
    if (!index)
        return std::nullopt;
    // The service's flow-dot comment path ends in "/".
    const QString trailing = path->owner == Owner::flow ? QStringLiteral("/") : QString();
    std::weak_ptr<Quendle::Dot> weakDot = dot;
    return sendChange(
        environment, { .method = "DELETE", .path = commentPath(*path, *comment) + trailing },
        [weakDot, comment, index = *index, center] {
            if (const auto stillLoaded = weakDot.lock())
                DotComments::insert(*stillLoaded, comment, index, *center);
        },
        std::move(completion));
}

} // namespace Moxary
