/*
 * Actions on a project's variant groups: create, add screens, rename the group, rename one
 * variant, reorder, remove one screen, and delete. Each action first changes the local model
 * through the model update functions, which post their notifications, and then sends one request.
 * On failure, an undo closure reverts the local change if the project is still loaded, and the
 * completion always runs. Create and add record where each screen stood in its section so the undo
 * can put it back. They then read the group the service returns to take its identifier, member
 * list and names. A failed guard returns nullopt with nothing changed or sent; all actions except
 * create and delete need a group with a non-local identifier.
 */
#include "Project+VariantGroupActions.h"

#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>

#include <algorithm>

namespace Moxary {

using Quendle::Identifier;
using Quendle::VariantGroup;

namespace {

// For project identifier P this gives "projects/P/variantGroups"; groupPath appends "/" and the
// group identifier.
QString groupsPath(const Quendle::Project& project)
{
    return QStringLiteral("projects/") + ModelActions::segment(project.identifier.rawValue)
        + QStringLiteral("/variantGroups");
}

QString groupPath(const Quendle::Project& project, const VariantGroup& group)
{
    return groupsPath(project) + QLatin1Char('/')
        + ModelActions::segment(group.identifier.rawValue);
}

// Null members are skipped, and the order of the remaining members is kept.
QVariantList identifierList(const VariantGroupMembers& members)
{
    QVariantList list;
    for (const auto& member : members) {
        if (member)
            list.append(QString::fromStdString(member->identifier.rawValue));
    }
    return list;
}

// Where a screen stood before it was gathered into a group.
struct SavedPosition
{
    // The screen's identifier, the section that held it, and its index in that section's
    // screenIdentifiers.
    Identifier screen;
    Identifier section;
    qsizetype position = 0;
};

// Members that no section contains are left out. An empty result means no member can be put back,
// and callers refuse in that case.
std::vector<SavedPosition> savedPositions(
    const Quendle::Project& project, const VariantGroupMembers& members)
{
    std::vector<SavedPosition> saved;
    for (const auto& member : members) {
        if (!member)
            continue;
        if (const auto section = sectionContainingScreen(member->identifier, project)) {
            const auto& ids = section->screenIdentifiers;
            saved.push_back({ member->identifier, section->identifier,
                static_cast<qsizetype>(
                    std::find(ids.begin(), ids.end(), member->identifier) - ids.begin()) });
        }
    }
    // Ascending and stable, so within a section earlier places are refilled first. For example, X
    // at 2 and Y at 5 in [a,b,X,c,d,Y] become [a,b,c,d] after removal; inserting X at 2 and then Y
    // at 5 rebuilds the original.
    std::stable_sort(saved.begin(), saved.end(),
        [](const auto& a, const auto& b) { return a.position < b.position; });
    return saved;
}

// Takes the screens out of the anchor section and puts each back where it stood.
void restorePositions(Quendle::Project& project, const std::shared_ptr<Quendle::Section>& anchor,
    const VariantGroupMembers& members, const std::vector<SavedPosition>& saved,
    NotificationCenter& center)
{
    std::vector<Identifier> identifiers;
    for (const auto& member : members) {
        if (member)
            identifiers.push_back(member->identifier);
    }
    // All members leave the anchor section before anything is re-inserted, so the recorded indices
    // apply to lists that no longer hold them.
    removeScreenIdentifiers(identifiers, *anchor, true, center);
    const auto& sections = project.sectionsByIdentifier();
    // Without a section map, the function returns after the removal.
    if (!sections)
        return;
    for (const auto& entry : saved) {
        const auto found = sections->find(entry.section);
        // A saved section that is no longer in the map, or is null, is skipped.
        if (found == sections->end() || !found->second)
            continue;
        auto& list = found->second->screenIdentifiers;
        // Clamped to the current length. For example, position 7 in a list that now has 4 entries
        // inserts at 4, the end.
        const qsizetype at
            = std::clamp<qsizetype>(entry.position, 0, static_cast<qsizetype>(list.size()));
        list.insert(list.begin() + at, entry.screen);
        // Posts one sectionDidChange for each restored screen, even when several go into the same
        // section.
        ModelChangeNotification::post(center, ScreenNotification::sectionDidChange,
            { ScreenKeyPath::screenIdentifiers }, found->second.get());
    }
}

// The group's first screen decides the anchor. It is null when the group is empty, the first
// member is null, or no section contains that screen.
std::shared_ptr<Quendle::Section> anchorSection(
    const Quendle::Project& project, const VariantGroup& group)
{
    if (group.screens.empty() || !group.screens.front())
        return nullptr;
    return sectionContainingScreen(group.screens.front()->identifier, project);
}

// Matches by identifier and skips null members; the result is an index into group.screens.
std::optional<qsizetype> memberPosition(const VariantGroup& group, const Quendle::Screen& screen)
{
    const auto found = std::find_if(group.screens.begin(), group.screens.end(),
        [&](const auto& member) { return member && member->identifier == screen.identifier(); });
    if (found == group.screens.end())
        return std::nullopt;
    return static_cast<qsizetype>(found - group.screens.begin());
}

// The place of the screen in a stored group, when an action may change that member.
std::optional<qsizetype> memberToChange(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Screen>& screen, const std::shared_ptr<VariantGroup>& group)
{
    // A local identifier means the service does not know the group yet, so no per-member request
    // can name it. This also returns nullopt when the screen is not a member.
    if (!project || !screen || !group || group->identifier.isLocal())
        return std::nullopt;
    return memberPosition(*group, *screen);
}

// A request with no reply to read; on failure the undo runs while the project is loaded.
NetworkClient::Request sendChange(const ModelActionServices& services,
    const std::shared_ptr<Quendle::Project>& project, const QByteArray& method, const QString& path,
    std::optional<NetworkClient::Parameters> parameters,
    std::function<void(Quendle::Project&)> undo, ModelActionCompletion completion)
{
    // The weak reference keeps a pending request from holding the project. The undo runs only on
    // error and while the project lives, and the completion runs in both cases.
    std::weak_ptr<Quendle::Project> weakProject = project;
    return ModelActions::send(services, method, path, std::move(parameters),
        [weakProject, undo = std::move(undo), completion = std::move(completion)](
            const std::optional<Error>& error) {
            if (error) {
                if (const auto loaded = weakProject.lock())
                    undo(*loaded);
            }
            if (completion)
                completion(error);
        });
}

// The reply of a create or an add: a group record with the service's identifier.
NetworkClient::Request sendForGroup(const ModelActionServices& services,
    const std::shared_ptr<Quendle::Project>& project, const QByteArray& method, const QString& path,
    NetworkClient::Parameters parameters, std::function<void(Quendle::Project&)> undo,
    ModelActionCompletion completion,
    std::function<void(const VariantGroup&, const std::shared_ptr<Quendle::Project>&)> succeeded)
{
    std::weak_ptr<Quendle::Project> weakProject = project;
    return ModelActions::sendDecoding<VariantGroup>(services, method, path, std::move(parameters),
        QStringLiteral("VariantGroup"),
        [weakProject, undo = std::move(undo), completion = std::move(completion),
            succeeded = std::move(succeeded)](NetworkResult<std::shared_ptr<VariantGroup>> result) {
            // Index 0 of the result is the decoded group and index 1 the error. A decoded null
            // group counts as a failure with a client object error.
            const auto* reply = std::get_if<0>(&result);
            if (!reply || !*reply) {
                const Error error = reply
                    ? NetworkClient::clientError(NetworkClient::ClientError::object)
                    : std::get<1>(result);
                if (const auto loaded = weakProject.lock())
                    undo(*loaded);
                if (completion)
                    completion(error);
                // Only this failure path logs; sendChange leaves logging to ModelActions::send.
                ModelActions::logFailure(error);
                return;
            }
            // Runs even after the project was released; `succeeded` then gets a null project.
            succeeded(**reply, weakProject.lock());
            if (completion)
                completion(std::nullopt);
        });
}

} // namespace

ModelActionRequest createVariantGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<VariantGroup>& group, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    // A section map is required because the undo restores positions through it.
    if (!project || !group || !project->sectionsByIdentifier() || group->screens.empty())
        return std::nullopt;
    const auto anchor = anchorSection(*project, *group);
    if (!anchor)
        return std::nullopt;
    const auto saved = savedPositions(*project, group->screens);
    if (saved.empty())
        return std::nullopt;
    // Taken before addVariantGroup. The success path overwrites the group's identifier, and
    // localIdentifier is what still finds flow nodes that refer to the unsaved group.
    const auto members = group->screens;
    const Identifier localIdentifier = group->identifier;
    // The undo and success closures capture this pointer, so the notification center has to
    // outlive the request.
    NotificationCenter* center = &services.notifications();
    addVariantGroup(*project, group, *center);
    return sendForGroup(
        services, project, "POST", groupsPath(*project),
        NetworkClient::Parameters { { QStringLiteral("screenIds"), identifierList(members) } },
        [group, anchor, members, saved, center](Quendle::Project& loaded) {
            restorePositions(loaded, anchor, members, saved, *center);
            removeVariantGroups(loaded, { group }, *center);
        },
        std::move(completion),
        [group, localIdentifier, center](
            const VariantGroup& reply, const std::shared_ptr<Quendle::Project>& loaded) {
            // Each variant node still pointing at the local group gets the service identifier. Its
            // screen list is rebuilt from the reply's members that the project has loaded, using
            // each screen's name, latest version and the reply's variant name; other members are
            // dropped from the node.
            if (loaded && loaded->flows()) {
                for (const auto& flow : *loaded->flows()) {
                    if (!flow || !flow->nodes())
                        continue;
                    for (const auto& node : *flow->nodes()) {
                        auto* variantNode
                            = dynamic_cast<Quendle::Flow::VariantGroupNode*>(node.get());
                        if (!variantNode || !variantNode->variantGroup()
                            || variantNode->variantGroup()->identifier() != localIdentifier)
                            continue;
                        std::vector<std::shared_ptr<Quendle::Flow::Screen>> screens;
                        const auto& loadedScreens = loaded->screensByIdentifier();
                        for (const auto& member : reply.screens) {
                            if (!member || !loadedScreens)
                                continue;
                            const auto found = loadedScreens->find(member->identifier);
                            if (found == loadedScreens->end() || !found->second)
                                continue;
                            screens.push_back(std::make_shared<Quendle::Flow::Screen>(
                                found->second->identifier(), found->second->name(),
                                found->second->latestVersion(), member->variantName));
                        }
                        variantNode->variantGroup()->setIdentifier(reply.identifier);
                        variantNode->variantGroup()->setScreens(std::move(screens));
                    }
                }
            }
            // The identifier is set even when the project is gone; the screen list and name are
            // updated only while it is loaded.
            group->identifier = reply.identifier;
            if (loaded) {
                updateVariantGroupScreens(*group, reply.screens, *center);
                updateVariantGroupName(*group, reply.name, *center);
            }
        });
}

