/*
 * Keeps a project's loaded screen map and its sections' screen-identifier lists in step, posting
 * notifications through the given center. addScreens writes screens into the map and then files
 * their identifiers into one section through addScreenIdentifiers. removeScreens erases screens
 * from the map and then strips only the identifiers it actually erased from every section through
 * removeScreenIdentifiersFromSections. Every section edit posts sectionDidChange with the
 * screenIdentifiers key path, while the project-wide reload notice is posted only when `notify` is
 * set.
 */
#include "Project+ScreenModelUpdates.h"
#include "ScreenNotifications.h"

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>

#include <algorithm>
#include <unordered_map>

namespace Moxary {

namespace {

void postSectionChange(NotificationCenter& center, const Quendle::Section& section)
{
    ModelChangeNotification::post(center, ScreenNotification::sectionDidChange,
        QStringList { ScreenKeyPath::screenIdentifiers }, &section);
}

std::vector<Quendle::Identifier> identifiers(
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens)
{
    std::vector<Quendle::Identifier> result;
    result.reserve(screens.size());
    for (const auto& screen : screens)
        result.push_back(screen->identifier());
    return result;
}

} // namespace

void addScreens(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens,
    const std::shared_ptr<Quendle::Section>& section, std::optional<std::size_t> position,
    bool notify, NotificationCenter& center)
{
    if (!project.screensByIdentifier())
        return;
    // Assigning by identifier overwrites an existing entry, so a screen whose identifier is
    // already loaded replaces the old object rather than adding a second one.
    project.modifyScreensByIdentifier([&](auto& loaded) {
        for (const auto& screen : screens)
            (*loaded)[screen->identifier()] = screen;
    });
    // This runs even when a screen was already in the map, so its identifier can be filed into a
    // section again.
    addScreenIdentifiers(project, screens, section, position, center);
    if (notify) {
        ModelChangeNotification::post(center, ScreenNotification::projectScreensDidChange,
            ChangeType::reload, std::nullopt, {}, &project);
    }
}

std::vector<Quendle::Identifier> removeScreens(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, ChangeSource source, bool notify,
    NotificationCenter& center)
{
    if (!project.screensByIdentifier())
        return identifiers(screens);
    // Erased in place: a copy of a large project's screens would cost more than the removal.
    std::vector<Quendle::Identifier> removed;
    project.modifyScreensByIdentifier([&](auto& loaded) {
        for (const auto& screen : screens) {
            if (loaded->erase(screen->identifier()) > 0)
                removed.push_back(screen->identifier());
        }
    });
    if (removed.empty())
        return identifiers(screens);
    // Only identifiers that were erased from the map are passed on, so a screen the project never
    // held leaves the sections untouched.
    removeScreenIdentifiersFromSections(project, removed, center);
    if (notify) {
        ModelChangeNotification::post(center, ScreenNotification::projectScreensDidChange,
            ChangeType::reload, std::nullopt, {}, &project, source);
    }
    return removed;
}

void removeScreenIdentifiersFromSections(Quendle::Project& project,
    const std::vector<Quendle::Identifier>& identifiers, NotificationCenter& center)
{
    const auto& sections = project.sectionsByIdentifier();
    if (!sections || identifiers.empty())
        return;
    // One pass per section: deleting many screens from long sections stays linear.
    std::unordered_map<Quendle::Identifier, std::size_t> wanted;
    for (const auto& removed : identifiers)
        ++wanted[removed];
    for (const auto& [identifier, section] : *sections) {
        auto& listed = section->screenIdentifiers;
        // `taken` is rebuilt for every section, so each section gets the full quota from `wanted`
        // and is not limited by what earlier sections used up.
        std::unordered_map<Quendle::Identifier, std::size_t> taken;
        // std::remove_if keeps the surviving identifiers in their original order and moves the
        // removed ones to the tail, which the erase then drops.
        const auto kept = std::remove_if(listed.begin(), listed.end(), [&](const Quendle::Identifier& listedIdentifier) {
            const auto found = wanted.find(listedIdentifier);
            if (found == wanted.end())
                return false;
            auto& count = taken[listedIdentifier];
            // Once an identifier's quota is used up in this section, its later occurrences are
            // kept.
            if (count == found->second)
                return false;
            ++count;
            return true;
        });
        // A section with nothing removed is skipped, so it is not announced.
        if (kept == listed.end())
            continue;
        listed.erase(kept, listed.end());
        postSectionChange(center, *section);
    }
}

void addScreenIdentifiers(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens,
    const std::shared_ptr<Quendle::Section>& section, std::optional<std::size_t> position,
    NotificationCenter& center)
{
    const auto& sections = project.sectionsByIdentifier();
    if (!sections || sections->empty())
        return;
    std::shared_ptr<Quendle::Section> target = section;
    if (!target) {
        const auto& roots = project.rootSectionIdentifiers;
        if (!roots || roots->empty())
            return;
        const auto found = sections->find(roots->front());
        if (found == sections->end())
            return;
        target = found->second;
    }
    auto& listed = target->screenIdentifiers;
    // The position is clamped to the list length; for example, position 10 in a list of 3 inserts
    // at index 3, the end.
    const std::size_t at = std::min(position.value_or(listed.size()), listed.size());
    const auto added = identifiers(screens);
    // The identifiers go in as one contiguous block, in the order the screens were given.
    listed.insert(listed.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    postSectionChange(center, *target);
}

} // namespace Moxary
