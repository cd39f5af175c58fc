/*
 * Derives project-or-styleguide facts from a barrel and keeps each barrel's source beside it.
 * BarrelClassKind::of sorts a barrel into one of the two classes by dynamic cast, and the name,
 * path, header and log helpers branch on that one result; the free classKind only forwards to it.
 * Sources sit in a process-wide table keyed by barrel, so setSource and source must be given the
 * same object. The ancestor chain, the membership test and the not-available error read the
 * barrel's own fields and the signed-in user.
 */
#include "Barrel+Additions.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/WeakKeyedTable.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>
#include <Quendle/Styleguide.h>

#include <QtGlobal>

#include <algorithm>
#include <memory>

namespace Moxary {

namespace {

// The barrel's source lives beside the barrel, not in it: the model library knows nothing of
// the application's types.
using SourceTable = WeakKeyedTable<Quendle::Barrel, BarrelSource>;

SourceTable& sourceTable()
{
    // Made once on first use and never destroyed, so lookups made during static teardown still
    // find it.
    static auto* table = new SourceTable();
    return *table;
}

} // namespace

BarrelClassKind::BarrelClassKind(
    Case kind, Quendle::Project* project, Quendle::Styleguide* styleguide)
    : m_case(kind)
    , m_project(project)
    , m_styleguide(styleguide)
{ }

BarrelClassKind BarrelClassKind::of(const Quendle::Barrel& barrel)
{
    // The class kind hands out mutable pointers to the barrel, hence the cast away from const
    // before downcasting.
    auto& mutableBarrel = const_cast<Quendle::Barrel&>(barrel);
    if (auto* project = dynamic_cast<Quendle::Project*>(&mutableBarrel))
        return BarrelClassKind(Case::project, project, nullptr);
    if (auto* styleguide = dynamic_cast<Quendle::Styleguide*>(&mutableBarrel))
        return BarrelClassKind(Case::styleguide, nullptr, styleguide);
    // qFatal ends the program, so no kind is ever returned for a third subclass.
    qFatal("Parsing `classKind` failed with unexpected `Barrel` subclass");
}

QString BarrelClassKind::singularName() const
{
    return isProject() ? QStringLiteral("project") : QStringLiteral("styleguide");
}

QString BarrelClassKind::capitalizedName() const
{
    return isProject() ? QStringLiteral("Project") : QStringLiteral("Styleguide");
}

QString BarrelClassKind::pathSegment() const
{
    return isProject() ? QStringLiteral("projects") : QStringLiteral("styleguides");
}

QString BarrelClassKind::logKey() const
{
    return QLatin1String(
        isProject() ? Logger::UserInfoKey::projectID : Logger::UserInfoKey::styleguideID);
}

QString BarrelClassKind::headerName() const
{
    return isProject() ? QStringLiteral("Moxary-Project-Id")
                       : QStringLiteral("Moxary-Styleguide-Id");
}

QVariantMap BarrelClassKind::logUserInfo() const
{
    // Only the pointer matching the case is set, so the other one is never read.
    const Quendle::Barrel* barrel = isProject() ? static_cast<const Quendle::Barrel*>(m_project)
                                                : m_styleguide;
    return { { logKey(), QString::fromStdString(barrel->identifier.rawValue) } };
}

BarrelClassKind classKind(const Quendle::Barrel& barrel)
{
    return BarrelClassKind::of(barrel);
}

std::optional<BarrelSource> source(const Quendle::Barrel& barrel)
{
    return sourceTable().value(barrel);
}

void setSource(Quendle::Barrel& barrel, const BarrelSource& source)
{
    sourceTable().set(barrel, source);
}

std::optional<std::vector<Quendle::Identifier>> ancestorChain(const Quendle::Barrel& barrel)
{
    const auto kind = classKind(barrel);
    // A styleguide stores its ancestors in the opposite order: stored [A, B] yields [B, A]. A
    // present but empty list counts as none.
    if (!kind.isProject()) {
        const auto& ancestors = kind.styleguide()->ancestorIdentifiers;
        if (ancestors.empty())
            return std::nullopt;
        return std::vector<Quendle::Identifier>(ancestors.rbegin(), ancestors.rend());
    }
    const auto& link = kind.project()->styleguideLink;
    // A link that is not active, or one without an ancestor list, gives nothing even though a
    // styleguide is named. Linked S with ancestors [A, B] yields [S, B, A]; with an empty ancestor
    // list, just [S].
    if (!link || link->status != Quendle::Project::StyleguideLink::Status::active
        || !link->ancestorStyleguideIdentifiers)
        return std::nullopt;
    std::vector<Quendle::Identifier> chain { link->styleguideIdentifier };
    chain.insert(chain.end(), link->ancestorStyleguideIdentifiers->rbegin(),
        link->ancestorStyleguideIdentifiers->rend());
    return chain;
}

bool isSignedInUserMember(const Quendle::Barrel& barrel)
{
    const auto& signedIn = UserController::shared().user();
    if (!signedIn)
        return false;
    // Members that are null or carry no user never match; users are compared by identifier, not by
    // object.
    return std::any_of(barrel.members().begin(), barrel.members().end(), [&](const auto& member) {
        return member && member->user && member->user->identifier == signedIn->user.identifier;
    });
}

QString barrelControllerErrorDomain()
{
    return ApplicationIdentity::errorDomain(QStringLiteral("barrelController"));
}

Error barrelNotAvailableError(const Quendle::Barrel& barrel)
{
    const bool isProject = classKind(barrel).isProject();
    return Error(barrelControllerErrorDomain(),
        isProject ? BarrelErrorCode::projectNotAvailable : BarrelErrorCode::styleguideNotAvailable,
        isProject ? QStringLiteral("Project not available anymore")
                  : QStringLiteral("Styleguide not available anymore"),
        QStringLiteral("It was either deleted or you were removed, please contact the owner."));
}

} // namespace Moxary
