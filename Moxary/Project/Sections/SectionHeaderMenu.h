#pragma once

#include "SectionHeaderContent.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Moxary {

// The entries behind a section header's settings button.
struct SectionHeaderMenuEntry
{
    enum class Kind {
        separator,
        addScreensToFlow, // a single entry, or a submenu of `flowNames`
        viewInFlow,
        addDescription,
        editDescription,
        rename,
        moveUp,
        moveDown,
        moveToStyleguide,
        createSubsection,
        copyWebLink,
        copyAppURI,
        moveToProject,
        deleteSection,
    };

    Kind kind = Kind::separator;
    QString title;
    // For `addScreensToFlow` with two or more flows: one entry per flow.
    QStringList flowNames;

    bool operator==(const SectionHeaderMenuEntry&) const = default;
};

// The flow entries: an add entry unless every screen (subsections included) is already in a
// flow, then "View in Flow" once one is. Only a dashboard's sections (`isDashboardSection`) have
// them.
std::vector<SectionHeaderMenuEntry> sectionHeaderFlowEntries(const SectionHeaderContent& content, bool isDashboardSection);

// The whole menu; empty for a section that is not one of the barrel's. A header that may not be
// edited offers only the two copy entries.
std::vector<SectionHeaderMenuEntry> sectionHeaderMenuEntries(const SectionHeaderContent& content, bool isEditable,
    bool isSubsectionCreationEnabled, bool isDashboardSection = true);

} // namespace Moxary
