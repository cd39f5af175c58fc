#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xd::models {

// A gesture or easing is read from its text; a text outside the known names is kept as it is.
struct Gesture
{
    enum class Kind { Tap, Time, Voice, Other };
    Kind kind = Kind::Tap;
    std::string other;

    static Gesture decode(json::Decoder& decoder);
    friend bool operator==(const Gesture&, const Gesture&) = default;
};

struct Easing
{
    enum class Kind { Linear, EaseIn, EaseOut, EaseInOut, Snap, WindUp, Bounce, Other };
    Kind kind = Kind::Linear;
    std::string other;

    static Easing decode(json::Decoder& decoder);
    friend bool operator==(const Easing&, const Easing&) = default;
};

enum class TransitionType {
    Dissolve,
    SlideLeft,
    SlideRight,
    SlideUp,
    SlideDown,
    PushLeft,
    PushRight,
    PushUp,
    PushDown,
    None
};

struct Transition
{
    TransitionType type = TransitionType::None;
    double duration = 0.0;
    Easing easing;

    static Transition decode(json::Decoder& decoder);
    friend bool operator==(const Transition&, const Transition&) = default;
};

struct PreviousArtboard
{
    friend bool operator==(const PreviousArtboard&, const PreviousArtboard&) = default;
};

struct ArtboardDestination
{
    // The artboard's id as XD sends it; its name once resolved by named().
    std::string artboard;
    friend bool operator==(const ArtboardDestination&, const ArtboardDestination&) = default;
};

// None, the previous artboard, or an artboard.
using InteractionDestination = std::variant<std::monostate, PreviousArtboard, ArtboardDestination>;

struct Interaction
{
    Gesture gesture;
    InteractionDestination destination;
    std::optional<Transition> transition;

    static Interaction decode(json::Decoder& decoder);

    // The interaction with an artboard destination's id replaced by that artboard's name, or
    // nothing when the id is unknown; other destinations come back unchanged.
    static std::optional<Interaction> named(
        const Interaction& interaction, const std::map<std::string, std::string>& names);

    friend bool operator==(const Interaction&, const Interaction&) = default;
};

struct Trigger
{
    std::string triggerNodeId;
    std::optional<std::string> containingArtboardId;
    std::vector<Interaction> interactions;

    static Trigger decode(json::Decoder& decoder);
    friend bool operator==(const Trigger&, const Trigger&) = default;
};

struct Interactions
{
    std::optional<std::string> homeArtboardId;
    std::vector<Trigger> triggers;

    static Interactions decode(json::Decoder& decoder);
    friend bool operator==(const Interactions&, const Interactions&) = default;
};

struct InteractionsResponse
{
    Interactions interactions;

    static InteractionsResponse decode(json::Decoder& decoder);
};

struct InteractionsRequest
{
    std::string request = "get.interactions";
    std::string document;

    static InteractionsRequest make(std::string document);
};

} // namespace Quillet::xd::models
