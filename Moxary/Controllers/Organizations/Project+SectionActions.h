#pragma once

#include <Moxary/Controllers/Screens/Project+ScreenActions.h>

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

#include <Quendle/Identifier.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quendle {
class Project;
class Screen;
class Section;
} // namespace Quendle

namespace Moxary {

class BarrelController;
class NotificationCenter;

// Where the project-section operations post, and for the actions what they send through.
struct ProjectSectionContext
{
    NotificationCenter& center;
    NetworkClient* client = nullptr; // the shared one when null
    QObject* replyContext = nullptr;
    // Sets a transfer target's thumbnail; the shared one when null.
    BarrelController* barrels = nullptr;
};

// A project's screen sections form a tree: every section is a value of `sectionsByIdentifier`;
// its identifier stands in its parent's `sectionIdentifiers`, or in `rootSectionIdentifiers`
// when it has no parent in the map. A screen stands in at most one section. Positions that come
// from replies and push events are clamped; walks up and down the tree stop at a cycle.

// Whether the section is the first top-level section of its project.
bool isFirst(const Quendle::Section& section);

void insertSection(Quendle::Project& project, const std::shared_ptr<Quendle::Section>& section, qsizetype index,
    bool skipsParentList, bool notify, const ProjectSectionContext& context);
void insertSections(Quendle::Project& project,
    const std::vector<std::pair<std::shared_ptr<Quendle::Section>, qsizetype>>& sections,
    const ProjectSectionContext& context);

struct RemovedSection
{
    qsizetype index = 0;
    std::vector<std::shared_ptr<Quendle::Section>> subsections;
};
// With `keepsScreens`, the screens go to the section before the removed one in the tree.
std::optional<RemovedSection> removeSection(Quendle::Project& project, const std::shared_ptr<Quendle::Section>& section,
    bool notify, bool keepsScreens, bool includesSubsections, const ProjectSectionContext& context);

void updateIdentifier(Quendle::Project& project, Quendle::Section& section, const Quendle::Identifier& identifier,
    ChangeSource source, const ProjectSectionContext& context);
bool updateName(Quendle::Project& project, Quendle::Section& section, const std::string& name, ChangeSource source,
    const ProjectSectionContext& context);
bool updateDescription(Quendle::Project& project, Quendle::Section& section,
    const std::optional<std::string>& description, ChangeSource source, const ProjectSectionContext& context);

// Puts the screens into the target at `index` after taking them out of every section.
void moveScreens(Quendle::Project& project, const std::vector<Quendle::Identifier>& screens, qsizetype index,
    Quendle::Section& section, bool notify, const ProjectSectionContext& context);
// Adds screens that are in no section. Ordered by request, screens of one upload keep their
// order in it and the others go to the end; otherwise they go to `index`.
bool addScreenIdentifiers(Quendle::Project& project, const std::vector<Quendle::Identifier>& screens,
    Quendle::Section& section, qsizetype index, bool ordersByRequest, const ProjectSectionContext& context);
// Puts each screen at the index of the same position into the section.
void reorderScreens(Quendle::Project& project, const std::vector<std::shared_ptr<Quendle::Screen>>& screens,
    const std::vector<qsizetype>& indexes, Quendle::Section& section, const ProjectSectionContext& context);
void removeScreenIdentifiers(const std::vector<Quendle::Identifier>& screens, Quendle::Section& section, bool notify,
    const ProjectSectionContext& context);

// Where a screen stood before an optimistic change.
struct ScreenPlacement
{
    Quendle::Identifier screenIdentifier;
    Quendle::Identifier sectionIdentifier;
    qsizetype index = 0;
};
std::vector<ScreenPlacement> screenPlacements(
    const Quendle::Project& project, const std::vector<Quendle::Identifier>& screens, bool includesLocalSections);
void restoreScreenPlacements(
    Quendle::Project& project, const std::vector<ScreenPlacement>& placements, const ProjectSectionContext& context);


// The actions change the tree at once, send one request and undo the change when it fails
// (while the project is loaded); then the completion gets the error. A section still carrying
// its local identifier is refused by all but the create, and so is a change that changes nothing.
using ProjectSectionCompletion = std::function<void(const std::optional<Error>&)>;
using ProjectSectionRequest = std::optional<NetworkClient::Request>;

ProjectSectionRequest createSection(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Section>& section, qsizetype index, const ProjectSectionContext& context,
    std::function<void(const std::optional<Quendle::Identifier>&, const std::optional<Error>&)> completion);
ProjectSectionRequest updateSection(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Section>& section, const std::string& name, const ProjectSectionContext& context,
    ProjectSectionCompletion completion);
ProjectSectionRequest updateSectionDescription(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Section>& section, const std::string& description,
    const ProjectSectionContext& context, ProjectSectionCompletion completion);
// A parent that is the section itself or lies below it is refused: the section would leave the
// tree.
ProjectSectionRequest moveSection(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Section>& section, qsizetype index, const std::optional<Quendle::Identifier>& parent,
    const ProjectSectionContext& context, ProjectSectionCompletion completion);
ProjectSectionRequest moveScreens(const std::shared_ptr<Quendle::Project>& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, qsizetype index,
    const std::shared_ptr<Quendle::Section>& section, const ProjectSectionContext& context,
    ProjectSectionCompletion completion);
// The completion runs exactly once: when this project is no longer loaded as the answer arrives,
// nothing changes and it gets the unavailable-project error.
ProjectSectionRequest transferSection(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Section>& section, const std::shared_ptr<Quendle::Project>& target,
    const ProjectSectionContext& context, ProjectSectionCompletion completion);
ProjectSectionRequest deleteSection(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Section>& section, const ProjectSectionContext& context,
    ProjectSectionCompletion completion);

// Answers a transfer whose source project went away before the service did.
Error transferSourceUnavailableError();

} // namespace Moxary
