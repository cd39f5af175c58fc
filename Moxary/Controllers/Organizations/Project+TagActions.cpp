/*
 * Carries out tag actions on a project. Each action changes the local model first through the tag
 * and screen-tag event helpers, sends one request, and in the reply handler restores the old state
 * when the request fails. Handlers hold the project only weakly, so a project released before the
 * reply arrives gets no model changes, but the completion still runs. The notification center is
 * captured by reference, so it must outlive any pending request. Creation differs: the tag is
 * inserted under its local identity, then on success removed and reinserted with the service's
 * identifier and order before any screen gets it.
 */
#include "Project+TagActions.h"

#include "Project+TagEvents.h"
#include "Project+TagGroupEvents.h"
#include "TagOrderKeys.h"

#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Quendle/Color.h>
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>

#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Moxary {

namespace {

using Quendle::Identifier;
using ProjectRef = std::weak_ptr<Quendle::Project>;
using ScreenList = std::vector<std::shared_ptr<Quendle::Screen>>;

// Every identifier placed in a path goes through the client's path-segment helper rather than
// being appended raw.
QString segment(const Identifier& identifier)
{
    return NetworkClient::pathSegment(identifier.rawValue);
}

// `rest` supplies its own leading slash; for example, "/tags" gives "projects/<segment>/tags".
QString projectPath(const Quendle::Project& project, const QString& rest)
{
    return QStringLiteral("projects/") + segment(project.identifier) + rest;
}

// Only the rename, colour and reorder requests use this v2 path; creation, deletion and the
// screen-list requests build their paths from projectPath directly.
QString tagPath(const Quendle::Project& project, const Quendle::Tag& tag)
{
    return QStringLiteral("v2/") + projectPath(project, QStringLiteral("/tags/") + segment(tag.identifier));
}

// Every request carries the project's class-kind log info, and the delete passes std::nullopt as
// its body.
NetworkClient::RequestDescription request(const QByteArray& method, const QString& path,
    std::optional<NetworkClient::Parameters> body, const Quendle::Project& project)
{
    return actionRequest(method, path, std::move(body), classKind(project).logUserInfo());
}

// The service's colour form: 0–255 components rounded half away from zero, alpha as it is.
QVariantMap colorValues(const Quendle::Color& color)
{
    const auto component = [](double value) { return std::round(value / 255 * 255); };
    return { { QStringLiteral("r"), component(color.red()) }, { QStringLiteral("g"), component(color.green()) },
        { QStringLiteral("b"), component(color.blue()) }, { QStringLiteral("a"), color.alpha() } };
}

// Compares shared pointers, not identifiers, so a screen object replaced in the project's map no
// longer counts as held. A project whose screen map is not loaded holds nothing. Each call is a
// linear scan of the map.
bool holdsScreen(const Quendle::Project& project, const std::shared_ptr<Quendle::Screen>& screen)
{
    const auto& screens = project.screensByIdentifier();
    return screens && std::any_of(screens->begin(), screens->end(), [&](const auto& entry) { return entry.second == screen; });
}

// Keeps the caller's order and drops screens the project does not hold.
ScreenList heldScreens(const Quendle::Project& project, const ScreenList& screens)
{
    ScreenList held;
    for (const auto& screen : screens) {
        if (holdsScreen(project, screen))
            held.push_back(screen);
    }
    return held;
}

// Raw identifier strings in list order, the form each "screens" field in the bodies takes.
QVariantList identifierList(const ScreenList& screens)
{
    QVariantList identifiers;
    for (const auto& screen : screens)
        identifiers.append(QString::fromStdString(screen->identifier().rawValue));
    return identifiers;
}

// If more than one group lists the identifier, the first in the project's group order wins; null
// when the groups are not loaded or none lists it.
std::shared_ptr<Quendle::TagGroup> firstGroupListing(const Quendle::Project& project, const Identifier& identifier)
{
    const auto& groups = project.tagGroups();
    if (!groups)
        return nullptr;
    const auto it = std::find_if(groups->begin(), groups->end(), [&](const auto& group) {
        const auto& listed = group->tagIdentifiers;
        return std::find(listed.begin(), listed.end(), identifier) != listed.end();
    });
    return it == groups->end() ? nullptr : *it;
}

// Undoes a change screen by screen; an observer that releases the project ends it.
void forEachWhileLoaded(const ProjectRef& weak, const ScreenList& screens,
    const std::function<void(Quendle::Project&, const std::shared_ptr<Quendle::Screen>&)>& undo)
{
    // The weak project is locked again for each screen because an undo step can run code that
    // drops the last owner partway through; the remaining screens are then skipped.
    for (const auto& screen : screens) {
        const auto project = weak.lock();
        if (!project)
            return;
        undo(*project, screen);
    }
}

// Reported when the model refuses the optimistic insert, before any request is sent.
Error tagNotAddedError()
{
    return Error(ApplicationIdentity::errorDomain(), Error::generalFailureCode,
        QStringLiteral("The tag could not be added."));
}

} // namespace