ModelActionRequest addVariantGroupScreens(const std::shared_ptr<Quendle::Project>& project,
    const VariantGroupMembers& members, const std::shared_ptr<VariantGroup>& group,
    ModelActionCompletion completion, const ModelActionServices& services)
{
    // Needs a group the service knows and that already has screens, because the anchor comes from
    // its first member.
    if (!project || !group || group->identifier.isLocal() || !project->sectionsByIdentifier()
        || group->screens.empty())
        return std::nullopt;
    const auto anchor = anchorSection(*project, *group);
    if (!anchor)
        return std::nullopt;
    // Positions of the new members are recorded before the insert changes any section.
    const auto saved = savedPositions(*project, members);
    if (saved.empty())
        return std::nullopt;
    NotificationCenter* center = &services.notifications();
    // The new members go in at index 0 of the group.
    insertVariantGroupScreens(*project, members, group, 0, true, *center);
    // The PUT names only the new members, not the whole group.
    return sendForGroup(
        services, project, "PUT", groupPath(*project, *group),
        NetworkClient::Parameters { { QStringLiteral("screenIds"), identifierList(members) } },
        [group, anchor, members, saved, center](Quendle::Project& loaded) {
            restorePositions(loaded, anchor, members, saved, *center);
            removeVariantGroupScreens(loaded, members, group, *center);
        },
        std::move(completion),
        [group, members, center](
            const VariantGroup& reply, const std::shared_ptr<Quendle::Project>& loaded) {
            // Takes nothing from the reply when the project or its screen map is gone.
            if (!loaded || !loaded->screensByIdentifier())
                return;
            for (const auto& member : reply.screens) {
                if (!member)
                    continue;
                // From the reply, only the variant names of the screens added by this call are
                // applied; existing members keep their local names.
                const bool isNew
                    = std::any_of(members.begin(), members.end(), [&](const auto& added) {
                          return added && added->identifier == member->identifier;
                      });
                const auto found = loaded->screensByIdentifier()->find(member->identifier);
                if (isNew && found != loaded->screensByIdentifier()->end() && found->second)
                    updateVariantName(*found->second, member->variantName, *group, *center);
            }
        });
}

