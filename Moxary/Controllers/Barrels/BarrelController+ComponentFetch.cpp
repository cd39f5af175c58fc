/*
 * Fetches per-barrel data from the service: component sections of projects, connected components
 * of barrels and of unloaded ancestor styleguides, connected components served by a local
 * companion, and the projects linked to a styleguide. The service fetches queue each completion
 * under the barrel's identifier in a request table. They send at most one request per identifier
 * while one is registered, and answer all queued completions together when it ends.
 * Connected-component fetches add follow-ups, so a forced fetch made during a request gets a fresh
 * answer.
 */
#include "BarrelController.h"

#include "Barrel+Additions.h"
#include "BarrelNotification.h"
#include "BarrelResponses.h"
#include "BarrelRequests.h"
#include "LocalConnectedComponentsController.h"

#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/ConnectedComponent.h>
#include <Quendle/Metadata.h>
#include <Quendle/Project.h>

namespace Moxary {

namespace {

// Log context naming the barrel as a project or a styleguide by its raw identifier.
Logger::UserInfo logInfo(bool isProject, const Quendle::Identifier& identifier)
{
    return { { QLatin1String(isProject ? Logger::UserInfoKey::projectID : Logger::UserInfoKey::styleguideID),
        QString::fromStdString(identifier.rawValue) } };
}

} // namespace

void BarrelController::fetchComponentSections(
    const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion)
{
    // A null barrel returns without calling completion. A styleguide has no component sections and
    // is answered with success at once.
    if (!barrel)
        return;
    if (!classKind(*barrel).isProject()) {
        if (completion)
            completion(std::nullopt);
        return;
    }
    const Quendle::Identifier identifier = barrel->identifier;
    // The completion is queued before the checks below, so each outcome answers this caller
    // together with any others waiting on the same identifier.
    if (completion)
        m_componentSectionsRequests.blocks[identifier].push_back(std::move(completion));
    // A barrel the controller no longer holds gets barrelNotAvailableError for every waiting
    // completion.
    if (!this->barrel(identifier)) {
        answerWaiting(m_componentSectionsRequests, identifier,
            [&] { return barrelNotAvailableError(*barrel); });
        return;
    }
    if (barrel->componentSections()) {
        answerWaiting(m_componentSectionsRequests, identifier, [] { return std::nullopt; });
        return;
    }
    // A request is in flight, so the queued completion is answered when that request ends.
    if (m_componentSectionsRequests.tasks.contains(identifier))
        return;
    NetworkClient::RequestDescription description;
    description.path = QStringLiteral("projects/") + NetworkClient::pathSegment(identifier.rawValue)
        + QStringLiteral("/componentSections");
    description.loggerInfo = logInfo(true, identifier);
    sendRegistered<ComponentSectionsResponse>(m_componentSectionsRequests, identifier, description,
        QStringLiteral("ComponentSectionsResponse"), [this, barrel](auto result, auto waiting) {
            if (auto* error = std::get_if<Error>(&result)) {
                answer(waiting, *error);
                return;
            }
            // The sections are stored and the change posted before waiting callers are answered,
            // so those callers see the new sections.
            barrel->setComponentSections(std::get<0>(result)->componentSections);
            ModelChangeNotification::post(*m_center, BarrelNotification::componentSectionsDidChange,
                ChangeType::reload, std::nullopt, {}, barrel.get());
            answer(waiting, std::nullopt);
        });
}

// Sends the connected-components request for identifier under v2/projects or v2/styleguides and
// hands the answer to store. A context barrel adds a header named for its kind that carries its
// identifier.
void BarrelController::startConnectedComponentsRequest(const Quendle::Identifier& identifier,
    bool isProject, const std::shared_ptr<Quendle::Barrel>& contextBarrel,
    std::function<void(const ConnectedComponents&, bool notFound)> store)
{
    NetworkClient::RequestDescription description;
    description.path = (isProject ? QStringLiteral("v2/projects/") : QStringLiteral("v2/styleguides/"))
        + NetworkClient::pathSegment(identifier.rawValue) + QStringLiteral("/connectedcomponents");
    description.loggerInfo = logInfo(isProject, identifier);
    if (contextBarrel) {
        description.headers.append({ classKind(*contextBarrel).headerName().toLatin1(),
            QByteArray::fromStdString(contextBarrel->identifier.rawValue) });
    }
    sendRegistered<ConnectedComponentsResponse>(m_connectedComponentsRequests, identifier,
        description, QStringLiteral("ConnectedComponentsResponse"),
        [this, identifier, store = std::move(store)](auto result, auto waiting) {
            if (auto* error = std::get_if<Error>(&result)) {
                // The service has no record of connected components for this barrel: none.
                if (NetworkFailure::responseCode(*error) != 404) {
                    answer(waiting, *error);
                } else {
                    store(ConnectedComponents {
                              std::vector<std::shared_ptr<Quendle::ConnectedComponent>>(), nullptr },
                        true);
                    answer(waiting, std::nullopt);
                }
            } else {
                const auto& response = std::get<0>(result);
                store(ConnectedComponents { response->connectedComponents, response->metadata }, false);
                answer(waiting, std::nullopt);
            }
            // A forced fetch asked while this request was in flight gets a request of its own.
            if (auto followUp = m_connectedComponentsFollowUps.extract(identifier); !followUp.empty()) {
                auto& [start, completions] = followUp.mapped();
                for (auto& completion : completions)
                    m_connectedComponentsRequests.enqueue(identifier, std::move(completion));
                start();
            }
        });
}

void BarrelController::fetchConnectedComponents(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::Barrel>& contextBarrel, bool force, Completion completion)
{
    if (!barrel)
        return;
    const Quendle::Identifier identifier = barrel->identifier;
    // Records whether this call queued a completion; the forced path below needs this to move that
    // exact completion.
    const bool waits = static_cast<bool>(completion);
    if (waits)
        m_connectedComponentsRequests.blocks[identifier].push_back(std::move(completion));
    if (!this->barrel(identifier)) {
        answerWaiting(m_connectedComponentsRequests, identifier,
            [&] { return barrelNotAvailableError(*barrel); });
        return;
    }
    // Without force, components already held are answered at once; with force, a new request is
    // made.
    if (!force && barrel->connectedComponents()) {
        answerWaiting(m_connectedComponentsRequests, identifier, [] { return std::nullopt; });
        return;
    }
    if (m_connectedComponentsRequests.tasks.contains(identifier)) {
        // The answer in flight may predate the change that forced this fetch: one more request
        // follows it, whatever number of forced callers arrive meanwhile.
        if (force) {
            // Each forced caller overwrites the same starter, so three forced calls during one
            // request still produce only one follow-up request.
            auto& followUp = m_connectedComponentsFollowUps[identifier];
            followUp.first = [this, barrel, contextBarrel] { fetchConnectedComponents(barrel, contextBarrel, true, nullptr); };
            if (waits) {
                auto& waiting = m_connectedComponentsRequests.blocks[identifier];
                // This caller's completion leaves the current request's queue and waits for the
                // follow-up. It is therefore answered only with data newer than the change that
                // forced the fetch.
                followUp.second.push_back(std::move(waiting.back()));
                waiting.pop_back();
            }
        }
        return;
    }
    startConnectedComponentsRequest(identifier, classKind(*barrel).isProject(), contextBarrel,
        [barrel](const ConnectedComponents& answer, bool notFound) {
            // On a 404 the components become empty, but the barrel's metadata is left as it was.
            barrel->setConnectedComponents(answer.components);
            if (!notFound)
                barrel->metadata = answer.metadata;
        });
}

// Serves an ancestor styleguide that has no loaded barrel, so the answer goes to the ancestor
// store rather than to a barrel. It shares the request table, keyed by identifier, with the barrel
// overload. It has no held-data or force checks, so each call without a request in flight sends
// one.
void BarrelController::fetchConnectedComponents(const Quendle::Identifier& styleguideIdentifier,
    const std::shared_ptr<Quendle::Barrel>& requestingBarrel, Completion completion)
{
    if (completion)
        m_connectedComponentsRequests.blocks[styleguideIdentifier].push_back(std::move(completion));
    if (m_connectedComponentsRequests.tasks.contains(styleguideIdentifier))
        return;
    startConnectedComponentsRequest(styleguideIdentifier, false, requestingBarrel,
        [this, styleguideIdentifier](const ConnectedComponents& answer, bool notFound) {
            auto& stored = m_ancestorConnectedComponents[styleguideIdentifier];
            stored.components = answer.components;
            if (!notFound)
                stored.metadata = answer.metadata;
        });
}

std::optional<BarrelController::ConnectedComponents> BarrelController::ancestorConnectedComponents(
    const Quendle::Identifier& styleguideIdentifier) const
{
    // Returns nothing until a fetch by identifier has stored an answer for the styleguide.
    const auto it = m_ancestorConnectedComponents.find(styleguideIdentifier);
    if (it == m_ancestorConnectedComponents.end())
        return std::nullopt;
    return it->second;
}

void BarrelController::fetchLocalConnectedComponents(
    const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion)
{
    if (!barrel)
        return;
    // The companion is addressed on the loopback host at its own port, and the full encoded URL
    // becomes the request path. These requests are not deduplicated through a request table.
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(LocalConnectedComponentsController::companionPort());
    url.setPath(QStringLiteral("/v2/") + classKind(*barrel).pathSegment() + QLatin1Char('/')
            + NetworkClient::pathSegment(barrel->identifier.rawValue) + QStringLiteral("/connectedcomponents"),
        QUrl::StrictMode);
    NetworkClient::RequestDescription description;
    description.path = url.toString(QUrl::FullyEncoded);
    const Quendle::Identifier identifier = barrel->identifier;
    networkClient().send<std::shared_ptr<ConnectedComponentsResponse>>(description,
        modelResponseDecoder<ConnectedComponentsResponse>(QStringLiteral("ConnectedComponentsResponse")),
        &m_replyContext, [identifier, completion = std::move(completion)](auto result) {
            if (auto* error = std::get_if<Error>(&result)) {
                if (completion)
                    completion(*error);
                return;
            }
            auto& store = LocalConnectedComponentsController::shared().connectedComponentsByBarrelIdentifier;
            // A response without components removes the barrel's entry from the local store rather
            // than keeping an old list.
            if (const auto& components = std::get<0>(result)->connectedComponents)
                store[identifier] = *components;
            else
                store.erase(identifier);
            if (completion)
                completion(std::nullopt);
        });
}

void BarrelController::fetchLinkedProjects(
    const std::shared_ptr<Quendle::Styleguide>& styleguide, Completion completion)
{
    if (!styleguide)
        return;
    const Quendle::Identifier identifier = styleguide->identifier;
    // Once linked projects are cached for the styleguide, they are answered at once and never
    // refetched here. A failed request leaves no entry.
    if (m_linkedProjectsByStyleguideIdentifier.contains(identifier)) {
        if (completion)
            completion(std::nullopt);
        return;
    }
    if (completion)
        m_linkedProjectsRequests.blocks[identifier].push_back(std::move(completion));
    if (m_linkedProjectsRequests.tasks.contains(identifier))
        return;
    NetworkClient::RequestDescription description;
    description.path = QStringLiteral("styleguides/") + NetworkClient::pathSegment(identifier.rawValue)
        + QStringLiteral("/projects");
    sendRegistered<LinkedProjectsResponse>(m_linkedProjectsRequests, identifier, description,
        QStringLiteral("LinkedProjectsResponse"), [this, identifier](auto result, auto waiting) {
            if (auto* error = std::get_if<Error>(&result)) {
                m_linkedProjectsByStyleguideIdentifier.erase(identifier);
                answer(waiting, *error);
                return;
            }
            m_linkedProjectsByStyleguideIdentifier[identifier] = std::get<0>(result)->projects;
            answer(waiting, std::nullopt);
            // Posted after the waiting callers are answered, with the controller as sender.
            ModelChangeNotification::post(*m_center, linkedProjectsDidChangeNotification,
                ChangeType::reload, std::nullopt, {}, this);
        });
}

} // namespace Moxary
