/*
 * Fetches from the service what it knows about a project's components and stores it in the
 * project's maps, keyed by source identifier. The public fetches work out which identifiers are
 * still missing; fetchStatistics sends those in one POST, and the reply is decoded into one of the
 * reply structs. storeAll merges the decoded values into a map, and postStatus announces the
 * status of one announced source identifier. Network callbacks hold the project only weakly: if it
 * is gone, nothing is stored or posted, but the completion still runs. No code path here removes
 * an entry from these maps.
 */
#include "Project+ComponentStatisticsActions.h"

#include <Moxary/Controllers/Screens/ScreenActionSupport.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentUsageStatistics.h>
#include <Quendle/Decoder.h>
#include <Quendle/Project.h>
#include <Quendle/VirtualComponent.h>
#include <Quendle/VirtualComponentUsageStatistics.h>

#include <QVariantList>

namespace Moxary::ComponentStatisticsActions {

namespace {

using Quendle::Identifier;
using Quendle::Project;
using ProjectRef = std::weak_ptr<Project>;

// The replies: each has its one key, and a reply without it fails the request.
struct VirtualComponentsReply
{
    std::vector<std::shared_ptr<Quendle::VirtualComponent>> virtualComponents;
    static VirtualComponentsReply decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::vector<std::shared_ptr<Quendle::VirtualComponent>>>(
            "virtualComponents") };
    }
};

// Decodes statistics values rather than component records.
struct ComponentStatisticsReply
{
    std::vector<std::shared_ptr<Quendle::ComponentUsageStatistics>> components;
    static ComponentStatisticsReply decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::vector<std::shared_ptr<Quendle::ComponentUsageStatistics>>>(
            "components") };
    }
};

// Uses the same key, "virtualComponents", as VirtualComponentsReply, but each element is decoded
// as usage statistics.
struct VirtualComponentStatisticsReply
{
    std::vector<std::shared_ptr<Quendle::VirtualComponentUsageStatistics>> virtualComponents;
    static VirtualComponentStatisticsReply decode(const Quendle::Decoder& decoder)
    {
        return {
            decoder.decode<std::vector<std::shared_ptr<Quendle::VirtualComponentUsageStatistics>>>(
                "virtualComponents")
        };
    }
};

// Only the project identifier goes through segment; `rest` is appended as given. For example,
// identifier "p1" with rest "/components/stats" gives "projects/p1" followed by that rest.
QString projectPath(const Project& project, const QString& rest)
{
    return QStringLiteral("projects/") + segment(project.identifier.rawValue) + rest;
}

// A value for a source identifier already present replaces the old one.
template <class T>
void storeAll(Project::StatisticsMap<T>& map, const std::vector<std::shared_ptr<T>>& values)
{
    // Null values are skipped. If two values in one reply share a source identifier, the later one
    // stays in the map.
    for (const auto& each : values) {
        if (each)
            map[each->sourceIdentifier()] = each;
    }
}

// Keeps the input order, so the request lists identifiers in the order the filters produced them.
QVariantList strings(const Identifiers& identifiers)
{
    QVariantList list;
    for (const auto& identifier : identifiers)
        list.append(QString::fromStdString(identifier.rawValue));
    return list;
}

// The source key is always ChangeSource::unspecified. The type key carries changeType as an int,
// and the source identifier key is left out when there is none.
void postStatus(const Project& project, Status status,
    const std::optional<Identifier>& sourceIdentifier, ChangeType changeType,
    NotificationCenter& center)
{
    QVariantHash userInfo;
    userInfo.insert(QLatin1String(ModelChangeNotification::typeKey), static_cast<int>(changeType));
    userInfo.insert(QLatin1String(ModelChangeNotification::sourceKey),
        static_cast<int>(ChangeSource::unspecified));
    userInfo.insert(QLatin1String(statusKey), static_cast<int>(status));
    if (sourceIdentifier)
        userInfo.insert(
            QLatin1String(sourceIdentifierKey), QString::fromStdString(sourceIdentifier->rawValue));
    center.post(didChangeNotification, &project, userInfo);
}

// A null component and a component without a source identifier both give nullopt.
std::optional<Identifier> sourceOf(const Quendle::Component* component)
{
    return component ? component->sourceIdentifier() : std::nullopt;
}

