#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class APIConfiguration;
class OnboardingVideo;
} // namespace Quendle

namespace Moxary {

class NetworkClient;

// The configuration the service delivers at "api/config": fetched at most once per calendar day,
// kept in memory for the life of the process (never on disk), and the one source of the service's
// endpoint addresses. Until a configuration has arrived every address is the build's default.
// Used on the main thread only.
class APIConfigurationController : public QObject
{
    Q_OBJECT

public:
    // The build's compiled-in addresses and onboarding videos (the application supplies them).
    struct Defaults
    {
        QUrl api;
        QUrl pusherBatchAuthentication;
        QUrl image;
        QUrl cdn;
        QUrl extensions;
        QUrl vistra;
        QUrl s3Accelerate;
        QUrl webApp;
        std::optional<QUrl> update; // none when the build has no update feed secret
        std::vector<std::shared_ptr<Quendle::OnboardingVideo>> onboardingVideos;
    };

    struct Settings
    {
        // Called once, on the first read of a default.
        std::function<Defaults()> defaults;
        // The client the fetch goes through; the shared client when none.
        NetworkClient* client = nullptr;
        // The clock that decides the calendar day; the system clock when none.
        std::function<QDateTime()> now;
        // The signed-in user's profession as its raw text; empty when nobody is signed in or the
        // user has none.
        std::function<QString()> userProfession;
    };

    enum class BarrelKind { project, styleguide };

    explicit APIConfigurationController(Settings settings, QObject* parent = nullptr);
    ~APIConfigurationController() override;

    // The process-wide controller, made on first use with the settings installed before it.
    static APIConfigurationController& shared();
    static void configureShared(Settings settings);

    // Fetches the configuration unless one is in flight (then nothing happens and `completion` is
    // never called) or the last fetch finished today (then `completion` runs at once). A failed
    // fetch is logged, keeps the earlier configuration and does not call `completion`.
    void fetch(std::function<void()> completion = {});

    // The video for the signed-in user's profession (a designer's without one) and `kind`.
    std::optional<QString> onboardingVideoIdentifier(BarrelKind kind) const;

    // The last configuration fetched successfully in this process, or none.
    std::shared_ptr<const Quendle::APIConfiguration> configuration() const
    {
        return m_configuration;
    }
    std::optional<QDateTime> lastFetchDate() const { return m_lastFetchDate; }
    bool isFetching() const { return m_fetching; }

    // Endpoint addresses: the configuration's once it has arrived, the build's defaults until then.
    QUrl apiURL() const;
    QUrl pusherBatchAuthenticationURL() const;
    QUrl imageURL() const;
    QUrl cdnURL() const;
    QUrl extensionsURL() const;
    QUrl vistraURL() const;
    QUrl s3AccelerateURL() const;
    QUrl webAppURL() const;
    std::optional<QUrl> updateURL() const;

private:
    const Defaults& defaults() const;
    QDateTime now() const;

    Settings m_settings;
    mutable std::optional<Defaults> m_defaults;
    std::shared_ptr<const Quendle::APIConfiguration> m_configuration;
    std::optional<QDateTime> m_lastFetchDate;
    bool m_fetching = false;
};

} // namespace Moxary
