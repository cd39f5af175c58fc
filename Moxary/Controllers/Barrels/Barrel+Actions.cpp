/*
 * Sends barrel membership and rem-unit preference changes through the controller's network client.
 * Each call returns the pending request as a Task, or nullptr when nothing was sent. Adding
 * members waits for the reply and then inserts the decoded members. Deleting a member, changing a
 * role and changing rem preferences update the model at once and undo that change if the request
 * fails. Reply callbacks hold the barrel only weakly, so a barrel released meanwhile is left
 * alone. They also capture the controller by reference, so the controller must outlive every
 * request it starts. Every rem change goes through sendREMChange, which snapshots the old record,
 * applies the change, sends the result and restores the snapshot on failure.
 */
#include "Barrel+Actions.h"

#include "Barrel+REMPreferences.h"
#include "BarrelActionRequests.h"
#include "BarrelNotification.h"

#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

#include <Quendle/Barrel.h>
#include <Quendle/Decoder.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/User.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace Moxary {

using namespace BarrelActionRequests;
using Task = BarrelController::Task;
using Completion = BarrelController::Completion;

namespace {

// The answer of a tag invitation: the members the service added.
struct BarrelMembersResponse
{
    std::vector<std::shared_ptr<Quendle::BarrelMember>> users;
    // Reads the members from the reply's "users" key.
    static std::shared_ptr<BarrelMembersResponse> decode(const Quendle::Decoder& decoder)
    {
        auto response = std::make_shared<BarrelMembersResponse>();
        response->users = decoder.decode<std::vector<std::shared_ptr<Quendle::BarrelMember>>>("users");
        return response;
    }
};

QString roleText(Quendle::BarrelMember::Role role)
{
    // Copies Quendle's role text with its explicit length, so the text need not be
    // null-terminated.
    return QString::fromUtf8(Quendle::enumToText(role).data(), static_cast<qsizetype>(Quendle::enumToText(role).size()));
}

QString memberPath(const Quendle::Barrel& barrel, const Quendle::BarrelMember& member, const QString& tail = {})
{
    // Builds the barrel's "users/<user id>" path, with the id escaped as a single path segment. A
    // given tail is appended after a slash, so "role" gives ".../users/<id>/role".
    QString path = barrelPath(barrel, QStringLiteral("users/") + NetworkClient::pathSegment(member.user->identifier.rawValue));
    if (!tail.isEmpty())
        path += QLatin1Char('/') + tail;
    return path;
}

Task wrap(NetworkClient::Request request)
{
    // Moves the request into a shared pointer, the form a Task takes.
    return std::make_shared<NetworkClient::Request>(std::move(request));
}

// A member that can be named to the service: held by the barrel and known there.
bool isSendable(const Quendle::Barrel& barrel, const std::shared_ptr<Quendle::BarrelMember>& member)
{
    // A local identifier means the user is not known to the service yet. A member missing from the
    // barrel's list is refused because callers need its position for the local change and its
    // undo.
    if (!member || !member->user || member->user->identifier.isLocal())
        return false;
    const auto& members = barrel.members();
    return std::find(members.begin(), members.end(), member) != members.end();
}

} // namespace

