/*
 * Maps pushed spacing-token event names to kinds and applies each event to a token inside a
 * spacing section of the targeted barrel. withSection decodes the event, requires a loaded section
 * list and finds the section named in the parameters; withToken builds on it to also find the
 * token named there. Create works at section level because its token is not in the section yet,
 * while delete and update need both lookups. A missing barrel list, section or token ends the
 * event silently.
 */
#include "PusherController+SpacingTokenEvents.h"

#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PushedChangeSupport.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Styles/SpacingSection+ModelUpdates.h>

#include <Quendle/Barrel.h>
#include <Quendle/Color.h>
#include <Quendle/Decoder.h>
#include <Quendle/SpacingSection.h>
#include <Quendle/SpacingToken.h>

#include <algorithm>

namespace Moxary {

namespace {

using Quendle::SpacingToken;
using TokenPointer = std::shared_ptr<SpacingToken>;

// Works on any list whose elements are pointers compared with nullptr, and returns that element
// type. It returns null without an identifier or without a match; null elements are skipped and
// the first match wins.
template <class List>
auto findByIdentifier(const List& list, const std::optional<Quendle::Identifier>& identifier)
    -> typename List::value_type
{
    if (!identifier)
        return nullptr;
    const auto found = std::find_if(list.cbegin(), list.cend(),
        [&identifier](const auto& element) { return element && element->identifier() == *identifier; });
    return found == list.cend() ? nullptr : *found;
}

// Decodes with the body type and finds the spacing section "ssid" names in the barrel.
template <class Body, class Apply>
void withSection(const PusherEvent& event, const PushEnvironment& environment, Apply&& apply)
{
    PushedChanges::withBarrel<Body>(event, environment, false,
        [&](const PusherEventData<Body>& data, Quendle::Barrel& barrel) {
            // A barrel without a loaded section list cannot hold the section, so the event is
            // dropped.
            if (!barrel.spacingSections())
                return;
            if (const auto section
                = findByIdentifier(*barrel.spacingSections(), data.parameters.spacingSectionIdentifier))
                apply(data, *section);
        });
}

// The same for the token "sptid" names in that section.
template <class Body, class Apply>
void withToken(const PusherEvent& event, const PushEnvironment& environment, Apply&& apply)
{
    // Runs apply only when both the section and the token inside it are found; otherwise nothing
    // happens.
    withSection<Body>(event, environment,
        [&](const PusherEventData<Body>& data, Quendle::SpacingSection& section) {
            if (const auto token = findByIdentifier(section.tokens(), data.parameters.spacingTokenIdentifier))
                apply(data, section, token);
        });
}

} // namespace

// The kinds follow the order of spacingTokenEventNames, so names and kinds must be changed
// together.
std::optional<SpacingTokenEventKind> spacingTokenEventKind(std::string_view name)
{
    return lookUpEventName<SpacingTokenEventKind>(spacingTokenEventNames, name);
}

void handleSpacingTokenEvent(SpacingTokenEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    NotificationCenter& center = environment.center;
    switch (kind) {
    case SpacingTokenEventKind::createProjectSpacingToken:
    case SpacingTokenEventKind::createStyleguideSpacingToken:
        // The body is the token itself, and the section comes from the parameters.
        return withSection<TokenPointer>(event, environment,
            [&](const PusherEventData<TokenPointer>& data, Quendle::SpacingSection& section) {
                // A token the section holds already is the echo of its creation.
                if (!data.body || findByIdentifier(section.tokens(), data.body->identifier()))
                    return;
                // Added only when the body is present and its identifier is not yet among the
                // section's tokens.
                appendSpacingToken(section, data.body, center);
            });
    case SpacingTokenEventKind::deleteProjectSpacingToken:
    case SpacingTokenEventKind::deleteStyleguideSpacingToken:
        // The body is empty; the section and the token both come from the event parameters.
        return withToken<EmptyDataBody>(event, environment,
            [&](const auto&, Quendle::SpacingSection& section, const TokenPointer& token) {
                removeSpacingToken(section, token, center);
            });
    case SpacingTokenEventKind::updateProjectSpacingToken:
    case SpacingTokenEventKind::updateStyleguideSpacingToken:
        // Each field of the partial record is optional, and only the present ones are applied.
        return withToken<SpacingToken::Partial>(event, environment,
            [&](const PusherEventData<SpacingToken::Partial>& data, Quendle::SpacingSection&,
                const TokenPointer& token) {
                if (data.body.name)
                    setName(*token, *data.body.name, center);
                if (data.body.value)
                    setValue(*token, *data.body.value, center);
                // The colour is passed on as it is, without being unwrapped.
                if (data.body.color)
                    setColor(*token, data.body.color, center);
            });
    }
}

} // namespace Moxary
