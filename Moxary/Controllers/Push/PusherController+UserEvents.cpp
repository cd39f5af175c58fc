/*
 * Applies pushed user events to the local models. handleUserEvent sends each kind to one handler
 * in the anonymous namespace. Each handler decodes the event's data into its own body type with
 * decodeEventData, and does nothing when decoding fails or a parameter it needs is missing.
 * Profile changes reach the signed-in user through the user controller when no project or
 * styleguide is named; otherwise they reach the named barrel's member and its copies. Session
 * events log out through logOut, sign-on events edit the signed-in user's sign-on list, and the
 * rest mute barrels, apply suggestions, drop a terms agreement or post the Jira workspace, all
 * through PushEnvironment.
 */
#include "PusherController+UserEvents.h"

#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Session/Barrel+MemberChanges.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <Quendle/Barrel.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Decoder.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/SingleSignOn.h>
#include <Quendle/User.h>

#include <QUrl>

#include <algorithm>

namespace Moxary {

namespace {

using UserPartial = Quendle::User::Partial;

// The body of a terminate-session event: the identifiers of the tokens the service ended.
// "tokenIds" is read with decode rather than decodeIfPresent, so the key is required.
struct TerminateSessionBody
{
    std::vector<std::string> tokenIdentifiers;

    static TerminateSessionBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::vector<std::string>>("tokenIds") };
    }
};

// The downloads the service prepared for a barrel; each address optional.
struct SuggestionsBody
{
    UserController::StyleguideSuggestionResponse response;

    static SuggestionsBody decode(const Quendle::Decoder& decoder)
    {
        // A present string becomes a QUrl; an absent key gives none rather than an empty address.
        const auto address = [&](std::string_view key) -> std::optional<QUrl> {
            if (const auto text = decoder.decodeIfPresent<std::string>(key))
                return QUrl(QString::fromStdString(*text));
            return std::nullopt;
        };
        // The outer braces build the body and the inner ones the response, with the colors address
        // first and the text styles address second.
        return { { address("colors"), address("textStyles") } };
    }
};

// The workspace address under "deploymentUrl" is required; the workspace name is optional.
struct JiraWorkspaceBody
{
    std::string url;
    std::optional<std::string> name;

    static JiraWorkspaceBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::string>("deploymentUrl"), decoder.decodeIfPresent<std::string>("workspaceName") };
    }
};

// Keeps a missing value as none instead of turning it into an empty QString, so callees can tell a
// field that was not sent from one that was sent empty.
std::optional<QString> qt(const std::optional<std::string>& text)
{
    return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
}

// The signed-in user when "uid" names it.
std::shared_ptr<Quendle::SignedInUser> matchingUser(const PusherEventParameters& parameters, const PushEnvironment& environment)
{
    // With no user controller, or no "uid" in the parameters, nothing can match.
    if (!environment.users || !parameters.userIdentifier)
        return nullptr;
    const auto& user = environment.users->user();
    // The stored user may be null when no one is signed in; the identifiers must be equal exactly.
    return user && user->user.identifier == *parameters.userIdentifier ? user : nullptr;
}

// Returns the barrel's first member whose user has the identifier, skipping null members and
// members without a user; returns null when there is none.
std::shared_ptr<Quendle::BarrelMember> memberWithUserIdentifier(
    const Quendle::Barrel& barrel, const Quendle::Identifier& identifier)
{
    const auto& members = barrel.members();
    const auto found = std::find_if(members.begin(), members.end(),
        [&](const auto& member) { return member && member->user && member->user->identifier == identifier; });
    return found == members.end() ? nullptr : *found;
}

// Searches only the organizations the controller has already listed; when that list is not loaded,
// the result is null.
std::shared_ptr<Quendle::Organization> listedOrganization(
    const OrganizationController& organizations, const Quendle::Identifier& identifier)
{
    const auto& listed = organizations.organizations();
    if (!listed)
        return nullptr;
    const auto found = std::find_if(listed->begin(), listed->end(),
        [&](const auto& organization) { return organization && organization->identifier == identifier; });
    return found == listed->end() ? nullptr : *found;
}

