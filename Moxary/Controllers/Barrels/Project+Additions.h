#pragma once

#include <Quendle/Flow.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quendle {
class Destination;
class Project;
class Screen;
class Section;
class VariantGroup;
} // namespace Quendle

namespace Moxary {

// The screen a prototype link leads to: by design-tool identifier when the link has one, else by
// name. Nothing for a "previous" link.
std::shared_ptr<Quendle::Screen> screen(
    const Quendle::Project& project, const Quendle::Destination& destination);

// Rewrites the root list and every parent's child list from the sections' parent identifiers,
// each in the sections' order. Sections whose parent is not loaded appear in no list.
void rebuildSectionTree(Quendle::Project& project);

// Every section reachable from the roots, depth first, each with its nesting depth.
std::vector<std::pair<std::shared_ptr<Quendle::Section>, int>> sectionsWithDepth(
    const Quendle::Project& project);
// 0 for a top-level section. An unknown parent counts as one level; a cycle ends the walk.
int sectionDepth(const Quendle::Project& project, const Quendle::Section& section);
// How many levels of sections lie below a section, counted up to 2.
int childDepth(const Quendle::Project& project, const Quendle::Section& section, int level = 0);

// The sections of `identifiers`, each followed by its own descendants, depth first. Unknown
// identifiers are skipped, and a section met twice (a cycle) is listed once.
std::vector<std::shared_ptr<Quendle::Section>> flattenedSections(
    const std::vector<Quendle::Identifier>& identifiers,
    const std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Section>>& sections);

// Whether every screen of the group is among `screens`.
bool isFullyContained(const Quendle::VariantGroup& group,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens);

struct DashboardItem
{
    enum class Kind {
        variantGroup,
        screen,
    };
    Quendle::Identifier identifier;
    Kind type = Kind::screen;

    bool operator==(const DashboardItem&) const = default;
};

// A screen as a dashboard item: a screen of a listed variant group stands for its group once.
std::optional<DashboardItem> dashboardItem(const Quendle::Screen& screen,
    const std::vector<std::shared_ptr<Quendle::VariantGroup>>& variantGroups,
    std::vector<std::shared_ptr<Quendle::VariantGroup>>& emittedGroups);

// A new flow node for a screen, or for its variant group with the screen as default.
std::shared_ptr<Quendle::Flow::Node> flowNode(const Quendle::Project& project,
    const Quendle::Screen& screen, bool resolvingVariantScreens);

} // namespace Moxary
