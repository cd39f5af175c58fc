/*
 * Screen actions against the service. Each action builds a request description and sends it
 * through the context's network client, whose reply handler changes the model, posts notifications
 * and then calls the completion. Renaming, describing and deleting change the model before sending
 * and give sendUndoable a closure that reverts the change. A deletion records everything it takes
 * apart in a ScreenDeletion, so restoreDeletedScreens can put back screens, section places, flow
 * nodes, connectors, flow groups and variant group members. Creating and transferring change the
 * model only after the reply, and hold the source project weakly.
 */
#include "Project+ScreenActions.h"
#include "Project+ScreenModelUpdates.h"
#include "Screen+ModelUpdates.h"
#include "ScreenActionSupport.h"
#include "ScreenNotifications.h"
#include "ScreenReferenceEdits.h"
#include "VersionCollection+VersionActions.h"

#include <Moxary/Controllers/Flows/FlowNotifications.h>
#include <Moxary/Controllers/Components/VariantGroupNotifications.h>
#include <Moxary/Controllers/Barrels/Project+Additions.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Foundation/ErrorException.h>
#include <Moxary/Foundation/WhenAllOrFirstFailure.h>
#include <Quendle/Annotation.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/DetachedObjectError.h>
#include <Quendle/Dot.h>
#include <Quendle/Flow.h>
#include <Quendle/FlowConnector.h>
#include <Quendle/FlowGroup.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Snapshot.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/Version.h>

#include <QPromise>
#include <QVariantList>

#include <algorithm>
#include <map>
#include <unordered_set>

namespace Moxary {

namespace {

using Screens = std::vector<std::shared_ptr<Quendle::Screen>>;
namespace Edits = ScreenReferenceEdits;

// Collection path that the screen, create, delete and transfer paths all start from; a project
// identifier p gives projects/<segment(p)>/screens.
QString screensPath(const Quendle::Project& project)
{
    return QStringLiteral("projects/") + segment(project.identifier.rawValue)
        + QStringLiteral("/screens");
}

QString screenPath(const Quendle::Project& project, const Quendle::Screen& screen)
{
    return screensPath(project) + QLatin1Char('/') + segment(screen.identifier().rawValue);
}

// Log context attached to the note fetches, so that a logged failure names the screen.
Logger::UserInfo screenInfo(const Quendle::Screen& screen)
{
    return { { QString::fromLatin1(Logger::UserInfoKey::screenID),
        QString::fromStdString(screen.identifier().rawValue) } };
}

// True only when the project's loaded map holds this very object under its identifier. A null
// screen, an unloaded map, or a different object with the same identifier gives false, so fetched
// notes never land on a detached copy.
bool isLoadedScreen(const Quendle::Project& project, const std::shared_ptr<Quendle::Screen>& screen)
{
    const auto& loaded = project.screensByIdentifier();
    if (!loaded || !screen)
        return false;
    const auto found = loaded->find(screen->identifier());
    return found != loaded->end() && found->second == screen;
}

// Depth first over nested sections; stops at the first section with a non-empty component list.
bool sectionHasComponents(const Quendle::ComponentSection& section)
{
    if (section.components() && !section.components()->empty())
        return true;
    if (!section.sections())
        return false;
    return std::any_of(section.sections()->begin(), section.sections()->end(),
        [](const auto& child) { return sectionHasComponents(*child); });
}

// A barrel whose section list is null counts as having no components.
bool hasComponents(const Quendle::Barrel& barrel)
{
    const auto& sections = barrel.componentSections();
    return sections && std::any_of(sections->begin(), sections->end(), [](const auto& section) {
        return sectionHasComponents(*section);
    });
}

// A project whose screen map is not loaded counts as having no screens.
bool hasNoScreens(const Quendle::Project& project)
{
    return !project.screensByIdentifier() || project.screensByIdentifier()->empty();
}

// Null when the latest version, its snapshot or the snapshot's URL is missing; the callers skip
// the thumbnail change in that case.
std::optional<QUrl> latestSnapshotURL(const Quendle::Screen& screen)
{
    const auto& version = screen.latestVersion();
    if (!version || !version->snapshot() || !version->snapshot()->url)
        return std::nullopt;
    return QUrl(QString::fromStdString(*version->snapshot()->url));
}

// Renaming and describing share everything but the property.
using TextSetter
    = bool (*)(const Quendle::Project&, Quendle::Screen&, const std::string&, NotificationCenter&);

// Applies the setter locally first and sends nothing (nullopt) when either pointer is null or the
// setter returns false. Otherwise it sends a PUT of {key: text} to the screen path. The undo
// closure calls the same setter with the old text, so renaming from A to B reverts to A.
ActionRequest changeScreenText(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Screen>& screen, const std::string& text, const std::string& old,
    TextSetter set, const QString& key, ActionCompletion completion,
    const ModelActionContext& context)
{
    if (!project || !screen || !set(*project, *screen, text, context.notifications()))
        return std::nullopt;
    NetworkClient::RequestDescription description { .method = "PUT",
        .path = screenPath(*project, *screen),
        .parameters = NetworkClient::Parameters { { key, QString::fromStdString(text) } } };
    // The closure holds its own copies of the screen pointer, the old text, the setter and the
    // context, so it does not depend on the caller's arguments once this returns.
    return sendUndoable<Quendle::Project>(
        context, description, project,
        [screen, old, set, context](
            Quendle::Project& project) { set(project, *screen, old, context.notifications()); },
        std::move(completion));
}

// Replies of the screen requests: every key is required.
struct OpenNotesResponse
{
    bool hasOpenNotes = false;
    static OpenNotesResponse decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<bool>("hasOpenNotes") };
    }
};

