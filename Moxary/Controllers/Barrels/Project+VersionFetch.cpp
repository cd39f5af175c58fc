/*
 * For each screen in the optional map, sends a GET to the screen's versions path through the
 * controller's network client, and on reply stores the total count and the versions on that screen
 * and posts a versions notification for it. A completion group takes one answer per screen and is
 * sealed only after every screen has its answer slot. A screen whose versions path cannot be
 * worked out answers with an error, and no request is sent for it.
 */
#include "Project+VersionFetch.h"

#include "BarrelActionRequests.h"
#include "CompletionGroup.h"

#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Controllers/Screens/VersionCollection+ModelUpdates.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <Quendle/Decoder.h>
#include <Quendle/DetachedObjectError.h>
#include <Quendle/Screen.h>
#include <Quendle/Version.h>

namespace Moxary {

namespace {

// The reply of a screen's versions list; both keys are required.
struct VersionsResponse
{
    std::vector<std::shared_ptr<Quendle::Version>> versions;
    std::int64_t totalVersionCount = 0;
    static std::shared_ptr<VersionsResponse> decode(const Quendle::Decoder& decoder)
    {
        auto response = std::make_shared<VersionsResponse>();
        response->versions = decoder.decode<std::vector<std::shared_ptr<Quendle::Version>>>("versions");
        response->totalVersionCount = decoder.decode<std::int64_t>("totalVersionCount");
        return response;
    }
};

} // namespace

void fetchVersions(BarrelController& controller, const Quendle::Project::Map<Quendle::Screen>& screens,
    BarrelController::Completion completion)
{
    const auto group = CompletionGroup::make(std::move(completion));
    // A map with no value gives an empty loop, so the group is sealed with no answer slots at all.
    for (const auto& [identifier, screen] : screens.value_or(Quendle::Project::Map<Quendle::Screen>::value_type())) {
        // The slot is taken before the path is tried, so a screen that fails below still fills its
        // own slot instead of leaving the group waiting.
        auto answer = group->add();
        std::string path;
        try {
            // Reading the path throws `DetachedObjectError` when the screen has no project. That
            // screen answers with a finding failure, and the loop goes on to the next screen.
            path = screen->versionsPath();
        } catch (const Quendle::DetachedObjectError&) {
            answer(Error::findingFailed(QStringLiteral("project of screen")));
            continue;
        }
        controller.networkClient().send<std::shared_ptr<VersionsResponse>>(
            BarrelActionRequests::request("GET", QString::fromStdString(path)),
            modelResponseDecoder<VersionsResponse>(QStringLiteral("VersionsResponse")), controller.replyContext(),
            [&controller, screen, answer](NetworkResult<std::shared_ptr<VersionsResponse>> result) {
                if (const auto* error = std::get_if<Error>(&result)) {
                    answer(*error);
                    return;
                }
                const auto& response = std::get<0>(result);
                // The count and the list are set before the notification, so observers that reload
                // see both, and the screen's slot is answered last.
                screen->setVersionCount(response->totalVersionCount);
                screen->setVersions(response->versions);
                // No user info: observers reload the whole list.
                controller.notificationCenter().post(VersionNotification::screenVersionsDidChange, screen.get());
                answer(std::nullopt);
            });
    }
    group->seal();
}

} // namespace Moxary
