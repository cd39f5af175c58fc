/*
 * Applies pushed project and styleguide events to the barrel controller's lists and models.
 * handleBarrelEvent dispatches by kind and passes the link-related kinds on to applyLinkEvent.
 * Each handler decodes the event into a body type, resolves the barrel from the parameters against
 * environment.barrels, and drops the event when decoding fails or the barrel is not loaded.
 * Creations check what a restricted workspace member may see and which list they belong to.
 * Property updates apply only the members that are present, and link handlers keep
 * connected-component lists, linked-project lists, workflow statuses and the Jira workspace in
 * step.
 */
#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PusherController+BarrelEvents.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Barrels/Barrel+ConnectedComponentLists.h>
#include <Moxary/Controllers/Barrels/Barrel+PushedChanges.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/ConnectedComponent.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>
#include <Quendle/WorkflowStatus.h>

#include <QUrl>

#include <algorithm>
#include <limits>

namespace Moxary {

namespace {

using Kind = BarrelEventName;

// An event with an organization identifier belongs to that organization's lists; any other belongs
// to the personal ones.
BarrelSource sourceOf(const PusherEventParameters& parameters)
{
    return parameters.organizationIdentifier
        ? BarrelSource::organization(*parameters.organizationIdentifier)
        : BarrelSource::personal();
}

// A restricted workspace member sees only the barrels that list them among their users.
bool isVisibleToSignedInUser(const Quendle::Barrel& barrel, const PusherEventParameters& parameters,
    const PushEnvironment& environment)
{
    // A personal barrel is always visible.
    if (!parameters.organizationIdentifier)
        return true;
    const auto profile
        = environment.organizations.memberProfile(*parameters.organizationIdentifier);
    // Only a profile whose isRestricted is exactly true restricts. A missing profile or an unset
    // flag leaves the barrel visible.
    if (!profile || profile->isRestricted != true)
        return true;
    // A restricted profile without a user can match no member, so the barrel stays hidden.
    if (!profile->user)
        return false;
    const auto& members = barrel.members();
    // Members are matched by user identifier; null members and members without a user are skipped.
    return std::any_of(members.begin(), members.end(), [&](const auto& member) {
        return member && member->user && member->user->identifier == profile->user->identifier;
    });
}

void createProject(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<std::shared_ptr<Quendle::Project>>(event);
    if (!data || !data->body)
        return;
    const auto& project = data->body;
    const auto& parameters = data->parameters;
    if (!isVisibleToSignedInUser(*project, parameters, environment))
        return;
    const auto source = sourceOf(parameters);
    const auto lists = environment.barrels.projectsBySource();
    const auto list = lists.find(source);
    // A source whose project list is not loaded takes no insertion.
    if (list == lists.end())
        return;
    // A repeated event replaces the project it announced before instead of listing it twice.
    const auto& listed = list->second;
    const auto previous = std::find_if(listed.begin(), listed.end(),
        [&](const auto& other) { return other && other->identifier == project->identifier; });
    if (previous != listed.end()) {
        replaceListedProject(environment.barrels, *previous, project);
        return;
    }
    // Without a position the project goes to the end of its section.
    const qsizetype sectionIndex = parameters.index
        ? static_cast<qsizetype>(std::max<std::int64_t>(0, *parameters.index))
        : std::numeric_limits<qsizetype>::max();
    // The project goes to the end of its source list; the section index only places it within its
    // organization section.
    environment.barrels.insertProject(project, static_cast<qsizetype>(listed.size()), source,
        parameters.organizationSectionIdentifier, sectionIndex);
}

void createStyleguide(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<std::shared_ptr<Quendle::Styleguide>>(event);
    if (!data || !data->body)
        return;
    const auto& parameters = data->parameters;
    if (!isVisibleToSignedInUser(*data->body, parameters, environment))
        return;
    const auto source = sourceOf(parameters);
    const auto lists = environment.barrels.styleguidesBySource();
    const auto list = lists.find(source);
    if (list == lists.end())
        return;
    const auto count = static_cast<std::int64_t>(list->second.size());
    // For example, with 4 listed styleguides, no index gives 4 (the end), -1 gives 0 and 9 gives
    // 4.
    const auto index = std::clamp<std::int64_t>(parameters.index.value_or(count), 0, count);
    environment.barrels.insertStyleguide(data->body, static_cast<qsizetype>(index), source);
}

void setStatus(const PusherEvent& event, const PushEnvironment& environment,
    Quendle::Barrel::Status status, Quendle::Project::StyleguideLink::Status linkStatus)
{
    // Only the parameters matter; the barrel and its styleguide link get matching statuses.
    const auto data = decodeEventData<EmptyDataBody>(event);
    if (!data)
        return;
    if (const auto barrel = data->parameters.barrel(environment.barrels))
        environment.barrels.setStatus(barrel, status, linkStatus);
}

void deleteBarrel(const PusherEvent& event, const PushEnvironment& environment, bool isProject)
{
    const auto data = decodeEventData<EmptyDataBody>(event);
    if (!data)
        return;
    const auto barrel = data->parameters.barrel(environment.barrels);
    // The cast guards the kind: a project deletion that names a styleguide, or the reverse, does
    // nothing.
    if (isProject) {
        if (const auto project = std::dynamic_pointer_cast<Quendle::Project>(barrel))
            environment.barrels.removeProject(project, true);
    } else if (const auto styleguide = std::dynamic_pointer_cast<Quendle::Styleguide>(barrel)) {
        environment.barrels.removeStyleguide(styleguide, true);
    }
}

void changeFocus(const PusherEvent& event, const PushEnvironment& environment, bool adding)
{
    const auto data = decodeEventData<EmptyDataBody>(event);
    if (!data)
        return;
    const auto barrel = data->parameters.barrel(environment.barrels);
    if (!barrel)
        return;
    // Removal works for any barrel; adding also needs an organization.
    if (!adding) {
        environment.barrels.removeFocusBarrelItem(barrel, false, true);
        return;
    }
    // Focus items are added only for organization barrels, and only when that source's focus list
    // is loaded.
    if (const auto& organization = data->parameters.organizationIdentifier) {
        const auto source = BarrelSource::organization(*organization);
        const auto lists = environment.barrels.focusBarrelItemsBySource();
        if (lists.contains(source))
            environment.barrels.addFocusBarrelItem(barrel, source);
    }
}

// The property events of both kinds: the partial's one member, when present, goes to its
// operation; a missing member never clears the property.
template <class Partial>
void updateProperty(Kind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    // Partial is the project or styleguide partial, chosen by handleBarrelEvent from the kind.
    const auto data = decodeEventData<Partial>(event);
    if (!data)
        return;
    const auto barrel = data->parameters.barrel(environment.barrels);
    if (!barrel)
        return;
    const Partial& partial = data->body;
    auto& barrels = environment.barrels;
    switch (kind) {
    case Kind::updateProjectDensityScale:
    case Kind::updateStyleguideDensityScale:
        if (partial.densityScale)
            barrels.updateDensityScale(*barrel, *partial.densityScale);
        break;
    case Kind::updateProjectName:
    case Kind::updateStyleguideName:
        if (partial.name)
            barrels.updateName(*barrel, *partial.name);
        break;
    case Kind::updateProjectDescription:
    case Kind::updateStyleguideDescription:
        if (partial.description)
            barrels.updateDescription(*barrel, *partial.description);
        break;
    case Kind::updateProjectThumbnail:
    case Kind::updateStyleguideThumbnail:
        if (partial.thumbnailURL)
            barrels.updateThumbnailURL(*barrel, *partial.thumbnailURL);
        break;
    case Kind::updateProjectUpdated:
    case Kind::updateStyleguideUpdated:
        if (partial.updateDate)
            barrels.updateUpdateDate(*barrel, *partial.updateDate);
        break;
    // Kinds that handleBarrelEvent routes here are all handled above; any other kind changes
    // nothing.
    default:
        break;
    }
}

void updateAccessibility(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<Quendle::Project::Partial>(event);
    // An event without "isPublic", or one naming a barrel that is not a project, is ignored.
    if (!data || !data->body.isPublic)
        return;
    if (const auto project
        = std::dynamic_pointer_cast<Quendle::Project>(data->parameters.barrel(environment.barrels)))
        environment.barrels.setIsPublic(*data->body.isPublic, *project);
}

void changeParent(const PusherEvent& event, const PushEnvironment& environment, bool removing)
{
    const auto data = decodeEventData<Quendle::Styleguide::Partial>(event);
    if (!data)
        return;
    const auto styleguide = std::dynamic_pointer_cast<Quendle::Styleguide>(
        data->parameters.barrel(environment.barrels));
    if (!styleguide)
        return;
    // Removal ignores the decoded body.
    if (removing) {
        environment.barrels.detachStyleguideFromParent(*styleguide);
        return;
    }
    // Missing ancestors are passed as an empty list; the parent identifier is passed as decoded.
    environment.barrels.attachStyleguide(*styleguide, data->body.parentIdentifier,
        data->body.ancestorIdentifiers.value_or(std::vector<Quendle::Identifier>()));
}

struct DeleteConnectedComponentItemBody
{
    Quendle::Identifier identifier;