Task addMember(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel,
    const MemberInvitation& invitation, MemberCompletion completion)
{
    if (!barrel)
        return nullptr;
    // Each optional invitation field goes into the body only when it is set; an absent field is
    // left out rather than sent empty.
    NetworkClient::Parameters body;
    if (invitation.handle)
        body.insert(QStringLiteral("handle"), *invitation.handle);
    if (invitation.role)
        body.insert(QStringLiteral("role"), roleText(*invitation.role));
    if (invitation.isRestricted)
        body.insert(QStringLiteral("restricted"), *invitation.isRestricted);
    auto description = request("POST", barrelPath(*barrel, QStringLiteral("users/")), body);
    description.loggerInfo = classKind(*barrel).logUserInfo();
    // Weak, so a request still in flight does not keep a removed barrel alive.
    std::weak_ptr<Quendle::Barrel> weak = barrel;
    return wrap(controller.networkClient().send<std::shared_ptr<Quendle::BarrelMember>>(description,
        modelResponseDecoder<Quendle::BarrelMember>(QStringLiteral("BarrelMember")), controller.replyContext(),
        [&controller, weak, fullName = invitation.fullName, bio = invitation.bio, completion = std::move(completion)](
            NetworkResult<std::shared_ptr<Quendle::BarrelMember>> result) {
            if (const auto* error = std::get_if<Error>(&result)) {
                if (completion)
                    completion(nullptr, *error);
                return;
            }
            const auto member = std::get<0>(result);
            // A full name or bio given in the invitation replaces what the reply decoded for that
            // user.
            if (member && member->user) {
                if (fullName)
                    member->user->fullName = fullName;
                if (bio)
                    member->user->bio = bio;
            }
            // Appends the member at the end of the current list. If the barrel is gone, the
            // completion still receives the member.
            if (const auto held = weak.lock())
                controller.insertMember(*held, member, static_cast<qsizetype>(held->members().size()));
            if (completion)
                completion(member, std::nullopt);
        }));
}

Task addMembers(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel, const QString& tag,
    Completion completion)
{
    if (!barrel)
        return nullptr;
    const auto barrelSource = source(*barrel);
    // The request path is built under the barrel's organization, so a barrel with no source or a
    // personal source sends nothing.
    if (!barrelSource || barrelSource->isPersonal())
        return nullptr;
    auto description = request("POST",
        QStringLiteral("organizations/") + NetworkClient::pathSegment(barrelSource->organizationIdentifier()->rawValue)
            + QLatin1Char('/') + barrelPath(*barrel, QStringLiteral("users")),
        NetworkClient::Parameters { { QStringLiteral("tag"), tag } });
    description.loggerInfo = classKind(*barrel).logUserInfo();
    std::weak_ptr<Quendle::Barrel> weak = barrel;
    return wrap(controller.networkClient().send<std::shared_ptr<BarrelMembersResponse>>(description,
        modelResponseDecoder<BarrelMembersResponse>(QStringLiteral("BarrelMembersResponse")),
        controller.replyContext(),
        [&controller, weak, completion = std::move(completion)](
            NetworkResult<std::shared_ptr<BarrelMembersResponse>> result) {
            if (const auto* error = std::get_if<Error>(&result)) {
                if (completion)
                    completion(*error);
                return;
            }
            // Members are appended in reply order. If the barrel is gone they are skipped, and the
            // completion still reports success.
            for (const auto& member : std::get<0>(result)->users) {
                if (const auto held = weak.lock())
                    controller.insertMember(*held, member, static_cast<qsizetype>(held->members().size()));
            }
            if (completion)
                completion(std::nullopt);
        }));
}

Task deleteMember(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, Completion completion)
{
    if (!barrel || !isSendable(*barrel, member))
        return nullptr;
    const auto& members = barrel->members();
    // The position is taken before removal, so a failed delete can put the member back where it
    // was.
    const auto position = static_cast<qsizetype>(std::find(members.begin(), members.end(), member) - members.begin());
    // The member is removed before the request goes out. On error, the reply re-inserts it at the
    // saved position.
    controller.removeMember(*barrel, member, ChangeSource::api);
    std::weak_ptr<Quendle::Barrel> weak = barrel;
    return wrap(controller.networkClient().send(request("DELETE", memberPath(*barrel, *member)),
        controller.replyContext(),
        [&controller, weak, member, position, completion = std::move(completion)](const std::optional<Error>& error) {
            if (const auto held = weak.lock(); error && held)
                controller.insertMember(*held, member, position);
            if (completion)
                completion(error);
        }));
}

