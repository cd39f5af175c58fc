#include "AppServices.h"

#include "AppConfiguration.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Controllers/Network/ShortLinks.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Foundation/Routing/RouteURLController.h>

namespace Moxary {

void AppServices::install(QObject* context)
{
    // Links are written for, and read from, the web application the configuration names: the
    // server-delivered address once fetched, the build's until then.
    APIConfigurationController::Settings configuration;
    configuration.defaults = [] {
        APIConfigurationController::Defaults defaults;
        defaults.api = AppConfiguration::apiURL();
        defaults.pusherBatchAuthentication = AppConfiguration::pusherBatchAuthenticationURL();
        defaults.image = AppConfiguration::imageURL();
        defaults.cdn = AppConfiguration::cdnURL();
        defaults.extensions = AppConfiguration::extensionsURL();
        defaults.vistra = AppConfiguration::vistraURL();
        defaults.s3Accelerate = AppConfiguration::s3AccelerateURL();
        defaults.webApp = AppConfiguration::webAppURL();
        defaults.update = AppConfiguration::updateFeedURL();
        defaults.onboardingVideos = AppConfiguration::defaultOnboardingVideos();
        return defaults;
    };
    APIConfigurationController::configureShared(std::move(configuration));
    const auto webAppURL = [] { return APIConfigurationController::shared().webAppURL(); };
    AppConfiguration::setWebAppURLProvider(webAppURL);
    Route::setWebAppURLProvider(webAppURL);
    RouteURLController::setShortener(
        [context](const QUrl& link,
            std::function<void(std::optional<QUrl>)> done) -> std::shared_ptr<CancelableTask> {
            auto request = ShortLinks::shortened(link, NetworkClient::shared(), context,
                [done](
                    std::optional<QUrl> shortURL, const std::optional<Error>&) { done(shortURL); });
            if (!request)
                return nullptr;
            return std::make_shared<NetworkClient::Request>(std::move(*request));
        });

    // The barrel controller reads the workspaces, their member users and the signed-in user's
    // memberships through the organization controller; both live for the whole process.
    OrganizationController::shared().provideLookups(BarrelController::shared());
}

} // namespace Moxary
