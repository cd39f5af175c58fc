#pragma once

#include <Moxary/Controllers/Organizations/ModelActionEnvironment.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Component;
class ComponentUsageStatistics;
class Project;
class VirtualComponentUsageStatistics;
} // namespace Quendle

namespace Moxary {

// What the service knows of a project's components beyond the project itself: the virtual
// components of a screen version and the usage statistics of components and virtual components,
// kept in the project under source identifiers. Entries only ever grow here, so statistics once
// fetched are not asked for again.
namespace ComponentStatisticsActions {

// Whether the where-used view may stop waiting, and with what.
enum class Status {
    processing = 0,
    finishedWithLocal = 1, // the service has nothing for it
    finishedWithRemote = 2,
};

// Posted with the project as object; the user info carries the change type ("type", 0 when the
// entries are as they were, 1 after new ones were stored), "source" 0, the status ("status") and
// the source identifier it is about ("sourceIdentifier", absent when there is none).
inline const QString didChangeNotification
    = QStringLiteral("ProjectComponentStatisticsDidChangeNotification");
inline constexpr const char* statusKey = "status";
inline constexpr const char* sourceIdentifierKey = "sourceIdentifier";

using Components = std::vector<std::shared_ptr<Quendle::Component>>;
using Identifiers = std::vector<Quendle::Identifier>;

// The identifiers, in order, of the components whose source identifier has no statistics yet;
// components without a source identifier are left out.
Identifiers componentIdentifiersWithoutStatistics(
    const Quendle::Project& project, const Components& components);
Identifiers sourceIdentifiersWithoutVirtualStatistics(
    const Quendle::Project& project, const Identifiers& sourceIdentifiers);

Status componentStatus(const Quendle::Project& project, const Quendle::Component* component);
Status virtualComponentStatus(
    const Quendle::Project& project, const std::optional<Quendle::Identifier>& sourceIdentifier);

void postComponentStatisticsStatus(const Quendle::Project& project,
    const Quendle::Component* component, ChangeType changeType, NotificationCenter& center);
void postVirtualComponentStatisticsStatus(const Quendle::Project& project,
    const std::optional<Quendle::Identifier>& sourceIdentifier, NotificationCenter& center);
// Each value goes under its own source identifier, replacing an older one; then the status of
// the given component is posted as changed.
void storeComponentStatistics(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::ComponentUsageStatistics>>& statistics,
    const Quendle::Component* component, NotificationCenter& center);
void storeVirtualComponentStatistics(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::VirtualComponentUsageStatistics>>& statistics,
    const std::optional<Quendle::Identifier>& sourceIdentifier, NotificationCenter& center);

// Loads the virtual components one version of a screen uses into the project. The block runs
// once for the sent request, also when the project went away meanwhile.
ActionTask fetchVirtualComponents(const std::shared_ptr<Quendle::Project>& project,
    const Quendle::Identifier& screenIdentifier, const Quendle::Identifier& versionIdentifier,
    const ModelActionEnvironment& environment, ActionCompletion block);

// Asks for the statistics of the components that have none yet and announces the status of
// `announced`. When there is nothing to ask, only the status is posted and the block is not
// called; otherwise the status is posted also after a failure, so the view stops waiting.
void fetchComponentStatistics(const std::shared_ptr<Quendle::Project>& project,
    const Components& components, const std::shared_ptr<Quendle::Component>& announced,
    const ModelActionEnvironment& environment, ActionCompletion block);
void fetchVirtualComponentStatistics(const std::shared_ptr<Quendle::Project>& project,
    const Identifiers& sourceIdentifiers, const std::optional<Quendle::Identifier>& announced,
    const ModelActionEnvironment& environment, ActionCompletion block);

} // namespace ComponentStatisticsActions

} // namespace Moxary
