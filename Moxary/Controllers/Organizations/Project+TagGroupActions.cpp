/*
 * Sends tag-group changes to the service after applying them to the loaded model first. Each
 * action checks its preconditions, applies the change through the tag-group event functions and
 * keeps what it needs to undo. It then sends one request, built by request(), against the groups'
 * path. The completion holds the project weakly and the group, names and keys strongly; on an
 * error it reverts the model only if the project still lives, and it calls the bound block in both
 * cases. Creating a group and changing the order mode also read the service's reply, taking its
 * identifier, name, order or keys.
 */
#include "Project+TagGroupActions.h"

#include "Project+TagGroupEvents.h"
#include "TagOrderKeys.h"

#include <Quendle/Decoder.h>
#include <Quendle/EnumText.h>
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Quendle/Project.h>
#include <Quendle/Tag.h>

#include <algorithm>

namespace Moxary {

namespace {

using Quendle::Identifier;
using ProjectRef = std::weak_ptr<Quendle::Project>;
using GroupRef = std::shared_ptr<Quendle::TagGroup>;

// The reply to an order-mode change. The identifier and mode must be there for the reply to
// count; only the service's keys are used.
struct TagsOrderByResponse
{
    Identifier identifier;
    Quendle::TagGroup::TagsOrderBy tagsOrderBy = Quendle::TagGroup::TagsOrderBy::none;
    std::optional<std::vector<Quendle::Tag::Partial>> reorderedTags;

