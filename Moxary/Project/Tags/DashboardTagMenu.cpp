/*
 * Builds the ordered entry list for a tag's context menu and maps a row of the sorting submenu to
 * a tag order. Both are pure functions with no state. The tags controller turns the entries into
 * menu items and keeps the list so that a chosen menu index can be read back as an entry.
 */
#include "DashboardTagMenu.h"

#include <algorithm>

namespace Moxary {

// The outer optional says whether the tag's group was found. The inner one is that group's kind,
// which may be unset. An unset kind counts as not a member group, so a plain group still gets the
// sort entry.
std::vector<DashboardTagMenuEntry> dashboardTagMenuEntries(bool isEditable, bool isPillOn, std::size_t selectedCount,
    bool isStatusBox, std::optional<std::optional<Quendle::TagGroup::Kind>> tagGroupKind)
{
    using Kind = DashboardTagMenuEntry::Kind;
    std::vector<DashboardTagMenuEntry> entries;
    // The selection pair replaces the single pair only when the pill is on and at least two tags
    // are selected. A pill that is on with a count of 1 still gets "Copy Web Link" and "Copy App
    // URI".
    if (isPillOn && selectedCount > 1) {
        entries.push_back({ Kind::copyWebLinksOfSelection, QStringLiteral("Copy Web Link for Selected Tags") });
        entries.push_back({ Kind::copyAppURIsOfSelection, QStringLiteral("Copy App URI for Selected Tags") });
    } else {
        entries.push_back({ Kind::copyWebLink, QStringLiteral("Copy Web Link") });
        entries.push_back({ Kind::copyAppURI, QStringLiteral("Copy App URI") });
    }
    if (!isEditable)
        return entries;
    if (isStatusBox) {
        // A default-built entry is a separator, because that is the kind's default value.
        entries.push_back({});
        entries.push_back({ Kind::changeColorCaption, QStringLiteral("Change Color"), false });
    }
    if (tagGroupKind && *tagGroupKind != Quendle::TagGroup::Kind::member) {
        entries.push_back({});
        entries.push_back({ Kind::sortTags, QStringLiteral("Sort Tags By") });
    }
    entries.push_back({});
    entries.push_back({ Kind::rename, QStringLiteral("Rename Tag") });
    entries.push_back({ Kind::deleteTag, QStringLiteral("Delete Tag") });
    return entries;
}

Quendle::TagGroup::TagsOrderBy tagsOrderForSortRow(int row)
{
    // Row 0 gives max(-1, 0) = 0 and row 1 gives max(0, 0) = 0, so both map to none. Row 2, the
    // "A-Z" row after the separator, gives 1, and so does any higher row, so all of them map to
    // ascending.
    return std::max(row - 1, 0) == 0 ? Quendle::TagGroup::TagsOrderBy::none : Quendle::TagGroup::TagsOrderBy::ascendingAlphaNumeric;
}

} // namespace Moxary