// The tag goes before the first tag whose name sorts after it in the group's alphabetical list;
// for example, names [Alpha, Delta] and tag Beta give 1. Ties go after equal names because the
// comparison is strict. With no later name, or no alphabetical list, the index is the group's
// count, the end. std::string comparison is bytewise, so case matters.
qsizetype tagInsertionIndex(const Quendle::TagGroup& group, const Quendle::Tag& tag)
{
    if (const auto byName = alphabeticallyOrderedTags(group)) {
        const auto it = std::find_if(byName->begin(), byName->end(), [&](const auto& other) { return other->name > tag.name; });
        if (it != byName->end())
            return static_cast<qsizetype>(it - byName->begin());
    }
    return static_cast<qsizetype>(group.tagIdentifiers.size());
}

ActionTask createTag(const std::shared_ptr<Quendle::Project>& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::shared_ptr<Quendle::TagGroup>& group, const ScreenList& screens,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    // Bound first so that the refusal below reports through the same completion as a reply would.
    auto done = boundCompletion(environment, std::move(block));
    // When the model refuses the insert, the caller gets tagNotAddedError and a null task, and no
    // request goes out.
    if (!insertTag(*project, tag, group, tagInsertionIndex(*group, *tag), environment.center)) {
        // Nothing was created; the caller must not show the tag as made.
        if (done)
            done(tagNotAddedError());
        return nullptr;
    }
    // Only screens the project still holds are sent, and the same filtered list is tagged after
    // success.
    const ScreenList kept = heldScreens(*project, screens);
    // A tag with no order key sends an empty string for "order".
    NetworkClient::Parameters body { { QStringLiteral("name"), QString::fromStdString(tag->name) },
        { QStringLiteral("order"), QString::fromStdString(tag->order.value_or(std::string())) },
        { QStringLiteral("tagGroup"), QString::fromStdString(group->identifier.rawValue) },
        { QStringLiteral("screens"), identifierList(kept) } };
    if (tag->color)
        body.insert(QStringLiteral("color"), colorValues(*tag->color));

    auto& center = environment.center;
    auto sent = environment.client.send(request("POST", projectPath(*project, QStringLiteral("/tags")), body, *project),
        modelResponseDecoder<Quendle::Tag>(QStringLiteral("Tag")), nullptr,
        [weak = ProjectRef(project), tag, group, kept, &center, done](NetworkResult<std::shared_ptr<Quendle::Tag>> result) {
            // On failure the optimistic tag is removed again with its notify flag set, and the
            // completion gets the error.
            const auto project = weak.lock();
            if (auto* error = std::get_if<Error>(&result)) {
                if (project)
                    removeTag(*project, tag, true, center);
                if (done)
                    done(*error);
                return;
            }
            // The local tag leaves the model with its notify flag false before its identifier
            // changes, so the model never holds it under the old key once the key is replaced.
            const auto& stored = std::get<0>(result);
            if (project)
                removeTag(*project, tag, false, center);
            // Only the identifier and order are taken from the stored tag; the name, colour and
            // group stay as they were set locally.
            tag->identifier = stored->identifier;
            tag->order = stored->order;
            if (project) {
                // The index is computed again because the removal above shifted the group's list.
                insertTag(*project, tag, group, tagInsertionIndex(*group, *tag), center);
                // Screens get the tag in the model only after success, once it carries the stored
                // identifier.
                for (const auto& screen : kept)
                    updateScreenTags(*project, screen, {}, { tag }, true, center);
            }
            if (done)
                done(std::nullopt);
        });
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

ActionTask renameTag(const std::shared_ptr<Quendle::Project>& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::string& name, const ModelActionEnvironment& environment, ActionCompletion block)
{
    // Name and order are captured before the model update so the undo can restore both.
    const std::string oldName = tag->name;
    const auto oldOrder = tag->order;
    auto& center = environment.center;
    // The model is renamed before the checks below; for a local tag or a rename that reports no
    // change, null is returned and no request is sent.
    const TagRename rename = updateTagName(*project, tag, name, center);
    if (tag->identifier.isLocal() || !rename.changed)
        return nullptr;
    NetworkClient::Parameters body { { QStringLiteral("name"), QString::fromStdString(name) } };
    // When the rename yields a new order key, it goes into the same request and into the model.
    if (rename.orderKey) {
        body.insert(QStringLiteral("order"), QString::fromStdString(*rename.orderKey));
        updateTagOrderKey(*project, tag, rename.orderKey, center);
    }
    return sendModelAction(environment, request("PUT", tagPath(*project, *tag), body, *project),
        [weak = ProjectRef(project), tag, oldName, oldOrder, &center,
            done = boundCompletion(environment, std::move(block))](const std::optional<Error>& error) {
            // The undo restores the old name and the old order, which may be nullopt.
            if (error) {
                if (const auto project = weak.lock()) {
                    updateTagName(*project, tag, oldName, center);
                    updateTagOrderKey(*project, tag, oldOrder, center);
                }
            }
            if (done)
                done(error);
        });
}

ActionTask updateColor(const std::shared_ptr<Quendle::Project>& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::shared_ptr<Quendle::Color>& color, const ModelActionEnvironment& environment, ActionCompletion block)
{
    // Local tags are refused before any model change.
    if (tag->identifier.isLocal())
        return nullptr;
    const auto oldColor = tag->color;
    auto& center = environment.center;
    // When the model update returns false, no request is sent.
    if (!updateTagColor(*project, tag, color, center))
        return nullptr;
    // A null colour sends an empty body.
    NetworkClient::Parameters body;
    if (color)
        body.insert(QStringLiteral("color"), colorValues(*color));
    return sendModelAction(environment, request("PUT", tagPath(*project, *tag), body, *project),
        [weak = ProjectRef(project), tag, oldColor, &center,
            done = boundCompletion(environment, std::move(block))](const std::optional<Error>& error) {
            if (error) {
                if (const auto project = weak.lock())
                    updateTagColor(*project, tag, oldColor, center);
            }
            if (done)
                done(error);
        });
}

ActionTask reorderTag(const std::shared_ptr<Quendle::Project>& project, const std::shared_ptr<Quendle::Tag>& tag,
    qsizetype index, const std::shared_ptr<Quendle::TagGroup>& group, const ModelActionEnvironment& environment,
    ActionCompletion block)
{
    // Refused for local tags, tags without an order key, and projects whose groups are not loaded.
    if (tag->identifier.isLocal() || !tag->order || !project->tagGroups())
        return nullptr;
    // The former group is kept for the undo; a tag that no group lists falls back to the group
    // with the smallest order, and with no groups at all nothing happens.
    auto former = firstGroupListing(*project, tag->identifier);
    if (!former) {
        const auto& groups = *project->tagGroups();
        const auto first = std::min_element(groups.begin(), groups.end(),
            [](const auto& a, const auto& b) { return a->order < b->order; });
        if (first == groups.end())
            return nullptr;
        former = *first;
    }
    const std::string oldKey = *tag->order;
    // Neighbour keys come from the target group's ordered tags. With keys [k0, k1, k2], index 2
    // asks for a key between k1 and k2, index 0 passes nullopt as the lower bound, and index 3
    // passes nullopt as the upper bound.
    const auto targetTags = orderedTags(*group);
    if (!targetTags)
        return nullptr;
    const auto keyAt = [&](qsizetype position) -> std::optional<std::string> {
        if (position < 0 || position >= static_cast<qsizetype>(targetTags->size()))
            return std::nullopt;
        return (*targetTags)[static_cast<std::size_t>(position)]->order;
    };
    // A place outside the list is its nearest end, never a key unrelated to the neighbours.
    index = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(targetTags->size()));
    const auto key = makeOrderKey(keyAt(index - 1), keyAt(index), *project,
        QStringLiteral("Generating key to reorder screen tag failed"));
    // When no key can be generated, neither the model nor the service is touched.
    if (!key)
        return nullptr;
    auto& center = environment.center;
    // The previous order setting that the move returns is kept so the undo can restore it.
    const TagMove move = moveTag(*project, tag, group, *key, center);
    NetworkClient::Parameters body { { QStringLiteral("order"), QString::fromStdString(*key) },
        { QStringLiteral("tagGroup"), QString::fromStdString(group->identifier.rawValue) } };
    return sendModelAction(environment, request("PUT", tagPath(*project, *tag), body, *project),
        [weak = ProjectRef(project), tag, group, former, oldKey, previous = move.previousTagsOrderBy, &center,
            done = boundCompletion(environment, std::move(block))](const std::optional<Error>& error) {
            if (error) {
                if (const auto project = weak.lock()) {
                    // The undo puts the tag back in its former group under its old key.
                    moveTag(*project, tag, former, oldKey, center);
                    // The switch to manual order kept every key, so the group's name order
                    // comes back as it was without computing keys again.
                    if (previous)
                        updateTagsOrderBy(*project, group, *previous, std::nullopt, false, center);
                }
            }
            if (done)
                done(error);
        });
}