struct AnnotationsResponse
{
    std::vector<std::shared_ptr<Quendle::Annotation>> annotations;
    static AnnotationsResponse decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::vector<std::shared_ptr<Quendle::Annotation>>>("annotations") };
    }
};

struct ScreenDotsResponse
{
    std::vector<std::shared_ptr<Quendle::Dot>> dots;
    static ScreenDotsResponse decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::vector<std::shared_ptr<Quendle::Dot>>>("dots") };
    }
};

struct FlowsResponse
{
    std::vector<std::shared_ptr<Quendle::Flow>> flows;
    static FlowsResponse decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::vector<std::shared_ptr<Quendle::Flow>>>("flows") };
    }
};

// Replaces one of a loaded screen's note lists with the service's and announces the whole list.
template <class Response>
ActionRequest fetchScreenNotes(const Quendle::Project& project,
    const std::shared_ptr<Quendle::Screen>& screen, const QString& prefix, const QString& suffix,
    const QString& typeName, void (*store)(Quendle::Screen&, Response&),
    const QString& notification, ActionCompletion completion, const ModelActionContext& context)
{
    // A screen that is not the project's loaded object gets no request, and the caller receives
    // nullopt.
    if (!isLoadedScreen(project, screen))
        return std::nullopt;
    // Path is prefix, then screen path, then suffix; for dots this gives
    // v2/projects/<p>/screens/<s>/dots.
    NetworkClient::RequestDescription description {
        .path = prefix + screenPath(project, *screen) + suffix, .loggerInfo = screenInfo(*screen)
    };
    return context.network().send<Response>(description, modelValueDecoder<Response>(typeName), nullptr,
        [screen, store, notification, context, completion = std::move(completion)](
            NetworkResult<Response> result) {
            // On success the decoded list replaces the screen's list and the notification names
            // the screen as its sender; on failure the model is left untouched.
            if (auto* response = std::get_if<Response>(&result)) {
                store(*screen, *response);
                context.notifications().post(notification, screen.get());
            }
            // errorOf gives the error or nullopt, so the completion runs on both outcomes.
            if (completion)
                completion(errorOf(result));
        });
}

} // namespace

// What a deletion took away, to put back when the service refuses it.
struct ScreenDeletion
{
    // For each section identifier, the (screen identifier, index) pairs of the given screens that
    // the section listed, in the order of the given screens.
    std::map<Quendle::Identifier, std::vector<std::pair<Quendle::Identifier, std::size_t>>>
        sectionPlaces;
    // The given screens that removeScreens reported as removed, in the given order.
    Screens removedScreens;
    // Variant groups that the deletion would leave with fewer than two members; they are removed
    // as a whole.
    std::vector<std::shared_ptr<Quendle::VariantGroup>> removedGroups;
    // For each variant group, in first-seen order, each removed member's identifier and its index
    // at the moment it was taken out.
    std::vector<
        std::pair<Quendle::Identifier, std::vector<std::pair<Quendle::Identifier, std::size_t>>>>
        memberPlaces;
    // The removed member objects; restore finds them by identifier.
    std::vector<std::shared_ptr<Quendle::VariantGroupScreen>> removedMembers;
    // For each flow with a node list, the nodes that showed a screen gone from the loaded map; the
    // entry is present even when it is empty.
    std::vector<std::pair<Quendle::Identifier, Quendle::Flow::Nodes>> removedNodes;
    // For each flow with a connector list, the connectors that had either end on one of that
    // flow's removed nodes.
    std::vector<std::pair<Quendle::Identifier, Quendle::Flow::Connectors>> removedConnectors;
    // For each flow, the (node identifier, group) pairs returned by
    // removeNodeIdentifiersFromGroups.
    std::vector<std::pair<Quendle::Identifier,
        std::vector<std::pair<Quendle::Identifier, std::shared_ptr<Quendle::Flow::Group>>>>>
        groupMemberships;
};