// Never returns Status::processing. It is remote only when a source is given and the map already
// holds it, so calling it after a store reflects the new entry.
Status componentStatus(const Project& project, const std::optional<Identifier>& source)
{
    return source && project.componentUsageStatisticsBySourceIdentifiers.contains(*source)
        ? Status::finishedWithRemote
        : Status::finishedWithLocal;
}

// The shape both statistics fetches share: filter, post and stop, or ask, store and post.
template <class Reply>
void fetchStatistics(const std::shared_ptr<Project>& project, const Identifiers& missing,
    const QString& path, const QString& key, const QString& typeName,
    std::function<void(Project&, const Reply&)> store, std::function<void(Project&)> postUnchanged,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    // With nothing missing, no request is made, and the reload post here is the only signal the
    // caller gets.
    if (missing.empty()) {
        postUnchanged(*project);
        return;
    }
    // The body maps `key` to the missing identifiers as strings. For example, missing {a, b} with
    // key "componentIds" gives componentIds: ["a", "b"].
    NetworkClient::RequestDescription description;
    description.method = "POST";
    description.path = projectPath(*project, path);
    description.parameters = NetworkClient::Parameters { { key, strings(missing) } };
    // The project is captured weakly, so a pending request does not keep it alive.
    environment.client.send(description, modelValueDecoder<Reply>(typeName), nullptr,
        [weak = ProjectRef(project), store = std::move(store),
            postUnchanged = std::move(postUnchanged),
            done = boundCompletion(environment, std::move(block))](NetworkResult<Reply> result) {
            // If the project went away, neither store nor postUnchanged runs, but done is still
            // called.
            const auto project = weak.lock();
            const auto* error = std::get_if<Error>(&result);
            if (project) {
                // A failure still posts a reload. The status is then remote only for a source
                // stored by an earlier fetch.
                if (error)
                    postUnchanged(*project);
                else
                    store(*project, std::get<Reply>(result));
            }
            // The check allows an empty bound completion. The caller receives only the error,
            // never the decoded reply.
            if (done)
                done(error ? std::optional<Error>(*error) : std::nullopt);
        });
}

} // namespace

// Filters on source identifier but returns each component's own identifier. Two components sharing
// a source without statistics are both listed.
Identifiers componentIdentifiersWithoutStatistics(
    const Project& project, const Components& components)
{
    Identifiers result;
    for (const auto& component : components) {
        const auto source = sourceOf(component.get());
        if (source && !project.componentUsageStatisticsBySourceIdentifiers.contains(*source))
            result.push_back(component->identifier());
    }
    return result;
}

// Duplicate input identifiers are kept, so each can appear more than once in the request.
Identifiers sourceIdentifiersWithoutVirtualStatistics(
    const Project& project, const Identifiers& sourceIdentifiers)
{
    Identifiers result;
    for (const auto& source : sourceIdentifiers) {
        if (!project.virtualComponentUsageStatisticsBySourceIdentifiers.contains(source))
            result.push_back(source);
    }
    return result;
}

// A null component gives finishedWithLocal.
Status componentStatus(const Project& project, const Quendle::Component* component)
{
    return componentStatus(project, sourceOf(component));
}

Status virtualComponentStatus(
    const Project& project, const std::optional<Identifier>& sourceIdentifier)
{
    return sourceIdentifier
            && project.virtualComponentUsageStatisticsBySourceIdentifiers.contains(
                *sourceIdentifier)
        ? Status::finishedWithRemote
        : Status::finishedWithLocal;
}

void postComponentStatisticsStatus(const Project& project, const Quendle::Component* component,
    ChangeType changeType, NotificationCenter& center)
{
    postStatus(
        project, componentStatus(project, component), sourceOf(component), changeType, center);
}

// Always posted as a reload; storeVirtualComponentStatistics posts the insert instead.
void postVirtualComponentStatisticsStatus(const Project& project,
    const std::optional<Identifier>& sourceIdentifier, NotificationCenter& center)
{
    postStatus(project, virtualComponentStatus(project, sourceIdentifier), sourceIdentifier,
        ChangeType::reload, center);
}

// Posts insert even when `statistics` is empty or holds only nulls.
void storeComponentStatistics(Project& project,
    const std::vector<std::shared_ptr<Quendle::ComponentUsageStatistics>>& statistics,
    const Quendle::Component* component, NotificationCenter& center)
{
    storeAll(project.componentUsageStatisticsBySourceIdentifiers, statistics);
    postComponentStatisticsStatus(project, component, ChangeType::insert, center);
}