ModelActionRequest renameVariantGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<VariantGroup>& group, const std::string& name,
    ModelActionCompletion completion, const ModelActionServices& services)
{
    if (!project || !group || group->identifier.isLocal())
        return std::nullopt;
    // Kept for the undo, which restores this name on failure.
    const std::string old = group->name;
    NotificationCenter* center = &services.notifications();
    // When updateVariantGroupName reports false, nothing is sent and no undo is set up.
    if (!updateVariantGroupName(*group, name, *center))
        return std::nullopt;
    return sendChange(
        services, project, "PUT", groupPath(*project, *group) + QStringLiteral("/name"),
        NetworkClient::Parameters { { QStringLiteral("name"), QString::fromStdString(name) } },
        [group, old, center](Quendle::Project&) { updateVariantGroupName(*group, old, *center); },
        std::move(completion));
}

ModelActionRequest changeVariantName(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Screen>& screen, const std::string& variantName,
    const std::shared_ptr<VariantGroup>& group, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    const auto position = memberToChange(project, screen, group);
    if (!position)
        return std::nullopt;
    // memberToChange has checked the index and matched a non-null member at it, so this read is in
    // range.
    const std::string old = group->screens[static_cast<std::size_t>(*position)]->variantName;
    NotificationCenter* center = &services.notifications();
    // Applied and sent even when the new name equals the old one.
    updateVariantName(*screen, variantName, *group, *center);
    return sendChange(
        services, project, "PUT",
        groupPath(*project, *group) + QStringLiteral("/screens/")
            + ModelActions::segment(screen->identifier().rawValue) + QStringLiteral("/variantName"),
        NetworkClient::Parameters {
            { QStringLiteral("variantName"), QString::fromStdString(variantName) } },
        [screen, group, old, center](
            Quendle::Project&) { updateVariantName(*screen, old, *group, *center); },
        std::move(completion));
}

