#pragma once

#include <Moxary/Dashboard/Common/EmptyStateContent.h>
#include <Moxary/Foundation/StringHelpers.h>

#include <Quendle/Identifier.h>

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Quendle {
class Styleguide;
} // namespace Quendle

namespace Moxary {

// What one rebuild of the workspace's styleguides list shows, worked out without widgets: the
// sections of cards (trees, then individuals, active before archived), the header over the
// archived cards, the search's highlights, and the header shown when no active styleguide is
// listed. The list view controller only draws it.
namespace StyleguidesListContent {

struct Header
{
    QString title;
    QString description;
    // A shorter header while searching.
    bool isShort = false;
    // Space the layout leaves above the header.
    qreal topMargin = 0;
};

struct Section
{
    std::optional<Header> header;
    // The cards in display order; the first is the section's root.
    std::vector<std::shared_ptr<Quendle::Styleguide>> styleguides;
};

struct Inputs
{
    // The source's styleguides in the service's order.
    std::vector<std::shared_ptr<Quendle::Styleguide>> styleguides;
    QString query;
    bool isPersonal = true;
    // The source's workspace is among the loaded organizations.
    bool isKnownWorkspace = false;
    bool canCreate = false;
    QUrl rolesArticle;
};

struct Result
{
    std::vector<Section> sections;
    // The source holds styleguides at all (a search may still leave none).
    bool hasStyleguides = false;
    std::unordered_map<Quendle::Identifier, QList<TextRange>> nameHighlightRanges;
    std::unordered_map<Quendle::Identifier, bool> typeHighlights;
    // Shown above the cards when no active styleguide is listed.
    std::optional<EmptyStateContent::Header> workspaceEmptyHeader;
    // Whether a search found anything (for the search event).
    bool hasSearchResults = false;
};

Result build(const Inputs& inputs);

// The explanation under the archived cards' title.
QString archivedDescription(bool isPersonal);

// Whether a card counts as active; no status counts as archived.
bool isActive(const Quendle::Styleguide& styleguide);
// The card's depth inside its section (0 for the root; a parent outside the section counts as
// none). Parents that loop inside the section stop the count instead of running for ever.
int level(const Section& section, int item);
// The position of the card's parent inside the same section, none without one there.
std::optional<int> parentIndex(const Section& section, int item);

} // namespace StyleguidesListContent

} // namespace Moxary
