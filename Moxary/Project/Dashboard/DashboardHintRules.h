#pragma once

#include "DashboardHintKind.h"
#include "DashboardOnboardingStep.h"

#include <Quendle/BarrelMember.h>
#include <Quendle/User.h>

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace Quendle {
class APIConfiguration;
class Project;
class User;
} // namespace Quendle

namespace Moxary {

// Which hint card, onboarding box and onboarding step the project dashboard offers. Plain facts
// in, a decision out; the dashboard gathers the facts and shows the result.
namespace DashboardHintRules {

using Role = Quendle::BarrelMember::Role;

// The signed-in user's entry in the project's members: whether there is one, and its role.
struct Membership
{
    bool isMember = false;
    std::optional<Role> role;
};
Membership membership(const Quendle::Project& project, const Quendle::User* user);

struct CardFacts
{
    // The reader's role in the project (none when not a member or signed out).
    std::optional<Role> role;
    // Some tag group lists a tag the project has.
    bool tagGroupsNameAProjectTag = false;
    // Screens placed in the project's sections, counted once per place.
    int sectionScreenCount = 0;
    bool hasSections = false;
    bool hasSubsection = false;
    bool hasVariantGroups = false;
    bool onboardingHintVisible = false;
    bool onboardingEnabled = false;
    int nestedSectionLimit = 20;
    int screenVariantLimit = 10;
};
CardFacts cardFacts(const Quendle::Project& project, const Quendle::User* user,
    const Quendle::APIConfiguration* configuration);

// The card to show above the grid, first match wins; none when no card is due.
std::optional<DashboardHintKind> chooseCard(
    const CardFacts& facts, const std::function<bool(const QString& hint)>& isShowable);

// The onboarding box's description, by role: the text before the link, the link's words (empty:
// no link) and the text after it.
struct OnboardingHintText
{
    QString title;
    QString leading;
    QString link;
    QString trailing;
    bool operator==(const OnboardingHintText&) const = default;
};
struct OnboardingHintFacts
{
    bool isShowable = false;
    bool isSignedIn = false;
    bool isEligible = false;
    bool hasScreens = false;
    Membership membership;
};
std::optional<OnboardingHintText> onboardingHint(const OnboardingHintFacts& facts);

// What the walk over the dashboard's onboarding steps looks at.
struct StepFacts
{
    std::optional<Role> role;
    // Screen and variant-group nodes over all flows of the project.
    int flowScreenNodes = 0;
    int screenCount = 0;
    int memberCount = 0;
    // An expanded, saved section other than the default one is visible.
    bool hasTargetSection = false;
    bool hasSectionWithTenScreens = false;
    bool isInSplitView = false;
    bool hasFlowAccessBar = false;
    bool hasNavigation = false;
};
// The first step of the sequence that is not done and whose condition holds; steps without a rule
// on the dashboard are passed over.
std::optional<DashboardOnboardingStep> nextStep(const std::vector<DashboardOnboardingStep>& sequence,
    const std::function<bool(DashboardOnboardingStep)>& isDone, const StepFacts& facts);

// The screen and variant-group nodes over all flows of the project.
int flowScreenNodeCount(const Quendle::Project& project);
// "1 screen", "3 screens".
QString flowScreenCountText(int count);

// What a signed-in reader of a project without screens sees in place of the grid.
struct EmptyProjectFacts
{
    bool isWorkspaceProject = false;
    // The reader's role lets them publish designs into the project.
    bool mayPublish = false;
    std::optional<Quendle::User::Profession> profession;
    std::optional<Role> role;
};
struct EmptyProjectViews
{
    // The preview of a filled dashboard instead of the guide to exporting designs.
    bool showsPreview = false;
    // Above the guide: why this reader cannot publish; only for workspace roles.
    std::optional<QString> roleNotice;
    bool operator==(const EmptyProjectViews&) const = default;
};
EmptyProjectViews emptyProjectViews(const EmptyProjectFacts& facts);

} // namespace DashboardHintRules

} // namespace Moxary
