/*
 * Builds this application's private drag formats from its bundle identifier, sorts an incoming
 * drag into a kind by which of those formats it carries, and decides how a section header answers
 * it. A caller passes the kind from sectionHeaderDraggedItem into sectionHeaderDropFeedback, once
 * on hover and again on drop.
 */
#include "SectionHeaderDrops.h"

#include <Moxary/Foundation/ApplicationIdentity.h>

namespace Moxary {

namespace {

QString privateType(const char* suffix)
{
    // For example, the suffix ".section" yields "application/x-", then the bundle identifier, then
    // ".section".
    return QStringLiteral("application/x-") + ApplicationIdentity::bundleIdentifier() + QString::fromLatin1(suffix);
}

} // namespace

QString sectionPasteboardType() { return privateType(".section"); }
QString componentGroupPasteboardType() { return privateType(".components.group"); }
QString dashboardScreenPasteboardType() { return privateType(".dashboard.screen"); }
QString styleguideComponentPasteboardType() { return privateType(".styleguide.component"); }

std::optional<SectionHeaderDraggedItem> sectionHeaderDraggedItem(const QStringList& formats, bool isDraggingEnabled)
{
    // With dragging turned off, no kind is found even if the formats match, so
    // sectionHeaderDropFeedback then rejects the drag.
    if (!isDraggingEnabled)
        return std::nullopt;
    std::optional<SectionHeaderDraggedItem> found;
    // The checks do not exclude each other. A drag carrying both the section type and a screen
    // type ends up as item, because the last match overwrites `found`.
    if (formats.contains(sectionPasteboardType()))
        found = SectionHeaderDraggedItem::section;
    if (formats.contains(componentGroupPasteboardType()))
        found = SectionHeaderDraggedItem::group;
    if (formats.contains(dashboardScreenPasteboardType()) || formats.contains(styleguideComponentPasteboardType()))
        found = SectionHeaderDraggedItem::item;
    return found;
}

SectionHeaderDropFeedback sectionHeaderDropFeedback(
    const SectionHeaderContent* content, std::optional<SectionHeaderDraggedItem> item, bool isEditable)
{
    // A missing header content or an unknown kind gives the all-false default, so the move is
    // refused.
    if (!content || !item)
        return {};
    if (*item == SectionHeaderDraggedItem::group && !content->acceptsDraggingGroup)
        return {};
    if (*item == SectionHeaderDraggedItem::item && !content->acceptsDraggingItem)
        return {};
    // Sections pass without any accepts flag. For example, a section over an editable header gives
    // {true, true, false], and an accepted group over a read-only header gives {true, false,
    // false}.
    const bool isSection = *item == SectionHeaderDraggedItem::section;
    return { true, isEditable && isSection, isEditable && !isSection };
}

} // namespace Moxary