ActionTask deleteTag(const std::shared_ptr<Quendle::Project>& project, const std::shared_ptr<Quendle::Tag>& tag,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    if (tag->identifier.isLocal())
        return nullptr;
    // The home group is where an undo reinserts the tag: the first group listing it, otherwise the
    // project's first group.
    auto home = firstGroupListing(*project, tag->identifier);
    if (!home && project->tagGroups() && !project->tagGroups()->empty())
        home = project->tagGroups()->front();
    auto& center = environment.center;
    // A request goes out only when the removal succeeds and a home group exists.
    if (!removeTag(*project, tag, true, center) || !home)
        return nullptr;
    return sendModelAction(environment, request("DELETE", projectPath(*project, QStringLiteral("/tags/") + segment(tag->identifier)), std::nullopt, *project),
        [weak = ProjectRef(project), tag, home, &center,
            done = boundCompletion(environment, std::move(block))](const std::optional<Error>& error) {
            // After success, every screen still listing the tag has it taken off. The screens are
            // collected first, so updateScreenTags never runs while the screen map is being
            // iterated.
            if (const auto project = weak.lock()) {
                if (error) {
                    // After failure, the tag is reinserted at its name position in the home group;
                    // screens were never changed, so they need no undo.
                    insertTag(*project, tag, home, tagInsertionIndex(*home, *tag), center);
                } else if (const auto& screens = project->screensByIdentifier()) {
                    ScreenList carrying;
                    for (const auto& [identifier, screen] : *screens) {
                        const auto& listed = screen->tagIdentifiers();
                        if (listed && std::find(listed->begin(), listed->end(), tag->identifier) != listed->end())
                            carrying.push_back(screen);
                    }
                    for (const auto& screen : carrying)
                        updateScreenTags(*project, screen, { tag }, {}, true, center);
                }
            }
            if (done)
                done(error);
        });
}

