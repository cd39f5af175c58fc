/*
 * Decodes the prototype-interactions reply from JSON. The response holds the interactions, which
 * hold triggers, and each trigger holds a list of interactions with a gesture, a destination and
 * an optional transition. Gestures and easings are matched against name lists by position, and a
 * position past the end means Other, with the text kept. Interaction::named then swaps an artboard
 * destination's id for a name from the caller's map, and drops the interaction when the id is
 * missing. InteractionsRequest::make fills only the request's document.
 */
#include "Interactions.h"

#include "BasicNode.h"
#include "NodeDecoding.h"

#include <Quillet/src/json/Decoder.h>

#include <algorithm>

namespace Quillet::xd::models {

namespace {

// Gesture::Kind follows this order, and Other comes right after the last name. A miss from
// positionOf therefore returns 3, which is Other.
constexpr std::string_view gestureNames[] = { "tap", "time", "voice" };
// Easing::Kind follows this order, so a miss returns 7, which is Other.
constexpr std::string_view easingNames[]
    = { "linear", "ease-in", "ease-out", "ease-in-out", "snap", "wind-up", "bounce" };
// readEnumOf casts the position to TransitionType, so this order must match the enum; "none" is
// index 9, which is None.
constexpr std::string_view transitionTypeNames[] = { "dissolve", "slide-left", "slide-right",
    "slide-up", "slide-down", "push-left", "push-right", "push-up", "push-down", "none" };

constexpr std::string_view transitionKeys[] = { "type", "duration", "easing" };
const json::RecordShape transitionShape { "Transition", transitionKeys };
constexpr std::string_view interactionKeys[] = { "gesture", "destination", "transition" };
const json::RecordShape interactionShape { "Interaction", interactionKeys };
constexpr std::string_view triggerKeys[]
    = { "triggerNodeId", "containingArtboardId", "interactions" };
const json::RecordShape triggerShape { "Trigger", triggerKeys };
constexpr std::string_view interactionsKeys[] = { "homeArtboardId", "triggers" };
const json::RecordShape interactionsShape { "Interactions", interactionsKeys };
constexpr std::string_view responseKeys[] = { "interactions" };
const json::RecordShape responseShape { "InteractionsResponse", responseKeys };

// The position of `text` among `names`, or names' size when it is none of them.
template <std::size_t N>
std::size_t positionOf(const std::string& text, const std::string_view (&names)[N])
{
    // The match is exact and case-sensitive, so "Tap" is not "tap" and yields N.
    return static_cast<std::size_t>(std::find(names, names + N, text) - names);
}

std::optional<std::string> readOptionalText(json::Decoder& decoder)
{
    return json::readOptional<std::string>(
        decoder, [](json::Decoder& d) { return d.readString(); });
}

} // namespace

Gesture Gesture::decode(json::Decoder& decoder)
{
    Gesture gesture;
    std::string text = decoder.readString();
    // For example, "drag" is not among the three names, so positionOf returns 3 (Kind::Other) and
    // "drag" is kept in other.
    gesture.kind = static_cast<Kind>(positionOf(text, gestureNames));
    if (gesture.kind == Kind::Other)
        gesture.other = std::move(text);
    return gesture;
}

Easing Easing::decode(json::Decoder& decoder)
{
    Easing easing;
    std::string text = decoder.readString();
    easing.kind = static_cast<Kind>(positionOf(text, easingNames));
    if (easing.kind == Kind::Other)
        easing.other = std::move(text);
    return easing;
}

Transition Transition::decode(json::Decoder& decoder)
{
    Transition transition;
    // No field is required here; a missing key leaves type None, duration 0 and a linear easing.
    json::readRecord(decoder, transitionShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            // A null type is read as "none".
            transition.type = decoder.readNull()
                ? TransitionType::None
                : readEnumOf<TransitionType>(decoder, transitionTypeNames);
            break;
        case 1:
            transition.duration = decoder.readNumber();
            break;
        case 2:
            transition.easing = Easing::decode(decoder);
            break;
        }
    });
    return transition;
}

Interaction Interaction::decode(json::Decoder& decoder)
{
    Interaction interaction;
    const auto seen = json::readRecord(decoder, interactionShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            interaction.gesture = Gesture::decode(decoder);
            break;
        case 1:
            // A null or absent destination leaves the monostate. The text "previous-artboard" is a
            // marker, and any other text is taken as an artboard id.
            if (auto text = readOptionalText(decoder)) {
                if (*text == "previous-artboard")
                    interaction.destination = PreviousArtboard {};
                else
                    interaction.destination = ArtboardDestination { std::move(*text) };
            }
            break;
        case 2:
            interaction.transition = json::readOptional<Transition>(decoder, Transition::decode);
            break;
        }
    });
    // Only "gesture" is required; the destination and transition may be missing.
    json::requireFields(interactionShape, seen, json::fieldBit(0));
    return interaction;
}

std::optional<Interaction> Interaction::named(
    const Interaction& interaction, const std::map<std::string, std::string>& names)
{
    const auto* artboard = std::get_if<ArtboardDestination>(&interaction.destination);
    // None and previous-artboard destinations need no lookup and are returned as copies.
    if (!artboard)
        return interaction;
    const auto found = names.find(artboard->artboard);
    if (found == names.end())
        return std::nullopt;
    Interaction result = interaction;
    // The copy's destination was just checked to be an artboard, so std::get finds that
    // alternative.
    std::get<ArtboardDestination>(result.destination).artboard = found->second;
    return result;
}

Trigger Trigger::decode(json::Decoder& decoder)
{
    Trigger trigger;
    const auto seen = json::readRecord(decoder, triggerShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            trigger.triggerNodeId = decoder.readString();
            break;
        case 1:
            trigger.containingArtboardId = readOptionalText(decoder);
            break;
        case 2:
            trigger.interactions = json::readList<Interaction>(decoder, Interaction::decode);
            break;
        }
    });
    // A trigger without "triggerNodeId" gets a fresh identifier, just as a node record lacking
    // "id" does.
    if (!(seen & json::fieldBit(0)))
        trigger.triggerNodeId = newIdentifier();
    return trigger;
}

Interactions Interactions::decode(json::Decoder& decoder)
{
    Interactions interactions;
    // Both keys are optional; without "triggers" the list stays empty.
    json::readRecord(decoder, interactionsShape, [&](std::size_t field) {
        if (field == 0)
            interactions.homeArtboardId = readOptionalText(decoder);
        else
            interactions.triggers = json::readList<Trigger>(decoder, Trigger::decode);
    });
    return interactions;
}

InteractionsResponse InteractionsResponse::decode(json::Decoder& decoder)
{
    InteractionsResponse response;
    // The shape has a single key, so the field index is ignored.
    const auto seen = json::readRecord(decoder, responseShape,
        [&](std::size_t) { response.interactions = Interactions::decode(decoder); });
    // Unlike the keys of Interactions itself, the wrapper's one key is required.
    json::requireFields(responseShape, seen, json::fieldBit(0));
    return response;
}

InteractionsRequest InteractionsRequest::make(std::string document)
{
    InteractionsRequest request;
    request.document = std::move(document);
    return request;
}

} // namespace Quillet::xd::models