    static DeleteConnectedComponentItemBody decode(const Quendle::Decoder& decoder)
    {
        // The body's only field is the identifier under "cid".
        return { decoder.decode<Quendle::Identifier>("cid") };
    }
};

struct JiraWorkspaceBody
{
    std::string url;
    std::optional<std::string> name;

    static JiraWorkspaceBody decode(const Quendle::Decoder& decoder)
    {
        auto url = decoder.decode<std::string>("newDeploymentUrl");
        // The URL must parse in strict mode and must not be empty; otherwise decoding throws a
        // dataCorrupted error.
        if (!QUrl(QString::fromStdString(url), QUrl::StrictMode).isValid() || url.empty())
            throw decoder.error(Quendle::DecodingError::Kind::dataCorrupted, "Invalid URL string.");
        // "workspaceName" is optional. When it is absent, the name is later set to none, which
        // clears the stored name.
        return { std::move(url), decoder.decodeIfPresent<std::string>("workspaceName") };
    }
};

// The list is fetched again; once it is stored, its change (and its metadata's) is announced.
void refetchConnectedComponents(
    const PusherEvent& event, const PushEnvironment& environment, bool withMetadata)
{
    const auto data = decodeEventData<EmptyDataBody>(event);
    if (!data)
        return;
    const auto barrel = data->parameters.barrel(environment.barrels);
    if (!barrel)
        return;
    environment.barrels.fetchConnectedComponents(barrel, nullptr, true,
        [barrel, center = &environment.center, withMetadata](const std::optional<Error>& error) {
            if (error)
                return;
            // The metadata change is posted before the connected-components change.
            if (withMetadata)
                ModelChangeNotification::post(
                    *center, BarrelNotification::metadataDidChange, QStringList(), barrel.get());
            ModelChangeNotification::post(*center, BarrelNotification::didChange,
                { BarrelNotification::KeyPath::connectedComponents }, barrel.get());
        });
}

void clearConnectedComponents(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<EmptyDataBody>(event);
    if (!data)
        return;
    const auto barrel = data->parameters.barrel(environment.barrels);
    if (!barrel)
        return;
    // Metadata is dropped and announced before the list is reset.
    barrel->metadata = nullptr;
    ModelChangeNotification::post(
        environment.center, BarrelNotification::metadataDidChange, QStringList(), barrel.get());
    environment.barrels.resetConnectedComponents(*barrel);
}

void removeConnectedComponent(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<DeleteConnectedComponentItemBody>(event);
    if (!data)
        return;
    const auto barrel = data->parameters.barrel(environment.barrels);
    // A barrel whose connected-component list is not loaded is left alone.
    if (!barrel || !barrel->connectedComponents())
        return;
    const auto& components = *barrel->connectedComponents();
    const auto found
        = std::find_if(components.begin(), components.end(), [&](const auto& component) {
              return component && component->identifier() == data->body.identifier;
          });
    if (found != components.end())
        removeConnectedComponents(*barrel, { *found }, environment.center, true);
}

std::shared_ptr<Quendle::Styleguide::LinkedProject> linkedEntry(const Quendle::Project& project)
{
    // The entry is built from the project's current identifier, name, update date and kind.
    return std::make_shared<Quendle::Styleguide::LinkedProject>(
        project.identifier, project.name, project.updateDate, project.kind);
}

void changeStyleguideLink(
    const PusherEvent& event, const PushEnvironment& environment, bool linking)
{
    const auto data = decodeEventData<Quendle::Project::Partial>(event);
    // Both linking and unlinking need a decoded link, because unlinking reads the styleguide
    // identifier from it.
    if (!data || !data->body.styleguideLink)
        return;
    const auto project
        = std::dynamic_pointer_cast<Quendle::Project>(data->parameters.barrel(environment.barrels));
    if (!project)
        return;
    auto& barrels = environment.barrels;
    const auto& link = data->body.styleguideLink;
    if (!linking) {
        // Unlinking clears the project's link and removes the project from that styleguide's list.
        barrels.setStyleguideLink(nullptr, *project);
        barrels.removeLinkedProject(linkedEntry(*project), link->styleguideIdentifier);
        return;
    }
    // The previous link is read before setStyleguideLink replaces it.
    const auto previous = project->styleguideLink;
    barrels.setStyleguideLink(link, *project);
    // A project uses one styleguide: the one it leaves no longer lists it.
    if (previous && previous->styleguideIdentifier != link->styleguideIdentifier)
        barrels.removeLinkedProject(linkedEntry(*project), previous->styleguideIdentifier);
    // Announced again, the entry is replaced where it stands rather than listed twice.
    const auto& lists = barrels.linkedProjectsByStyleguideIdentifier();
    if (const auto list = lists.find(link->styleguideIdentifier); list != lists.end()) {
        const auto& entries = list->second;
        const auto listed = std::find_if(entries.begin(), entries.end(),
            [&](const auto& entry) { return entry && entry->identifier == project->identifier; });
        if (listed != entries.end()) {
            // The fresh entry goes back where the old one stood, or at 0 when removal reports no
            // position.
            const auto at = barrels.removeLinkedProject(*listed, link->styleguideIdentifier);
            barrels.insertLinkedProject(
                linkedEntry(*project), at.value_or(0), link->styleguideIdentifier);
            return;
        }
    }
    // A project not yet listed there goes to the end of the styleguide's list.
    barrels.appendLinkedProject(linkedEntry(*project), link->styleguideIdentifier);
}

void setWorkflowStatus(const PusherEvent& event, const PushEnvironment& environment, bool clearing)
{
    std::shared_ptr<Quendle::Barrel> barrel;
    std::shared_ptr<Quendle::WorkflowStatus> status;
    // Clearing passes a null status. A setting event whose decoded status is null is dropped
    // rather than clearing the status.
    if (clearing) {
        if (const auto data = decodeEventData<EmptyDataBody>(event))
            barrel = data->parameters.barrel(environment.barrels);
    } else if (const auto data = decodeEventData<std::shared_ptr<Quendle::WorkflowStatus>>(event)) {
        barrel = data->parameters.barrel(environment.barrels);
        status = data->body;
        if (!status)
            return;
    }
    if (barrel)
        environment.barrels.updateWorkflowStatus(*barrel, status);
}

void updateJiraDeployment(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<JiraWorkspaceBody>(event);
    if (!data)
        return;
    const auto barrel = data->parameters.barrel(environment.barrels);
    if (!barrel || !barrel->jiraIntegrationWorkspace)
        return;
    // The workspace object the barrel refers to is edited through the pointer and then handed to
    // updateJiraIntegrationWorkspace.
    auto workspace = barrel->jiraIntegrationWorkspace;
    workspace->name = data->body.name;
    workspace->url = data->body.url;
    environment.barrels.updateJiraIntegrationWorkspace(*barrel, workspace);
}

// Connected components, styleguide links, workflow statuses and Jira addresses.
void applyLinkEvent(Kind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    switch (kind) {
    case Kind::updateProjectConnectedComponents:
    case Kind::updateStyleguideConnectedComponents:
        refetchConnectedComponents(event, environment, true);
        break;
    case Kind::createProjectConnectedComponentItem:
    case Kind::createStyleguideConnectedComponentItem:
        refetchConnectedComponents(event, environment, false);
        break;
    case Kind::deleteProjectConnectedComponents:
    case Kind::deleteStyleguideConnectedComponents:
        clearConnectedComponents(event, environment);
        break;
    case Kind::deleteProjectConnectedComponentItem:
    case Kind::deleteStyleguideConnectedComponentItem:
        removeConnectedComponent(event, environment);
        break;
    case Kind::updateProjectStyleguideLink:
        changeStyleguideLink(event, environment, true);
        break;
    case Kind::removeProjectStyleguideLink:
        changeStyleguideLink(event, environment, false);
        break;
    case Kind::updateProjectWorkflowStatus:
    case Kind::updateStyleguideWorkflowStatus:
        setWorkflowStatus(event, environment, false);
        break;
    case Kind::deleteProjectWorkflowStatus:
    case Kind::deleteStyleguideWorkflowStatus:
        setWorkflowStatus(event, environment, true);
        break;
    case Kind::updateJiraDeploymentUrl:
        updateJiraDeployment(event, environment);
        break;
    // Any other kind that reaches here changes nothing.
    default:
        break;
    }
}

} // namespace

std::optional<BarrelEventName> barrelEventName(std::string_view name)
{
    // The lookup relies on barrelEventNames listing the names in enumerator order.
    return lookUpEventName<BarrelEventName>(barrelEventNames, name);
}

void handleBarrelEvent(
    BarrelEventName kind, const PusherEvent& event, const PushEnvironment& environment)
{
    using LinkStatus = Quendle::Project::StyleguideLink::Status;
    switch (kind) {
    case Kind::activateProject:
    case Kind::activateStyleguide:
        setStatus(event, environment, Quendle::Barrel::Status::active, LinkStatus::active);
        break;
    case Kind::archiveProject:
    case Kind::archiveStyleguide:
        setStatus(event, environment, Quendle::Barrel::Status::archived, LinkStatus::archived);
        break;
    // Copies, creations and finished onboarding projects all go through the same insertion.
    case Kind::copyProject:
    case Kind::createProject:
    case Kind::finalizeOnboardingProject:
        createProject(event, environment);
        break;
    case Kind::copyStyleguide:
    case Kind::createStyleguide:
        createStyleguide(event, environment);
        break;
    case Kind::deleteProject:
        deleteBarrel(event, environment, true);
        break;
    case Kind::deleteStyleguide:
        deleteBarrel(event, environment, false);
        break;
    case Kind::addProjectToOrganizationMemberFocus:
    case Kind::addStyleguideToOrganizationMemberFocus:
        changeFocus(event, environment, true);
        break;
    case Kind::removeProjectFromOrganizationMemberFocus:
    case Kind::removeStyleguideFromOrganizationMemberFocus:
        changeFocus(event, environment, false);
        break;
    case Kind::updateProjectAccessibility:
        updateAccessibility(event, environment);
        break;
    case Kind::updateProjectDensityScale:
    case Kind::updateProjectName:
    case Kind::updateProjectDescription:
    case Kind::updateProjectThumbnail:
    case Kind::updateProjectUpdated:
        updateProperty<Quendle::Project::Partial>(kind, event, environment);
        break;
    case Kind::updateStyleguideDensityScale:
    case Kind::updateStyleguideName:
    case Kind::updateStyleguideDescription:
    case Kind::updateStyleguideThumbnail:
    case Kind::updateStyleguideUpdated:
        updateProperty<Quendle::Styleguide::Partial>(kind, event, environment);
        break;
    case Kind::removeStyleguideParent:
        changeParent(event, environment, true);
        break;
    case Kind::updateStyleguideParent:
        changeParent(event, environment, false);
        break;
    // Every kind not listed above, including connected components, links, workflow statuses and
    // the Jira address, goes to applyLinkEvent.
    default:
        applyLinkEvent(kind, event, environment);
        break;
    }
}

} // namespace Moxary