// The workspace member of that user takes the pushed full name; the emotar it holds stays.
void updateWorkspaceMember(const Quendle::Identifier& user, const UserPartial& partial,
    const PusherEventParameters& parameters, const PushEnvironment& environment)
{
    if (!parameters.organizationIdentifier)
        return;
    auto& organizations = environment.organizations;
    const auto organization = listedOrganization(organizations, *parameters.organizationIdentifier);
    if (!organization)
        return;
    // The emotar comes from the cached member list. If the organization has no cached members, or
    // the user is not among them, it stays none and is passed on as none.
    std::optional<Quendle::User::Emotar> emotar;
    const auto members = organizations.membersByOrganizationIdentifier();
    if (const auto cached = members.find(organization->identifier); cached != members.end()) {
        if (const auto member = std::find_if(cached->second.begin(), cached->second.end(),
                [&](const auto& member) { return member && member->user && member->user->identifier == user; });
            member != cached->second.end())
            emotar = (*member)->user->emotar;
    }
    // Only the full name is taken from the pushed partial; the bio and the other fields are not
    // used here.
    organizations.updateUser(user, partial.fullName, emotar, *organization);
}

// The emotar is set on the member's user and on every other user object in the barrel with the
// same identifier, so that all copies agree. One change notification keyed "emotar" then goes out
// on the barrel controller's center, with the member's user as its object.
void setMemberEmotar(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::BarrelMember>& member,
    std::optional<Quendle::User::Emotar> emotar, BarrelController& barrels)
{
    member->user->emotar = emotar;
    for (const auto& copy : usersWithIdentifier(barrel, member->user->identifier))
        copy->emotar = emotar;
    ModelChangeNotification::post(barrels.notificationCenter(), QLatin1String(UserController::userDidChangeNotification),
        QStringList { QStringLiteral("emotar") }, member->user.get());
}

// Handles the six profile kinds. Events without "uid" are dropped, and the target is chosen by
// whether a project or styleguide identifier is present.
void applyProfileEvent(UserEvent kind, const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<UserPartial>(event);
    if (!data || !data->parameters.userIdentifier)
        return;
    const auto& parameters = data->parameters;
    const auto& partial = data->body;
    const auto& uid = *parameters.userIdentifier;
    // Each of these kinds needs its one field. Dropping the event here is what lets the switches
    // below dereference email, avatarURL and username. updateUserEmotar is not checked, so a
    // missing emotar is passed on as none.
    if ((kind == UserEvent::updateEmail && !partial.email) || (kind == UserEvent::updateUserAvatar && !partial.avatarURL)
        || (kind == UserEvent::updateUsername && !partial.username))
        return;

    // With no barrel named, the event concerns the account itself, and the setters run only when
    // "uid" is the signed-in user. The workspace member is updated for any uid. For example, an
    // UpdateUser event for a colleague that carries an organization identifier leaves the
    // signed-in user alone but renames the colleague in that workspace.
    if (!parameters.projectIdentifier && !parameters.styleguideIdentifier) {
        if (matchingUser(parameters, environment)) {
            auto& users = *environment.users;
            switch (kind) {
            case UserEvent::updateEmail:
                users.setEmail(QString::fromStdString(*partial.email));
                break;
            case UserEvent::updateUserEmotar:
                users.setEmotar(partial.emotar);
                break;
            case UserEvent::updateUserAvatar:
                users.setAvatarURL(QString::fromStdString(*partial.avatarURL));
                break;
            case UserEvent::updateUsername:
                users.setUsername(qt(partial.username));
                break;
            case UserEvent::updateUser:
                users.setFullName(qt(partial.fullName), qt(partial.bio));
                break;
            case UserEvent::verifyUser:
                users.setStatus(Quendle::User::Status::verified);
                break;
            default:
                break;
            }
        }
        if (kind == UserEvent::updateUser)
            updateWorkspaceMember(uid, partial, parameters, environment);
        return;
    }

    // With a barrel named, the barrel must be loaded and must list the user as a member; otherwise
    // the event changes nothing.
    const auto barrel = parameters.barrel(environment.barrels);
    if (!barrel)
        return;
    const auto member = memberWithUserIdentifier(*barrel, uid);
    if (!member)
        return;
    auto& barrels = environment.barrels;
    switch (kind) {
    case UserEvent::updateEmail:
        updateMemberEmail(*barrel, member, QString::fromStdString(*partial.email), barrels);
        break;
    case UserEvent::updateUserEmotar:
        setMemberEmotar(*barrel, member, partial.emotar, barrels);
        break;
    case UserEvent::updateUserAvatar:
        updateMemberAvatar(*barrel, member, QString::fromStdString(*partial.avatarURL), barrels);
        break;
    case UserEvent::updateUsername:
        updateMemberUsername(*barrel, member, qt(partial.username), barrels);
        break;
    case UserEvent::updateUser:
        updateMemberProfile(*barrel, member, qt(partial.fullName), qt(partial.bio), barrels);
        updateWorkspaceMember(uid, partial, parameters, environment);
        break;
    case UserEvent::verifyUser:
        updateMemberStatus(*barrel, member, Quendle::User::Status::verified, barrels);
        break;
    default:
        break;
    }
}

