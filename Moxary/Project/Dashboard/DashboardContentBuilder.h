#pragma once

#include <Moxary/Project/Dashboard/DashboardSection.h>

#include <Quendle/Identifier.h>
#include <Quendle/Project.h>

#include <QDateTime>
#include <QString>

#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Moxary {

class Calendar;

// What the dashboard's header and filters ask of the grid.
struct DashboardContentRequest
{
    enum class Sorting { sections, lastUpdated, name, tagGroup };

    Sorting sorting = Sorting::sections;
    std::optional<Quendle::Identifier> sortingTagGroupIdentifier;
    QString searchText;
    bool untaggedSelected = false;
    std::vector<Quendle::Identifier> selectedTagIdentifiers;
    std::map<QString, std::vector<Quendle::Identifier>> selectedJiraIdentifiersByIssueKeys;
    std::unordered_set<Quendle::Identifier> collapsedSectionIdentifiers;
    bool canMoveScreenSection = false;
    std::vector<DashboardSection::FlowName> flowNamesByIdentifiers;

    bool showsSections() const { return sorting == Sorting::sections; }
    QString trimmedSearchText() const { return searchText.trimmed(); }
    // Variants show as one item only on an unfiltered view of the project's sections.
    bool groupsScreenVariants() const;
    bool filters() const;
};

using ScreensByIdentifier = std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>>;

// Turns a project and the dashboard's filters into the grid's sections. Pure: every call reads the
// project afresh and keeps nothing.
class DashboardContentBuilder
{
public:
    DashboardContentBuilder(const Quendle::Project& project, DashboardContentRequest request);

    // For the date groups: the calendar and the moment to count "Today" from.
    void setClock(const Calendar* calendar, QDateTime now);

    DashboardSections build() const;

    // The screens after the tag and Jira filters.
    ScreensByIdentifier filteredScreens() const;
    // The screens the search finds among all of the project's (the filtered ones without search).
    ScreensByIdentifier searchedScreens(const ScreensByIdentifier& filtered) const;

    // The words of `search` found in `name` one after the other, case and accents ignored; nothing
    // when a word is missing or the search is empty.
    static std::optional<QList<TextRange>> wordRanges(const QString& name, const QString& search);

    static ScreensByIdentifier untaggedScreens(const ScreensByIdentifier& screens);
    static ScreensByIdentifier screensTaggedWithAll(
        const ScreensByIdentifier& screens, const std::vector<Quendle::Identifier>& tags);
    ScreensByIdentifier screensAttachedTo(
        const ScreensByIdentifier& screens, const std::vector<Quendle::Identifier>& identifiers) const;
    // The screens with an issue attached whose key is `search`, case and accents ignored.
    std::vector<std::shared_ptr<Quendle::Screen>> screensMatchingJiraIssueKey(const QString& search) const;
    // Of `screens`, those placed on a flow; of a variant group only its first screen counts.
    DashboardSection::Screens screensAddedToFlow(const DashboardSection::Screens& screens) const;

    static std::vector<std::pair<QString, DashboardSection::Screens>> groupsByInitial(
        const DashboardSection::Screens& screens);
    std::vector<std::pair<QString, DashboardSection::Screens>> groupsByTag(
        const Quendle::Identifier& tagGroupIdentifier, const DashboardSection::Screens& screens) const;
    std::vector<std::pair<QString, DashboardSection::Screens>> groupsByLastUpdate(
        const DashboardSection::Screens& screens) const;

private:
    struct SectionInputs
    {
        const ScreensByIdentifier& filtered;
        const ScreensByIdentifier& searched;
        // The sections built so far: a section the tree names twice (or in a loop) shows once.
        std::unordered_set<Quendle::Identifier>& placed;
    };

    void appendSections(const Quendle::Section& section, int level, bool parentNameMatches,
        const SectionInputs& inputs, DashboardSections& into) const;
    bool isFirstOfVariantGroup(const Quendle::Screen& screen) const;
    bool isOnFlow(const Quendle::Screen& screen) const;
    std::optional<std::vector<std::shared_ptr<Quendle::JiraAttachment>>> sectionAttachments(
        const Quendle::Identifier& section) const;

    const Quendle::Project& m_project;
    DashboardContentRequest m_request;
    const Calendar* m_calendar = nullptr;
    QDateTime m_now;
};

} // namespace Moxary
