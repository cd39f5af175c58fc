#pragma once

#include <Moxary/Controllers/Push/PushEnvironment.h>
#include <Moxary/Controllers/Push/PushedBarrelEvent.h>
#include <Moxary/Controllers/Push/PusherEventDecoding.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Project;
class Screen;
} // namespace Quendle

namespace Moxary {

struct PushEnvironment;
struct PusherEventParameters;

// Look-ups the screen, dot, asset and flow handlers share. Pushed identifiers are compared as
// text and the first match wins; nothing is fetched when something is not loaded.
namespace ScreenFlowPush {

// The loaded project the parameters name; a styleguide does not count.
std::shared_ptr<Quendle::Project> project(
    const PusherEventParameters& parameters, const PushEnvironment& environment);

// The loaded screen "sid" names in the project.
std::shared_ptr<Quendle::Screen> screen(
    const Quendle::Project& project, const PusherEventParameters& parameters);

// Model classes read their identifier through a getter; a few plain records hold it as a field.
template <class T> const Quendle::Identifier& identifierOf(const T& element)
{
    if constexpr (requires { element.identifier(); })
        return element.identifier();
    else
        return element.identifier;
}

template <class T>
std::shared_ptr<T> firstWithIdentifier(const std::vector<std::shared_ptr<T>>& list,
    const std::optional<Quendle::Identifier>& identifier)
{
    if (!identifier)
        return nullptr;
    for (const auto& element : list) {
        if (element && identifierOf(*element) == *identifier)
            return element;
    }
    return nullptr;
}

template <class T>
std::shared_ptr<T> firstWithIdentifier(const std::optional<std::vector<std::shared_ptr<T>>>& list,
    const std::optional<Quendle::Identifier>& identifier)
{
    return list ? firstWithIdentifier(*list, identifier) : nullptr;
}

// The decoded data, its project and the screen "sid" names; nothing when any is missing.
template <class Body> struct ScreenTarget
{
    PusherEventData<Body> data;
    std::shared_ptr<Quendle::Project> project;
    std::shared_ptr<Quendle::Screen> screen;
};

template <class Body>
std::optional<ScreenTarget<Body>> screenTarget(
    const PusherEvent& event, const PushEnvironment& environment)
{
    auto decoded = decodeEventForLoadedBarrel<Body, Quendle::Project>(event, environment.barrels);
    if (!decoded)
        return std::nullopt;
    auto loadedScreen = ScreenFlowPush::screen(*decoded->barrel, decoded->data.parameters);
    if (!loadedScreen)
        return std::nullopt;
    return ScreenTarget<Body> { std::move(decoded->data), std::move(decoded->barrel),
        std::move(loadedScreen) };
}

} // namespace ScreenFlowPush

} // namespace Moxary
