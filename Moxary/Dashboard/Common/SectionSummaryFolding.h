#pragma once

#include <QString>

#include <vector>

// The one-line summary under a workspace section's name (project count, linked styleguides, links,
// "Add link"), folded to the width: what does not fit goes into a trailing "Show more".
namespace Moxary::SectionSummaryFolding {

enum class ItemKind { project, styleguides, link, addLink, separator };

struct Item
{
    ItemKind kind;
    double width = 0; // as rendered
};

struct Folded
{
    // How many leading items show.
    std::size_t shownCount = 0;
    // Whether "Show more" ends the line, and whether a separator goes before it.
    bool showsMore = false;
    bool separatorBeforeShowMore = false;
    // The positions of the links and "Add link" items that went into the "Show more" menu.
    std::vector<std::size_t> foldedItems;
};

// `tailWidth` is the width of a separator followed by "Show more".
Folded fold(const std::vector<Item>& items, double width, double tailWidth);

// A link name cut to `maximumWidth` by dropping its last characters and adding "…"; `measure`
// gives a text's rendered width.
template <class Measure> QString cutLinkName(const QString& name, double maximumWidth, Measure measure)
{
    if (measure(name) <= maximumWidth)
        return name;
    QString cut = name;
    while (!cut.isEmpty() && measure(cut) > maximumWidth)
        cut.chop(1);
    return cut + QChar(0x2026);
}

} // namespace Moxary::SectionSummaryFolding
