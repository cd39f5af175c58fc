#pragma once

#include <Moxary/Controllers/Push/PushEnvironment.h>
#include <Moxary/Controllers/Push/PushedBarrelEvent.h>
#include <Moxary/Controllers/Push/PusherEvent.h>
#include <Moxary/Controllers/Push/PusherEventDecoding.h>
#include <Moxary/Controllers/Push/PusherEventParameters.h>

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quendle {
class Barrel;
class ComponentSection;
class Decoder;
} // namespace Quendle

namespace Moxary {

// What the handlers of pushed component and style changes share.
namespace PushedChanges {

// A pushed list position as one a list of `count` elements takes: never below its start, never
// past its end.
inline std::size_t clampedPosition(std::int64_t position, std::size_t count)
{
    if (position <= 0)
        return 0;
    return std::min(static_cast<std::size_t>(position), count);
}
// Only the lower bound, for operations that clamp to a length they know better.
inline std::size_t nonNegativePosition(std::int64_t position)
{
    return position <= 0 ? 0 : static_cast<std::size_t>(position);
}

// Runs one event's changes. Pushed data never stops the program: whatever a change refuses with
// an exception ends the event with one log line, and what earlier steps changed stays.
void applyGuarded(const PusherEvent& event, const std::function<void()>& apply);

// Decodes the event with its body type and hands the data and the barrel its parameters name on.
// Data that does not decode (logged once), an unordered batch where the event skips those, or a
// barrel that is not loaded: nothing happens.
template <class Body, class Apply>
void withBarrel(const PusherEvent& event, const PushEnvironment& environment,
    bool skipsUnorderedBatches, Apply&& apply)
{
    const auto decoded = decodeEventForLoadedBarrel<Body>(event, environment.barrels);
    if (!decoded || (skipsUnorderedBatches && decoded->data.parameters.isUnorderedBatch.value_or(false)))
        return;
    applyGuarded(event, [&] { apply(decoded->data, *decoded->barrel); });
}

// After a list moved into the styleguide "tstid" names: that styleguide is fetched again, forced,
// when it is loaded and its details were fetched before; a successful fetch is announced as its
// list (`listNotification`) replaced. Nothing is fetched without a client in the environment.
void refetchTargetStyleguide(const PusherEventParameters& parameters,
    const QString& listNotification, const PushEnvironment& environment);

// A list moved into the styleguide "tstid" names: `remove` empties the source barrel's list when
// that barrel is loaded; the styleguide is refreshed either way.
template <class Body, class Remove>
void moveToStyleguide(const PusherEvent& event, const PushEnvironment& environment,
    const QString& listNotification, Remove&& remove)
{
    const auto data = decodeEventData<Body>(event);
    if (!data)
        return;
    if (const auto barrel = data->parameters.barrel(environment.barrels))
        applyGuarded(event, [&] { remove(*data, *barrel); });
    refetchTargetStyleguide(data->parameters, listNotification, environment);
}

// One entry of a pushed order: an element by identifier ("_id") and where it goes ("to").
struct PlacedIdentifier
{
    Quendle::Identifier identifier;
    std::int64_t index = 0;

    static PlacedIdentifier decode(const Quendle::Decoder& decoder);
};

using SectionPointer = std::shared_ptr<Quendle::ComponentSection>;

// The first section of the list whose identifier path is `path`.
SectionPointer componentSectionWithIdentifierPath(
    const std::string& path, const std::vector<SectionPointer>& sections);

// Whether `candidate` is `section` itself or lies anywhere below it.
bool isWithin(const Quendle::ComponentSection& candidate, const Quendle::ComponentSection& section);

// Whether the section still hangs in the barrel's tree (every list on its way up holds it).
bool isAttached(const Quendle::Barrel& barrel, const Quendle::ComponentSection& section);

// The barrel's sections by identifier path, taken once per event so that an event naming many
// sections does not walk the whole tree for each. A section that moved since is still found under
// its current path.
class ComponentSectionPathIndex
{
public:
    explicit ComponentSectionPathIndex(const Quendle::Barrel& barrel);

    SectionPointer section(const std::string& path) const;
    const std::vector<SectionPointer>& sections() const { return m_sections; }

private:
    std::vector<SectionPointer> m_sections;
    std::unordered_map<std::string, SectionPointer> m_byPath;
};

} // namespace PushedChanges
} // namespace Moxary
