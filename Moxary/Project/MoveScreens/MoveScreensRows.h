#pragma once

#include <Moxary/Controllers/Barrels/BarrelSource.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Identifier.h>

#include <Moxary/Foundation/StringHelpers.h>

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Project;
}

namespace Moxary {

using MoveScreensProjects = std::vector<std::shared_ptr<Quendle::Project>>;

// Whether screens of `source` can go into `candidate` without changing their measurements: another
// active project of the same platform with the same density or none. Workspace projects also need
// the signed-in user among their members.
bool isEligibleMoveTarget(const Quendle::Project& candidate, const Quendle::Project& source,
    const std::optional<Quendle::Identifier>& signedInUser, bool needsMembership);

// What the groups are built from: the loaded lists at the time the popover opens.
struct MoveScreensCandidates
{
    struct Workspace
    {
        Quendle::Identifier identifier;
        QString name;
        std::optional<Quendle::BarrelMember::Role> role; // the signed-in user's
        std::optional<MoveScreensProjects> projects; // the loaded projects; none when not loaded
    };
    std::optional<BarrelSource> sourceOfProject;
    std::optional<MoveScreensProjects> personalProjects;
    std::optional<std::vector<Workspace>> workspaces;
    std::optional<Quendle::Identifier> signedInUser;
};

struct MoveScreensGroup
{
    BarrelSource source;
    MoveScreensProjects projects;
};

// The groups of target projects in display order: the personal space first (for a personal
// project), then the workspaces where the user may add projects, sorted by name; a workspace
// project lists only its own workspace.
std::vector<MoveScreensGroup> moveScreensGroups(const Quendle::Project& source, const MoveScreensCandidates& candidates);

// One row of the popover.
struct MoveScreensCellType
{
    enum class Kind { information, header, project, create };
    Kind kind = Kind::information;
    QString text; // the information, the header's title, the create row's title
    QString detail; // the create row's description
    // Stretches of the information set in medium weight: the platform, the density and the count.
    QList<TextRange> emphasis;
    std::shared_ptr<Quendle::Project> project;
    bool isDark = false; // project rows alternate, dark first in every group
    std::optional<BarrelSource> source; // create rows

    // The same row: equal texts, the same project object, or a create row of the same source.
    bool operator==(const MoveScreensCellType& other) const;
    bool isElectable() const { return kind == Kind::project || kind == Kind::create; }
    int height() const;
};

// The rows; none when the source project's density has no name on its platform.
std::vector<MoveScreensCellType> moveScreensCellTypes(const Quendle::Project& source, const std::vector<MoveScreensGroup>& groups,
    const std::vector<MoveScreensCandidates::Workspace>& workspaces, int screenCount);

// The popover's height: the rows and a margin, scrolling beyond 557.
int moveScreensPopoverHeight(const std::vector<MoveScreensCellType>& rows);

// "Move selected screens from “A” to “B”?"
QString moveScreensQuestion(int screenCount, const QString& sourceName, const MoveScreensCellType& target);

} // namespace Moxary
