#pragma once

#include <Quendle/TagGroup.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Moxary {

// The context menu of a tag in a project's tags column.
struct DashboardTagMenuEntry
{
    enum class Kind {
        separator,
        copyWebLink,
        copyAppURI,
        copyWebLinksOfSelection,
        copyAppURIsOfSelection,
        changeColorCaption, // disabled, above the colour choice
        sortTags, // a submenu: "None", a separator, "A-Z"
        rename,
        deleteTag,
    };
    Kind kind = Kind::separator;
    QString title;
    bool isEnabled = true;
    bool operator==(const DashboardTagMenuEntry&) const = default;
};

// The entries for a tag whose pill is on or off, with `selectedCount` tags selected in the column.
// Only editors get the colour (status groups), the sorting (groups that are not member groups)
// and rename and delete.
std::vector<DashboardTagMenuEntry> dashboardTagMenuEntries(bool isEditable, bool isPillOn, std::size_t selectedCount,
    bool isStatusBox, std::optional<std::optional<Quendle::TagGroup::Kind>> tagGroupKind);

// The order chosen in the sorting submenu: its first row is "None", its third "A-Z".
Quendle::TagGroup::TagsOrderBy tagsOrderForSortRow(int row);

} // namespace Moxary
