/*
 * Decides whether a pushed comment deserves a desktop notification for the signed-in user, and
 * builds it when it does. It returns early when the environment cannot deliver notifications, when
 * nobody is signed in, or when that user is not a member of the project. It also returns early
 * when the comment does not mention them or when none of the note's mentions resolve to them. It
 * then takes the screen or flow identifier according to the place, prefers the given dot over the
 * event's, and finds the writer among the members. The notification carries a route that
 * highlights the comment. Its title uses the writer's full name, or the email when that name is
 * empty.
 */
#include "MentionNotification.h"

#include "PushEnvironment.h"
#include "PusherEventParameters.h"
#include "ScreenFlowPushSupport.h"

#include <Moxary/Controllers/Notes/Comment+Mentions.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Comment.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>

#include <QObject>
#include <QVariantMap>

namespace Moxary {

namespace {

// A linear scan of the project's members that skips null members and members without a user; an
// absent identifier matches nobody.
std::shared_ptr<Quendle::BarrelMember> memberWithUser(
    const Quendle::Project& project, const std::optional<Quendle::Identifier>& userIdentifier)
{
    if (!userIdentifier)
        return nullptr;
    for (const auto& member : project.members()) {
        if (member && member->user && member->user->identifier == *userIdentifier)
            return member;
    }
    return nullptr;
}

QString qText(const Quendle::Identifier& identifier)
{
    return QString::fromStdString(identifier.rawValue);
}

} // namespace

void MentionNotification::deliverIfMentioned(const Quendle::Comment& comment, Place place,
    const std::optional<Quendle::Identifier>& dotIdentifier,
    const PusherEventParameters& parameters, const Quendle::Project& project,
    const PushEnvironment& environment)
{
    // Checked first, so nothing is computed when the environment has no way to deliver a
    // notification.
    if (!environment.deliverDesktopNotification)
        return;
    const auto user = environment.currentUser();
    if (!user)
        return;
    const auto me = memberWithUser(project, user->identifier);
    // The user must be both a member of this project and mentioned in the comment.
    if (!me || !isMentioning(comment, *user))
        return;
    // Only the signed-in member is passed to the resolver, so only their own mentions are written
    // as a name, and no resolved range means no notification.
    const auto resolved = resolvingMentions(QString::fromStdString(comment.note()), { me });
    if (resolved.ranges.empty())
        return;

    const auto& container
        = place == Place::screen ? parameters.screenIdentifier : parameters.flowIdentifier;
    // A dot given by the caller wins over the event's "did"; with neither, the notification is not
    // sent.
    const auto dot = dotIdentifier ? dotIdentifier : parameters.dotIdentifier;
    if (!parameters.projectIdentifier || !container || !dot)
        return;
    // The writer comes from the event's "uid" and must be a project member with a user, or nothing
    // is delivered.
    const auto actor = memberWithUser(project, parameters.userIdentifier);
    if (!actor || !actor->user)
        return;

    const QString projectText = qText(*parameters.projectIdentifier);
    const QStringList highlighted { qText(comment.identifier()) };
    const auto route = place == Place::screen
        ? Route::dot(projectText, qText(*container), qText(*dot), highlighted)
        : Route::flowDot(projectText, qText(*container), qText(*dot), highlighted);
    const auto& who = *actor->user;
    // An empty full name counts as missing, so the title uses the email in that case.
    const QString name = who.fullName && !who.fullName->empty()
        ? QString::fromStdString(*who.fullName)
        : QString::fromStdString(who.email);
    environment.deliverDesktopNotification(QObject::tr("%1 mentioned you").arg(name), resolved.text,
        QVariantMap { { QStringLiteral("routeURLString"), route->url() } });
}

} // namespace Moxary