// Does nothing for a member not in the barrel. Otherwise it sets the role (nullopt clears it),
// drops the sorted members held under the barrel's identifier, and posts a "role" change for the
// member and an update at its index for the barrel's member list.
void updateMemberRole(BarrelController& controller, Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, std::optional<Quendle::BarrelMember::Role> role)
{
    const auto& members = barrel.members();
    const auto found = std::find(members.begin(), members.end(), member);
    if (found == members.end())
        return;
    const auto index = static_cast<qint64>(found - members.begin());
    member->role = role;
    controller.dropSortedMembers(barrel.identifier);
    auto& center = controller.notificationCenter();
    ModelChangeNotification::post(center, barrelMemberDidChangeNotification, QStringList { QStringLiteral("role") },
        member.get());
    ModelChangeNotification::post(center, BarrelNotification::membersDidChange, ChangeType::update, index,
        QVariant::fromValue(static_cast<const void*>(member.get())), &barrel);
}

Task changeRole(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, Quendle::BarrelMember::Role role, Completion completion)
{
    if (!barrel || !isSendable(*barrel, member))
        return nullptr;
    // The previous role is kept for the undo, and the new role is applied locally before the
    // request is sent.
    const auto previous = member->role;
    updateMemberRole(controller, *barrel, member, role);
    std::weak_ptr<Quendle::Barrel> weak = barrel;
    return wrap(controller.networkClient().send(
        request("PUT", memberPath(*barrel, *member, QStringLiteral("role")),
            NetworkClient::Parameters { { QStringLiteral("role"), roleText(role) } }),
        controller.replyContext(),
        [&controller, weak, member, previous, role, completion = std::move(completion)](
            const std::optional<Error>& error) {
            // Put back only while the role sent still stands.
            if (const auto held = weak.lock(); error && held && member->role == role)
                updateMemberRole(controller, *held, member, previous);
            if (completion)
                completion(error);
        }));
}

Task resendInvitation(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, Completion completion)
{
    if (!barrel || !member || !member->user)
        return nullptr;
    // No model change is made, so there is nothing to undo; only the completion sees the result.
    return wrap(controller.networkClient().send(request("POST", memberPath(*barrel, *member, QStringLiteral("reinvite"))),
        controller.replyContext(), [completion = std::move(completion)](const std::optional<Error>& error) {
            if (completion)
                completion(error);
        }));
}

namespace {

using Status = Quendle::REMPreferences::Status;

// Applies one REM change and sends the record that results, with the undo of the whole record.
Task sendREMChange(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::function<bool(Quendle::Barrel&, bool inherits)>& change, Completion completion)
{
    if (!barrel)
        return nullptr;
    auto& center = controller.notificationCenter();
    // Deep copy of the current record, or null if the barrel had none, taken before the change
    // mutates it.
    const auto before = barrel->remPreferences
        ? std::make_shared<Quendle::REMPreferences>(*barrel->remPreferences)
        : std::shared_ptr<Quendle::REMPreferences>();
    // Looked up before the change runs, so the change knows whether it starts from an inherited
    // record.
    const auto inherited = inheritedREMPreferences(*barrel, controller);
    // Captured by value into the reply callback, with the notification center held by reference.
    // It restores the snapshot without overriding its status.
    const auto undo = [&center, before](Quendle::Barrel& held) {
        // A barrel without preferences keeps the default record the change created.
        if (before)
            applyREMPreferences(held, *before, std::nullopt, false, center);
    };
    // Three local failures end without a request and with the snapshot restored: the change
    // reports nothing changed, the barrel ends with no record, or the record does not encode to a
    // JSON object.
    if (!change(*barrel, inherited != nullptr)) {
        undo(*barrel);
        return nullptr;
    }
    if (!barrel->remPreferences) {
        undo(*barrel);
        return nullptr;
    }
    // A copy of exactly what is sent, compared against the barrel's record when the reply comes.
    const auto applied = std::make_shared<Quendle::REMPreferences>(*barrel->remPreferences);
    // Quendle's JSON is reparsed with Qt so it can go as the request's parameter map.
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(Quendle::encodeJson(*applied)));
    if (!json.isObject()) {
        undo(*barrel);
        return nullptr;
    }
    std::weak_ptr<Quendle::Barrel> weak = barrel;
    return wrap(controller.networkClient().send(
        request("PUT", barrelPath(*barrel, QStringLiteral("rempreferences/")), json.object().toVariantMap()),
        controller.replyContext(),
        [weak, applied, undo, completion = std::move(completion)](const std::optional<Error>& error) {
            const auto held = weak.lock();
            // Undoes only while the barrel still holds the record that was sent. For example, if
            // font size 16 is sent, 18 is then set locally, and the 16 request fails, 18 stays.
            if (error && held && held->remPreferences && isSameREMPreferences(*held->remPreferences, *applied))
                undo(*held);
            if (completion)
                completion(error);
        }));
}

