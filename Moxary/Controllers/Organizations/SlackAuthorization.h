#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace Quendle {
class APIConfiguration;
class Barrel;
} // namespace Quendle

namespace Moxary {

// One barrel's side of connecting it to a Slack channel: the address of Slack's authorisation
// page, and the state that lets the code coming back through the app URI be matched to the start.
class SlackAuthorization
{
public:
    struct Settings
    {
        QUrl authorizationURL;
        QString scope;
        QString clientIdentifier;
        QUrl redemptionURL; // the web application's page that hands the code back
    };

    // The configuration's Slack values where one is held, else the built-in ones.
    static Settings settings(const Quendle::APIConfiguration* configuration, const QUrl& webAppURL);
    // The values of the configuration held the first time they are asked for, kept for the
    // process: an authorisation started before a later fetch must be redeemed with the same ones.
    static const Settings& processSettings();

    // The redemption page naming the barrel ("pid" for a project, "stid" for a styleguide).
    static std::optional<QString> redirectURI(const Settings& settings, const Quendle::Barrel& barrel);

    // Slack's page with "scope", "client_id", "redirect_uri" and "state", in that order, replacing
    // any query the configured address had. Remembers `state`; nothing for an unusable address.
    std::optional<QUrl> start(const Settings& settings, const Quendle::Barrel& barrel, const QString& state);
    // Whether an arriving state is the one this authorisation started with. A matching state is
    // used up, so a replayed app URI cannot redeem a second code.
    bool takeState(const QString& state);

    bool isStarted() const { return m_state.has_value(); }

private:
    std::optional<QString> m_state;
};

} // namespace Moxary
