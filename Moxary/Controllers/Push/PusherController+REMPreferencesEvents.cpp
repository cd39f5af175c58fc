/*
 * Applies pushed REM preferences to the barrel that the event's parameters name. The family's name
 * table resolves the event name. The handler then decodes the event's data, finds the barrel among
 * the environment's loaded barrels and passes the decoded preferences to applyREMPreferences with
 * the environment's center.
 */
#include "PusherController+REMPreferencesEvents.h"

#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Barrels/Barrel+REMPreferences.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>

#include <Quendle/Barrel.h>
#include <Quendle/Decoder.h>

namespace Moxary {

namespace {

// The event's body is one object whose "remPreferences" key holds the preferences, and decode
// reads only that key.
struct UpdateREMPreferencesBody
{
    std::shared_ptr<Quendle::REMPreferences> remPreferences;

    static UpdateREMPreferencesBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::shared_ptr<Quendle::REMPreferences>>("remPreferences") };
    }
};

} // namespace

std::optional<REMPreferencesEventKind> remPreferencesEventKind(std::string_view name)
{
    return lookUpEventName<REMPreferencesEventKind>(rEMPreferencesEventNames, name);
}

void handleREMPreferencesEvent(REMPreferencesEventKind /*kind*/, const PusherEvent& event, const PushEnvironment& environment)
{
    // Both names alike: the parameters, not the name, say which barrel changed.
    const auto data = decodeEventData<UpdateREMPreferencesBody>(event);
    // If decoding fails or the preferences value is null, the event changes nothing.
    if (!data || !data->body.remPreferences)
        return;
    const auto barrel = data->parameters.barrel(environment.barrels);
    if (!barrel)
        return;
    applyREMPreferences(*barrel, *data->body.remPreferences, std::nullopt, false, environment.center);
}

} // namespace Moxary