namespace {

// Linear lookup, so that memberPlaces keeps the groups in first-seen order. A group not yet
// present gets an empty entry appended. The caller uses the returned reference at once, before any
// other append could move it.
std::vector<std::pair<Quendle::Identifier, std::size_t>>& placesOf(
    ScreenDeletion& record, const Quendle::Identifier& group)
{
    for (auto& [identifier, places] : record.memberPlaces) {
        if (identifier == group)
            return places;
    }
    return record.memberPlaces
        .emplace_back(group, std::vector<std::pair<Quendle::Identifier, std::size_t>> {})
        .second;
}

// Linear search by identifier; gives null when the barrel has no flow list or none matches.
// Restore looks flows up again by identifier instead of keeping pointers to them.
std::shared_ptr<Quendle::Flow> flowNamed(
    const Quendle::Barrel& barrel, const Quendle::Identifier& identifier)
{
    const auto& flows = barrel.flows();
    if (!flows)
        return nullptr;
    const auto found = std::find_if(flows->begin(), flows->end(),
        [&](const auto& flow) { return flow->identifier() == identifier; });
    return found == flows->end() ? nullptr : *found;
}

// Notification payload of raw object addresses stored as void pointers; the list does not keep the
// objects alive.
QVariant pointerList(const auto& objects)
{
    QVariantList list;
    for (const auto& object : objects)
        list.append(QVariant::fromValue(static_cast<const void*>(object.get())));
    return list;
}

// Must run after the screens are removed, because isGone reads the updated screen map. A node is
// taken when the screen it shows is absent, and every shown screen counts as absent when the map
// is null. For each flow it records and removes those nodes, every connector touching them and
// their group memberships. A group left with no nodes is erased from the flow.
void removeFlowReferences(
    Quendle::Project& project, ScreenDeletion& record, NotificationCenter& center)
{
    const auto& flows = project.flows();
    if (!flows)
        return;
    const auto& loaded = project.screensByIdentifier();
    const auto isGone
        = [&](const Quendle::Identifier& screen) { return !loaded || !loaded->contains(screen); };
    for (const auto& flow : *flows) {
        if (!flow->nodes())
            continue;
        Quendle::Flow::Nodes nodes;
        std::unordered_set<Quendle::Identifier> nodeIdentifiers;
        for (const auto& node : *flow->nodes()) {
            const auto shown = Edits::shownScreenIdentifier(*node);
            if (shown && isGone(*shown)) {
                nodes.push_back(node);
                nodeIdentifiers.insert(node->identifier());
            }
        }
        // Recorded before the connectors and memberships, and also for a flow that lost no node.
        record.removedNodes.emplace_back(flow->identifier(), nodes);

        if (flow->connectors()) {
            Quendle::Flow::Connectors connectors;
            const auto touches
                = [&](const std::shared_ptr<Quendle::Flow::Connector::Point>& point) {
                      return point && nodeIdentifiers.contains(point->nodeIdentifier());
                  };
            for (const auto& connector : *flow->connectors()) {
                if (touches(connector->startPoint()) || touches(connector->endPoint()))
                    connectors.push_back(connector);
            }
            record.removedConnectors.emplace_back(flow->identifier(), connectors);
            // Each recorded connector is erased by identifier; only the first match is removed.
            flow->modifyConnectors([&](auto& list) {
                for (const auto& removed : connectors) {
                    const auto found
                        = std::find_if(list->begin(), list->end(), [&](const auto& held) {
                              return held->identifier() == removed->identifier();
                          });
                    if (found != list->end())
                        list->erase(found);
                }
            });
            // The same removed connectors are announced twice, once as a change of the list and
            // once as a permanent removal.
            for (const QString& name : { FlowNotification::flowConnectorsDidChange,
                     FlowNotification::flowDidRemoveConnectorsPermanently }) {
                ModelChangeNotification::post(center, name, ChangeType::remove, std::nullopt,
                    pointerList(connectors), flow.get());
            }
        }

        Edits::removeFlowNodes(*flow, nodes, true, center);

        std::vector<Quendle::Identifier> removedIdentifiers;
        for (const auto& node : nodes)
            removedIdentifiers.push_back(node->identifier());
        auto memberships
            = Edits::removeNodeIdentifiersFromGroups(*flow, removedIdentifiers, center);
        // A group that still lists nodes is kept. A group emptied by the removal is erased from
        // the flow and announced, and its membership stays in the record, so that restoreFlows can
        // add the group again.
        for (const auto& [node, group] : memberships) {
            if (group->nodes() && !group->nodes()->empty())
                continue;
            flow->modifyGroups([&](auto& list) {
                if (!list)
                    return;
                const auto found = std::find_if(list->begin(), list->end(),
                    [&](const auto& held) { return held->identifier() == group->identifier(); });
                if (found != list->end())
                    list->erase(found);
            });
            ModelChangeNotification::post(center, FlowNotification::flowGroupsDidChange,
                ChangeType::remove, std::nullopt, pointerList(std::vector { group }), flow.get());
        }
        record.groupMemberships.emplace_back(flow->identifier(), std::move(memberships));
    }
}

// Puts each removed screen back into the section that listed it, through addScreens with its
// recorded index. The places are sorted ascending, so earlier gaps are filled first. For example,
// a section [a,s1,b,c,d,s2] left as [a,b,c,d] gets s1 at 1 and then s2 at 5, which gives the old
// list back. stable_sort keeps tied indices in the order they were recorded.
void restoreScreens(
    Quendle::Project& project, const ScreenDeletion& record, NotificationCenter& center)
{
    std::unordered_set<const Quendle::Screen*> restored;
    const auto& sections = project.sectionsByIdentifier();
    // With no section map, or an empty one, every removed screen takes the unfiled path below.
    if (sections && !sections->empty()) {
        for (const auto& [sectionIdentifier, recorded] : record.sectionPlaces) {
            const auto found = sections->find(sectionIdentifier);
            if (found == sections->end())
                continue;
            const auto section = found->second;
            auto places = recorded;
            std::stable_sort(places.begin(), places.end(),
                [](const auto& a, const auto& b) { return a.second < b.second; });
            for (const auto& [screenIdentifier, index] : places) {
                const auto screen = std::find_if(record.removedScreens.begin(),
                    record.removedScreens.end(),
                    [&](const auto& removed) { return removed->identifier() == screenIdentifier; });
                // A recorded place whose screen was not among those removeScreens removed is
                // skipped.
                if (screen == record.removedScreens.end())
                    continue;
                addScreens(project, { *screen }, section, index, true, center);
                restored.insert(screen->get());
            }
        }
    }
    // A screen that no section listed comes back into the project alone, in no section, rather
    // than staying lost until the project is loaded again.
    Screens unfiled;
    for (const auto& screen : record.removedScreens) {
        if (!restored.contains(screen.get()))
            unfiled.push_back(screen);
    }
    // With the screen map unloaded, unfiled screens are not put back.
    if (unfiled.empty() || !project.screensByIdentifier())
        return;
    // Written straight into the map, followed by one reload notification for the whole project
    // rather than one per screen.
    project.modifyScreensByIdentifier([&](auto& loaded) {
        for (const auto& screen : unfiled)
            (*loaded)[screen->identifier()] = screen;
    });
    ModelChangeNotification::post(center, ScreenNotification::projectScreensDidChange,
        ChangeType::reload, std::nullopt, {}, &project, ChangeSource::api);
}

// Undoes removeFlowReferences in three passes: nodes, then connectors, then group memberships. A
// flow that no longer exists is skipped in each pass. Connectors are appended at the end of the
// list rather than at their old indices.
void restoreFlows(
    Quendle::Project& project, const ScreenDeletion& record, NotificationCenter& center)
{
    for (const auto& [flowIdentifier, nodes] : record.removedNodes) {
        if (const auto flow = flowNamed(project, flowIdentifier))
            Edits::addFlowNodes(*flow, nodes, center);
    }
    for (const auto& [flowIdentifier, connectors] : record.removedConnectors) {
        const auto flow = flowNamed(project, flowIdentifier);
        if (!flow)
            continue;
        flow->modifyConnectors([&](auto& list) {
            // A flow whose connector list has become null gets an empty list first.
            if (!list)
                list.emplace();
            list->insert(list->end(), connectors.begin(), connectors.end());
        });
        ModelChangeNotification::post(center, FlowNotification::flowConnectorsDidChange,
            ChangeType::insert, std::nullopt, pointerList(connectors), flow.get());
    }
    for (const auto& [flowIdentifier, memberships] : record.groupMemberships) {
        const auto flow = flowNamed(project, flowIdentifier);
        if (!flow)
            continue;
        for (const auto& [node, group] : memberships) {
            // A flow without a group list gets no memberships back.
            if (!flow->groups())
                continue;
            const auto sameGroup
                = [&](const auto& held) { return held->identifier() == group->identifier(); };
            // A group erased for being emptied is appended once, matched by identifier, and later
            // memberships of the same group then find it in the list.
            if (std::none_of(flow->groups()->begin(), flow->groups()->end(), sameGroup)) {
                flow->modifyGroups([&](auto& list) { list->push_back(group); });
                ModelChangeNotification::post(center, FlowNotification::flowGroupsDidChange,
                    ChangeType::insert, std::nullopt, pointerList(std::vector { group }),
                    flow.get());
            }
            const auto found
                = std::find_if(flow->groups()->begin(), flow->groups()->end(), sameGroup);
            if (found == flow->groups()->end() || !(*found)->nodes())
                continue;
            // The node list is copied, extended with the node identifier and set back through
            // setNodes. A group whose node list is null is left alone.
            auto listed = (*found)->nodes();
            listed->push_back(node);
            (*found)->setNodes(std::move(listed));
            ModelChangeNotification::post(center, FlowNotification::flowGroupDidChange,
                QStringList { ScreenKeyPath::flowGroupNodes }, found->get());
        }
    }
}

void restoreVariantGroups(
    Quendle::Project& project, const ScreenDeletion& record, NotificationCenter& center)
{
    // Whole groups come back first, so that their members' recorded places can be found in the
    // project's variant groups below.
    for (const auto& group : record.removedGroups)
        Edits::addVariantGroup(project, group, center);
    const auto& groups = project.variantGroups();
    // With no variant groups at all, there is no target to put a member back into.
    if (!groups || groups->empty())
        return;
    for (const auto& [groupIdentifier, recorded] : record.memberPlaces) {
        const auto group = std::find_if(groups->begin(), groups->end(),
            [&](const auto& held) { return held->identifier == groupIdentifier; });
        if (group == groups->end())
            continue;
        const auto target = *group;
        // Each index was taken after the earlier members had left, so undoing the removals
        // last to first puts every member back at its old place; ascending order would swap
        // neighbours that left from the same index.
        for (auto place = recorded.rbegin(); place != recorded.rend(); ++place) {
            const auto& [memberIdentifier, index] = *place;
            const auto member
                = std::find_if(record.removedMembers.begin(), record.removedMembers.end(),
                    [&](const auto& removed) { return removed->identifier == memberIdentifier; });
            if (member != record.removedMembers.end())
                Edits::insertVariantGroupScreens(
                    project, { *member }, target, index, false, center);
        }
    }
}

// Normalises a group name for matching, so " Buttons " and "buttons" compare equal; the trimming
// and lowering are Qt's, done on a QString.
std::string trimmedLowercase(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toLower().toStdString();
}

} // namespace

