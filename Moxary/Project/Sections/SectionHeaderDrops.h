#pragma once

#include "SectionHeaderContent.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Moxary {

// What may be dragged onto a section header, in the order the kinds are tried.
enum class SectionHeaderDraggedItem { section, group, item };

QString sectionPasteboardType();
QString componentGroupPasteboardType();
QString dashboardScreenPasteboardType();
QString styleguideComponentPasteboardType();

// The kind of a drag carrying `formats`; where several kinds match, the later one wins.
std::optional<SectionHeaderDraggedItem> sectionHeaderDraggedItem(const QStringList& formats, bool isDraggingEnabled);

// How a header answers a drag hovering it: a section lands above it (top line), accepted
// screens, components or groups go into it (bottom line). Lines show only on an editable header,
// which still answers the move either way.
struct SectionHeaderDropFeedback
{
    bool acceptsMove = false;
    bool showsTopLine = false;
    bool showsBottomLine = false;
};
SectionHeaderDropFeedback sectionHeaderDropFeedback(
    const SectionHeaderContent* content, std::optional<SectionHeaderDraggedItem> item, bool isEditable);

} // namespace Moxary
