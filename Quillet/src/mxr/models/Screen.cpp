/*
 * Builds the output screen of an XD artboard: the artboard's id, its display name cut to the name
 * limit, and one version whose snapshot holds the artboard's layers, links, assets, solid
 * background colour and layout grid.
 */
#include "Screen.h"

#include "Grid.h"
#include "NameLimit.h"

#include <Quillet/src/xd/models/Artboard.h>
#include <Quillet/src/xd/models/Interactions.h>

#include <variant>

namespace Quillet::mxr::models {

namespace {

// A solid fill gives the background, enabled or not; other fills have no single colour.
std::optional<Color> backgroundOf(const xd::models::Artboard& artboard)
{
    if (!artboard.styles.fill)
        return std::nullopt;
    // A gradient or any other fill alternative fails this match and gives no background.
    const auto* solid = std::get_if<xd::models::ColorFill>(&artboard.styles.fill->value);
    if (!solid)
        return std::nullopt;
    return Color::fromPacked(solid->color);
}

} // namespace

Screen Screen::fromXd(const xd::models::Artboard& artboard,
    const std::vector<xd::models::Trigger>& triggers,
    const std::map<std::string, std::string>* componentNames)
{
    Screen screen;
    screen.sourceId = artboard.id;
    screen.name = limitedName(artboard.displayName());
    screen.latestVersion.snapshot = Snapshot::fromXd(artboard, triggers, componentNames,
        backgroundOf(artboard), Grid::fromXd(artboard.layoutGrid, artboard.bounds.w));
    return screen;
}

} // namespace Quillet::mxr::models
