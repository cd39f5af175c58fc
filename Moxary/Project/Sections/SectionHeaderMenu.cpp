/*
 * Builds a section header's settings menu as plain data: an ordered list of entries with a kind, a
 * title and, for adding to a flow, optional flow names. Separators are default-constructed entries
 * whose kind is separator and whose title is empty. The flow entries are computed on their own and
 * placed at the top of the full menu for editable headers. A caller can map a chosen position
 * straight back to an entry in this list.
 */
#include "SectionHeaderMenu.h"

#include <algorithm>

namespace Moxary {

namespace {

using Kind = SectionHeaderMenuEntry::Kind;

SectionHeaderMenuEntry entry(Kind kind, const char* title)
{
    // Plain entries carry no flow names, so they appear as single items rather than submenus.
    return { kind, QString::fromUtf8(title), {} };
}

SectionHeaderMenuEntry separator() { return {}; }

} // namespace

std::vector<SectionHeaderMenuEntry> sectionHeaderFlowEntries(const SectionHeaderContent& content, bool isDashboardSection)
{
    std::vector<SectionHeaderMenuEntry> entries;
    if (!isDashboardSection)
        return entries;
    // The larger count wins. For example, with 3 items and 5 screens including subsections: 5
    // added gives only "View in Flow", 2 added gives "Add Remaining Screens to Flow" plus "View in
    // Flow", and 0 added gives "Add Screens to Flow" alone.
    const int screens = std::max(content.numberOfItems, content.numberOfScreensIncludingSubsections);
    const int added = content.numberOfScreensAddedToFlow;
    if (added != screens) {
        const char* title = added > 0 ? "Add Remaining Screens to Flow" : "Add Screens to Flow";
        SectionHeaderMenuEntry add = entry(Kind::addScreensToFlow, title);
        // With fewer than two flows the add entry stays a single item with no flow names; with two
        // or more it carries every name for a submenu.
        if (content.flowNames.size() >= 2)
            add.flowNames = content.flowNames;
        entries.push_back(add);
    }
    if (added > 0)
        entries.push_back(entry(Kind::viewInFlow, "View in Flow"));
    return entries;
}

std::vector<SectionHeaderMenuEntry> sectionHeaderMenuEntries(const SectionHeaderContent& content, bool isEditable,
    bool isSubsectionCreationEnabled, bool isDashboardSection)
{
    std::vector<SectionHeaderMenuEntry> entries;
    if (!content.isBarrelSection)
        return entries;
    // A read-only header gets no flow, description, move or delete entries at all.
    if (!isEditable)
        return { entry(Kind::copyWebLink, "Copy Section Web Link"), entry(Kind::copyAppURI, "Copy Section App URI") };
    const auto flows = sectionHeaderFlowEntries(content, isDashboardSection);
    // The separator follows the flow entries only when there are any, so the menu never opens with
    // a separator.
    if (!flows.empty()) {
        entries.insert(entries.end(), flows.begin(), flows.end());
        entries.push_back(separator());
    }
    entries.push_back(content.description.isEmpty() ? entry(Kind::addDescription, "Add Description")
                                                    : entry(Kind::editDescription, "Edit Description"));
    entries.push_back(entry(Kind::rename, "Rename Section"));
    if (content.canMoveUp)
        entries.push_back(entry(Kind::moveUp, "Move Section Up"));
    if (content.canMoveDown)
        entries.push_back(entry(Kind::moveDown, "Move Section Down"));
    // Moving to the styleguide also needs at least one item in the section.
    if (content.canMoveComponentSection && content.numberOfItems > 0)
        entries.push_back(entry(Kind::moveToStyleguide, "Move Section to Styleguide…"));
    if (isSubsectionCreationEnabled) {
        entries.push_back(separator());
        entries.push_back(entry(Kind::createSubsection, "Create Subsection"));
    }
    entries.push_back(separator());
    entries.push_back(entry(Kind::copyWebLink, "Copy Section Web Link"));
    entries.push_back(entry(Kind::copyAppURI, "Copy Section App URI"));
    entries.push_back(separator());
    if (content.canMoveScreenSection)
        entries.push_back(entry(Kind::moveToProject, "Move Section to Project…"));
    // Delete is always last, after the separator that closes the copy group.
    entries.push_back(entry(Kind::deleteSection, "Delete Section"));
    return entries;
}

} // namespace Moxary
