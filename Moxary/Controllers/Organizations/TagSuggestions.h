#pragma once

#include <Quendle/Identifier.h>

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Quendle {
class BarrelMember;
class Screen;
} // namespace Quendle

// The tags a project's tags column offers before they exist, and the counts it shows on hover.
namespace Moxary::TagSuggestions {

struct StatusPreset
{
    QString name;
    QColor color;
};
// "In Review", "Blocked", "Released", in this order.
const std::vector<StatusPreset>& statusPresets();

// The presets a status group lacks; none once it has more than two tags or a tag of another name.
std::vector<StatusPreset> statusSuggestions(const QStringList& existingTagNames);

// Member tags are "@" and the member's user identifier. Up to three members without a tag yet, in
// member order.
QStringList memberSuggestionNames(
    const std::vector<Quendle::Identifier>& memberUserIdentifiers, const QStringList& existingTagNames);

// What a member tag shows: the member's full name, else user name, else e-mail; "Anonymous" when
// the tag names no member.
QString memberTagTitle(const QString& tagName, const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members);

// The screens carrying a tag, or (no tag) carrying none.
using ScreenMap = std::optional<std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>>>;
int screenCount(const ScreenMap& screens, const std::optional<Quendle::Identifier>& tag);

// The tag filter of a project dashboard: tags by identifier, or the "Untagged" entry (nothing).
using TagSelection = std::vector<std::optional<Quendle::Identifier>>;

// A click on a tag pill (or on "Untagged", no identifier): a selected entry is deselected; a tag
// joins the selection and ends "Untagged"; "Untagged" replaces every tag.
TagSelection toggledSelection(const TagSelection& selection, const std::optional<Quendle::Identifier>& clicked);

// The properties of the "Filtered by tag" event for a selection and the clicked group's kind word
// ("individual", "member", "status", "default"); none for no entry or a single tag.
QVariantMap filteredByTagProperties(const TagSelection& selection, const QString& groupKindWord);

} // namespace Moxary::TagSuggestions
