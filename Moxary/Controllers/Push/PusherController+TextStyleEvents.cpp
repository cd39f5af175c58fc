/*
 * Maps pushed text-style event names to kinds and applies them to the text styles of the barrel an
 * event targets. withTextStyles passes its flag to withBarrel and hands on only barrels whose
 * style list is loaded. Create adds a style unless one with its identifier is already listed,
 * delete removes the named style, and update sets the name only when it differs and the colour
 * whenever the body carries the key. The move-to-styleguide events use moveToStyleguide with the
 * text-styles notification and clear this barrel's styles.
 */
#include "PusherController+TextStyleEvents.h"

#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PushedChangeSupport.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Styles/Barrel+TextStyleModelUpdates.h>

#include <Quendle/Barrel.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Color.h>
#include <Quendle/Decoder.h>

#include <algorithm>

namespace Moxary {

namespace {

using Quendle::BarrelTextStyle;
using StylePointer = std::shared_ptr<BarrelTextStyle>;
using namespace PushedChanges;

// The partial record of an update, and whether it carries "color" at all: a null colour clears
// the style's, a missing one leaves it.
struct UpdateBody
{
    BarrelTextStyle::Partial partial;
    bool carriesColor = false;

    // The partial record is read from the whole body, and the presence of "color" is checked
    // separately, because a decoded null colour looks the same as a missing one.
    static UpdateBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<BarrelTextStyle::Partial>(), decoder.contains("color") };
    }
};

} // namespace

// Logged under the name of the record it reads.
template <> struct PushBodyLogName<UpdateBody>
{
    // Gives decoding logs the name of the record it reads instead of this wrapper's.
    static std::string value() { return "Partial"; }
};

namespace {

// Searches the barrel's text styles by identifier; it returns null when the list is not loaded,
// when no identifier is given or when nothing matches, skipping null entries.
StylePointer findStyle(const Quendle::Barrel& barrel, const std::optional<Quendle::Identifier>& identifier)
{
    if (!barrel.textStyles || !identifier)
        return nullptr;
    const auto found = std::find_if(barrel.textStyles->cbegin(), barrel.textStyles->cend(),
        [&identifier](const auto& style) { return style && style->identifier() == *identifier; });
    return found == barrel.textStyles->cend() ? nullptr : *found;
}

// Create and delete pass true for skipsBatches, update passes false.
template <class Body, class Apply>
void withTextStyles(const PusherEvent& event, const PushEnvironment& environment, bool skipsBatches,
    Apply&& apply)
{
    withBarrel<Body>(event, environment, skipsBatches,
        [&](const PusherEventData<Body>& data, Quendle::Barrel& barrel) {
            if (barrel.textStyles)
                apply(data, barrel);
        });
}

} // namespace

// The kinds follow the order of textStyleEventNames.
std::optional<TextStyleEventKind> textStyleEventKind(std::string_view name)
{
    return lookUpEventName<TextStyleEventKind>(textStyleEventNames, name);
}

void handleTextStyleEvent(TextStyleEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    NotificationCenter& center = environment.center;
    switch (kind) {
    case TextStyleEventKind::createProjectTextStyle:
    case TextStyleEventKind::createStyleguideTextStyle:
        return withTextStyles<StylePointer>(event, environment, true,
            [&](const PusherEventData<StylePointer>& data, Quendle::Barrel& barrel) {
                // A style the list holds already is the echo of its creation.
                if (!data.body || findStyle(barrel, data.body->identifier()))
                    return;
                // The new style goes to the end of the list.
                BarrelTextStyles::insertTextStyles(barrel, { data.body }, barrel.textStyles->size(), center);
            });
    case TextStyleEventKind::deleteProjectTextStyle:
    case TextStyleEventKind::deleteStyleguideTextStyle:
        return withTextStyles<EmptyDataBody>(event, environment, true,
            [&](const PusherEventData<EmptyDataBody>& data, Quendle::Barrel& barrel) {
                // The style comes from the event parameters, and an unknown one is ignored.
                if (const auto style = findStyle(barrel, data.parameters.textStyleIdentifier))
                    BarrelTextStyles::removeTextStyle(barrel, style, center);
            });
    case TextStyleEventKind::updateProjectTextStyle:
    case TextStyleEventKind::updateStyleguideTextStyle:
        return withTextStyles<UpdateBody>(event, environment, false,
            [&](const PusherEventData<UpdateBody>& data, Quendle::Barrel& barrel) {
                const auto style = findStyle(barrel, data.parameters.textStyleIdentifier);
                if (!style)
                    return;
                const auto& name = data.body.partial.name;
                // An unchanged name is not set again.
                if (name && *name != style->name())
                    BarrelTextStyles::setTextStyleName(barrel, *name, *style, center);
                // Applied whenever the key is present, so a null colour clears the style's colour.
                if (data.body.carriesColor)
                    BarrelTextStyles::setTextStyleColor(barrel, data.body.partial.color, *style, center);
            });
    case TextStyleEventKind::updateProjectTextStylesStyleguide:
    case TextStyleEventKind::updateStyleguideTextStylesStyleguide:
        // Each move event sends textStylesDidChange through moveToStyleguide.
        return moveToStyleguide<EmptyDataBody>(event, environment, BarrelNotification::textStylesDidChange,
            [&](const auto&, Quendle::Barrel& barrel) {
                if (barrel.textStyles) {
                    // Copies the list first, so removeTextStyles is not handed the same list it
                    // removes from.
                    const auto styles = *barrel.textStyles;
                    BarrelTextStyles::removeTextStyles(barrel, styles, center);
                }
            });
    }
}

} // namespace Moxary