// The barrel's own enabled copy of what it inherited, so that one value can differ from it.
void takeInherited(BarrelController& controller, Quendle::Barrel& barrel)
{
    // Copies the inherited record with status enabled. Without inheritance, the barrel's own
    // record is left as it is.
    if (const auto inherited = inheritedREMPreferences(barrel, controller))
        applyREMPreferences(barrel, *inherited, Status::enabled, false, controller.notificationCenter());
}

// setFlag changes one flag and otherFlag reads the other one, so turning one flag off while the
// other is already off also disables rem units.
Task updateREMFlag(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel, bool value,
    bool (*setFlag)(Quendle::Barrel&, bool, NotificationCenter&), bool (Quendle::REMPreferences::*otherFlag)() const,
    Completion completion)
{
    return sendREMChange(controller, barrel,
        [&controller, value, setFlag, otherFlag](Quendle::Barrel& target, bool inherits) {
            auto& center = controller.notificationCenter();
            if (inherits)
                takeInherited(controller, target);
            // The last flag turned off turns rem units off: the disabled record is what is sent.
            if (!value && target.remPreferences && !(target.remPreferences.get()->*otherFlag)()) {
                // The status change is a separate statement so that || cannot skip it, and setFlag
                // still runs before || is evaluated. Turning font sizes off while measurements is
                // already off sets the status to disabled and font sizes to false, and the result
                // reports a change if either step made one.
                const bool disabled = setREMStatus(target, Status::disabled, center);
                return setFlag(target, value, center) || disabled;
            }
            return setFlag(target, value, center);
        },
        std::move(completion));
}

} // namespace

Task updateREMStatus(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel, Status status,
    Completion completion)
{
    return sendREMChange(controller, barrel,
        [&controller, status](Quendle::Barrel& target, bool inherits) {
            auto& center = controller.notificationCenter();
            // The inherited record is dereferenced only when inherits is true, which sendREMChange
            // passes only for a non-null inherited record. The copy takes the requested status in
            // one step.
            if (inherits)
                return applyREMPreferences(
                    target, *inheritedREMPreferences(target, controller), status, true, center);
            return setREMStatus(target, status, center);
        },
        std::move(completion));
}

Task updateREMFontSize(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel, double fontSize,
    Completion completion)
{
    return sendREMChange(controller, barrel,
        [&controller, fontSize](Quendle::Barrel& target, bool inherits) {
            // Takes the inherited copy first, so the other values stay as inherited and only the
            // font size differs.
            if (inherits)
                takeInherited(controller, target);
            return setREMFontSize(target, fontSize, controller.notificationCenter());
        },
        std::move(completion));
}

Task updateREMShouldUseForFontSizes(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel,
    bool value, Completion completion)
{
    // Passes the font-size setter and the measurements getter, since measurements is the other
    // flag.
    return updateREMFlag(controller, barrel, value, &setREMShouldUseForFontSizes,
        &Quendle::REMPreferences::shouldUseForMeasurements, std::move(completion));
}

Task updateREMShouldUseForMeasurements(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel,
    bool value, Completion completion)
{
    // Passes the measurements setter and the font-size getter, mirroring the font-size update.
    return updateREMFlag(controller, barrel, value, &setREMShouldUseForMeasurements,
        &Quendle::REMPreferences::shouldUseForFontSizes, std::move(completion));
}

} // namespace Moxary