ActionTask addTagToScreens(const std::shared_ptr<Quendle::Project>& project, const std::shared_ptr<Quendle::Tag>& tag,
    const ScreenList& screens, const ModelActionEnvironment& environment, ActionCompletion block)
{
    // Refused for local tags, an empty screen list, or a project whose screens are not loaded.
    if (tag->identifier.isLocal() || screens.empty() || !project->screensByIdentifier())
        return nullptr;
    auto& center = environment.center;
    ScreenList changed;
    // Maps each screen's identifier to the status tag this action took off it, for the undo.
    std::unordered_map<Identifier, std::shared_ptr<Quendle::Tag>> replaced;
    const auto group = tag->tagGroup();
    // In a status group, the first of the screen's tags that the group lists is swapped out for
    // the new one, and the search stops there.
    const bool status = group && group->kind == Quendle::TagGroup::Kind::status;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const auto& screen = screens[i];
        if (!holdsScreen(*project, screen))
            continue;
        changed.push_back(screen);
        std::vector<std::shared_ptr<Quendle::Tag>> takingOff;
        if (status && screen->tagIdentifiers()) {
            const auto& listed = group->tagIdentifiers;
            for (const auto& identifier : *screen->tagIdentifiers()) {
                if (std::find(listed.begin(), listed.end(), identifier) == listed.end())
                    continue;
                // When that identifier resolves to no tag, nothing is taken off, but the search
                // still stops.
                const auto found = tags(*project, { identifier });
                if (!found.empty()) {
                    takingOff.push_back(found.front());
                    replaced[screen->identifier()] = found.front();
                }
                break;
            }
        }
        // Only the call for the input's last screen passes true as its final flag.
        updateScreenTags(*project, screen, takingOff, { tag }, i + 1 == screens.size(), center);
    }
    // The request lists only the screens changed above, not the whole input.
    return sendModelAction(environment,
        request("PUT", projectPath(*project, QStringLiteral("/tags/") + segment(tag->identifier) + QStringLiteral("/screens")),
            NetworkClient::Parameters { { QStringLiteral("screens"), identifierList(changed) } }, *project),
        [weak = ProjectRef(project), tag, changed, replaced, &center,
            done = boundCompletion(environment, std::move(block))](const std::optional<Error>& error) {
            if (error) {
                // The undo takes the tag back off each changed screen and puts back any status tag
                // it replaced.
                forEachWhileLoaded(weak, changed, [&](Quendle::Project& project, const auto& screen) {
                    const auto it = replaced.find(screen->identifier());
                    std::vector<std::shared_ptr<Quendle::Tag>> restoring;
                    if (it != replaced.end())
                        restoring.push_back(it->second);
                    updateScreenTags(project, screen, { tag }, restoring, true, center);
                });
            }
            if (done)
                done(error);
        });
}