ActionRequest renameScreen(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Screen>& screen, const std::string& name,
    ActionCompletion completion, const ModelActionContext& context)
{
    // The old name is read before changeScreenText sets the new one; with a null screen it is
    // empty, and the call returns nullopt anyway.
    const std::string old = screen ? screen->name() : std::string();
    return changeScreenText(project, screen, name, old, &setName, QStringLiteral("name"),
        std::move(completion), context);
}

ActionRequest updateScreenDescription(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Screen>& screen, const std::string& description,
    ActionCompletion completion, const ModelActionContext& context)
{
    const std::string old = screen ? screen->description() : std::string();
    return changeScreenText(project, screen, description, old, &setDescription,
        QStringLiteral("description"), std::move(completion), context);
}

// POSTs the identifiers of all given screens in one request to .../screens/notes/getOpenNotes. The
// completion gets either the boolean or the error, with the other one null. Each screen pointer is
// dereferenced, so the list must hold no nulls.
NetworkClient::Request checkOpenNotes(const Quendle::Project& project, const Screens& screens,
    OpenNotesCompletion completion, const ModelActionContext& context)
{
    QVariantList identifiers;
    for (const auto& screen : screens)
        identifiers.append(QString::fromStdString(screen->identifier().rawValue));
    NetworkClient::RequestDescription description { .method = "POST",
        .path = screensPath(project) + QStringLiteral("/notes/getOpenNotes"),
        .parameters = NetworkClient::Parameters { { QStringLiteral("screens"), identifiers } } };
    return context.network().send<OpenNotesResponse>(description,
        modelValueDecoder<OpenNotesResponse>(QStringLiteral("OpenNotesResponse")), nullptr,
        [completion = std::move(completion)](NetworkResult<OpenNotesResponse> result) {
            if (!completion)
                return;
            if (const auto* error = std::get_if<Error>(&result))
                completion(std::nullopt, *error);
            else
                completion(std::get<OpenNotesResponse>(result).hasOpenNotes, std::nullopt);
        });
}

