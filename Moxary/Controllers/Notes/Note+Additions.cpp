/*
 * Decides which barrel a note belongs to, who may change it and whom it concerns, and reports
 * newly posted notes to analytics. noteBarrel is the shared first step: canBeModified checks
 * permissions against that barrel, hasMemberMention draws its candidates from the barrel's
 * workspace, and trackAdded groups its events under it. trackAdded tells component annotations,
 * plain annotations and dots apart by dynamic type and adds the properties that fit each kind. It
 * falls back to the tracker, the signed-in user from UserController and the organization cache
 * whenever the matching NoteAnalytics hook is empty.
 */
#include "Note+Additions.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Quendle/Annotation.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/ComponentAnnotation.h>
#include <Quendle/Dot.h>
#include <Quendle/Flow.h>
#include <Quendle/NoteKind.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QRegularExpression>

namespace Moxary {

namespace {

// Words that count as a mention of a whole group. They are matched as case-insensitive substrings,
// so "projects" also matches.
const QStringList groupMentionWords { QStringLiteral("everyone"), QStringLiteral("workspace"),
    QStringLiteral("project") };

bool containsGroupWord(const QString& text)
{
    return std::any_of(groupMentionWords.cbegin(), groupMentionWords.cend(),
        [&text](const QString& word) { return text.contains(word, Qt::CaseInsensitive); });
}

// A user's handle is the username when it is set, otherwise the email; a null user has none.
std::optional<std::string> handle(const Quendle::User* user)
{
    if (!user)
        return std::nullopt;
    return user->username ? *user->username : user->email;
}

// The full name when it is present and non-empty, otherwise the email; this is the text that
// follows "@" in a mention.
QString displayName(const Quendle::User& user)
{
    if (user.fullName && !user.fullName->empty())
        return QString::fromStdString(*user.fullName);
    return QString::fromStdString(user.email);
}

QString mentionOf(const Quendle::User& user)
{
    return QLatin1Char('@') + displayName(user);
}

// Shares ownership with the signed-in record through the aliasing constructor, so the returned
// User pointer keeps the whole record alive.
std::shared_ptr<Quendle::User> defaultSignedInUser()
{
    const auto& signedIn = UserController::shared().user();
    if (!signedIn)
        return nullptr;
    return std::shared_ptr<Quendle::User>(signedIn, &signedIn->user);
}

// Looked up in OrganizationController's cache by the barrel source's organization; nothing when
// there is no source, no organization, or no cached entry.
std::optional<std::vector<std::shared_ptr<Quendle::BarrelMember>>> cachedWorkspaceMembers(
    const Quendle::Barrel& barrel)
{
    const auto barrelSource = source(barrel);
    if (!barrelSource || !barrelSource->organizationIdentifier())
        return std::nullopt;
    const auto members = OrganizationController::shared().membersByOrganizationIdentifier();
    const auto found = members.find(*barrelSource->organizationIdentifier());
    if (found == members.end())
        return std::nullopt;
    return found->second;
}

// Styleguide or project by dynamic type, plus the organization when the barrel's source names one.
Tracker::GroupSource groupSource(const Quendle::Barrel& barrel)
{
    Tracker::GroupSource group;
    group.kind = dynamic_cast<const Quendle::Styleguide*>(&barrel)
        ? Tracker::GroupSource::Kind::styleguide
        : Tracker::GroupSource::Kind::project;
    group.identifier = QString::fromStdString(barrel.identifier.rawValue);
    if (const auto barrelSource = source(barrel);
        barrelSource && barrelSource->organizationIdentifier())
        group.organizationIdentifier
            = QString::fromStdString(barrelSource->organizationIdentifier()->rawValue);
    return group;
}

void addKind(QVariantMap& properties, const Quendle::Project* project,
    const std::optional<Quendle::Identifier>& kindIdentifier)
{
    // Adds kind properties only when the project has note kinds and one matches; the first match
    // wins.
    if (!project || !kindIdentifier || !project->noteKinds)
        return;
    for (const auto& kind : *project->noteKinds) {
        if (kind && kind->identifier() == *kindIdentifier) {
            properties.insert(
                QStringLiteral("Type ID"), QString::fromStdString(kind->identifier().rawValue));
            properties.insert(QStringLiteral("Type Name"), QString::fromStdString(kind->name()));
            return;
        }
    }
}

} // namespace

// Order matters: a component annotation resolves through its project before the screen check, and
// only a dot falls back to its flow.
std::shared_ptr<Quendle::Barrel> noteBarrel(const Quendle::Note& note)
{
    if (const auto* componentAnnotation = dynamic_cast<const Quendle::ComponentAnnotation*>(&note))
        return componentAnnotation->project();
    if (const auto screen = note.screen())
        return screen->barrel();
    if (dynamic_cast<const Quendle::Dot*>(&note)) {
        if (const auto flow = note.flow())
            return flow->barrel();
    }
    return nullptr;
}

// A null user or a note without a barrel gets no permission; the role check runs before the
// creator comparison.
bool canBeModified(const Quendle::Note& note, const Quendle::User* user)
{
    if (!user)
        return false;
    const auto barrel = noteBarrel(note);
    if (!barrel)
        return false;
    if (isActionPermitted(MemberAction::deleteOthersNotes, user, *barrel))
        return true;
    return note.creator() && note.creator()->identifier == user->identifier;
}

bool mentions(const Quendle::Note& note, const Quendle::User& user)
{
    // An annotation matches the user's raw identifier text, case-sensitively, or any group word.
    if (const auto* annotation = dynamic_cast<const Quendle::Annotation*>(&note)) {
        const QString text = QString::fromStdString(annotation->text());
        return text.contains(QString::fromStdString(user.identifier.rawValue), Qt::CaseSensitive)
            || containsGroupWord(text);
    }
    const auto* dot = dynamic_cast<const Quendle::Dot*>(&note);
    if (!dot)
        return false;
    // A dot the user created or commented in counts even without any mention in its text.
    if (handle(dot->creator().get()) == user.username)
        return true;
    for (const auto& comment : dot->comments()) {
        if (handle(comment->author().get()) == user.username)
            return true;
    }
    const auto userHandle = handle(&user);
    // Handle mentions are a case-sensitive substring test on each comment's text.
    for (const auto& comment : dot->comments()) {
        const QString text = QString::fromStdString(comment->note());
        if ((userHandle && text.contains(QString::fromStdString(*userHandle), Qt::CaseSensitive))
            || containsGroupWord(text))
            return true;
    }
    return false;
}

bool hasMemberMention(
    const Quendle::Note& note, const QString& text, const WorkspaceMembers& workspaceMembers)
{
    const auto barrel = noteBarrel(note);
    if (!barrel)
        return false;
    // An injected lookup replaces the cache; if whichever one runs yields nothing, the barrel's
    // own members become the candidates.
    auto members = workspaceMembers ? workspaceMembers(*barrel) : cachedWorkspaceMembers(*barrel);
    const auto& candidates = members ? *members : barrel->members();
    return std::any_of(candidates.cbegin(), candidates.cend(), [&text](const auto& member) {
        return member && member->user && text.contains(mentionOf(*member->user), Qt::CaseSensitive);
    });
}

bool isReplyToMention(const Quendle::Dot& dot, const Quendle::User* signedInUser)
{
    if (!signedInUser)
        return false;
    const auto& comments = dot.comments();
    const QString mention = mentionOf(*signedInUser);
    std::optional<std::size_t> mentioned;
    // Walks back from the newest comment to find the latest one that mentions the user.
    for (std::size_t i = comments.size(); i-- > 0;) {
        if (QString::fromStdString(comments[i]->note()).contains(mention, Qt::CaseSensitive)) {
            mentioned = i;
            break;
        }
    }
    if (!mentioned)
        return false;
    // Every comment from the mention up to, but not including, the newest must have a known author
    // other than the user. With [A mentions me, B, C], A and B are checked and C is the reply
    // being judged; if the mention is itself the newest comment, nothing is checked.
    for (std::size_t i = *mentioned; i + 1 < comments.size(); ++i) {
        const auto& author = comments[i]->author();
        if (!author || author->identifier == signedInUser->identifier)
            return false;
    }
    return true;
}

void trackAdded(
    const Quendle::Note& note, const NoteAddition& addition, const NoteAnalytics& analytics)
{
    const auto barrel = noteBarrel(note);
    // The injected track hook wins; otherwise the tracker receives a group only when the barrel is
    // known.
    const auto track = [&](const QString& event, const QVariantMap& properties) {
        if (analytics.track) {
            analytics.track(event, properties, barrel.get());
            return;
        }
        std::optional<Tracker::GroupSource> group;
        if (barrel)
            group = groupSource(*barrel);
        Tracker::track(event, properties, group);
    };
    const auto markStep = [&](OnboardingStep step) {
        if (analytics.markStepCompleted)
            analytics.markStepCompleted(step);
    };

    // Markdown image syntax anywhere in the text sets "Has Image".
    static const QRegularExpression markdownImage(QStringLiteral("!\\[.*\\]\\(.+\\)"));
    QVariantMap properties {
        { QStringLiteral("Has Mention"),
            hasMemberMention(note, addition.text, analytics.workspaceMembers) },
        { QStringLiteral("Has Image"), markdownImage.match(addition.text).hasMatch() },
    };

    // Checked before the plain annotation branch, so a component annotation is reported as linked
    // and marks no onboarding step.
    if (const auto* componentAnnotation
        = dynamic_cast<const Quendle::ComponentAnnotation*>(&note)) {
        properties.insert(QStringLiteral("Is Linked"), true);
        const auto project = componentAnnotation->project();
        addKind(properties, project.get(), componentAnnotation->kindIdentifier());
        if (const auto& component = addition.component) {
            const bool normal = component->kind == AnnotatedComponent::Kind::normal;
            properties.insert(QStringLiteral("Component Type"),
                normal ? QStringLiteral("Styleguide") : QStringLiteral("Non-styleguide"));
            if (component->name)
                properties.insert(
                    QStringLiteral("Component Name"), QString::fromStdString(*component->name));
        }
        track(QStringLiteral("Added annotation"), properties);
        return;
    }
    if (const auto* annotation = dynamic_cast<const Quendle::Annotation*>(&note)) {
        const auto screen = annotation->screen();
        // An annotation without a screen is not reported.
        if (!screen)
            return;
        properties.insert(QStringLiteral("Is Linked"), false);
        // The kind is looked up only when the screen's barrel is a project; a styleguide barrel
        // adds no kind.
        addKind(properties, dynamic_cast<const Quendle::Project*>(screen->barrel().get()),
            annotation->kindIdentifier());
        track(QStringLiteral("Added annotation"), properties);
        markStep(OnboardingStep::createAnnotation);
        return;
    }
    const auto* dot = dynamic_cast<const Quendle::Dot*>(&note);
    // A dot with neither a screen nor a flow is not reported, and only screen dots mark the
    // comment onboarding step.
    if (!dot || (!dot->screen() && !dot->flow()))
        return;
    const auto signedIn = analytics.signedInUser ? analytics.signedInUser() : defaultSignedInUser();
    properties.insert(QStringLiteral("Is Reply"), addition.isReply);
    properties.insert(QStringLiteral("Is Reaction Reply"), addition.isReactionReply);
    properties.insert(
        QStringLiteral("Is Reply To Mention"), isReplyToMention(*dot, signedIn.get()));
    properties.insert(QStringLiteral("Source"), addition.source);
    track(QStringLiteral("Added note"), properties);
    if (dot->screen())
        markStep(OnboardingStep::createComment);
}

} // namespace Moxary