void storeVirtualComponentStatistics(Project& project,
    const std::vector<std::shared_ptr<Quendle::VirtualComponentUsageStatistics>>& statistics,
    const std::optional<Identifier>& sourceIdentifier, NotificationCenter& center)
{
    storeAll(project.virtualComponentUsageStatisticsBySourceIdentifiers, statistics);
    postStatus(project, virtualComponentStatus(project, sourceIdentifier), sourceIdentifier,
        ChangeType::insert, center);
}

// Unlike the statistics fetches, this sends even when entries exist and posts no notification. The
// method is left unset on the description, and the path looks like
// "projects/P/screens/S/versions/V/virtualComponents".
ActionTask fetchVirtualComponents(const std::shared_ptr<Project>& project,
    const Identifier& screenIdentifier, const Identifier& versionIdentifier,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    NetworkClient::RequestDescription description;
    description.path = projectPath(*project,
        QStringLiteral("/screens/") + segment(screenIdentifier.rawValue)
            + QStringLiteral("/versions/") + segment(versionIdentifier.rawValue)
            + QStringLiteral("/virtualComponents"));
    auto sent = environment.client.send(description,
        modelValueDecoder<VirtualComponentsReply>(QStringLiteral("VirtualComponentsResponse")), nullptr,
        [weak = ProjectRef(project), done = boundCompletion(environment, std::move(block))](
            NetworkResult<VirtualComponentsReply> result) {
            // error stays nullopt when the project is gone, so done reports success even though
            // nothing was stored.
            std::optional<Error> error;
            if (const auto* failure = std::get_if<Error>(&result)) {
                error = *failure;
            } else if (const auto project = weak.lock()) {
                storeAll(project->virtualComponentsBySourceIdentifiers,
                    std::get<VirtualComponentsReply>(result).virtualComponents);
            }
            if (done)
                done(error);
        });
    // The request is moved into a shared Request and handed back as the action task.
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

void fetchComponentStatistics(const std::shared_ptr<Project>& project, const Components& components,
    const std::shared_ptr<Quendle::Component>& announced, const ModelActionEnvironment& environment,
    ActionCompletion block)
{
    // The post lambda captures this center by reference and runs inside the network callback, so
    // environment.center has to outlive the request.
    auto& center = environment.center;
    // Only the announced component's source identifier matters; the request does not keep it.
    const std::optional<Identifier> source = sourceOf(announced.get());
    // Status is computed when post is called, not now. After the store, the newly stored source
    // therefore reads as remote.
    const auto post = [&center, source](Project& project, ChangeType type) {
        postStatus(project, componentStatus(project, source), source, type, center);
    };
    // Sends component identifiers under "componentIds", but the reply is stored under source
    // identifiers.
    fetchStatistics<ComponentStatisticsReply>(
        project, componentIdentifiersWithoutStatistics(*project, components),
        QStringLiteral("/components/stats"), QStringLiteral("componentIds"),
        QStringLiteral("ComponentStatisticsResponse"),
        [post](Project& project, const ComponentStatisticsReply& reply) {
            // Stores before posting, so the insert post already sees the new entries.
            storeAll(project.componentUsageStatisticsBySourceIdentifiers, reply.components);
            post(project, ChangeType::insert);
        },
        [post](Project& project) { post(project, ChangeType::reload); }, environment,
        std::move(block));
}

void fetchVirtualComponentStatistics(const std::shared_ptr<Project>& project,
    const Identifiers& sourceIdentifiers, const std::optional<Identifier>& announced,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    auto& center = environment.center;
    // Sends source identifiers under "sourceIds". Success goes through
    // storeVirtualComponentStatistics as an insert; the empty and failure paths post a reload.
    fetchStatistics<VirtualComponentStatisticsReply>(
        project, sourceIdentifiersWithoutVirtualStatistics(*project, sourceIdentifiers),
        QStringLiteral("/virtualComponents/stats"), QStringLiteral("sourceIds"),
        QStringLiteral("VirtualComponentStatisticsResponse"),
        [&center, announced](Project& project, const VirtualComponentStatisticsReply& reply) {
            storeVirtualComponentStatistics(project, reply.virtualComponents, announced, center);
        },
        [&center, announced](
            Project& project) { postVirtualComponentStatisticsStatus(project, announced, center); },
        environment, std::move(block));
}

} // namespace Moxary::ComponentStatisticsActions