ActionRequest fetchAnnotations(const Quendle::Project& project,
    const std::shared_ptr<Quendle::Screen>& screen, ActionCompletion completion,
    const ModelActionContext& context)
{
    // GET of <screen path>/annotations with no version prefix; the reply replaces the screen's
    // annotation list.
    return fetchScreenNotes<AnnotationsResponse>(
        project, screen, QString(), QStringLiteral("/annotations"),
        QStringLiteral("AnnotationsResponse"),
        [](Quendle::Screen& screen, AnnotationsResponse& response) {
            screen.setAnnotations(std::move(response.annotations));
        },
        ScreenNotification::screenAnnotationsDidChange, std::move(completion), context);
}

ActionRequest fetchScreenDots(const Quendle::Project& project,
    const std::shared_ptr<Quendle::Screen>& screen, ActionCompletion completion,
    const ModelActionContext& context)
{
    // Dots live under the v2/ prefix, unlike annotations.
    return fetchScreenNotes<ScreenDotsResponse>(
        project, screen, QStringLiteral("v2/"), QStringLiteral("/dots"),
        QStringLiteral("ScreenDotsResponse"),
        [](Quendle::Screen& screen, ScreenDotsResponse& response) {
            screen.setDots(std::move(response.dots));
        },
        ScreenNotification::screenDotsDidChange, std::move(completion), context);
}

// Has no loaded-screen check and dereferences screen directly, so the caller must pass a non-null
// screen. Only the identifiers of the replied flows are kept, on the screen; the flow objects are
// dropped.
NetworkClient::Request fetchConnectedFlows(const Quendle::Project& project,
    const std::shared_ptr<Quendle::Screen>& screen, ActionCompletion completion,
    const ModelActionContext& context)
{
    NetworkClient::RequestDescription description { .path
        = screenPath(project, *screen) + QStringLiteral("/flows") };
    return context.network().send<FlowsResponse>(description,
        modelValueDecoder<FlowsResponse>(QStringLiteral("FlowsResponse")), nullptr,
        [screen, completion = std::move(completion)](NetworkResult<FlowsResponse> result) {
            if (auto* response = std::get_if<FlowsResponse>(&result)) {
                std::vector<Quendle::Identifier> identifiers;
                for (const auto& flow : response->flows)
                    identifiers.push_back(flow->identifier());
                screen->setConnectedFlowIdentifiers(std::move(identifiers));
            }
            if (completion)
                completion(std::holds_alternative<Error>(result)
                        ? std::optional(std::get<Error>(result))
                        : std::nullopt);
        });
}

