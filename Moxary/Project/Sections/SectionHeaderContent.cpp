/*
 * Turns a dashboard section record into a header's content and holds the header's pure rules: how
 * many issue lines are listed, the collapsed count text, which description is shown, and what
 * ending a name or description edit commits. Each function reads only the values it is given and
 * returns a new value; nothing is kept between calls.
 */
#include "SectionHeaderContent.h"

#include <Moxary/Project/Dashboard/DashboardSection.h>

#include <algorithm>

namespace Moxary {

SectionHeaderContent sectionHeaderContent(const DashboardSection& section, bool canMoveUp, bool canMoveDown)
{
    SectionHeaderContent content;
    content.identifier = section.sectionIdentifier;
    content.name = section.title;
    content.nameHighlightRanges = section.nameHighlightRanges;
    // A missing description becomes empty, which shownSectionDescription treats as none.
    content.description = section.description.value_or(QString());
    content.numberOfItems = static_cast<int>(section.screens.size());
    content.isCollapsed = section.isCollapsed;
    content.isDraggable = section.draggable;
    content.level = section.depthLevel;
    // Without attachments the count is 0 and the list stays empty.
    content.jiraAttachmentCount = section.jiraAttachments ? static_cast<int>(section.jiraAttachments->size()) : 0;
    if (section.jiraAttachments)
        content.jiraAttachments = *section.jiraAttachments;
    content.isAddingDescription = section.isAddingDescription;
    content.canMoveUp = canMoveUp;
    content.canMoveDown = canMoveDown;
    content.canMoveScreenSection = section.canMoveScreenSection;
    // Any section whose record has a kind identifier counts as a section of the barrel.
    content.isBarrelSection = section.kindIdentifier.has_value();
    content.barrelSectionIdentifier = section.actionableSectionIdentifier();
    content.itemTypeName = QStringLiteral("screen");
    for (const auto& flow : section.flowNamesByIdentifiers)
        content.flowNames.append(flow.second);
    // The section's own screens plus those in its subsections.
    content.numberOfScreensIncludingSubsections = static_cast<int>(section.screens.size()) + section.numberOfItemsInSubsections;
    content.numberOfScreensAddedToFlow = static_cast<int>(section.screensAddedToFlow.size());
    return content;
}

int sectionJiraRowsShown(std::size_t attachmentCount)
{
    // Examples: 3 issues list all 3; 5 issues list 2, leaving the third line to count the other 3.
    if (attachmentCount <= static_cast<std::size_t>(sectionJiraLinesShown))
        return static_cast<int>(attachmentCount);
    return sectionJiraLinesShown - 1;
}

QString collapsedItemsText(const SectionHeaderContent& content)
{
    const int count = content.numberOfItems;
    QString word = content.itemTypeName;
    // Every count but exactly 1 takes the plural, 0 included.
    if (count != 1)
        word += QLatin1Char('s');
    return QString::number(count) + QLatin1Char(' ') + word + QStringLiteral(" collapsed");
}

std::optional<QString> shownSectionDescription(const SectionHeaderContent& content)
{
    if (content.isCollapsed)
        return std::nullopt;
    if (!content.description.isEmpty())
        return content.description;
    if (content.isAddingDescription)
        return sampleSectionDescription;
    return std::nullopt;
}

SectionTextEdit endSectionNameEdit(const SectionHeaderContent& content, const QString& fieldText)
{
    // Without a service identifier nothing is reported and the field keeps the typed text.
    if (!content.barrelSectionIdentifier)
        return { false, std::nullopt, fieldText };
    const QString trimmed = fieldText.trimmed();
    // Example: with the name "Home", typing "  Home " reports no change and shows "Home"; an
    // emptied field falls back to the stored name.
    if (trimmed.isEmpty() || trimmed == content.name)
        return { true, std::nullopt, content.name };
    return { true, trimmed, trimmed };
}

SectionTextEdit endSectionDescriptionEdit(const SectionHeaderContent& content, const QString& fieldText)
{
    if (!content.barrelSectionIdentifier)
        return { false, std::nullopt, fieldText };
    // Example: a stored "Notes" and a typed " Notes " count as unchanged.
    const QString trimmed = fieldText.trimmed();
    // An emptied description is a change too: it clears the stored one.
    if (trimmed == content.description)
        return { true, std::nullopt, content.description };
    return { true, trimmed, trimmed };
}

} // namespace Moxary
