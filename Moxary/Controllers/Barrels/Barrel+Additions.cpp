#include "Barrel+Additions.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>
#include <Quendle/Styleguide.h>

#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Moxary {

namespace {

// The barrel's source lives beside the barrel, not in it: the model library knows nothing of
// the application's types. Entries are keyed by address and hold the barrel weakly, so an entry
// left by a released barrel is never read for a new barrel at the same address.
class SourceTable
{
public:
    std::optional<BarrelSource> source(const Quendle::Barrel& barrel)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(&barrel);
        if (it == m_entries.end() || it->second.barrel.expired())
            return std::nullopt;
        return it->second.source;
    }

    void setSource(Quendle::Barrel& barrel, const BarrelSource& source)
    {
        std::weak_ptr<Quendle::Barrel> weak = barrel.weak_from_this();
        if (weak.expired())
            return;
        std::lock_guard lock(m_mutex);
        m_entries.insert_or_assign(&barrel, Entry { std::move(weak), source });
        if (m_entries.size() >= m_pruneThreshold) {
            std::erase_if(m_entries, [](const auto& entry) { return entry.second.barrel.expired(); });
            m_pruneThreshold = std::max<std::size_t>(minimumPruneThreshold, m_entries.size() * 2);
        }
    }

private:
    static constexpr std::size_t minimumPruneThreshold = 256;

    struct Entry
    {
        std::weak_ptr<Quendle::Barrel> barrel;
        BarrelSource source;
    };

    std::mutex m_mutex;
    std::unordered_map<const Quendle::Barrel*, Entry> m_entries;
    std::size_t m_pruneThreshold = minimumPruneThreshold;
};

SourceTable& sourceTable()
{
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
    auto& mutableBarrel = const_cast<Quendle::Barrel&>(barrel);
    if (auto* project = dynamic_cast<Quendle::Project*>(&mutableBarrel))
        return BarrelClassKind(Case::project, project, nullptr);
    if (auto* styleguide = dynamic_cast<Quendle::Styleguide*>(&mutableBarrel))
        return BarrelClassKind(Case::styleguide, nullptr, styleguide);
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
    return sourceTable().source(barrel);
}

void setSource(Quendle::Barrel& barrel, const BarrelSource& source)
{
    sourceTable().setSource(barrel, source);
}

std::optional<std::vector<Quendle::Identifier>> ancestorChain(const Quendle::Barrel& barrel)
{
    const auto kind = classKind(barrel);
    if (!kind.isProject()) {
        const auto& ancestors = kind.styleguide()->ancestorIdentifiers;
        if (ancestors.empty())
            return std::nullopt;
        return std::vector<Quendle::Identifier>(ancestors.rbegin(), ancestors.rend());
    }
    const auto& link = kind.project()->styleguideLink;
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
