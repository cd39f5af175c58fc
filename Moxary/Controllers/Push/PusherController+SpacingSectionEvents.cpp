/*
 * Maps pushed spacing-section event names to kinds and applies each event to the spacing sections
 * of the barrel it targets. The project and styleguide forms of each action share one branch. Each
 * branch decodes the event with its own body type through withSpacingSections, which hands on only
 * barrels whose spacing section list is loaded, and finds sections by identifier with findSection.
 * Create skips a section that is already listed, delete and update do nothing when the named
 * section is absent, and update applies only the fields its partial record carries.
 */
#include "PusherController+SpacingSectionEvents.h"

#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PushedChangeSupport.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Styles/SpacingSection+ModelUpdates.h>

#include <Quendle/Barrel.h>
#include <Quendle/Decoder.h>
#include <Quendle/SpacingSection.h>
#include <Quendle/SpacingToken.h>

#include <algorithm>

namespace Moxary {

namespace {

using Quendle::SpacingSection;
using SectionPointer = std::shared_ptr<SpacingSection>;

// Linear search of the barrel's spacing sections by identifier. It returns null when the list is
// not loaded, when no identifier is given, or when nothing matches.
SectionPointer findSection(const Quendle::Barrel& barrel, const std::optional<Quendle::Identifier>& identifier)
{
    const auto& sections = barrel.spacingSections();
    if (!sections || !identifier)
        return nullptr;
    // Null entries are passed over, and with duplicate identifiers the first entry in list order
    // wins.
    const auto found = std::find_if(sections->cbegin(), sections->cend(),
        [&identifier](const auto& section) { return section && section->identifier() == *identifier; });
    return found == sections->cend() ? nullptr : *found;
}

// The events of barrels whose spacing sections are loaded.
template <class Body, class Apply>
void withSpacingSections(const PusherEvent& event, const PushEnvironment& environment, Apply&& apply)
{
    // Passes false for withBarrel's flag, which the text style handlers set to true for their
    // create and delete events.
    PushedChanges::withBarrel<Body>(event, environment, false,
        [&](const PusherEventData<Body>& data, Quendle::Barrel& barrel) {
            // A loaded but empty list still passes, so a create can add the first section.
            if (barrel.spacingSections())
                apply(data, barrel);
        });
}

} // namespace

// The kinds follow the order of spacingSectionEventNames, so a new event needs its name and its
// kind at the same position.
std::optional<SpacingSectionEventKind> spacingSectionEventKind(std::string_view name)
{
    return lookUpEventName<SpacingSectionEventKind>(spacingSectionEventNames, name);
}

void handleSpacingSectionEvent(SpacingSectionEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    NotificationCenter& center = environment.center;
    // Every case returns, and there is no default, so a kind without a case leaves the event
    // unhandled.
    switch (kind) {
    case SpacingSectionEventKind::createProjectSpacingSection:
    case SpacingSectionEventKind::createStyleguideSpacingSection:
        return withSpacingSections<SectionPointer>(event, environment,
            [&](const PusherEventData<SectionPointer>& data, Quendle::Barrel& barrel) {
                // A section the barrel lists already is the echo of its creation.
                if (!data.body || findSection(barrel, data.body->identifier()))
                    return;
                // The new section goes to the end of the barrel's list as a one-element batch.
                appendSpacingSections(barrel, { data.body }, center);
            });
    case SpacingSectionEventKind::deleteProjectSpacingSection:
    case SpacingSectionEventKind::deleteStyleguideSpacingSection:
        return withSpacingSections<EmptyDataBody>(event, environment,
            [&](const PusherEventData<EmptyDataBody>& data, Quendle::Barrel& barrel) {
                // Delete events carry no body; the section comes from the event parameters, and an
                // unknown one is ignored.
                if (const auto section = findSection(barrel, data.parameters.spacingSectionIdentifier))
                    removeSpacingSection(barrel, section, center);
            });
    case SpacingSectionEventKind::updateProjectSpacingSection:
    case SpacingSectionEventKind::updateStyleguideSpacingSection:
        return withSpacingSections<SpacingSection::Partial>(event, environment,
            [&](const PusherEventData<SpacingSection::Partial>& data, Quendle::Barrel& barrel) {
                const auto section = findSection(barrel, data.parameters.spacingSectionIdentifier);
                if (!section)
                    return;
                // Each field is optional and applied on its own, in the order name, description,
                // then base token.
                if (data.body.name)
                    setSpacingSectionName(barrel, *data.body.name, *section, center);
                if (data.body.description)
                    setSpacingSectionDescription(barrel, *data.body.description, *section, center);
                if (data.body.baseTokenIdentifier)
                    setBaseToken(*section, *data.body.baseTokenIdentifier, center);
            });
    }
}

} // namespace Moxary