ModelActionRequest reorderVariantGroupScreen(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Screen>& screen, qsizetype index,
    const std::shared_ptr<VariantGroup>& group, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    const auto position = memberToChange(project, screen, group);
    if (!position)
        return std::nullopt;
    const auto from = *position;
    // The list the caller shows has as many places as the group has members.
    const qsizetype to
        = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(group->screens.size()) - 1);
    NotificationCenter* center = &services.notifications();
    // The undo moves the same screen back from `to` to `from`.
    moveVariantGroupScreen(*project, from, to, group, *center);
    return sendChange(
        services, project, "PUT", groupPath(*project, *group) + QStringLiteral("/screens/order"),
        NetworkClient::Parameters {
            { QStringLiteral("screenIds"),
                QVariantList { QString::fromStdString(screen->identifier().rawValue) } },
            { QStringLiteral("index"), static_cast<qlonglong>(to) } },
        [group, from, to, center](
            Quendle::Project& loaded) { moveVariantGroupScreen(loaded, to, from, group, *center); },
        std::move(completion));
}

ModelActionRequest removeVariantGroupScreen(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Screen>& screen, const std::shared_ptr<VariantGroup>& group,
    ModelActionCompletion completion, const ModelActionServices& services)
{
    const auto position = memberToChange(project, screen, group);
    if (!position)
        return std::nullopt;
    const auto member = group->screens[static_cast<std::size_t>(*position)];
    // Compares the group object itself, not its identifier, with the project's list.
    const auto inProject = [group](const Quendle::Project& owner) {
        const auto& groups = owner.variantGroups();
        return groups && std::find(groups->begin(), groups->end(), group) != groups->end();
    };
    const bool wasInProject = inProject(*project);
    NotificationCenter* center = &services.notifications();
    removeVariantGroupScreens(*project, { member }, group, *center);
    // True only when this removal took the group out of the project.
    const bool dissolved = wasInProject && !inProject(*project);
    const auto at = *position;
    return sendChange(
        services, project, "DELETE",
        groupPath(*project, *group) + QStringLiteral("/screens/")
            + ModelActions::segment(screen->identifier().rawValue),
        std::nullopt,
        [member, group, at, dissolved, inProject, center](Quendle::Project& loaded) {
            // The undo re-inserts the member at its old index, then brings the group back only if
            // it is still missing.
            insertVariantGroupScreens(loaded, { member }, group, at, false, *center);
            // The removal took the group out of the project; the refusal brings it back.
            if (dissolved && !inProject(loaded))
                addVariantGroup(loaded, group, *center);
        },
        std::move(completion));
}

ModelActionRequest deleteVariantGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<VariantGroup>& group, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    // There is no local-identifier guard here. The group leaves the project before the request,
    // and a failure adds the same object back.
    if (!project || !group)
        return std::nullopt;
    NotificationCenter* center = &services.notifications();
    removeVariantGroups(*project, { group }, *center);
    return sendChange(
        services, project, "DELETE", groupPath(*project, *group), std::nullopt,
        [group, center](Quendle::Project& loaded) { addVariantGroup(loaded, group, *center); },
        std::move(completion));
}

} // namespace Moxary
