/*
 * Fetches single workspace sections, lets repeated requests for one section share a single network
 * request, and drops pending ones with an error. It also lists a workspace's projects and
 * styleguides from the barrel controller, and adds a workspace through a chain of fetches. Section
 * requests are keyed by section in m_sectionRequests; each entry holds the waiting completions,
 * the running task and the workspace it belongs to. A reply answers an entry only if its task is
 * still the one stored there. Adding runs member profile, members, focus barrels, projects and
 * styleguides, then sections and detail, and only then lists the workspace.
 */
#include "OrganizationController.h"

#include "Organization+SectionActions.h"
#include "OrganizationResponses.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Barrels/CompletionGroup.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <algorithm>

namespace Moxary {

namespace {

std::shared_ptr<Quendle::Organization::Section> loadedSection(
    const Quendle::Organization& organization, const Quendle::Identifier& identifier)
{
    const auto& sections = organization.sections();
    if (!sections)
        return nullptr;
    // Null when the sections are not loaded or none has the identifier.
    const auto it = std::find_if(sections->begin(), sections->end(),
        [&](const auto& section) { return section->identifier == identifier; });
    return it == sections->end() ? nullptr : *it;
}

} // namespace

Error OrganizationController::alreadyAddedError()
{
    return Error(errorDomain(), alreadyAddedCode, QStringLiteral("Workspace is already added"));
}

void OrganizationController::fetchSection(const Quendle::Identifier& section,
    const Quendle::Identifier& organizationIdentifier, SectionCompletion completion)
{
    const auto organization = this->organization(organizationIdentifier);
    const auto inFlight = m_sectionRequests.find(section);
    // An unknown workspace is refused without disturbing a running request for the same section;
    // only this caller gets the error.
    if (!organization && inFlight != m_sectionRequests.end() && inFlight->second.task) {
        // A request for this section on behalf of a listed workspace is running; only this caller
        // is refused.
        if (completion)
            completion(nullptr, organizationNotAvailableError());
        return;
    }
    auto& request = m_sectionRequests[section];
    // Only the caller that opens a fresh entry records the workspace, and dropSectionRequests
    // later matches on it.
    if (request.blocks.empty() && !request.task)
        request.organization = organizationIdentifier;
    if (completion)
        request.blocks.push_back(std::move(completion));
    // Extracting the entry means each waiting completion runs once, and a later fetch of the
    // section starts a new entry.
    const auto answer = [this, section](const std::shared_ptr<Quendle::Organization::Section>& value,
                            const std::optional<Error>& error) {
        const auto node = m_sectionRequests.extract(section);
        if (node.empty())
            return;
        for (const auto& block : node.mapped().blocks)
            block(value, error);
    };
    // An unknown workspace with no request running answers every waiting caller with the error.
    if (!organization)
        return answer(nullptr, organizationNotAvailableError());
    // A section already loaded is answered at once without a request.
    if (const auto loaded = loadedSection(*organization, section))
        return answer(loaded, std::nullopt);
    // A request is already running, so this caller only waits for its reply.
    if (request.task)
        return;

    NetworkClient::RequestDescription description;
    description.path = QStringLiteral("organizations/") + NetworkClient::pathSegment(organizationIdentifier.rawValue)
        + QStringLiteral("/sections/") + NetworkClient::pathSegment(section.rawValue);
    description.loggerInfo = { { QStringLiteral("Organization Section ID"), QString::fromStdString(section.rawValue) } };
    // The token is filled only after send returns, and the reply compares it with the entry's
    // task, so a reply whose entry was dropped and recreated is ignored.
    auto token = std::make_shared<Task>();
    std::weak_ptr<Quendle::Organization> held = organization;
    auto sent = networkClient().send<std::shared_ptr<SectionResponse>>(description,
        modelResponseDecoder<SectionResponse>(QStringLiteral("SectionResponse")), &m_replyContext,
        [this, section, token, held](NetworkResult<std::shared_ptr<SectionResponse>> result) {
            // A request called off by a reset or a removal has had its callers answered already.
            const auto it = m_sectionRequests.find(section);
            if (it == m_sectionRequests.end() || it->second.task != *token)
                return;
            // The completions are taken and the entry erased before any runs, so a completion that
            // fetches the section again starts a new request.
            auto waiting = std::move(it->second.blocks);
            m_sectionRequests.erase(it);
            if (const auto* error = std::get_if<Error>(&result)) {
                for (const auto& block : waiting)
                    block(nullptr, *error);
                return;
            }
            const auto& reply = *std::get<0>(result);
            auto fetched = reply.section;
            // If the workspace is gone, the fetched section is still handed to the callers but
            // inserted nowhere.
            if (const auto organization = held.lock()) {
                // A section that arrived meanwhile (a push, a sections reply) is not added twice.
                if (const auto loaded = loadedSection(*organization, fetched->identifier)) {
                    fetched = loaded;
                } else {
                    const WorkspaceSectionContext context { notificationCenter(), this, &barrelController() };
                    // The section is inserted at the index that the reply gives.
                    insertSection(*organization, fetched, static_cast<qsizetype>(reply.index), true, context);
                }
            }
            for (const auto& block : waiting)
                block(fetched, std::nullopt);
        });
    *token = std::make_shared<NetworkClient::Request>(std::move(sent));
    // Storing the task makes later callers join this request and lets the reply recognise its
    // entry.
    m_sectionRequests[section].task = *token;
}

void OrganizationController::dropSectionRequests(
    const std::optional<Quendle::Identifier>& organization, const Error& error)
{
    // Matching entries are collected first and answered afterwards, so completions that start new
    // fetches do not change the map during the loop.
    std::vector<SectionRequest> dropped;
    for (auto it = m_sectionRequests.begin(); it != m_sectionRequests.end();) {
        // With no workspace given, every pending section request is dropped.
        if (!organization || it->second.organization == *organization) {
            dropped.push_back(std::move(it->second));
            it = m_sectionRequests.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& request : dropped) {
        if (request.task)
            request.task->cancel();
        for (const auto& block : request.blocks)
            block(nullptr, error);
    }
}

std::vector<std::shared_ptr<Quendle::Project>> OrganizationController::projects(
    const Quendle::Organization& organization) const
{
    // A workspace with no project list under its source gives an empty vector.
    const auto lists = barrelController().projectsBySource();
    const auto it = lists.find(BarrelSource::organization(organization.identifier));
    return it == lists.end() ? std::vector<std::shared_ptr<Quendle::Project>>() : it->second;
}

std::vector<std::shared_ptr<Quendle::Styleguide>> OrganizationController::styleguides(
    const Quendle::Organization& organization) const
{
    const auto lists = barrelController().styleguidesBySource();
    const auto it = lists.find(BarrelSource::organization(organization.identifier));
    return it == lists.end() ? std::vector<std::shared_ptr<Quendle::Styleguide>>() : it->second;
}

void OrganizationController::addOrganization(
    const std::shared_ptr<Quendle::Organization>& organization, DetailCompletion completion)
{
    if (!organization)
        return;
    // A missing organization list is treated like a workspace that is already listed.
    if (!m_organizations || this->organization(organization->identifier)) {
        if (completion)
            completion(alreadyAddedError());
        return;
    }
    const auto identifier = organization->identifier;
    const auto source = BarrelSource::organization(identifier);
    // Each step starts when the one before has succeeded; the first failure ends the chain.
    const auto failed = [this, organization, completion](const std::optional<Error>& error) {
        if (!error)
            return false;
        failAdding(organization, *error, completion);
        return true;
    };
    const auto loadSectionsAndDetails = [this, organization, completion, failed](const std::optional<Error>& error) {
        if (failed(error))
            return;
        // The group fires once sections and detail have both answered, and the workspace is listed
        // only if neither failed.
        auto group = CompletionGroup::make([this, organization, completion, failed](const std::optional<Error>& error) {
            if (!failed(error))
                finishAdding(organization, completion);
        });
        fetchSections(organization, std::nullopt, true, group->add());
        fetchDetail(organization, true, group->add());
        // Sealing after both adds lets the group fire only when all its completions are in.
        group->seal();
    };
    const auto loadBarrels = [this, source, failed, loadSectionsAndDetails](const std::optional<Error>& error) {
        if (failed(error))
            return;
        // Projects and styleguides are fetched together; their combined result starts the sections
        // and detail step.
        auto group = CompletionGroup::make(loadSectionsAndDetails);
        barrelController().fetchProjects(source, false, group->add());
        barrelController().fetchStyleguides(source, false, group->add());
        group->seal();
    };
    fetchMemberProfile(identifier,
        [this, identifier, source, failed, loadBarrels](const auto&, const std::optional<Error>& error) {
            if (failed(error))
                return;
            // The member list is a nicety here: without it the workspace still works.
            fetchMembers(identifier, [this, source, loadBarrels](const auto&, const auto&) {
                // Focus barrels are fetched whatever the members fetch returned.
                barrelController().fetchFocusBarrels(source, false, loadBarrels);
            });
        });
}

void OrganizationController::finishAdding(
    const std::shared_ptr<Quendle::Organization>& organization, const DetailCompletion& completion)
{
    // Two adds of one workspace may run at once; the later one to finish finds it listed.
    if (!m_organizations || this->organization(organization->identifier)) {
        if (completion)
            completion(alreadyAddedError());
        return;
    }
    auto organizations = *m_organizations;
    // The index is the old size, which is the position of the appended entry: with 3 workspaces
    // listed, it is 3.
    const auto index = static_cast<qint64>(organizations.size());
    organizations.push_back(organization);
    setOrganizations(std::move(organizations));
    ModelChangeNotification::post(notificationCenter(), organizationsDidChangeNotification, ChangeType::insert,
        index, QVariant::fromValue(static_cast<const void*>(organization.get())), this, ChangeSource::unspecified);
    const auto source = BarrelSource::organization(organization->identifier);
    // Personal projects and styleguides that appear in the new workspace's lists are removed from
    // the personal ones.
    if (const auto projects = barrelController().projectsBySource(); projects.contains(source))
        barrelController().removePersonalProjects(projects.at(source));
    if (const auto styleguides = barrelController().styleguidesBySource(); styleguides.contains(source))
        barrelController().removePersonalStyleguides(styleguides.at(source));
    if (completion)
        completion(std::nullopt);
}

void OrganizationController::failAdding(const std::shared_ptr<Quendle::Organization>& organization,
    const Error& error, const DetailCompletion& completion)
{
    Logger::log(Logger::Level::error, QStringLiteral("Adding organization failed"), error);
    // Nothing of a workspace that never made it into the list stays behind.
    if (!isListed(*organization)) {
        // Its stored state and its barrel source are removed so that a later add starts from
        // nothing.
        removeOrganizationState(*organization);
        barrelController().removeSource(BarrelSource::organization(organization->identifier));
    }
    if (completion)
        completion(error);
}

} // namespace Moxary
