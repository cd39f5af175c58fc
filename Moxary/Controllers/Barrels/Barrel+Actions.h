#pragma once

#include <Moxary/Controllers/Barrels/BarrelController.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/REMPreferences.h>

#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace Quendle {
class Barrel;
}

namespace Moxary {

// Changes of a barrel's members and REM preferences on the service. Each returns the request it
// started, or nothing (and never calls its completion) when it sends none. The requests hold the
// barrel weakly: a barrel released meanwhile is left alone and only the completion hears.

using MemberCompletion = std::function<void(
    const std::shared_ptr<Quendle::BarrelMember>&, const std::optional<Error>&)>;

struct MemberInvitation
{
    // The invitee's user name or e-mail address; nothing when the signed-in user joins.
    std::optional<QString> handle;
    std::optional<Quendle::BarrelMember::Role> role;
    std::optional<bool> isRestricted;
    // What is known of the invitee already, set on the answered member's user.
    std::optional<std::string> fullName;
    std::optional<std::string> bio;
};

// Applied when the service answers; a member whose user is there already is not added twice.
BarrelController::Task addMember(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel,
    const MemberInvitation& invitation, MemberCompletion completion);
// Every workspace member carrying the tag; only for a barrel of a workspace.
BarrelController::Task addMembers(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel,
    const QString& tag, BarrelController::Completion completion);
// Removed at once and put back at its place when refused. Nothing for a member made on this
// machine or one the barrel does not hold.
BarrelController::Task deleteMember(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, BarrelController::Completion completion);
BarrelController::Task changeRole(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, Quendle::BarrelMember::Role role,
    BarrelController::Completion completion);
BarrelController::Task resendInvitation(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, BarrelController::Completion completion);

// Sets the role of a member the barrel holds, drops its sorted-members entry and posts the
// member's change and the list's update.
void updateMemberRole(BarrelController& controller, Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, std::optional<Quendle::BarrelMember::Role> role);
inline const QString barrelMemberDidChangeNotification = QStringLiteral("BarrelMemberDidChangeNotification");

// REM preferences: applied at once, the whole resulting record sent, the former record put back
// when refused (while the applied one still stands). A barrel that inherits gets a record of its
// own first. Turning off the only flag still on disables rem units and sends that record.
BarrelController::Task updateREMStatus(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel,
    Quendle::REMPreferences::Status status, BarrelController::Completion completion);
BarrelController::Task updateREMFontSize(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel,
    double fontSize, BarrelController::Completion completion);
BarrelController::Task updateREMShouldUseForFontSizes(BarrelController& controller,
    const std::shared_ptr<Quendle::Barrel>& barrel, bool value, BarrelController::Completion completion);
BarrelController::Task updateREMShouldUseForMeasurements(BarrelController& controller,
    const std::shared_ptr<Quendle::Barrel>& barrel, bool value, BarrelController::Completion completion);

} // namespace Moxary
