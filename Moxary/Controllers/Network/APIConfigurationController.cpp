/*
 * Implements the daily configuration fetch and the address lookups. fetch sends api/config through
 * the settings' client, or the shared one, decodes it strictly, and stores it with the time the
 * attempt ended. Every URL getter reads one field of the fetched endpoint block through
 * endpointURL. It falls back to lazily built defaults while no configuration or endpoint block has
 * arrived. The process-wide instance is built from whatever configureShared installed before the
 * first call to shared().
 */
#include "APIConfigurationController.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include "ModelResponseDecoder.h"
#include "NetworkClient.h"

#include <Quendle/APIConfiguration.h>
#include <Quendle/EnumText.h>
#include <Quendle/OnboardingVideo.h>

#include <QPointer>

#include <algorithm>

namespace Moxary {

namespace {

using Endpoint = Quendle::APIConfiguration::Endpoint;

APIConfigurationController::Settings& sharedSettings()
{
    // A function-local static lets configureShared and shared reach one object whatever the order
    // of static initialization.
    static APIConfigurationController::Settings settings;
    return settings;
}

// True when any value's text form equals text exactly; an empty list gives false.
template <class Enum> bool containsText(const std::vector<Enum>& values, std::string_view text)
{
    return std::any_of(values.begin(), values.end(),
        [text](Enum value) { return Quendle::enumToText(value) == text; });
}

// The fetched address when a configuration has arrived (the decoder has checked that it is one).
QUrl endpointURL(const std::shared_ptr<const Quendle::APIConfiguration>& configuration,
    std::string Endpoint::*field, const QUrl& fallback)
{
    // The member pointer picks which endpoint field to read, so one helper serves every getter; a
    // fetched field is used as it stands, even when its text is empty.
    if (configuration && configuration->endpoint)
        return QUrl(QString::fromStdString((*configuration->endpoint).*field));
    return fallback;
}

} // namespace

APIConfigurationController::APIConfigurationController(Settings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{ }

APIConfigurationController::~APIConfigurationController() = default;

APIConfigurationController& APIConfigurationController::shared()
{
    // Lives for the process: every address of the application is read through it.
    static auto* controller = new APIConfigurationController(sharedSettings());
    return *controller;
}

void APIConfigurationController::configureShared(Settings settings)
{
    // This only affects shared() if it runs before that first call, since the controller copies
    // the settings once.
    sharedSettings() = std::move(settings);
}

void APIConfigurationController::fetch(std::function<void()> completion)
{
    if (m_fetching)
        return;
    if (m_lastFetchDate) {
        // Days between the calendar dates in local time; a clock set back (a negative count)
        // fetches again rather than waiting for a day that already passed.
        const qint64 days
            = m_lastFetchDate->toLocalTime().date().daysTo(now().toLocalTime().date());
        // For example, a last fetch at 23:50 yesterday and now 00:10 gives days 1, so it fetches.
        // 09:00 and 18:00 on the same day give 0, and only the completion runs.
        if (days == 0) {
            if (completion)
                completion();
            return;
        }
    }

    m_fetching = true;
    NetworkClient& client = m_settings.client ? *m_settings.client : NetworkClient::shared();
    // Lets the reply callback notice that the controller was destroyed before the reply arrived.
    QPointer<APIConfigurationController> self(this);
    client.send<std::shared_ptr<Quendle::APIConfiguration>>(
        { .path = QStringLiteral("api/config") },
        modelResponseDecoder<Quendle::APIConfiguration>(QStringLiteral("APIConfiguration")), this,
        [self, completion = std::move(completion)](
            NetworkResult<std::shared_ptr<Quendle::APIConfiguration>> result) {
            if (!self)
                return;
            // The date is stamped on failure too, so a failed attempt also stops refetching until
            // the next calendar day.
            self->m_lastFetchDate = self->now();
            self->m_fetching = false;
            if (const auto* error = std::get_if<Error>(&result)) {
                Logger::log(Logger::Level::error, QStringLiteral("Fetching config failed"), *error);
                return;
            }
            self->m_configuration = std::get<0>(std::move(result));
            if (completion)
                completion();
        });
}

std::optional<QString> APIConfigurationController::onboardingVideoIdentifier(BarrelKind kind) const
{
    QString profession = m_settings.userProfession ? m_settings.userProfession() : QString();
    if (profession.isEmpty())
        profession = QStringLiteral("designer");
    const std::string professionText = profession.toStdString();
    const std::string_view kindText = kind == BarrelKind::project ? "project" : "styleguide";

    // A fetched list, even an empty one, replaces the defaults.
    const auto& videos = m_configuration && m_configuration->onboardingVideos
        ? *m_configuration->onboardingVideos
        : defaults().onboardingVideos;
    for (const auto& video : videos) {
        // Entries missing their professions or kinds can never match and are skipped.
        if (!video || !video->targetProfessions || !video->barrelKinds)
            continue;
        if (containsText(*video->targetProfessions, professionText)
            && containsText(*video->barrelKinds, kindText)) {
            // The first match decides: a matching entry without an identifier yields none rather
            // than looking further.
            if (!video->videoIdentifier)
                return std::nullopt;
            return QString::fromStdString(*video->videoIdentifier);
        }
    }
    return std::nullopt;
}

const APIConfigurationController::Defaults& APIConfigurationController::defaults() const
{
    // Built on first read and cached; the mutable member lets const getters fill it.
    if (!m_defaults)
        m_defaults = m_settings.defaults ? m_settings.defaults() : Defaults();
    return *m_defaults;
}

QDateTime APIConfigurationController::now() const
{
    return m_settings.now ? m_settings.now() : QDateTime::currentDateTime();
}

QUrl APIConfigurationController::apiURL() const
{
    return endpointURL(m_configuration, &Endpoint::api, defaults().api);
}

QUrl APIConfigurationController::pusherBatchAuthenticationURL() const
{
    return endpointURL(m_configuration, &Endpoint::pusherBatchAuthentication,
        defaults().pusherBatchAuthentication);
}

QUrl APIConfigurationController::imageURL() const
{
    return endpointURL(m_configuration, &Endpoint::image, defaults().image);
}

QUrl APIConfigurationController::cdnURL() const
{
    return endpointURL(m_configuration, &Endpoint::cdn, defaults().cdn);
}

QUrl APIConfigurationController::extensionsURL() const
{
    return endpointURL(m_configuration, &Endpoint::extensions, defaults().extensions);
}

QUrl APIConfigurationController::vistraURL() const
{
    return endpointURL(m_configuration, &Endpoint::vistra, defaults().vistra);
}

QUrl APIConfigurationController::s3AccelerateURL() const
{
    return endpointURL(m_configuration, &Endpoint::s3Accelerate, defaults().s3Accelerate);
}

QUrl APIConfigurationController::webAppURL() const
{
    return endpointURL(m_configuration, &Endpoint::webApp, defaults().webApp);
}

std::optional<QUrl> APIConfigurationController::updateURL() const
{
    // Unlike the other addresses, a fetched configuration always yields a URL here, while the
    // default may be none.
    if (m_configuration && m_configuration->endpoint)
        return QUrl(QString::fromStdString(m_configuration->endpoint->update));
    return defaults().update;
}

} // namespace Moxary
