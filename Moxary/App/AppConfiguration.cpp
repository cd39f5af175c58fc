/*
 * Supplies the application's service addresses, web pages, folders and keys, each from a
 * compiled-in default that an environment variable of the given name can replace. Most values live
 * in a function-local static set on first call. The environment is therefore read once, and the
 * result is kept for the life of the process, with C++ making that first initialization
 * thread-safe. Web-application pages are built from an optional provider installed through
 * setWebAppURLProvider and guarded by a mutex, falling back to webAppURL(). The helper appending
 * adds a path segment to a URL, inserting a slash only when the base path lacks a trailing one.
 */
#include "AppConfiguration.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Quendle/OnboardingVideo.h>

#include <QLocale>

#include <mutex>

namespace Moxary {

namespace {

// A build setting: the compiled-in value unless the environment names another (a staging or
// test installation).
QString setting(const char* name, const char* value)
{
    // Returns the variable's value when it is set, else the compiled-in value read as Latin-1.
    return qEnvironmentVariable(name, QString::fromLatin1(value));
}

QUrl settingURL(const char* name, const char* value)
{
    return QUrl(setting(name, value));
}

// Adds path as a further segment of base's path; scheme, host and query are kept. For example,
// "/v2" plus "auth" gives "/v2/auth", and an empty base path plus "register" gives "/register".
QUrl appending(QUrl base, const QString& path)
{
    QString joined = base.path();
    if (!joined.endsWith(QLatin1Char('/')))
        joined += QLatin1Char('/');
    base.setPath(joined + path);
    return base;
}

// Guards webAppProvider so that a write from setWebAppURLProvider and a read in currentWebAppURL
// on different threads do not race.
std::mutex providerMutex;
std::function<QUrl()> webAppProvider;

// The provider is copied under the lock and called after releasing it. A provider that itself
// calls setWebAppURLProvider therefore cannot deadlock on the non-recursive mutex.
QUrl currentWebAppURL()
{
    std::function<QUrl()> provider;
    {
        std::lock_guard lock(providerMutex);
        provider = webAppProvider;
    }
    if (provider) {
        const QUrl url = provider();
        // An invalid or empty result from the provider counts as none, and the configured web-app
        // address is used instead.
        if (url.isValid() && !url.isEmpty())
            return url;
    }
    return AppConfiguration::webAppURL();
}

} // namespace

// Each endpoint reads its variable once, so changing the environment later does not change the
// value returned.
QUrl AppConfiguration::apiURL()
{
    static const QUrl url = settingURL("MOXARY_API_URL", "https://api.moxary.com");
    return url;
}

QUrl AppConfiguration::pusherBatchAuthenticationURL()
{
    static const QUrl url
        = settingURL("MOXARY_PUSH_AUTH_URL", "https://push-auth.moxary.com/v2/auth");
    return url;
}

QUrl AppConfiguration::imageURL()
{
    static const QUrl url = settingURL("MOXARY_IMAGE_URL", "https://img.moxary.com");
    return url;
}

QUrl AppConfiguration::cdnURL()
{
    static const QUrl url = settingURL("MOXARY_CDN_URL", "https://cdn.moxary.com");
    return url;
}

QUrl AppConfiguration::s3AccelerateURL()
{
    static const QUrl url
        = settingURL("MOXARY_UPLOAD_URL", "https://moxary-uploads.s3-accelerate.amazonaws.com");
    return url;
}

QUrl AppConfiguration::webAppURL()
{
    static const QUrl url = settingURL("MOXARY_WEB_APP_URL", "https://app.moxary.com");
    return url;
}

QUrl AppConfiguration::vistraURL()
{
    static const QUrl url = settingURL("MOXARY_VISTRA_URL", "https://vistra.moxary.com");
    return url;
}

QUrl AppConfiguration::extensionsURL()
{
    static const QUrl url = settingURL("MOXARY_EXTENSIONS_URL", "https://extensions.moxary.com");
    return url;
}

std::optional<QUrl> AppConfiguration::updateFeedURL()
{
    // There is no update feed without a crash-reporting secret. With one, the secret becomes the
    // last path segment of the feed's base address.
    static const std::optional<QUrl> url = []() -> std::optional<QUrl> {
        const auto secret = crashReportingAppSecret();
        if (!secret)
            return std::nullopt;
        return appending(
            settingURL("MOXARY_UPDATE_FEED_URL", "https://updates.moxary.com/api/2/apps"), *secret);
    }();
    return url;
}

// Fixed, with no environment override, and built afresh on each call.
QUrl AppConfiguration::appSchemeURL()
{
    return QUrl(QStringLiteral("mxr:"));
}

QUrl AppConfiguration::forgotPasswordURL()
{
    // Frozen at first call: a provider installed after this first runs does not change the
    // returned page. setWebAppURLProvider must therefore come before any page is read for it to
    // take effect. The same holds for the three pages below.
    static const QUrl url = appending(currentWebAppURL(), QStringLiteral("forgot-password"));
    return url;
}

QUrl AppConfiguration::registerURL()
{
    static const QUrl url = appending(currentWebAppURL(), QStringLiteral("register"));
    return url;
}

QUrl AppConfiguration::profileURL()
{
    static const QUrl url = appending(currentWebAppURL(), QStringLiteral("profile"));
    return url;
}

QUrl AppConfiguration::organizationURL()
{
    static const QUrl url = appending(currentWebAppURL(), QStringLiteral("organization"));
    return url;
}

// Replaces any earlier provider. An empty function makes later page lookups fall back to
// webAppURL().
void AppConfiguration::setWebAppURLProvider(std::function<QUrl()> provider)
{
    std::lock_guard lock(providerMutex);
    webAppProvider = std::move(provider);
}

QUrl AppConfiguration::supportURL()
{
    static const QUrl url = settingURL("MOXARY_SUPPORT_URL", "https://support.moxary.com");
    return url;
}

// Not cached itself: path is appended to the cached support address on each call.
QUrl AppConfiguration::supportArticleURL(const QString& path)
{
    return appending(supportURL(), path);
}

QUrl AppConfiguration::fixingConnectivityIssuesURL()
{
    return supportArticleURL(QStringLiteral("access-and-security/fixing-connectivity-issues"));
}

QUrl AppConfiguration::shortLinkURL(const QString& path)
{
    // Only the base address is cached, and the path is appended per call.
    static const QUrl host = settingURL("MOXARY_SHORT_LINK_URL", "https://mxr.link");
    return appending(host, path);
}

QUrl AppConfiguration::notActualSizeURL()
{
    // The short link is built on the configured address, and then its scheme alone is switched to
    // http.
    QUrl url = shortLinkURL(QStringLiteral("notactualsize"));
    url.setScheme(QStringLiteral("http"));
    return url;
}

QUrl AppConfiguration::featuresURL()
{
    // The features page is the site setting's address with "features" appended as a segment.
    static const QUrl url = appending(
        settingURL("MOXARY_SITE_URL", "https://moxary.com"), QStringLiteral("features"));
    return url;
}

QUrl AppConfiguration::blogURL()
{
    static const QUrl url = settingURL("MOXARY_BLOG_URL", "https://blog.moxary.com");
    return url;
}

QUrl AppConfiguration::screenRecordingSettingsURL()
{
    return QUrl(QStringLiteral(
        "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"));
}

QString AppConfiguration::cachesDirectoryPath()
{
    return ApplicationIdentity::cachesDirectoryPath();
}

QString AppConfiguration::applicationSupportDirectoryPath()
{
    return ApplicationIdentity::applicationSupportDirectoryPath();
}

QString AppConfiguration::temporaryDirectoryPath()
{
    return ApplicationIdentity::temporaryDirectoryPath();
}

QString AppConfiguration::attachmentDirectoryPath()
{
    // Follows temporaryDirectoryPath() on every call, with nothing cached here.
    return temporaryDirectoryPath() + QStringLiteral("/attachment");
}

QString AppConfiguration::uploadBucketName()
{
    static const QString value = setting("MOXARY_UPLOAD_BUCKET", "moxary-uploads");
    return value;
}

QString AppConfiguration::pusherAppKey()
{
    static const QString value = setting("MOXARY_PUSHER_KEY", "a7c05e3b9d8f61e24b0c");
    return value;
}

QString AppConfiguration::pushHost()
{
    static const QString value = setting("MOXARY_PUSH_HOST", "ws-moxary.pusher.com");
    return value;
}

int AppConfiguration::pushPort()
{
    // Non-numeric text, 0, negative numbers and values above 65535 all fall back to 443. For
    // example, "70000" gives 443 and "8080" gives 8080.
    static const int value = [] {
        bool valid = false;
        const int port = setting("MOXARY_PUSH_PORT", "443").toInt(&valid);
        return valid && port > 0 && port < 65536 ? port : 443;
    }();
    return value;
}

// Any value but "0", including "false" or no variable at all, keeps TLS on.
bool AppConfiguration::pushUsesTLS()
{
    // Only an explicit "0" turns encryption off (the loopback stand-in).
    static const bool value = setting("MOXARY_PUSH_TLS", "1") != QLatin1String("0");
    return value;
}

QString AppConfiguration::experimentsSDKKey()
{
    static const QString value = setting("MOXARY_EXPERIMENTS_KEY", "MoxaryExperiments0001");
    return value;
}

std::optional<QString> AppConfiguration::crashReportingAppSecret()
{
    // Unlike the other settings this has no compiled-in default. An unset or empty variable gives
    // nullopt, which also leaves updateFeedURL() without a feed.
    static const std::optional<QString> value = []() -> std::optional<QString> {
        const QString secret = qEnvironmentVariable("MOXARY_CRASH_REPORTING_SECRET");
        if (secret.isEmpty())
            return std::nullopt;
        return secret;
    }();
    return value;
}

QString AppConfiguration::chatAppID()
{
    static const QString value = setting("MOXARY_CHAT_APP_ID", "mxr0chat");
    return value;
}

QString AppConfiguration::slackClientID()
{
    // Fixed value with no environment override.
    return QStringLiteral("0000000000.0000000000");
}

QUrl AppConfiguration::slackAuthorizeURL()
{
    return QUrl(QStringLiteral("https://slack.com/oauth/authorize"));
}

const QLocale& AppConfiguration::posixLocale()
{
    return ApplicationIdentity::posixLocale();
}

const std::vector<std::shared_ptr<Quendle::OnboardingVideo>>&
AppConfiguration::defaultOnboardingVideos()
{
    using Quendle::OnboardingVideo;
    using Profession = Quendle::User::Profession;
    // Built once and returned by reference, so every caller shares the same vector and the same
    // video objects.
    static const auto videos = [] {
        // Each video is offered to all seven professions listed here.
        const std::vector<Profession> everyone { Profession::designer, Profession::developer,
            Profession::copywriter, Profession::marketing, Profession::productManager,
            Profession::qualityAssurance, Profession::other };
        // The video identifier comes from the named variable, with the given value as default,
        // converted to std::string.
        const auto video = [&](const char* settingName, const char* identifier,
                               OnboardingVideo::BarrelKind kind) {
            return std::make_shared<OnboardingVideo>(everyone,
                setting(settingName, identifier).toStdString(),
                std::vector<OnboardingVideo::BarrelKind> { kind });
        };
        return std::vector<std::shared_ptr<OnboardingVideo>> {
            video("MOXARY_ONBOARDING_PROJECT_VIDEO", "mxrPrjIntro",
                OnboardingVideo::BarrelKind::project),
            video("MOXARY_ONBOARDING_STYLEGUIDE_VIDEO", "mxrStgIntro",
                OnboardingVideo::BarrelKind::styleguide),
        };
    }();
    return videos;
}

Quendle::Date AppConfiguration::defaultOnboardingMinimumRegistrationDate()
{
    // If the fixed date string fails to parse, the time of the first call, truncated to Date's
    // duration, is used instead and kept from then on.
    static const Quendle::Date date
        = Quendle::parseApplicationDate("2021-08-01T00:00:00.000Z")
              .value_or(std::chrono::time_point_cast<Quendle::Date::duration>(
                  std::chrono::system_clock::now()));
    return date;
}

} // namespace Moxary
