/*
 * Turns a project's state into plain decisions for the dashboard. membership and cardFacts read a
 * Quendle::Project and the signed-in user into fact structs. chooseCard, onboardingHint, nextStep
 * and emptyProjectViews then map such structs to the card, onboarding text, onboarding step or
 * empty-project views to show. The decision functions read only their arguments and the callbacks
 * passed in, so the caller gathers and completes the facts before asking. flowScreenNodeCount and
 * flowScreenCountText count and label the screen nodes in the project's flows.
 */
#include "DashboardHintRules.h"

#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>

#include <Quendle/APIConfiguration.h>
#include <Quendle/Flow.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Section.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>

#include <algorithm>

namespace Moxary {

namespace DashboardHintRules {

namespace {

// Making sections and arranging screens: any project role, and the workspace's editors and up.
bool mayOrganize(std::optional<Role> role)
{
    // chooseCard and nextStep both use this one permission check, and a missing role is handed to
    // isActionPermitted unchanged.
    return isActionPermitted(MemberAction::manageScreens, role);
}

} // namespace

// Matches members by user identifier rather than by object, and the first match wins. Null members
// and members without a user are skipped. A null user or no match gives isMember false with no
// role.
Membership membership(const Quendle::Project& project, const Quendle::User* user)
{
    if (!user)
        return {};
    for (const auto& member : project.members()) {
        if (member && member->user && member->user->identifier == user->identifier)
            return { true, member->role };
    }
    return {};
}

// Starts from CardFacts' defaults, so the limits stay at 20 and 10 unless the configuration has
// quantityCount. onboardingHintVisible and onboardingEnabled are never set here and must be filled
// in by the caller before chooseCard.
CardFacts cardFacts(const Quendle::Project& project, const Quendle::User* user,
    const Quendle::APIConfiguration* configuration)
{
    CardFacts facts;
    facts.role = membership(project, user).role;
    // Both maps must be loaded, else the flag stays false. A group that lists only identifiers
    // missing from tagsByIdentifier does not count.
    if (const auto& groups = project.tagGroups(); groups && project.tagsByIdentifier()) {
        const auto& tags = *project.tagsByIdentifier();
        facts.tagGroupsNameAProjectTag = std::any_of(groups->cbegin(), groups->cend(), [&](const auto& group) {
            return group && std::any_of(group->tagIdentifiers.cbegin(), group->tagIdentifiers.cend(),
                                [&](const auto& identifier) { return tags.contains(identifier); });
        });
    }
    // hasSections means the section map is loaded, even when it is empty. Each section adds the
    // size of its screen list, so a screen listed in two sections counts twice. For example,
    // sections of 8 and 5 screens give 13, which reaches screenVariantLimit 10 but not
    // nestedSectionLimit 20.
    if (const auto& sections = project.sectionsByIdentifier()) {
        facts.hasSections = true;
        for (const auto& [identifier, section] : *sections) {
            if (!section)
                continue;
            facts.sectionScreenCount += int(section->screenIdentifiers.size());
            if (section->parentSectionIdentifier)
                facts.hasSubsection = true;
        }
    }
    // An unloaded variant-group list counts the same as an empty one.
    facts.hasVariantGroups = project.variantGroups() && !project.variantGroups()->empty();
    // Without a loaded configuration the service's usual limits hold.
    if (configuration && configuration->quantityCount) {
        // Both limits are replaced together whenever quantityCount is present.
        facts.nestedSectionLimit = int(configuration->quantityCount->nestedSectionOnboardingScreenLimit);
        facts.screenVariantLimit = int(configuration->quantityCount->screenVariantOnboardingScreenLimit);
    }
    return facts;
}

// The checks run in a fixed order: tag groups, then nested sections, then screen variants. With 25
// section screens, no subsection, an organizing role, a showable "NestedSections" hint and
// onboarding off, the nested-sections card wins even though the screen-variant card is also due.
std::optional<DashboardHintKind> chooseCard(
    const CardFacts& facts, const std::function<bool(const QString& hint)>& isShowable)
{
    // A null isShowable makes every hint unshowable, so no card is chosen.
    const auto showable = [&](const char* hint) { return isShowable && isShowable(QLatin1String(hint)); };
    if (facts.tagGroupsNameAProjectTag && showable("TagGroups") && mayOrganize(facts.role)
        && !facts.onboardingHintVisible)
        return DashboardHintKind::of(DashboardHintKind::Case::tagGroups);
    // When the nested-section checks fail, the screen-variant card is still considered below.
    if (facts.sectionScreenCount >= facts.nestedSectionLimit && facts.hasSections && !facts.hasSubsection) {
        if (mayOrganize(facts.role) && showable("NestedSections") && !facts.onboardingEnabled
            && !facts.onboardingHintVisible)
            return DashboardHintKind::of(DashboardHintKind::Case::nestedSections);
    }
    // No role check here, so any role, or none, can get this card. It stops being due once any
    // variant group exists.
    if (facts.sectionScreenCount >= facts.screenVariantLimit && showable("screenVariants") && !facts.hasVariantGroups
        && !facts.onboardingHintVisible)
        return DashboardHintKind::screenVariant(facts.role);
    return std::nullopt;
}

// Every gate must pass and the reader must be a member; owner and king get no box. rook and queen
// get text with a link part. Any other role, including a member without a role, gets one
// paragraph, leaving link and trailing empty.
std::optional<OnboardingHintText> onboardingHint(const OnboardingHintFacts& facts)
{
    if (!facts.isShowable || !facts.isSignedIn || !facts.isEligible || !facts.hasScreens
        || !facts.membership.isMember)
        return std::nullopt;
    const auto role = facts.membership.role;
    if (role == Role::owner || role == Role::king)
        return std::nullopt;
    OnboardingHintText text;
    text.title = QStringLiteral("This is the project dashboard. 🗂");
    if (role == Role::rook || role == Role::queen) {
        text.leading = QStringLiteral("All designs in this project are listed here. They can be organized using "
                                      "sections, tags and variants. You can also publish more designs using ");
        text.link = QStringLiteral("our plugins for design tools");
        text.trailing = QStringLiteral(".");
    } else {
        text.leading = QStringLiteral("All designs in this project are listed here. They're organized by sections, "
                                      "variants and you can filter them by tags or Jira issues.");
    }
    return text;
}

// The sequence is walked in its given order, so the caller's order decides priority. A null isDone
// treats every step as not done. Steps not handled by the switch fall to default and never hold.
std::optional<DashboardOnboardingStep> nextStep(const std::vector<DashboardOnboardingStep>& sequence,
    const std::function<bool(DashboardOnboardingStep)>& isDone, const StepFacts& facts)
{
    using Step = DashboardOnboardingStep;
    for (const auto step : sequence) {
        if (isDone && isDone(step))
            continue;
        bool holds = false;
        switch (step) {
        case Step::createFlow:
            holds = mayOrganize(facts.role) && facts.flowScreenNodes == 0 && facts.screenCount >= 2
                && facts.hasTargetSection;
            break;
        case Step::createSubsection:
            holds = facts.hasSectionWithTenScreens && facts.hasTargetSection;
            break;
        case Step::integrateStorybook:
            // This step always holds, so steps after it in the sequence are reached only once it
            // is done.
            holds = true;
            break;
        case Step::inviteUser:
            holds = facts.screenCount > 0 && facts.memberCount <= 1 && facts.isInSplitView;
            break;
        case Step::viewFlow:
            holds = facts.flowScreenNodes > 0 && facts.hasFlowAccessBar;
            break;
        case Step::viewOrganizationWorkspace:
            holds = facts.hasNavigation;
            break;
        default:
            break;
        }
        if (holds)
            return step;
    }
    return std::nullopt;
}

// Unloaded flows count as none, and flows without loaded nodes and null nodes are skipped. For
// example, a flow with 3 screens, 1 variant group and 2 other nodes adds 4.
int flowScreenNodeCount(const Quendle::Project& project)
{
    int count = 0;
    for (const auto& flow : project.flows().value_or(std::vector<std::shared_ptr<Quendle::Flow>> {})) {
        if (!flow || !flow->nodes())
            continue;
        for (const auto& node : *flow->nodes()) {
            const auto kind = node ? node->kind() : std::nullopt;
            if (kind == Quendle::Flow::Node::Kind::screen || kind == Quendle::Flow::Node::Kind::variantGroup)
                ++count;
        }
    }
    return count;
}

QString flowScreenCountText(int count)
{
    // Only exactly 1 takes the singular, so 0 gives "0 screens".
    return QString::number(count) + (count == 1 ? QStringLiteral(" screen") : QStringLiteral(" screens"));
}

// The cases are decided in order. A personal project or a publishing reader gets the default
// views. A known profession other than designer gets the preview and no notice. An unknown
// profession or a designer gets the notice only when the project role maps to a workspace role.
EmptyProjectViews emptyProjectViews(const EmptyProjectFacts& facts)
{
    EmptyProjectViews views;
    // A personal project, or a reader who may publish, gets the guide alone.
    if (!facts.isWorkspaceProject || facts.mayPublish)
        return views;
    if (facts.profession && *facts.profession != Quendle::User::Profession::designer) {
        views.showsPreview = true;
        return views;
    }
    // Project roles are not the workspace's to change: no notice for them, nor without a role.
    const auto workspaceRole = facts.role ? organizationUserRole(*facts.role) : std::nullopt;
    if (!workspaceRole)
        return views;
    views.roleNotice = QStringLiteral("Your workspace role is ") + title(*workspaceRole)
        + QStringLiteral(". If you need to publish designs, please reach out to your workspace Admins to update your role.");
    return views;
}

} // namespace DashboardHintRules

} // namespace Moxary
