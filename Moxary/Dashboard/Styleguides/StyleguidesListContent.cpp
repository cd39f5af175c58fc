/*
 * Turns a source's styleguides and the search query into the list's sections and its empty header,
 * without any widgets. build drops null entries, filters and re-orders them when searching, and
 * lets styleguideSections group them. It then titles the first inactive section and works out the
 * header for a list with no active card. parentIndex and level answer tree questions within one
 * section for the layout.
 */
#include "StyleguidesListContent.h"

#include <Moxary/Controllers/Barrels/Barrel+SearchMatch.h>
#include <Moxary/Controllers/Barrels/Styleguide+Hierarchy.h>

#include <Quendle/Styleguide.h>

#include <algorithm>

namespace Moxary::StyleguidesListContent {

namespace {

// Words of one or two characters only match at the start of a word of the name.
constexpr qsizetype minimumQueryLengthInsideWords = 3;
// build gives the archived header this top margin when no active section is listed.
constexpr qreal archivedHeaderTopMarginWithoutActive = 140;

} // namespace

bool isActive(const Quendle::Styleguide& styleguide)
{
    return styleguide.status == Quendle::Barrel::Status::active;
}

std::optional<int> parentIndex(const Section& section, int item)
{
    // Negative or out-of-range items have no parent instead of reading past the vector.
    if (item < 0 || std::size_t(item) >= section.styleguides.size())
        return std::nullopt;
    const auto& parent = section.styleguides[std::size_t(item)]->parentIdentifier;
    if (!parent)
        return std::nullopt;
    // A linear search by identifier: a parent in another section, or one not loaded, yields none,
    // so level treats the card as a root.
    for (std::size_t i = 0; i < section.styleguides.size(); ++i)
        if (section.styleguides[i]->identifier == *parent)
            return int(i);
    return std::nullopt;
}

int level(const Section& section, int item)
{
    int depth = 0;
    auto parent = parentIndex(section, item);
    // Capping the walk at the section's size ends a cycle: with two cards naming each other as
    // parent, the loop stops at depth 2 instead of spinning.
    while (parent && depth < int(section.styleguides.size())) {
        ++depth;
        parent = parentIndex(section, *parent);
    }
    return depth;
}

QString archivedDescription(bool isPersonal)
{
    // One line: the section header shows a single line of description and would drop a second.
    if (isPersonal)
        return QStringLiteral("These styleguides are not accessible by invited users. "
                              "Owners and admins can re-activate them anytime from the settings menu.");
    return QStringLiteral("These styleguides are not accessible by members. "
                          "Editors or higher can re-activate them anytime from the styleguide settings menu.");
}

Result build(const Inputs& inputs)
{
    Result result;
    result.hasStyleguides = !inputs.styleguides.empty();
    const bool isSearching = !inputs.query.isEmpty();

    std::vector<std::shared_ptr<Quendle::Styleguide>> listed;
    if (isSearching) {
        BarrelSearchTables tables;
        // Example: the two-character query "ui" sets insideWords to false, while "brand" sets it
        // to true.
        const bool insideWords = inputs.query.size() >= minimumQueryLengthInsideWords;
        for (const auto& styleguide : inputs.styleguides)
            if (styleguide && searchMatch(*styleguide, inputs.query, insideWords, tables))
                listed.push_back(styleguide);
        // Higher scores come first; stable_sort keeps the service's order among cards with equal
        // scores.
        std::stable_sort(listed.begin(), listed.end(), [&tables](const auto& a, const auto& b) {
            return tables.scores[a->identifier] > tables.scores[b->identifier];
        });
        result.nameHighlightRanges = std::move(tables.highlightRanges);
        result.typeHighlights = std::move(tables.shouldHighlightType);
        result.hasSearchResults = !listed.empty();
    } else {
        for (const auto& styleguide : inputs.styleguides)
            if (styleguide)
                listed.push_back(styleguide);
    }

    bool hasActive = false;
    bool hasArchived = false;
    for (auto& cards : styleguideSections(listed, isSearching)) {
        if (cards.empty())
            continue;
        // A section's activity is read from its first card, its root.
        const bool active = isActive(*cards.front());
        Section section;
        // Only the first section whose root is inactive gets the Archived title; any later
        // inactive sections follow it without a header.
        if (!active && !hasArchived) {
            section.header = Header { QStringLiteral("Archived Styleguides"),
                archivedDescription(inputs.isPersonal), isSearching, 0 };
        }
        hasActive = hasActive || active;
        hasArchived = hasArchived || !active;
        section.styleguides = std::move(cards);
        result.sections.push_back(std::move(section));
    }
    // With no active section, the archived header is the first thing under the list's header, so
    // every header gets the larger margin of 140.
    if (!hasActive) {
        for (auto& section : result.sections)
            if (section.header)
                section.header->topMargin = archivedHeaderTopMarginWithoutActive;
    }

    // A team source whose workspace is not loaded gets no empty header. Example: a personal space
    // with only archived cards gets "No active styleguides", and a search appends the shrug
    // suffix.
    if (!hasActive && (inputs.isPersonal || inputs.isKnownWorkspace)) {
        EmptyStateContent::Header header;
        if (hasArchived)
            header.title = QStringLiteral("No active styleguides");
        else
            header.title = inputs.isPersonal ? QStringLiteral("No styleguides") : QStringLiteral("No workspace styleguides");
        if (isSearching)
            header.title += QStringLiteral(" with this name or type 🤷‍♀️");
        // The create prompt appears only for a team workspace that is not searching and has no
        // archived cards; in every other case the title stands alone.
        if (!inputs.isPersonal && !isSearching && !hasArchived) {
            if (inputs.canCreate) {
                header.description = QStringLiteral("Go ahead and create one! ✌️");
            } else {
                header.description = QStringLiteral(
                    "Want to create a styleguide? Your current role does not allow you to do that. Learn more…");
                header.descriptionClickableText = QStringLiteral("Learn more…");
                // An invalid article leaves clickURL at its default while the clickable text is
                // still set.
                if (inputs.rolesArticle.isValid())
                    header.clickURL = inputs.rolesArticle;
            }
        }
        result.workspaceEmptyHeader = std::move(header);
    }
    return result;
}

} // namespace Moxary::StyleguidesListContent
