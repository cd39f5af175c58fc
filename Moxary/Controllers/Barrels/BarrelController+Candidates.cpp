/*
 * Decides which projects and styleguides the signed-in user may link to or move into a given
 * barrel. Each check first asks candidateRole for the user's role on the candidate. candidateRole
 * refuses personal candidates owned by someone other than the reference barrel's owner. The check
 * then requires the candidate to be active and the role to permit editing resources, before
 * applying rules of kind, hierarchy or density.
 */
#include "BarrelController.h"

#include "Barrel+Additions.h"

#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QCollator>

#include <algorithm>

namespace Moxary {

namespace {

// Returns the first non-null member with the owner role, or null when there is none.
const Quendle::BarrelMember* ownerOf(const Quendle::Barrel& barrel)
{
    for (const auto& member : barrel.members()) {
        if (member && member->role == Quendle::BarrelMember::Role::owner)
            return member.get();
    }
    return nullptr;
}

const Quendle::Identifier* userIdentifier(const Quendle::BarrelMember* member)
{
    return member && member->user ? &member->user->identifier : nullptr;
}

// A base styleguide fits any kind; otherwise the kinds must match. For example, an Android
// styleguide does not fit an iOS project.
bool sameKind(const Quendle::Barrel& styleguide, const Quendle::Barrel& other)
{
    return styleguide.kind == other.kind || styleguide.kind == Quendle::Barrel::Kind::base;
}

bool isActive(const Quendle::Barrel& barrel)
{
    return barrel.status == Quendle::Barrel::Status::active;
}

// The role under which the signed-in user would act on `candidate`, or a refusal: nothing outer
// when a personal candidate has another owner than the reference barrel.
std::optional<std::optional<Quendle::BarrelMember::Role>> candidateRole(const Quendle::Barrel& candidate,
    const BarrelSource& source, const Quendle::BarrelMember* referenceOwner,
    const BarrelController::MemberProfileLookup& profiles)
{
    // In a workspace the role comes from the member profile lookup, and the owner comparison does
    // not apply.
    if (const auto& workspace = source.organizationIdentifier()) {
        const auto profile = profiles ? profiles(*workspace) : nullptr;
        return profile ? profile->role : std::nullopt;
    }
    // A personal candidate with an owning user is refused unless the reference owner is that same
    // user. A candidate with no owning user passes.
    if (const auto* candidateOwner = userIdentifier(ownerOf(candidate))) {
        const auto* referenceUser = userIdentifier(referenceOwner);
        if (!referenceUser || *referenceUser != *candidateOwner)
            return std::nullopt;
    }
    const auto& signedIn = UserController::shared().user();
    // When no user is signed in, or that user is not a member, the candidate is kept with no role.
    if (!signedIn)
        return std::optional<Quendle::BarrelMember::Role>();
    for (const auto& member : candidate.members()) {
        if (member && member->user && member->user->identifier == signedIn->user.identifier)
            return member->role;
    }
    return std::optional<Quendle::BarrelMember::Role>();
}

} // namespace

BarrelController::ProjectList BarrelController::linkableProjects(const Quendle::Styleguide& styleguide) const
{
    const auto styleguideSource = source(styleguide);
    if (!styleguideSource)
        return {};
    const auto lists = projectsBySource();
    const auto list = lists.find(*styleguideSource);
    if (list == lists.end())
        return {};
    const auto* owner = ownerOf(styleguide);
    ProjectList kept;
    for (const auto& project : list->second) {
        if (!project)
            continue;
        const auto role = candidateRole(*project, *styleguideSource, owner, m_memberProfileLookup);
        // Projects already linked to a styleguide are left out, as are inactive ones and those
        // whose kind the styleguide does not fit.
        if (!role || !isActive(*project) || project->styleguideLink || !sameKind(styleguide, *project)
            || !isActionPermitted(MemberAction::editResources, *role))
            continue;
        kept.push_back(project);
    }
    // The comparison Finder-like lists use: numbers by value, letter case ignored.
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort is stable, so projects whose names the collator ranks equal keep their listed
    // order. Numeric mode puts Project 2 before Project 10.
    std::stable_sort(kept.begin(), kept.end(), [&](const auto& x, const auto& y) {
        return collator.compare(QString::fromStdString(x->name), QString::fromStdString(y->name)) < 0;
    });
    return kept;
}

bool BarrelController::isLinkableStyleguide(const Quendle::Styleguide& candidate, const BarrelSource& source,
    const Quendle::BarrelMember* owner, const Quendle::Barrel& reference) const
{
    const auto role = candidateRole(candidate, source, owner, m_memberProfileLookup);
    if (!role || !isActive(candidate) || !isActionPermitted(MemberAction::editResources, *role))
        return false;
    const auto kind = classKind(reference);
    // A project reference needs only a fitting kind.
    if (kind.isProject())
        return sameKind(candidate, reference);
    const auto& styleguide = *kind.styleguide();
    // For a styleguide reference, the candidate must not be the styleguide itself, its current
    // parent or any of its descendants. Linking to a descendant would close a loop.
    if (&candidate == &styleguide || candidate.identifier == styleguide.identifier)
        return false;
    if (styleguide.parentIdentifier && *styleguide.parentIdentifier == candidate.identifier)
        return false;
    const auto& ancestors = candidate.ancestorIdentifiers;
    if (std::find(ancestors.begin(), ancestors.end(), styleguide.identifier) != ancestors.end())
        return false;
    // While the current parent is not loaded the hierarchy cannot be checked for cycles.
    return !styleguide.parentIdentifier || barrel(*styleguide.parentIdentifier).has_value();
}

bool BarrelController::isMoveTargetStyleguide(const Quendle::Styleguide& candidate, const BarrelSource& source,
    const Quendle::BarrelMember* owner, const Quendle::Barrel& barrel, bool requiringSameDensity) const
{
    const auto role = candidateRole(candidate, source, owner, m_memberProfileLookup);
    if (!role || !isActive(candidate) || !isActionPermitted(MemberAction::editResources, *role))
        return false;
    // The comparison is by address, so the barrel cannot be its own target. When
    // requiringSameDensity is set, the density scales must also be equal.
    if (static_cast<const Quendle::Barrel*>(&candidate) == &barrel)
        return false;
    return !requiringSameDensity || candidate.densityScale == barrel.densityScale;
}

} // namespace Moxary
