/*
 * Test helpers that decode a snapshot from JSON, attach it to a version and a screen so its layers
 * have owners, build candidate components, and write shape-layer JSON. Tests call decodeSnapshot
 * and then showOnScreen; the returned ShownSnapshot holds the version and the screen as well as
 * the snapshot.
 */
#pragma once

#include <Quendle/Component.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Layer.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>

#include <memory>
#include <string>

namespace Moxary::ScreenTesting {

// A snapshot decoded from the service's JSON, shown as the latest version of a screen, so that the
// layers reach their version, screen and (when given) barrel.
struct ShownSnapshot
{
    std::shared_ptr<Quendle::Snapshot> snapshot;
    std::shared_ptr<Quendle::Version> version;
    std::shared_ptr<Quendle::Screen> screen;

    // Searches the group layers first and then the flattened layers, returning the first layer
    // whose identifier matches, or nullptr; an absent list is treated as empty.
    std::shared_ptr<Quendle::Layer> layer(const std::string& identifier) const
    {
        for (const auto& layer :
            snapshot->groupLayers().value_or(std::vector<std::shared_ptr<Quendle::Layer>> {})) {
            if (layer->identifier.rawValue == identifier)
                return layer;
        }
        for (const auto& layer :
            snapshot->flattenedLayers().value_or(std::vector<std::shared_ptr<Quendle::Layer>> {})) {
            if (layer->identifier.rawValue == identifier)
                return layer;
        }
        return nullptr;
    }
};

inline std::shared_ptr<Quendle::Snapshot> decodeSnapshot(const std::string& json)
{
    return Quendle::decodeJson<std::shared_ptr<Quendle::Snapshot>>(json);
}

inline ShownSnapshot showOnScreen(
    std::shared_ptr<Quendle::Snapshot> snapshot, const std::string& screenName = "Home")
{
    ShownSnapshot shown;
    shown.snapshot = std::move(snapshot);
    // The version gets an empty date and the fixed identifier "version".
    shown.version = Quendle::Version::make(Quendle::Identifier("version"), shown.snapshot, {});
    // The version becomes the screen's latest, with no version list and no barrel.
    shown.screen = Quendle::Screen::make(Quendle::Identifier("screen"), screenName, "",
        shown.version, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        nullptr, std::nullopt);
    return shown;
}

// When sourceIdentifier is absent, the component gets no source.
inline std::shared_ptr<Quendle::Component> component(const std::string& identifier,
    const std::string& name, std::optional<std::string> sourceIdentifier = {})
{
    std::optional<Quendle::Identifier> source;
    if (sourceIdentifier)
        source = Quendle::Identifier(*sourceIdentifier);
    return Quendle::Component::create(Quendle::Identifier(identifier), name, "", nullptr, source,
        std::nullopt, std::nullopt, nullptr, std::nullopt);
}

// A rectangle layer of the service's JSON.
inline std::string shapeJson(
    const std::string& identifier, double x, double y, double width, double height)
{
    // std::to_string writes six decimals, so x = 10 comes out as 10.000000, which is still a valid
    // JSON number.
    return R"({"_id":")" + identifier + R"(","name":")" + identifier + R"(","sourceId":"s-)"
        + identifier + R"(","type":"shape","rect":{"x":)" + std::to_string(x) + R"(,"y":)"
        + std::to_string(y) + R"(,"width":)" + std::to_string(width) + R"(,"height":)"
        + std::to_string(height) + R"(},"opacity":1})";
}

} // namespace Moxary::ScreenTesting