// The body is a full user. It goes to updateRegisteredMember for the named barrel's member with
// that uid, and nothing happens if the body is null, the barrel is not loaded or the barrel has no
// such member.
void applyCreatedUser(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<std::shared_ptr<Quendle::User>>(event);
    if (!data || !data->body)
        return;
    const auto barrel = data->parameters.barrel(environment.barrels);
    if (!barrel || !data->parameters.userIdentifier)
        return;
    if (const auto member = memberWithUserIdentifier(*barrel, *data->parameters.userIdentifier))
        updateRegisteredMember(*barrel, member, *data->body, environment.barrels);
}

// Acts only when "uid" is the signed-in user. A sent value goes through the controller's setter.
void applyEmailNotifications(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<UserPartial>(event);
    if (!data)
        return;
    const auto user = matchingUser(data->parameters, environment);
    if (!user)
        return;
    if (const auto enabled = data->body.emailNotificationsEnabled) {
        environment.users->setEmailNotificationsEnabled(*enabled);
        return;
    }
    // No value is the service's word too: the setting goes back to unknown.
    user->user.emailNotificationsEnabled.reset();
    // The reset above is written to the model directly, so the change notification is posted here,
    // on the default center and not the environment's, followed by saveUser.
    ModelChangeNotification::post(NotificationCenter::defaultCenter(),
        QLatin1String(UserController::userDidChangeNotification), QStringList { QStringLiteral("emailNotificationsEnabled") },
        user.get());
    environment.users->saveUser();
}

// Does nothing without a user controller. The provider defaults to empty and is filled in only for
// an unlinked sign-on.
void logOut(const PushEnvironment& environment, LogoutReason::Kind kind, const QString& provider = {})
{
    if (environment.users)
        environment.users->logout(LogoutReason { kind, provider });
}

// Needs a signed-in user and a token payload. As an example, with tokenIds ["a", "b"], a session
// whose own token is "b" logs out with tooManyDevices, while one whose token is "c" carries on.
void terminateSession(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<TerminateSessionBody>(event);
    if (!data || !environment.users || !environment.users->user())
        return;
    const auto payload = environment.users->tokenPayload();
    if (!payload)
        return;
    const auto& ended = data->body.tokenIdentifiers;
    // Another session of the same account was ended unless this one's token is named.
    if (std::find(ended.begin(), ended.end(), payload->tokenIdentifier.toStdString()) != ended.end())
        logOut(environment, LogoutReason::Kind::tooManyDevices);
}

// Sign-on changes concern the signed-in user alone: they count on its own channel, or on another
// channel only when "uid" names that user.
std::shared_ptr<Quendle::SingleSignOn> signOnFor(
    const PusherEvent& event, bool isOwnChannel, const PushEnvironment& environment)
{
    // The body must carry a provider, and someone must be signed in; on another user's channel,
    // "uid" must also be the signed-in user.
    const auto data = decodeEventData<std::shared_ptr<Quendle::SingleSignOn>>(event);
    if (!data || !data->body || !data->body->provider || !environment.users || !environment.users->user())
        return nullptr;
    if (!isOwnChannel && !matchingUser(data->parameters, environment))
        return nullptr;
    return data->body;
}

void addSignOn(const PusherEvent& event, bool isOwnChannel, const PushEnvironment& environment)
{
    const auto signOn = signOnFor(event, isOwnChannel, environment);
    if (!signOn)
        return;
    auto& list = environment.users->user()->user.singleSignOns;
    // The list is created when the user has none. No duplicate check is made, so a repeated event
    // adds the same provider twice.
    if (!list)
        list.emplace();
    list->push_back(signOn);
}

void deleteSignOn(const PusherEvent& event, bool isOwnChannel, const PushEnvironment& environment)
{
    const auto signOn = signOnFor(event, isOwnChannel, environment);
    if (!signOn)
        return;
    auto& user = environment.users->user()->user;
    const auto& provider = *signOn->provider;
    // Removing the provider this session signed in with ends the session, with the provider's kind
    // as the reason, instead of editing the list.
    if (user.currentSSOProvider && user.currentSSOProvider->identifier == provider.identifier) {
        logOut(environment, LogoutReason::Kind::unlinkedAccount, QString::fromStdString(provider.kind));
        return;
    }
    if (!user.singleSignOns)
        return;
    auto& list = *user.singleSignOns;
    // Only the first entry with the provider's identifier is erased.
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& listed) {
        return listed && listed->provider && listed->provider->identifier == provider.identifier;
    });
    if (found != list.end())
        list.erase(found);
}

