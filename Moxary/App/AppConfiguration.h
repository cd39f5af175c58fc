#pragma once

#include <Quendle/DateCoding.h>

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLocale;

namespace Quendle {
class OnboardingVideo;
} // namespace Quendle

namespace Moxary {

// The application's fixed addresses and constants: built-in defaults of the service endpoints,
// web-application pages, help articles, short links, private folders and service keys. Each is
// computed on its first read and never changes afterwards. Hosts and keys are settings of the
// build (overridable through the environment for test installations).
struct AppConfiguration
{
    // Service endpoint defaults.
    static QUrl apiURL();
    static QUrl pusherBatchAuthenticationURL();
    static QUrl imageURL();
    static QUrl cdnURL();
    static QUrl s3AccelerateURL();
    static QUrl webAppURL();
    static QUrl vistraURL();
    static QUrl extensionsURL();
    static std::optional<QUrl> updateFeedURL();
    static QUrl appSchemeURL();

    // Pages of the web application, on the configuration's web-application address at first read.
    static QUrl forgotPasswordURL();
    static QUrl registerURL();
    static QUrl profileURL();
    static QUrl organizationURL();
    // Where the server-delivered web-application address comes from, once known.
    static void setWebAppURLProvider(std::function<QUrl()> provider);

    // Help centre, short links and product site.
    static QUrl supportURL();
    static QUrl supportArticleURL(const QString& path);
    static QUrl fixingConnectivityIssuesURL();
    static QUrl shortLinkURL(const QString& path);
    static QUrl notActualSizeURL();
    static QUrl featuresURL();
    static QUrl blogURL();
    static QUrl screenRecordingSettingsURL();

    // Private folders.
    static QString cachesDirectoryPath();
    static QString applicationSupportDirectoryPath();
    static QString temporaryDirectoryPath();
    static QString attachmentDirectoryPath();

    // Keys of outside services.
    static QString uploadBucketName();
    static QString pusherAppKey();
    // The push service's WebSocket address: host, port and whether it is reached over TLS.
    static QString pushHost();
    static int pushPort();
    static bool pushUsesTLS();
    static QString experimentsSDKKey();
    static std::optional<QString> crashReportingAppSecret();
    static QString chatAppID();
    static QString slackClientID();
    static QUrl slackAuthorizeURL();

    static const QLocale& posixLocale();

    // Onboarding, when the API configuration names nothing: one video for projects, one for
    // styleguides, each for every profession.
    static const std::vector<std::shared_ptr<Quendle::OnboardingVideo>>& defaultOnboardingVideos();
    static Quendle::Date defaultOnboardingMinimumRegistrationDate();
};

} // namespace Moxary
