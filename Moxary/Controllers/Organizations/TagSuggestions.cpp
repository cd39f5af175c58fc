/*
 * Works out which tags a project's tags column suggests, what a member tag displays, and how many
 * screens carry a tag. It also handles how a dashboard's tag selection changes on a click and
 * which analytics properties that selection yields. Status suggestions come from three fixed
 * presets; member suggestions are "@" plus a user identifier.
 */
#include "TagSuggestions.h"

#include <Quendle/BarrelMember.h>
#include <Quendle/Screen.h>
#include <Quendle/User.h>

#include <algorithm>

namespace Moxary::TagSuggestions {

namespace {
// The cap is lowered by the number of tags that already exist, of any kind.
constexpr int memberSuggestionLimit = 3;
}

const std::vector<StatusPreset>& statusPresets()
{
    static const std::vector<StatusPreset> presets {
        { QStringLiteral("In Review"), QColor(254, 207, 51) },
        { QStringLiteral("Blocked"), QColor(238, 103, 35) },
        { QStringLiteral("Released"), QColor(200, 207, 45) },
    };
    return presets;
}

std::vector<StatusPreset> statusSuggestions(const QStringList& existingTagNames)
{
    if (existingTagNames.size() > 2)
        return {};
    const auto isPreset = [](const QString& name) {
        return std::any_of(statusPresets().begin(), statusPresets().end(),
            [&](const StatusPreset& preset) { return preset.name == name; });
    };
    if (!std::all_of(existingTagNames.begin(), existingTagNames.end(), isPreset))
        return {};
    std::vector<StatusPreset> missing;
    for (const StatusPreset& preset : statusPresets())
        if (!existingTagNames.contains(preset.name))
            missing.push_back(preset);
    return missing;
}

QStringList memberSuggestionNames(
    const std::vector<Quendle::Identifier>& memberUserIdentifiers, const QStringList& existingTagNames)
{
    QStringList names;
    // Example: one existing tag gives room for two suggestions; three or more give zero, and the
    // loop stops at once.
    const int wanted = std::max(memberSuggestionLimit - int(existingTagNames.size()), 0);
    for (const Quendle::Identifier& identifier : memberUserIdentifiers) {
        if (names.size() >= wanted)
            break;
        const QString name = QLatin1Char('@') + QString::fromStdString(identifier.rawValue);
        // Identifiers already tagged, and repeats in the input, are skipped without using up the
        // cap.
        if (!existingTagNames.contains(name) && !names.contains(name))
            names.append(name);
    }
    return names;
}

QString memberTagTitle(const QString& tagName, const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members)
{
    // The first character is dropped without checking that it is "@".
    const std::string identifier = tagName.mid(1).toStdString();
    for (const auto& member : members) {
        // The first member with a matching user identifier wins; null members and members without
        // a user are skipped.
        if (!member || !member->user || member->user->identifier.rawValue != identifier)
            continue;
        const Quendle::User& user = *member->user;
        if (user.fullName && !user.fullName->empty())
            return QString::fromStdString(*user.fullName);
        if (user.username && !user.username->empty())
            return QString::fromStdString(*user.username);
        // The e-mail is returned even when it is empty.
        return QString::fromStdString(user.email);
    }
    return QStringLiteral("Anonymous");
}

int screenCount(const ScreenMap& screens, const std::optional<Quendle::Identifier>& tag)
{
    if (!screens)
        return 0;
    int count = 0;
    for (const auto& [identifier, screen] : *screens) {
        if (!screen)
            continue;
        const auto& tags = screen->tagIdentifiers();
        // A true test adds one to the count. A screen with no tag list, or an empty one, counts as
        // untagged.
        if (tag)
            count += tags && std::find(tags->begin(), tags->end(), *tag) != tags->end();
        else
            count += !tags || tags->empty();
    }
    return count;
}

TagSelection toggledSelection(const TagSelection& selection, const std::optional<Quendle::Identifier>& clicked)
{
    TagSelection next = selection;
    // This also matches when "Untagged" (no identifier) is clicked and is already selected.
    const auto found = std::find(next.begin(), next.end(), clicked);
    if (found != next.end()) {
        next.erase(found);
        return next;
    }
    // Clicking "Untagged" while it is not selected drops every tag and leaves only "Untagged".
    if (!clicked)
        return { std::nullopt };
    next.push_back(clicked);
    // Example: [Untagged] plus a click on A becomes [Untagged, A], and this step removes Untagged,
    // giving [A].
    const auto untagged = std::find(next.begin(), next.end(), std::nullopt);
    if (untagged != next.end())
        next.erase(untagged);
    return next;
}

QVariantMap filteredByTagProperties(const TagSelection& selection, const QString& groupKindWord)
{
    const bool hasUntagged = std::find(selection.begin(), selection.end(), std::nullopt) != selection.end();
    // Example: [] and [A] give no properties, [A, B] gives "Multiple", and any selection that
    // holds "Untagged" gives "Untagged".
    if (!hasUntagged && selection.size() < 2)
        return {};
    return { { QStringLiteral("Type"), hasUntagged ? QStringLiteral("Untagged") : QStringLiteral("Multiple") },
        { QStringLiteral("Tag Group Type"), groupKindWord } };
}

} // namespace Moxary::TagSuggestions