void setMuted(const PusherEvent& event, bool muted, const PushEnvironment& environment)
{
    const auto data = decodeEventData<EmptyDataBody>(event);
    if (!data)
        return;
    // The barrel must be loaded, and "uid" must be the signed-in user.
    const auto barrel = data->parameters.barrel(environment.barrels);
    if (!barrel || !matchingUser(data->parameters, environment))
        return;
    // The barrel's class decides the list, whatever the event's name says.
    const auto kind = std::dynamic_pointer_cast<Quendle::Project>(barrel) ? UserController::BarrelKind::project
                                                                          : UserController::BarrelKind::styleguide;
    // The list entry is keyed by the barrel's raw identifier.
    const QString identifier = QString::fromStdString(barrel->identifier.rawValue);
    if (muted)
        environment.users->muteLocally(kind, identifier);
    else
        environment.users->unmuteLocally(kind, identifier);
}

void applySuggestions(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<SuggestionsBody>(event);
    if (!data)
        return;
    const auto barrel = data->parameters.barrel(environment.barrels);
    // Needs a loaded barrel, a client for the downloads and the signed-in user as "uid".
    if (!barrel || !environment.client || !matchingUser(data->parameters, environment))
        return;
    // Not waited for: the downloads land when they arrive, and their failures are theirs.
    environment.users->applySuggestions(*environment.client, data->body.response, barrel);
}

void acceptTerms(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<EmptyDataBody>(event);
    // Needs a terms identifier in the parameters, and "uid" must be the signed-in user; the raw
    // identifier is handed to removeTermsAgreement.
    if (!data || !data->parameters.userTermsIdentifier || !matchingUser(data->parameters, environment))
        return;
    environment.users->removeTermsAgreement(QString::fromStdString(data->parameters.userTermsIdentifier->rawValue));
}

void updateJiraConnection(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<JiraWorkspaceBody>(event);
    if (!data || !matchingUser(data->parameters, environment))
        return;
    // The workspace lives on this stack frame only until post returns.
    const Quendle::JiraWorkspace workspace(true, data->body.url, data->body.name);
    environment.center.post(jiraIntegrationWorkspaceDidChangeNotification, &workspace);
}

} // namespace

// Relies on the UserEvent enum and userEventNames having the same order.
std::optional<UserEvent> userEvent(std::string_view name)
{
    return lookUpEventName<UserEvent>(userEventNames, name);
}

// isOwnChannel matters only for the password, delete-user and sign-on kinds. For example,
// UpdatePassword on a workspace channel is ignored, while on the user's own channel it logs out
// with sessionEnded.
void handleUserEvent(UserEvent kind, const PusherEvent& event, bool isOwnChannel, const PushEnvironment& environment)
{
    switch (kind) {
    case UserEvent::createUser:
        applyCreatedUser(event, environment);
        return;
    case UserEvent::updateEmail:
    case UserEvent::updateUserEmotar:
    case UserEvent::updateUserAvatar:
    case UserEvent::updateUsername:
    case UserEvent::updateUser:
    case UserEvent::verifyUser:
        applyProfileEvent(kind, event, environment);
        return;
    case UserEvent::updateEmailNotifications:
        applyEmailNotifications(event, environment);
        return;
    case UserEvent::updatePassword:
    case UserEvent::resetPassword:
    case UserEvent::deleteUser:
        if (isOwnChannel)
            logOut(environment, LogoutReason::Kind::sessionEnded);
        return;
    case UserEvent::logoutUser:
        // A workspace's security settings changed: it arrives on the workspace's channel.
        logOut(environment, LogoutReason::Kind::organizationSecurityChanged);
        // Tracked after the logout call, whether or not a user controller was there to log out.
        Tracker::track(QStringLiteral("Logged out"));
        return;
    case UserEvent::terminateSession:
        terminateSession(event, environment);
        return;
    case UserEvent::addUserSSO:
        addSignOn(event, isOwnChannel, environment);
        return;
    case UserEvent::deleteUserSSO:
        deleteSignOn(event, isOwnChannel, environment);
        return;
    case UserEvent::muteProjectNotifications:
    case UserEvent::muteStyleguideNotifications:
        setMuted(event, true, environment);
        return;
    case UserEvent::unmuteProjectNotifications:
    case UserEvent::unmuteStyleguideNotifications:
        setMuted(event, false, environment);
        return;
    case UserEvent::updateUserProjectSuggestions:
    case UserEvent::updateUserStyleguideSuggestions:
        applySuggestions(event, environment);
        return;
    case UserEvent::acceptTerms:
        acceptTerms(event, environment);
        return;
    case UserEvent::updateUserJiraConnection:
        updateJiraConnection(event, environment);
        return;
    }
}

} // namespace Moxary
