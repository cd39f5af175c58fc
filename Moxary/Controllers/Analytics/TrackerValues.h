/*
 * Declares the enumerations whose values become analytics property texts, one text overload for
 * each, and the reverse lookup for invite pop-up sources. Each enumerator's position is the index
 * into its table of texts. Enumerators must therefore keep their implicit values 0, 1, 2 and so
 * on, and any new one must be added in step with its table.
 */
#pragma once

#include <QString>

#include <optional>

namespace Moxary {

// The enumerations whose texts travel as analytics property values.
namespace TrackerValues {

// Sixteen values, matching the sixteen texts; node, the last, gives "Node".
enum class CopiedLinkTarget {
    project,
    styleguide,
    screen,
    component,
    componentSection,
    projectSection,
    screenSection,
    spacingSection,
    componentGroup,
    tag,
    version,
    annotation,
    dot,
    board,
    group,
    node,
};
enum class CopiedLinkSource {
    workspace,
    projectDashboard,
    component,
    inspector,
    variantPopUp,
    versionsPanel,
    flow
};
enum class SearchFilterSource {
    workspaceProjects,
    workspaceStyleguides,
    projectDashboard,
    styleguideComponents
};
enum class VisitedAppLocation {
    notifications,
    workspace,
    screen,
    screenVersionPanel,
    screenVersion,
    styleguide,
    project,
    projectStyleguide,
    flow,
};
enum class DescriptionTarget {
    projectSection,
    screenSection,
    project,
    styleguide,
    componentSection,
    component,
    screen,
};
enum class InspectedLayerSource { screen, component, componentState };
enum class DownloadedAssetSource { componentDetail, layerDetail, assetsTab };
enum class UsedInScreenSource { styleguide, styleguideLayerDetail, screen };
enum class FailedExportSource { sketch, xd, figma, photoshop };
// The only enumeration with a reverse mapping, so its texts must stay distinct.
enum class InvitePopUpSource { sidebar, projectCard, styleguideCard, membersDialog };

QString text(CopiedLinkTarget value);
QString text(CopiedLinkSource value);
QString text(SearchFilterSource value);
QString text(VisitedAppLocation value);
QString text(DescriptionTarget value);
QString text(InspectedLayerSource value);
QString text(DownloadedAssetSource value);
QString text(UsedInScreenSource value);
QString text(FailedExportSource value);
QString text(InvitePopUpSource value);
// Returns nullopt for any text that is not exactly one of the four source texts.
std::optional<InvitePopUpSource> invitePopUpSource(const QString& text);

} // namespace TrackerValues

} // namespace Moxary
