/*
 * Applies pushed asset-content and split-image events to loaded screen and component versions.
 * Screen events find their project and screen through ScreenFlowPush::screenTarget and the version
 * by identifier, then replace asset contents or tiling info. Because a screen's latest version can
 * be a separate object, the same change is also applied to it when the version's collection names
 * this version as latest. Component events search the barrel's components for one whose latest
 * version has the named identifier and update only that. Any target that is not loaded makes the
 * event a no-op.
 */
#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PusherController+AssetContentsEvents.h"
#include "PusherEventDecoding.h"
#include "ScreenFlowPushSupport.h"

#include <Moxary/Controllers/Components/Barrel+ComponentSectionModelUpdates.h>
#include <Moxary/Controllers/Screens/VersionCollection+PushedAssets.h>
#include <Quendle/AssetContent.h>
#include <Quendle/Component.h>
#include <Quendle/Decoder.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>

namespace Moxary {

namespace {

// Carries only the decoded "assets" list.
struct ProcessVersionAssetContentsBody
{
    std::vector<Quendle::AssetPartial> assets;

    static ProcessVersionAssetContentsBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::vector<Quendle::AssetPartial>>("assets") };
    }
};

void processScreenVersionAssets(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target
        = ScreenFlowPush::screenTarget<ProcessVersionAssetContentsBody>(event, environment);
    if (!target)
        return;
    const auto& [data, project, screen] = *target;
    const auto version = ScreenFlowPush::firstWithIdentifier(
        screen->versions(), data.parameters.versionIdentifier);
    if (!version)
        return;
    for (const auto& asset : data.body.assets) {
        // Assets without contents are skipped; each of the others is replaced one by one.
        if (!asset.contents)
            continue;
        replaceAssetContents(*version, asset, environment.center);
        // The screen's latest version is often a separate object with the same identifier.
        const auto collection = version->collection();
        const auto& latest = screen->latestVersion();
        // Whether the version is the latest is checked through the version's collection, by
        // identifier, not by comparing it with the screen's latestVersion object.
        if (collection && latest && collection->latestVersion()
            && collection->latestVersion()->identifier() == version->identifier())
            replaceAssetContents(*latest, asset, environment.center);
    }
}

void processComponentVersionAssets(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<ProcessVersionAssetContentsBody>(event);
    const auto barrel = data ? data->parameters.barrel(environment.barrels) : nullptr;
    // Both branches yield a value that the reference keeps alive. When decoding failed, barrel is
    // null, so the guard below returns before parameters is used.
    const auto& parameters = data ? data->parameters : PusherEventParameters {};
    if (!barrel || !parameters.componentIdentifier || !parameters.versionIdentifier)
        return;
    std::shared_ptr<Quendle::Version> latest;
    // Only a component's latest version is matched. An event naming an older version finds nothing
    // and is dropped.
    for (const auto& component : BarrelComponentSections::allComponents(*barrel)) {
        if (component && component->identifier() == *parameters.componentIdentifier
            && component->latestVersion()
            && component->latestVersion()->identifier() == *parameters.versionIdentifier) {
            latest = component->latestVersion();
            break;
        }
    }
    if (!latest)
        return;
    // Unlike the screen handler, every asset is passed on, with or without contents.
    for (const auto& asset : data->body.assets)
        replaceAssetContents(*latest, asset, environment.center);
}

void processSplitImage(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target
        = ScreenFlowPush::screenTarget<Quendle::Snapshot::Partial>(event, environment);
    if (!target)
        return;
    const auto& [data, project, screen] = *target;
    // Without a loaded version list, only the screen's latest version is tried.
    const auto version = screen->versions()
        ? ScreenFlowPush::firstWithIdentifier(screen->versions(), data.parameters.versionIdentifier)
        : ScreenFlowPush::firstWithIdentifier(
            std::vector { screen->latestVersion() }, data.parameters.versionIdentifier);
    const auto& tiling = data.body.tilingInfo;
    if (!version || !tiling)
        return;
    updateTilingInfo(*screen, *version, tiling, environment.center);
    const auto collection = version->collection();
    const auto& latest = screen->latestVersion();
    if (collection && latest && collection->latestVersion()
        && collection->latestVersion()->identifier() == version->identifier())
        updateTilingInfo(*screen, *latest, tiling, environment.center);
}

} // namespace

std::optional<AssetContentsEventKind> assetContentsEventKind(std::string_view name)
{
    return lookUpEventName<AssetContentsEventKind>(assetContentsEventNames, name);
}

void handleAssetContentsEvent(
    AssetContentsEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    switch (kind) {
    case AssetContentsEventKind::processScreenVersionAssetContents:
        return processScreenVersionAssets(event, environment);
    case AssetContentsEventKind::processProjectComponentVersionAssetContents:
    case AssetContentsEventKind::processStyleguideComponentVersionAssetContents:
        // Project and styleguide component events share one handler; the barrel comes from the
        // event's parameters.
        return processComponentVersionAssets(event, environment);
    case AssetContentsEventKind::processSplitScreenVersionImage:
        return processSplitImage(event, environment);
    }
}

} // namespace Moxary