    static TagsOrderByResponse decode(const Quendle::Decoder& decoder)
    {
        TagsOrderByResponse response;
        response.identifier = decoder.decode<Identifier>("_id");
        response.tagsOrderBy = decoder.decode<Quendle::TagGroup::TagsOrderBy>("tagsOrderBy");
        // An absent tags entry gives no list rather than an empty one.
        response.reorderedTags = decoder.decodeIfPresent<std::vector<Quendle::Tag::Partial>>("tags");
        return response;
    }
};

QString groupsPath(const Quendle::Project& project)
{
    // Example: a project with identifier p1 gives projects/p1/tagGroups, with pathSegment
    // preparing the identifier as one path segment.
    return QStringLiteral("projects/") + NetworkClient::pathSegment(project.identifier.rawValue)
        + QStringLiteral("/tagGroups");
}

QString groupPath(const Quendle::Project& project, const Quendle::TagGroup& group)
{
    return groupsPath(project) + QLatin1Char('/') + NetworkClient::pathSegment(group.identifier.rawValue);
}

NetworkClient::RequestDescription request(const QByteArray& method, const QString& path,
    std::optional<NetworkClient::Parameters> body, const Quendle::Project& project)
{
    // Every request carries the logging info of the project's class.
    return actionRequest(method, path, std::move(body), classKind(project).logUserInfo());
}

template <class E> QString wireForm(E value)
{
    // The length is passed explicitly because a string_view need not end in a null byte.
    const std::string_view text = Quendle::enumToText(value);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Turns a group that was switched off for another one back on, silently.
void switchBackOn(Quendle::Project& project, const GroupRef& group, NotificationCenter& center)
{
    // A null group, meaning none was switched off, does nothing. Passing the group's own name
    // leaves its name as it is.
    if (group)
        updateTagGroup(project, group, group->name, true, false, center);
}

} // namespace

ActionTask createTagGroup(const std::shared_ptr<Quendle::Project>& project, const GroupRef& group,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    // Without a group list nothing is inserted or sent.
    if (!project->tagGroups())
        return nullptr;
    GroupRef switchedOff;
    // Only one other group may stay shown on thumbnails. The first other such group found is
    // switched off directly on the field, with no notification, and remembered so that a refusal
    // can switch it back on.
    if (group->shouldShowOnThumbnails.value_or(false)) {
        for (const auto& other : *project->tagGroups()) {
            if (other->identifier != group->identifier && other->shouldShowOnThumbnails.value_or(false)) {
                other->shouldShowOnThumbnails = false;
                switchedOff = other;
                break;
            }
        }
    }
    auto& center = environment.center;
    // The new group goes at the end of the list.
    insertTagGroup(*project, group, static_cast<qsizetype>(project->tagGroups()->size()), center);
    NetworkClient::Parameters body { { QStringLiteral("name"), QString::fromStdString(group->name) } };
    // The type and the thumbnail flag are sent only when set; a flag set to false is still sent.
    if (group->kind)
        body.insert(QStringLiteral("type"), wireForm(*group->kind));
    if (group->shouldShowOnThumbnails)
        body.insert(QStringLiteral("showOnThumbnails"), *group->shouldShowOnThumbnails);

    auto sent = environment.client.send(request("POST", groupsPath(*project), body, *project),
        modelValueDecoder<Quendle::TagGroup::Partial>(QStringLiteral("TagGroup.Partial")), nullptr,
        [weak = ProjectRef(project), group, switchedOff, &center,
            done = boundCompletion(environment, std::move(block))](NetworkResult<Quendle::TagGroup::Partial> result) {
            // On refusal the other group is switched back on before the new one is removed.
            if (auto* error = std::get_if<Error>(&result)) {
                if (const auto project = weak.lock()) {
                    switchBackOn(*project, switchedOff, center);
                    removeTagGroup(*project, group, center);
                }
                if (done)
                    done(*error);
                return;
            }
            const auto& stored = std::get<0>(result);
            // A reply without an identifier is reported to the block as a finding error.
            if (!stored.identifier) {
                if (done)
                    done(Error::findingFailed(QStringLiteral("created tag group")));
                return;
            }
            // The service's identifier replaces the local one; the name and order are taken only
            // when the reply has them.
            group->identifier = *stored.identifier;
            if (stored.name)
                group->name = *stored.name;
            if (stored.order)
                group->order = *stored.order;
            if (done)
                done(std::nullopt);
        });
    // The raw request is moved into a shared pointer to serve as the action's task.
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

ActionTask updateTagGroup(const std::shared_ptr<Quendle::Project>& project, const GroupRef& group,
    const std::string& name, std::optional<bool> shouldShowOnThumbnails, const ModelActionEnvironment& environment,
    ActionCompletion block)
{
    // A group still under a local identifier is not on the service yet, so nothing is sent.
    if (group->identifier.isLocal())
        return nullptr;
    // The old values are taken before the model change so that a refusal can put them back.
    const std::string oldName = group->name;
    const std::optional<bool> oldFlag = group->shouldShowOnThumbnails;
    auto& center = environment.center;
    // The model change may switch another group off thumbnails and report it in switchedOff.
    const TagGroupChange change = updateTagGroup(*project, group, name, shouldShowOnThumbnails, true, center);
    if (!change.changed)
        return nullptr;
    NetworkClient::Parameters body { { QStringLiteral("name"), QString::fromStdString(name) } };
    // The name is always sent, and the flag only when it is given and differs from before. A
    // rename alone sends just the name.
    if (shouldShowOnThumbnails && shouldShowOnThumbnails != oldFlag)
        body.insert(QStringLiteral("showOnThumbnails"), *shouldShowOnThumbnails);
    return sendModelAction(environment, request("PUT", groupPath(*project, *group), body, *project),
        [weak = ProjectRef(project), group, oldName, oldFlag, switchedOff = change.switchedOff, &center,
            done = boundCompletion(environment, std::move(block))](const std::optional<Error>& error) {
            if (error) {
                if (const auto project = weak.lock()) {
                    // The undo mirrors the change: the other group goes back on first, then this
                    // group gets back its old name and flag.
                    switchBackOn(*project, switchedOff, center);
                    updateTagGroup(*project, group, oldName, oldFlag, true, center);
                }
            }
            if (done)
                done(error);
        });
}

ActionTask reorderTagGroup(const std::shared_ptr<Quendle::Project>& project, const GroupRef& group,
    qsizetype index, const ModelActionEnvironment& environment, ActionCompletion block)
{
    if (group->identifier.isLocal() || !project->tagGroups())
        return nullptr;
    // A copy sorted by order key; the stable sort keeps list order among equal keys. The group
    // being moved stays in the copy.
    auto sorted = *project->tagGroups();
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
    const auto keyAt = [&](qsizetype position) -> std::optional<std::string> {
        if (position < 0 || position >= static_cast<qsizetype>(sorted.size()))
            return std::nullopt;
        return sorted[static_cast<std::size_t>(position)]->order;
    };
    // A place outside the list is its nearest end, never a key unrelated to the neighbours.
    index = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(sorted.size()));
    // Example: with keys a, c and e, index 1 asks for a key between a and c, and index 3 asks for
    // one after e.
    const auto key = makeOrderKey(keyAt(index - 1), keyAt(index), *project,
        QStringLiteral("Generating key to reorder screen tag group failed"));
    if (!key)
        return nullptr;
    // Kept for restoring on refusal, since the group's key changes only in updateTagGroupOrder
    // below.
    const std::string oldKey = group->order;
    auto& center = environment.center;
    // If the model reports no change, nothing is sent.
    if (!updateTagGroupOrder(*project, group, *key, center))
        return nullptr;
    return sendModelAction(environment,
        request("PUT", groupPath(*project, *group), NetworkClient::Parameters { { QStringLiteral("order"), QString::fromStdString(*key) } }, *project),
        [weak = ProjectRef(project), group, oldKey, &center,
            done = boundCompletion(environment, std::move(block))](const std::optional<Error>& error) {
            if (error) {
                if (const auto project = weak.lock())
                    updateTagGroupOrder(*project, group, oldKey, center);
            }
            if (done)
                done(error);
        });
}

ActionTask deleteTagGroup(const std::shared_ptr<Quendle::Project>& project, const GroupRef& group,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    if (group->identifier.isLocal())
        return nullptr;
    // Removing the group drops its tags from the tag table; a refusal brings them back too.
    const TagList groupTags = tags(*project, group->tagIdentifiers);
    auto& center = environment.center;
    // If the model refuses the removal, nothing is sent.
    if (!removeTagGroup(*project, group, center))
        return nullptr;
    // The DELETE request has no body.
    return sendModelAction(environment, request("DELETE", groupPath(*project, *group), std::nullopt, *project),
        [weak = ProjectRef(project), group, groupTags, &center,
            done = boundCompletion(environment, std::move(block))](const std::optional<Error>& error) {
            if (const auto project = weak.lock()) {
                if (error) {
                    project->modifyTagsByIdentifier([&](auto& table) {
                        if (!table)
                            return;
                        for (const auto& tag : groupTags)
                            table->try_emplace(tag->identifier, tag);
                    });
                    if (project->tagGroups())
                        insertTagGroup(*project, group, static_cast<qsizetype>(project->tagGroups()->size()), center);
                    // The group is listed again now; the tags point back to it.
                    project->modifyTagsByIdentifier([](auto&) { });
                } else {
                    // On success, the group's listed identifiers are erased from the table, one
                    // modification per identifier.
                    for (const auto& identifier : group->tagIdentifiers)
                        project->modifyTagsByIdentifier([&](auto& table) {
                            if (table)
                                table->erase(identifier);
                        });
                }
            }
            // The block runs whether or not the project still lives.
            if (done)
                done(error);
        });
}

ActionTask updateTagsOrder(const std::shared_ptr<Quendle::Project>& project, const GroupRef& group,
    Quendle::TagGroup::TagsOrderBy orderBy, const ModelActionEnvironment& environment, ActionCompletion block)
{
    if (group->identifier.isLocal())
        return nullptr;
    const auto oldOrderBy = group->tagsOrderBy;
    // Each tag is kept with its key as a pointer pair, so the keys go back into the same tag
    // objects even if the table changes in the meantime.
    std::vector<std::pair<std::shared_ptr<Quendle::Tag>, std::optional<std::string>>> oldKeys;
    for (const auto& tag : tags(*project, group->tagIdentifiers))
        oldKeys.emplace_back(tag, tag->order);
    auto& center = environment.center;
    // The mode is switched locally without keys from the service. If the model reports no change,
    // nothing is sent.
    if (!updateTagsOrderBy(*project, group, orderBy, std::nullopt, true, center))
        return nullptr;
    // Sent directly rather than through sendModelAction because the reply's body is needed.
    auto sent = environment.client.send(
        request("PUT", groupPath(*project, *group) + QStringLiteral("/tags/order"),
            NetworkClient::Parameters { { QStringLiteral("orderBy"), wireForm(orderBy) } }, *project),
        modelValueDecoder<TagsOrderByResponse>(QStringLiteral("TagsOrderByResponse")), nullptr,
        [weak = ProjectRef(project), group, orderBy, oldOrderBy, oldKeys, &center,
            done = boundCompletion(environment, std::move(block))](NetworkResult<TagsOrderByResponse> result) {
            const auto project = weak.lock();
            if (auto* error = std::get_if<Error>(&result)) {
                if (project) {
                    // Put back the very keys the switch rewrote; computing them again would not
                    // give the service's keys back.
                    for (const auto& [tag, key] : oldKeys)
                        tag->order = key;
                    updateTagsOrderBy(*project, group, oldOrderBy, std::nullopt, false, center);
                }
                if (done)
                    done(*error);
                return;
            }
            if (project)
                updateTagsOrderBy(*project, group, orderBy, std::get<0>(result).reorderedTags, true, center);
            if (done)
                done(std::nullopt);
        });
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

} // namespace Moxary