// Starts one fetchVersions per screen, each settling its own promise; an error is stored on that
// future as an ErrorException. The futures are combined by whenAllOrFirstFailure.
QFuture<void> fetchScreenVersions(
    const std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>>& screens,
    const ModelActionContext& context)
{
    QList<QFuture<void>> futures;
    for (const auto& [identifier, screen] : screens) {
        // Held by shared_ptr because the settle closure owns a copy and may run after this loop
        // has ended. It is started before its future is taken.
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        futures.append(promise->future());
        const auto settle = [promise](const std::optional<Error>& error) {
            if (error)
                promise->setException(std::make_exception_ptr(ErrorException(*error)));
            // finish also runs after setException, so a failed future still completes.
            promise->finish();
        };
        // A screen whose barrel is gone settles at once with its error.
        fetchVersions(screen, settle, context);
    }
    return whenAllOrFirstFailure(futures);
}

// On a failed future, waitForFinished rethrows the stored exception. An ErrorException logs its
// wrapped Error, and any other std::exception logs its message. The copy is made because
// waitForFinished is called on a non-const future.
void logScreenVersionsFailure(const QFuture<void>& failed)
{
    try {
        QFuture<void>(failed).waitForFinished();
    } catch (const ErrorException& exception) {
        Logger::log(Logger::Level::error, QStringLiteral("Updating screen versions failed"),
            exception.error());
    } catch (const std::exception& exception) {
        Logger::log(Logger::Level::error, QStringLiteral("Updating screen versions failed"),
            QString::fromUtf8(exception.what()));
    }
}

ActionRequest createScreen(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Screen>& screen, ActionCompletion completion,
    const ModelActionContext& context)
{
    // Sends nothing (nullopt) when either pointer is null or the project's screen map is not
    // loaded.
    if (!project || !screen || !project->screensByIdentifier())
        return std::nullopt;
    // The screen is encoded as its VersionCollection part; when encoding fails, qFatal ends the
    // process.
    auto body = modelParameters(static_cast<const Quendle::VersionCollection&>(*screen));
    if (!body)
        qFatal("Encoding Screen model failed.");
    // Decided before the request, while the project still lacks this screen. It decides whether
    // the new screen's snapshot becomes the project thumbnail.
    const bool wasEmpty = hasNoScreens(*project) && !hasComponents(*project);

    NetworkClient::Headers headers;
    // The screen's request identifier travels as a Moxary-Request-Id header when it has request
    // properties.
    if (const auto& properties = screen->requestProperties())
        headers.append({ QByteArrayLiteral("Moxary-Request-Id"),
            QByteArray::fromStdString(properties->identifier) });

    std::optional<Quendle::VariantGroupScreen::RequestProperties> kept;
    // For a screen made from a variant group member (its sourceIdentifier), that member's request
    // properties are kept. The group's name and the kept index go into the body under
    // variantGroup, and kept is later set on the replied group's first screen.
    if (const auto& group = screen->variantGroup(); group && screen->sourceIdentifier()) {
        const auto member = std::find_if(group->screens.begin(), group->screens.end(),
            [&](const auto& held) { return held->identifier == *screen->sourceIdentifier(); });
        if (member != group->screens.end() && (*member)->requestProperties) {
            kept = (*member)->requestProperties;
            body->insert(QStringLiteral("variantGroup"),
                QVariantMap { { QStringLiteral("name"), QString::fromStdString(group->name) },
                    { QStringLiteral("index"), static_cast<qlonglong>(kept->index) } });
        }
    }

    NetworkClient::RequestDescription description { .method = "POST",
        .path = QStringLiteral("v4/") + screensPath(*project),
        .parameters = *body,
        .headers = headers };
    return context.network().send<Quendle::Screen::Partial>(description,
        modelValueDecoder<Quendle::Screen::Partial>(QStringLiteral("Screen.Partial")), nullptr,
        [weakProject = std::weak_ptr(project), screen, wasEmpty, kept, context,
            completion = std::move(completion)](NetworkResult<Quendle::Screen::Partial> result) {
            const auto finish = [&](const std::optional<Error>& error) {
                if (completion)
                    completion(error);
            };
            // A failed request changes nothing in the model and passes the error on.
            if (const auto* error = std::get_if<Error>(&result))
                return finish(*error);
            const auto& partial = std::get<Quendle::Screen::Partial>(result);
            // A reply without an identifier is logged and reported as findingFailed, and the
            // screen is not added.
            if (!partial.identifier) {
                Logger::log(Logger::Level::error, QStringLiteral("Creating screen failed"),
                    Error::findingFailed(QStringLiteral("partial screen identifier")));
                return finish(Error::findingFailed(QStringLiteral("partial screen identifier")));
            }
            const auto project = weakProject.lock();
            // The project was released in the meantime: the service made the screen, but there is
            // no local project to update, so no error is reported.
            if (!project)
                return finish(std::nullopt);
            auto& center = context.notifications();
            // The same local object takes the service's identifier, along with the replied
            // version's identifier, snapshot identifier, tiling, create date and snapshot URL.
            // This happens before addScreens, so the screen enters the project under the service's
            // identifier.
            screen->setIdentifier(*partial.identifier);
            if (const auto& replied = partial.latestVersion; replied && screen->latestVersion()) {
                const auto& local = screen->latestVersion();
                local->setIdentifier(replied->identifier());
                if (local->snapshot() && replied->snapshot()) {
                    local->snapshot()->identifier = replied->snapshot()->identifier;
                    local->snapshot()->tilingInfo = replied->snapshot()->tilingInfo;
                }
                local->setCreateDate(replied->createDate());
                local->setSnapshotURL(replied->snapshotURL());
            }
            // Added with no section and no index.
            addScreens(*project, { screen }, nullptr, std::nullopt, true, center);
            // Only a project that had neither screens nor components before the request, and still
            // has no thumbnail, takes this screen's snapshot URL as its thumbnail.
            if (wasEmpty && !project->thumbnailURL) {
                if (const auto url = latestSnapshotURL(*screen))
                    context.changeThumbnail(project, *url);
            }
            // The replied group is set on the screen. An existing project group whose trimmed,
            // lowercased name matches takes the group's screens at index 0; without one, the group
            // is added as new.
            if (const auto& group = partial.variantGroup) {
                if (!group->screens.empty())
                    group->screens.front()->requestProperties = kept;
                screen->setVariantGroup(group);
                std::shared_ptr<Quendle::VariantGroup> existing;
                if (const auto& groups = project->variantGroups()) {
                    const auto name = trimmedLowercase(group->name);
                    const auto found = std::find_if(groups->begin(), groups->end(),
                        [&](const auto& held) { return trimmedLowercase(held->name) == name; });
                    if (found != groups->end())
                        existing = *found;
                }
                if (existing)
                    Edits::insertVariantGroupScreens(
                        *project, group->screens, existing, 0, true, center);
                else
                    Edits::addVariantGroup(*project, group, center);
            }
            finish(std::nullopt);
        });
}

