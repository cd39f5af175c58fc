/*
 * Turns the loaded candidate lists into the contents of the move-screens popover.
 * moveScreensGroups picks which spaces to offer and filters each one's projects through
 * isEligibleMoveTarget, sorted by name in numeric, case-insensitive order. moveScreensCellTypes
 * flattens those groups into rows: one information row, then for each group a header, a create row
 * and its project rows with alternating shading. The rows' heights feed moveScreensPopoverHeight,
 * and moveScreensQuestion words the confirmation for a chosen row.
 */
#include "MoveScreensRows.h"

#include <Moxary/Controllers/Barrels/Barrel+DisplayTexts.h>
#include <Moxary/Project/Density/DensityTexts.h>

#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>

#include <QCollator>

#include <algorithm>

namespace Moxary {

namespace {

// Only these five roles may add projects, and a missing role never may.
bool mayAddProjects(const std::optional<Quendle::BarrelMember::Role>& role)
{
    using Role = Quendle::BarrelMember::Role;
    return role && (*role == Role::admin || *role == Role::owner || *role == Role::rook || *role == Role::queen || *role == Role::king);
}

// Numeric mode sorts "Project 2" before "Project 10", and case is ignored, so "alpha" and "Alpha"
// compare equal.
QCollator finderCollator()
{
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Null entries and ineligible projects are dropped. The stable sort keeps the incoming order among
// names that compare equal.
MoveScreensProjects eligible(const MoveScreensProjects& projects, const Quendle::Project& source,
    const std::optional<Quendle::Identifier>& user, bool needsMembership)
{
    MoveScreensProjects result;
    for (const auto& project : projects) {
        if (project && isEligibleMoveTarget(*project, source, user, needsMembership))
            result.push_back(project);
    }
    const QCollator collator = finderCollator();
    std::stable_sort(result.begin(), result.end(), [&](const auto& a, const auto& b) {
        return collator.compare(QString::fromStdString(a->name), QString::fromStdString(b->name)) < 0;
    });
    return result;
}

} // namespace

bool isEligibleMoveTarget(const Quendle::Project& candidate, const Quendle::Project& source,
    const std::optional<Quendle::Identifier>& signedInUser, bool needsMembership)
{
    // A project is never its own target. The kinds must match exactly, so two projects without a
    // kind match each other.
    if (candidate.identifier == source.identifier || candidate.kind != source.kind)
        return false;
    // A candidate with no density passes because it can take the source's. A candidate with a
    // different density fails, and so does a candidate with any density when the source has none.
    if (candidate.densityScale && candidate.densityScale != source.densityScale)
        return false;
    if (candidate.status != Quendle::Barrel::Status::active)
        return false;
    if (!needsMembership)
        return true;
    // Membership is required but nobody is signed in, so no workspace project qualifies.
    if (!signedInUser)
        return false;
    const auto& members = candidate.members();
    return std::any_of(members.begin(), members.end(),
        [&](const auto& member) { return member && member->user && member->user->identifier == *signedInUser; });
}

std::vector<MoveScreensGroup> moveScreensGroups(const Quendle::Project& source, const MoveScreensCandidates& candidates)
{
    std::vector<MoveScreensGroup> groups;
    // The source counts as a workspace project when either its organization record or the source
    // of its list names a workspace. In that case the personal group is left out.
    const std::optional<Quendle::Identifier> sourceWorkspace
        = candidates.sourceOfProject ? candidates.sourceOfProject->organizationIdentifier() : std::nullopt;
    const std::optional<Quendle::Identifier> record
        = source.organization ? std::optional(source.organization->identifier) : std::nullopt;
    const bool isWorkspaceProject = record || sourceWorkspace;
    if (!isWorkspaceProject && candidates.personalProjects)
        groups.push_back({ BarrelSource::personal(), eligible(*candidates.personalProjects, source, candidates.signedInUser, false) });
    if (!candidates.workspaces)
        return groups;
    auto workspaces = *candidates.workspaces;
    const QCollator collator = finderCollator();
    // Workspaces are sorted by name. The stable partition then moves the source's workspace to the
    // front while the rest keep their name order.
    std::stable_sort(workspaces.begin(), workspaces.end(), [&](const auto& a, const auto& b) { return collator.compare(a.name, b.name) < 0; });
    if (sourceWorkspace) {
        std::stable_partition(workspaces.begin(), workspaces.end(), [&](const auto& workspace) { return workspace.identifier == *sourceWorkspace; });
    }
    for (const auto& workspace : workspaces) {
        // For a workspace project, only the workspace whose identifier equals the project's own
        // organization record is kept. With no record, none is kept.
        if (isWorkspaceProject && (!record || workspace.identifier != *record))
            continue;
        // A workspace where the role cannot add projects, or whose projects are not loaded, gets
        // no group at all. A workspace with no eligible project still gets a group with an empty
        // list.
        if (!mayAddProjects(workspace.role) || !workspace.projects)
            continue;
        groups.push_back({ BarrelSource::organization(workspace.identifier),
            eligible(*workspace.projects, source, candidates.signedInUser, true) });
    }
    return groups;
}

// Only the fields that identify each kind are compared, and isDark is not among them. A rebuilt
// row whose shading changed therefore still equals the old one.
bool MoveScreensCellType::operator==(const MoveScreensCellType& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::information:
    case Kind::header:
        return text == other.text;
    case Kind::project:
        return project == other.project;
    case Kind::create:
        return source == other.source;
    }
    // Reached only for a kind value outside the enumerators.
    return false;
}

int MoveScreensCellType::height() const
{
    switch (kind) {
    case Kind::information:
        return 110;
    case Kind::header:
    case Kind::create:
        return 54;
    case Kind::project:
        return 40;
    }
    return 40;
}

std::vector<MoveScreensCellType> moveScreensCellTypes(const Quendle::Project& source, const std::vector<MoveScreensGroup>& groups,
    const std::vector<MoveScreensCandidates::Workspace>& workspaces, int screenCount)
{
    std::vector<MoveScreensCellType> rows;
    // With no density name there are no rows at all. The controller reads that as a reason to keep
    // its old rows.
    const std::optional<QString> density = densityName(source.densityScale, source);
    if (!density)
        return rows;
    const QString platform = densityPlatformName(source.kind);
    MoveScreensCellType information;
    // Appends a part and records its start and length, so each range falls on the text as built so
    // far. For example, the first sentence part is 54 characters long, so a platform name of 7
    // characters gets the range (54, 7).
    const auto emphasised = [&information](const QString& part) {
        information.emphasis.append({ information.text.size(), part.size() });
        information.text += part;
    };
    information.text = QStringLiteral("To keep asset sizes and measurements consistent, only ");
    emphasised(platform);
    information.text += QStringLiteral(" projects with ");
    emphasised(*density);
    information.text += QStringLiteral(" density are listed. Select one or create a new one to move ");
    emphasised(QString::number(screenCount));
    information.text += QStringLiteral(" screens:");
    rows.push_back(information);
    // The suffix is shared by every workspace header. A group whose workspace is missing from the
    // list gets only the suffix, starting with "'s Projects".
    const QString suffix = QStringLiteral("'s Projects (") + platform + QStringLiteral(", ") + *density + QLatin1Char(')');
    for (const auto& group : groups) {
        MoveScreensCellType header;
        header.kind = MoveScreensCellType::Kind::header;
        if (group.source.isPersonal()) {
            header.text = QStringLiteral("Personal Projects (") + platform + QStringLiteral(", ") + *density + QLatin1Char(')');
        } else {
            const auto found = std::find_if(workspaces.begin(), workspaces.end(),
                [&](const auto& workspace) { return workspace.identifier == group.source.organizationIdentifier(); });
            header.text = (found == workspaces.end() ? QString() : found->name) + suffix;
        }
        rows.push_back(header);
        MoveScreensCellType create;
        create.kind = MoveScreensCellType::Kind::create;
        create.text = QStringLiteral("New Project");
        create.detail = QStringLiteral("Create a new project and transfer screens");
        create.source = group.source;
        rows.push_back(create);
        // Shading restarts dark at each group's first project.
        bool dark = true;
        for (const auto& project : group.projects) {
            MoveScreensCellType row;
            row.kind = MoveScreensCellType::Kind::project;
            row.project = project;
            row.isDark = dark;
            dark = !dark;
            rows.push_back(row);
        }
    }
    return rows;
}

// 12 matches the bottom margin below the list. For example, one information row, one header, one
// create row and three projects give 12 + 110 + 54 + 54 + 3 × 40 = 350. Anything taller stops at
// 557 and scrolls.
int moveScreensPopoverHeight(const std::vector<MoveScreensCellType>& rows)
{
    int height = 12;
    for (const auto& row : rows)
        height += row.height();
    return std::min(height, 557);
}

// A create row, or a project row without a project, is worded as "a new project". The plural "s"
// appears from two screens upward, so zero and one read singular.
QString moveScreensQuestion(int screenCount, const QString& sourceName, const MoveScreensCellType& target)
{
    const QString targetText = target.kind == MoveScreensCellType::Kind::project && target.project
        ? QStringLiteral("“") + QString::fromStdString(target.project->name) + QStringLiteral("”")
        : QStringLiteral("a new project");
    return QStringLiteral("Move selected screen") + (screenCount >= 2 ? QStringLiteral("s") : QString()) + QStringLiteral(" from “")
        + sourceName + QStringLiteral("” to ") + targetText + QLatin1Char('?');
}

} // namespace Moxary
