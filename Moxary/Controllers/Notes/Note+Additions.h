#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {
class Barrel;
class BarrelMember;
class Dot;
class Note;
class User;
} // namespace Quendle

namespace Moxary {

// The project or styleguide a note belongs to: a component annotation's project, an annotation's
// screen's barrel, a dot's screen's or else its flow's barrel. Nothing when that owner is gone (a
// note a view still holds after the barrel caches were reset).
std::shared_ptr<Quendle::Barrel> noteBarrel(const Quendle::Note& note);

// Whether the user may move, edit or delete the note: a role that may delete other people's
// notes, or the note's own creator.
bool canBeModified(const Quendle::Note& note, const Quendle::User* user);

// Whether the note concerns the user: for an annotation its text names the user's identifier or a
// group ("everyone", "workspace", "project", in any letter case, as plain substrings); for a dot
// the user created it, wrote in it, or a comment names the user's handle or a group.
bool mentions(const Quendle::Note& note, const Quendle::User& user);

// The members a mention may name: the barrel's workspace's cached members when there are any,
// else the barrel's own.
using WorkspaceMembers
    = std::function<std::optional<std::vector<std::shared_ptr<Quendle::BarrelMember>>>(
        const Quendle::Barrel&)>;
// Whether the text mentions a member by "@" and display name.
bool hasMemberMention(
    const Quendle::Note& note, const QString& text, const WorkspaceMembers& workspaceMembers = {});

// Whether the newest comment answers a mention of the signed-in user that nobody (the user least
// of all) answered yet.
bool isReplyToMention(const Quendle::Dot& dot, const Quendle::User* signedInUser);

// What a component annotation was made on.
struct AnnotatedComponent
{
    enum class Kind { normal, virtualComponent };
    Kind kind = Kind::normal;
    std::optional<std::string> name;
};

enum class OnboardingStep { createAnnotation, createComment };

// Where a posted note is reported. The defaults send to the analytics tracker and record no
// onboarding step (the onboarding controller lives above this layer and installs its own).
struct NoteAnalytics
{
    std::function<void(
        const QString& event, const QVariantMap& properties, const Quendle::Barrel* groupSource)>
        track;
    std::function<void(OnboardingStep)> markStepCompleted;
    std::function<std::shared_ptr<Quendle::User>()> signedInUser;
    WorkspaceMembers workspaceMembers;
};

struct NoteAddition
{
    QString text;
    bool isReply = false;
    bool isReactionReply = false;
    QString source = {};
    std::optional<AnnotatedComponent> component = {};
};

// Sends "Added annotation" or "Added note" for a note, comment or reply the user just posted, and
// marks the matching onboarding step. A note whose owner is gone is not reported.
void trackAdded(
    const Quendle::Note& note, const NoteAddition& addition, const NoteAnalytics& analytics = {});

} // namespace Moxary