// Builds {items: [{_id, type}]} for the dashboard endpoints. A variant group whose members are all
// among the given screens is listed in whole, and whole and emitted go to dashboardItem. A null
// item adds nothing.
QVariantMap dashboardItemsParameters(const Screens& screens)
{
    std::unordered_set<Quendle::Identifier> given;
    for (const auto& screen : screens)
        given.insert(screen->identifier());
    std::vector<std::shared_ptr<Quendle::VariantGroup>> whole;
    std::unordered_set<const Quendle::VariantGroup*> checked;
    for (const auto& screen : screens) {
        const auto& group = screen->variantGroup();
        // checked makes each group tested once, however many of its screens are given.
        if (!group || !checked.insert(group.get()).second)
            continue;
        if (std::all_of(group->screens.begin(), group->screens.end(),
                [&](const auto& member) { return given.contains(member->identifier); }))
            whole.push_back(group);
    }
    std::vector<std::shared_ptr<Quendle::VariantGroup>> emitted;
    QVariantList items;
    for (const auto& screen : screens) {
        const auto item = dashboardItem(*screen, whole, emitted);
        if (!item)
            continue;
        items.append(QVariantMap {
            { QStringLiteral("_id"), QString::fromStdString(item->identifier.rawValue) },
            { QStringLiteral("type"),
                item->type == DashboardItem::Kind::variantGroup ? QStringLiteral("variantGroup")
                                                                : QStringLiteral("screen") } });
    }
    return { { QStringLiteral("items"), items } };
}

