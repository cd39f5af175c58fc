#pragma once

#include <Moxary/Foundation/StringHelpers.h>

#include <Quendle/Identifier.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class JiraAttachment;
}

namespace Moxary {

class DashboardSection;

// What a section header shows and offers for one section, read from the owner's record when the
// owner hands the section over. The header keeps no reference to the record: the owner applies
// every change and hands a fresh value back.
struct SectionHeaderContent
{
    Quendle::Identifier identifier;
    QString name;
    std::optional<QList<TextRange>> nameHighlightRanges;
    QString description; // as stored; empty when there is none
    int numberOfItems = 0;
    bool isCollapsed = false;
    bool isDraggable = false;
    int level = 0;
    int jiraAttachmentCount = 0;
    // The attached issues themselves, listed under the name while the section is open; without
    // them only their number is shown.
    std::vector<std::shared_ptr<Quendle::JiraAttachment>> jiraAttachments;
    bool isAddingDescription = false;
    bool canMoveUp = false;
    bool canMoveDown = false;
    bool canMoveScreenSection = false;
    bool canMoveComponentSection = false;
    // A section of the barrel's tree (renamable, with toggle and settings buttons), as opposed to
    // the implicit group of unsectioned items or a group the sorting made.
    bool isBarrelSection = false;
    // The section's identifier on the service; none while it exists only on this machine, and
    // then nothing typed into the header is committed.
    std::optional<Quendle::Identifier> barrelSectionIdentifier;
    QString itemTypeName = QStringLiteral("screen");
    bool acceptsDraggingGroup = false;
    bool acceptsDraggingItem = true;
    // The flow entries of the menu.
    QStringList flowNames;
    int numberOfScreensIncludingSubsections = 0;
    int numberOfScreensAddedToFlow = 0;
};

// A project dashboard's record as its header reads it; moving up and down is the owner's call
// (it knows the neighbours).
SectionHeaderContent sectionHeaderContent(const DashboardSection& section, bool canMoveUp = false, bool canMoveDown = false);

// The issues a header lists: all of up to three; of more, the first two and a line that counts
// the others (the grid keeps room for three lines).
inline constexpr int sectionJiraLinesShown = 3;
int sectionJiraRowsShown(std::size_t attachmentCount);

// "1 screen collapsed", "0 screens collapsed", "12 components collapsed".
QString collapsedItemsText(const SectionHeaderContent& content);

// The text the description field shows: the stored one, the sample while one is being added,
// nothing while collapsed or without one.
std::optional<QString> shownSectionDescription(const SectionHeaderContent& content);
inline const QString sampleSectionDescription = QStringLiteral("A sweet, short description.");

inline constexpr int sectionNameMaximumLength = 100;
inline constexpr int sectionDescriptionMaximumLength = 99;

// The outcome of ending an edit of the name or the description. Nothing is committed for a
// section the service does not know yet.
struct SectionTextEdit
{
    bool isCommitted = false; // whether the end is reported at all
    std::optional<QString> newText; // the change to report; none when the text is unchanged
    QString shownText; // what the field shows afterwards
};
SectionTextEdit endSectionNameEdit(const SectionHeaderContent& content, const QString& fieldText);
SectionTextEdit endSectionDescriptionEdit(const SectionHeaderContent& content, const QString& fieldText);

} // namespace Moxary