ActionTask removeTagFromScreens(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Tag>& tag, const ScreenList& screens, const ModelActionEnvironment& environment,
    ActionCompletion block)
{
    // Refused for local tags, an empty screen list, or a project whose screens are not loaded.
    if (tag->identifier.isLocal() || screens.empty() || !project->screensByIdentifier())
        return nullptr;
    auto& center = environment.center;
    ScreenList changed;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (!holdsScreen(*project, screens[i]))
            continue;
        changed.push_back(screens[i]);
        // As in addTagToScreens, only the call for the input's last screen passes true.
        updateScreenTags(*project, screens[i], { tag }, {}, i + 1 == screens.size(), center);
    }
    return sendModelAction(environment,
        request("DELETE", projectPath(*project, QStringLiteral("/tags/") + segment(tag->identifier) + QStringLiteral("/screens")),
            NetworkClient::Parameters { { QStringLiteral("screens"), identifierList(changed) } }, *project),
        [weak = ProjectRef(project), tag, changed, &center,
            done = boundCompletion(environment, std::move(block))](const std::optional<Error>& error) {
            if (error) {
                // The undo puts the tag back on each changed screen, stopping once the project is
                // released.
                forEachWhileLoaded(weak, changed, [&](Quendle::Project& project, const auto& screen) {
                    updateScreenTags(project, screen, {}, { tag }, true, center);
                });
            }
            if (done)
                done(error);
        });
}

} // namespace Moxary
