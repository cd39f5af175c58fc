/*
 * Applies pushed colour events to the colour list of a project or styleguide: creating, deleting,
 * updating and reordering colours, and moving them to a styleguide. handleColorEvent folds each
 * pair of project and styleguide kinds into one path. withBarrel and moveToStyleguide resolve the
 * barrel, and withColor also finds the colour the event names. The change itself goes through
 * BarrelColors, using the notification center from the environment.
 */
#include "PusherController+ColorEvents.h"

#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PushedChangeSupport.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Styles/Barrel+ColorModelUpdates.h>

#include <Quendle/Barrel.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/Decoder.h>

#include <algorithm>

namespace Moxary {

namespace {

using Quendle::BarrelColor;
using ColorPointer = std::shared_ptr<BarrelColor>;
using namespace PushedChanges;

// Reads the "colors" key as identifiers paired with their target positions.
struct UpdateOrderBody
{
    std::vector<PlacedIdentifier> items;

    static UpdateOrderBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::vector<PlacedIdentifier>>("colors") };
    }
};

// Null both when the list is not loaded and when no colour has the identifier; null entries in the
// list are skipped.
ColorPointer findColor(const Quendle::Barrel& barrel, const Quendle::Identifier& identifier)
{
    if (!barrel.colors)
        return nullptr;
    const auto found = std::find_if(barrel.colors->cbegin(), barrel.colors->cend(),
        [&identifier](const auto& color) { return color && color->identifier() == identifier; });
    return found == barrel.colors->cend() ? nullptr : *found;
}

// The events about the colour "cid" names.
template <class Body, class Apply>
void withColor(const PusherEvent& event, const PushEnvironment& environment, bool skipsBatches,
    Apply&& apply)
{
    // An event without a colour identifier, or one naming a colour the barrel lacks, is dropped.
    withBarrel<Body>(event, environment, skipsBatches,
        [&](const PusherEventData<Body>& data, Quendle::Barrel& barrel) {
            if (!data.parameters.colorIdentifier)
                return;
            if (const auto color = findColor(barrel, *data.parameters.colorIdentifier))
                apply(data, barrel, color);
        });
}

// Unknown identifiers are skipped. For example, items (x, 2), (y, 0), (x, 5), (z, 1) with z
// unknown give pairs (x, 2), (y, 0); when no pairs remain, no move is made.
void reorder(const UpdateOrderBody& body, Quendle::Barrel& barrel, NotificationCenter& center)
{
    std::vector<IndexedColor> pairs;
    for (const auto& item : body.items) {
        const auto color = findColor(barrel, item.identifier);
        // A colour named again moves once, where it was first named to.
        if (!color || std::any_of(pairs.cbegin(), pairs.cend(), [&color](const auto& pair) {
                return pair.element == color;
            }))
            continue;
        pairs.push_back({ color, nonNegativePosition(item.index) });
    }
    if (!pairs.empty())
        BarrelColors::moveColors(barrel, pairs, center);
}

} // namespace

std::optional<ColorEventKind> colorEventKind(std::string_view name)
{
    return lookUpEventName<ColorEventKind>(colorEventNames, name);
}

void handleColorEvent(ColorEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    NotificationCenter& center = environment.center;
    switch (kind) {
    case ColorEventKind::createProjectColor:
    case ColorEventKind::createStyleguideColor:
        // Needs a loaded colour list; the new colour is appended at its end.
        return withBarrel<ColorPointer>(event, environment, true,
            [&](const PusherEventData<ColorPointer>& data, Quendle::Barrel& barrel) {
                // A colour the list holds already is the echo of its creation.
                if (!barrel.colors || !data.body || findColor(barrel, data.body->identifier()))
                    return;
                BarrelColors::insertColors(barrel, { data.body }, barrel.colors->size(), center);
            });
    case ColorEventKind::deleteProjectColor:
    case ColorEventKind::deleteStyleguideColor:
        return withColor<EmptyDataBody>(event, environment, true,
            [&](const auto&, Quendle::Barrel& barrel, const ColorPointer& color) {
                BarrelColors::removeColor(barrel, color, true, center);
            });
    case ColorEventKind::updateProjectColor:
    case ColorEventKind::updateStyleguideColor:
        return withColor<BarrelColor::Partial>(event, environment, false,
            [&](const PusherEventData<BarrelColor::Partial>& data, Quendle::Barrel& barrel,
                const ColorPointer& color) {
                const BarrelColor::Partial& partial = data.body;
                // Keeps the identifier and takes each field from the partial where present, else
                // from the current colour; e.g. a partial with only a red value keeps the name,
                // green, blue, alpha and source. The source identifier is tested for presence
                // rather than going through value_or.
                const BarrelColor values(color->identifier(),
                    partial.sourceIdentifier ? partial.sourceIdentifier : color->sourceIdentifier(),
                    partial.name.value_or(color->name()), partial.red.value_or(color->red()),
                    partial.green.value_or(color->green()), partial.blue.value_or(color->blue()),
                    partial.alpha.value_or(color->alpha()));
                BarrelColors::updateColor(barrel, *color, values, center);
            });
    case ColorEventKind::updateProjectColorsOrder:
    case ColorEventKind::updateStyleguideColorsOrder:
        // Only the positions change, through reorder; the colours' values stay as they are.
        return withBarrel<UpdateOrderBody>(event, environment, false,
            [&](const PusherEventData<UpdateOrderBody>& data, Quendle::Barrel& barrel) {
                reorder(data.body, barrel, center);
            });
    case ColorEventKind::updateProjectColorsStyleguide:
    case ColorEventKind::updateStyleguideColorsStyleguide:
        // All colours leave the barrel, with colorsDidChange passed to moveToStyleguide. The list
        // is copied first, so the list to remove does not change while the barrel's own list
        // shrinks; without a loaded list nothing is removed.
        return moveToStyleguide<EmptyDataBody>(event, environment, BarrelNotification::colorsDidChange,
            [&](const auto&, Quendle::Barrel& barrel) {
                if (barrel.colors) {
                    const auto colors = *barrel.colors;
                    BarrelColors::removeColors(barrel, colors, true, center);
                }
            });
    }
}

} // namespace Moxary