std::shared_ptr<ScreenDeletion> takeScreensForDeletion(
    Quendle::Project& project, const Screens& screens, NotificationCenter& center)
{
    auto record = std::make_shared<ScreenDeletion>();
    if (const auto& sections = project.sectionsByIdentifier()) {
        // Where each given screen first stands in each section, found in one pass per section
        // and recorded in the order of the given screens.
        std::unordered_map<Quendle::Identifier, std::size_t> order;
        // emplace keeps the first index when a screen is given twice.
        for (std::size_t i = 0; i < screens.size(); ++i)
            order.emplace(screens[i]->identifier(), i);
        for (const auto& [identifier, section] : *sections) {
            std::vector<std::pair<std::size_t, std::pair<Quendle::Identifier, std::size_t>>> found;
            std::unordered_set<Quendle::Identifier> seen;
            const auto& listed = section->screenIdentifiers;
            for (std::size_t index = 0; index < listed.size(); ++index) {
                const auto given = order.find(listed[index]);
                // seen keeps only the first place of a screen that a section lists twice.
                if (given != order.end() && seen.insert(listed[index]).second)
                    found.push_back({ given->second, { listed[index], index } });
            }
            if (found.empty())
                continue;
            // Sorted into given order. For example, given [s2,s1] and a section listing s1 at 0
            // and s2 at 3, the record holds (s2,3),(s1,0); restoreScreens sorts by index again.
            std::sort(found.begin(), found.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
            auto& places = record->sectionPlaces[identifier];
            for (const auto& [position, place] : found)
                places.push_back(place);
        }
    }
    // removeScreens returns the identifiers it removed, and only those screens are recorded for
    // restore.
    const auto removed = removeScreens(project, screens, ChangeSource::api, true, center);
    const std::unordered_set<Quendle::Identifier> removedIdentifiers(
        removed.begin(), removed.end());
    for (const auto& screen : screens) {
        if (removedIdentifiers.contains(screen->identifier()))
            record->removedScreens.push_back(screen);
    }

    std::unordered_set<Quendle::Identifier> given;
    for (const auto& screen : screens)
        given.insert(screen->identifier());
    for (const auto& screen : screens) {
        const auto& group = screen->variantGroup();
        if (!group)
            continue;
        // A group left with fewer than two members outside the deletion is removed whole, and
        // listed once. For example, group {a,b,c} with a and b deleted keeps one member, so the
        // group goes.
        const auto left = std::count_if(group->screens.begin(), group->screens.end(),
            [&](const auto& member) { return !given.contains(member->identifier); });
        const bool listed = std::any_of(record->removedGroups.begin(), record->removedGroups.end(),
            [&](const auto& held) { return held->identifier == group->identifier; });
        if (left < 2 && !listed)
            record->removedGroups.push_back(group);
    }
    Edits::removeVariantGroups(project, record->removedGroups, center);

    // Still works on each screen's own group object, so members of groups removed above are also
    // recorded and taken out. Each index is read just before that member leaves.
    for (const auto& screen : screens) {
        const auto group = screen->variantGroup();
        if (!group)
            continue;
        const auto member = std::find_if(group->screens.begin(), group->screens.end(),
            [&](const auto& held) { return held->identifier == screen->identifier(); });
        if (member == group->screens.end())
            continue;
        const auto kept = *member;
        placesOf(*record, group->identifier)
            .emplace_back(
                kept->identifier, static_cast<std::size_t>(member - group->screens.begin()));
        record->removedMembers.push_back(kept);
        Edits::removeVariantGroupScreens(project, { kept }, group, center);
    }

    // Flow cleanup comes last, once the screen map no longer holds the deleted screens.
    removeFlowReferences(project, *record, center);
    return record;
}

// Undoes takeScreensForDeletion: first the screens, then flow nodes, connectors and groups, then
// variant groups and their members.
void restoreDeletedScreens(
    Quendle::Project& project, const ScreenDeletion& record, NotificationCenter& center)
{
    restoreScreens(project, record, center);
    restoreFlows(project, record, center);
    restoreVariantGroups(project, record, center);
}

NetworkClient::Request deleteScreens(const std::shared_ptr<Quendle::Project>& project,
    const Screens& screens, ActionCompletion completion, const ModelActionContext& context)
{
    // The body names the screens (and whole groups) before anything is taken apart.
    const QVariantMap body = dashboardItemsParameters(screens);
    // The local model is changed before the DELETE is sent. The undo closure shares the record, so
    // restoreDeletedScreens can still run after this function returns.
    const auto record = takeScreensForDeletion(*project, screens, context.notifications());
    NetworkClient::RequestDescription description {
        .method = "DELETE", .path = screensPath(*project), .parameters = body
    };
    return sendUndoable<Quendle::Project>(
        context, description, project,
        [record, context](Quendle::Project& project) {
            restoreDeletedScreens(project, *record, context.notifications());
        },
        std::move(completion));
}

NetworkClient::Request transferScreens(const std::shared_ptr<Quendle::Project>& project,
    const Screens& screens, const std::shared_ptr<Quendle::Project>& target,
    ActionCompletion completion, const ModelActionContext& context)
{
    // Decided before the move, from the target's thumbnail, screens and components.
    const bool targetWasEmpty
        = !target->thumbnailURL && hasNoScreens(*target) && !hasComponents(*target);
    const QVariantMap body = dashboardItemsParameters(screens);
    std::vector<std::shared_ptr<Quendle::VariantGroup>> groups;
    // The distinct groups of the moved screens, matched by identifier; each moves whole to the
    // target.
    for (const auto& screen : screens) {
        const auto& group = screen->variantGroup();
        if (group && std::none_of(groups.begin(), groups.end(), [&](const auto& held) {
                return held->identifier == group->identifier;
            }))
            groups.push_back(group);
    }
    // For example, v2/projects/<source>/screens/projects/<target>.
    NetworkClient::RequestDescription description { .method = "PUT",
        .path = QStringLiteral("v2/") + screensPath(*project) + QStringLiteral("/projects/")
            + segment(target->identifier.rawValue),
        .parameters = body };
    // Unlike deletion, the local model changes only after the service accepts the transfer.
    return context.network().send(description, nullptr,
        [weakProject = std::weak_ptr(project), screens, target, groups, targetWasEmpty, context,
            completion = std::move(completion)](std::optional<Error> error) {
            const auto finish = [&](const std::optional<Error>& outcome) {
                if (completion)
                    completion(outcome);
            };
            if (error)
                return finish(error);
            // The move stands on the service; a source that is gone only misses the local update.
            const auto project = weakProject.lock();
            if (!project)
                return finish(std::nullopt);
            auto& center = context.notifications();
            // The screens leave the source and join the target with no section and no index; then
            // their groups move the same way.
            removeScreens(*project, screens, ChangeSource::api, true, center);
            if (!screens.empty())
                addScreens(*target, screens, nullptr, std::nullopt, true, center);
            Edits::removeVariantGroups(*project, groups, center);
            for (const auto& group : groups)
                Edits::addVariantGroup(*target, group, center);
            // Only a target that was empty and had no thumbnail before the move takes the first
            // moved screen's latest snapshot URL as its thumbnail.
            if (targetWasEmpty && !screens.empty()) {
                if (const auto url = latestSnapshotURL(*screens.front()))
                    context.changeThumbnail(target, *url);
            }
            finish(std::nullopt);
        });
}

} // namespace Moxary
