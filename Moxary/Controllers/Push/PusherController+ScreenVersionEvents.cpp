/*
 * Applies pushed changes to a screen's versions: creation, deletion, commit message and colour
 * edits, and a new latest version. handleScreenVersionEvent routes each kind from the family's
 * name table, and every path first resolves the event's screen target through the screen-flow
 * helpers. Deletion and the commit edits go through changeListedVersion, which also finds the
 * version that the parameters name among the screen's loaded versions. An event whose target or
 * version can't be found changes nothing.
 */
#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PusherController+ScreenVersionEvents.h"
#include "PusherEventDecoding.h"
#include "ScreenFlowPushSupport.h"

#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Controllers/Screens/VersionCollection+ModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Commit.h>
#include <Quendle/Decoder.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Version.h>

namespace Moxary {

namespace {

// Body of a version creation: the new version under "latestVersion", its name under "name", and an
// optional "sourceId".
struct CreateScreenVersionBody
{
    std::shared_ptr<Quendle::Version> version;
    std::string name;
    std::optional<Quendle::Identifier> sourceIdentifier;

    static CreateScreenVersionBody decode(const Quendle::Decoder& decoder)
    {
        CreateScreenVersionBody body;
        body.version = decoder.decode<std::shared_ptr<Quendle::Version>>("latestVersion");
        body.name = decoder.decode<std::string>("name");
        body.sourceIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("sourceId");
        return body;
    }
};

// The listed version "vid" names; nothing while the screen's versions are not loaded.
std::shared_ptr<Quendle::Version> listedVersion(
    const Quendle::Screen& screen, const PusherEventParameters& parameters)
{
    return ScreenFlowPush::firstWithIdentifier(screen.versions(), parameters.versionIdentifier);
}

void createVersion(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = ScreenFlowPush::screenTarget<CreateScreenVersionBody>(event, environment);
    if (!target || !target->data.body.version)
        return;
    const auto& body = target->data.body;
    // The new version is inserted at position 0 of the screen's list, with the pushed name and
    // source identifier.
    insertVersion(
        *target->screen, body.version, body.name, body.sourceIdentifier, 0, environment.center);
}

// Shared path for events that act on one listed version. Body is the event's body type, and apply
// receives the screen, the found version and the decoded body. apply is not called when the target
// is missing, the screen's versions are not loaded or they lack the named version.
template <class Body, class Apply>
void changeListedVersion(
    const PusherEvent& event, const PushEnvironment& environment, Apply&& apply)
{
    const auto target = ScreenFlowPush::screenTarget<Body>(event, environment);
    if (!target)
        return;
    if (const auto version = listedVersion(*target->screen, target->data.parameters))
        apply(*target->screen, *version, target->data.body);
}

void updateLatestVersion(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target
        = ScreenFlowPush::screenTarget<std::shared_ptr<Quendle::Version>>(event, environment);
    // A loaded list already told the screen of its newest version.
    if (!target || !target->data.body || target->screen->versions())
        return;
    setLatestVersion(*target->screen, target->data.body, environment.center);
}

} // namespace

std::optional<ScreenVersionEventKind> screenVersionEventKind(std::string_view name)
{
    return lookUpEventName<ScreenVersionEventKind>(screenVersionEventNames, name);
}

void handleScreenVersionEvent(
    ScreenVersionEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    using Commit = std::shared_ptr<Quendle::Commit>;
    // The lambdas below capture center by reference; changeListedVersion calls them before it
    // returns.
    auto& center = environment.center;
    switch (kind) {
    case ScreenVersionEventKind::createScreenVersionV2:
        return createVersion(event, environment);
    case ScreenVersionEventKind::deleteScreenVersion:
        return changeListedVersion<EmptyDataBody>(event, environment,
            [&](Quendle::Screen& screen, Quendle::Version& version, const EmptyDataBody&) {
                removeVersion(screen, version, center);
            });
    case ScreenVersionEventKind::updateScreenVersionCommitMessage:
        return changeListedVersion<Commit>(event, environment,
            [&](Quendle::Screen& screen, Quendle::Version& version, const Commit& commit) {
                // A null commit body clears the message: no message is passed, rather than the
                // event being skipped.
                setCommitMessage(screen, commit ? commit->message : std::nullopt, version, center);
            });
    case ScreenVersionEventKind::updateScreenVersionCommitColor:
        return changeListedVersion<Commit>(event, environment,
            [&](Quendle::Screen& screen, Quendle::Version& version, const Commit& commit) {
                // In the same way, a null commit passes a null colour.
                setCommitColor(screen, commit ? commit->color : nullptr, version, center);
            });
    case ScreenVersionEventKind::updateScreenLatestVersion:
        return updateLatestVersion(event, environment);
    }
}

} // namespace Moxary
