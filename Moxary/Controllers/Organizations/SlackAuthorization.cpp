/*
 * Builds the address of Slack's authorisation page for one barrel and keeps the state that ties a
 * returning code to the request that started it. `settings` takes the configuration's Slack
 * values, or built-in ones, and derives the redemption page from the web application's address.
 * `processSettings` freezes one such result for the whole process. `start` builds the address and
 * records the state. `takeState` later consumes that state once.
 */
#include "SlackAuthorization.h"

#include <Moxary/Controllers/Network/APIConfigurationController.h>

#include <Quendle/APIConfiguration.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <QUrlQuery>

namespace Moxary {

namespace {

// Used only when no configuration or no Slack section is held; a present section supplies all
// three values, even empty ones.
const char* const defaultAuthorizationURL = "https://slack.com/oauth/authorize";
const char* const defaultScope = "incoming-webhook,emoji:read,links:read,links:write";
// The application's own Slack app.
const char* const defaultClientIdentifier = "4213370021.8645017725";

} // namespace

SlackAuthorization::Settings SlackAuthorization::settings(
    const Quendle::APIConfiguration* configuration, const QUrl& webAppURL)
{
    Settings made;
    // A missing configuration and a configuration without a Slack section give the same result.
    const Quendle::APIConfiguration::Slack* slack = configuration ? configuration->slack.get() : nullptr;
    made.authorizationURL = QUrl(slack ? QString::fromStdString(slack->authURL) : QString::fromLatin1(defaultAuthorizationURL));
    made.scope = slack ? QString::fromStdString(slack->scopes) : QString::fromLatin1(defaultScope);
    made.clientIdentifier = slack ? QString::fromStdString(slack->clientIdentifier.rawValue)
                                  : QString::fromLatin1(defaultClientIdentifier);
    made.redemptionURL = webAppURL;
    // The path always ends in one slash before the page name: "/app" and "/app/" both become
    // "/app/redeem-slack-code", and an empty path becomes "/redeem-slack-code".
    QString path = made.redemptionURL.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    made.redemptionURL.setPath(path + QStringLiteral("redeem-slack-code"));
    return made;
}

const SlackAuthorization::Settings& SlackAuthorization::processSettings()
{
    // A function-local static is built once, on the first call, so configurations fetched later
    // never change what this returns.
    static const Settings held = [] {
        const APIConfigurationController& controller = APIConfigurationController::shared();
        const auto configuration = controller.configuration();
        return settings(configuration.get(), controller.webAppURL());
    }();
    return held;
}

std::optional<QString> SlackAuthorization::redirectURI(const Settings& settings, const Quendle::Barrel& barrel)
{
    // An invalid or relative redemption address gives nothing; `start` then sends an empty
    // "redirect_uri".
    if (!settings.redemptionURL.isValid() || settings.redemptionURL.isRelative())
        return std::nullopt;
    QString key;
    // A project is tried first; a barrel that is neither a project nor a styleguide gives nothing.
    if (dynamic_cast<const Quendle::Project*>(&barrel))
        key = QStringLiteral("pid");
    else if (dynamic_cast<const Quendle::Styleguide*>(&barrel))
        key = QStringLiteral("stid");
    else
        return std::nullopt;
    // `setQuery` replaces any query the redemption address already carried, leaving only the
    // barrel's key.
    QUrl url = settings.redemptionURL;
    QUrlQuery query;
    query.addQueryItem(key, QString::fromStdString(barrel.identifier.rawValue));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

std::optional<QUrl> SlackAuthorization::start(const Settings& settings, const Quendle::Barrel& barrel, const QString& state)
{
    if (!settings.authorizationURL.isValid() || settings.authorizationURL.isRelative())
        return std::nullopt;
    // The state is stored only after the address is known to be usable. A second `start` replaces
    // the first one's state, so only the latest state can be taken.
    m_state = state;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("scope"), settings.scope);
    query.addQueryItem(QStringLiteral("client_id"), settings.clientIdentifier);
    // The redirect is percent-encoded before it goes in, so its own "?pid=…" part travels inside
    // the one "redirect_uri" value. With no redirect, the item is still sent, empty.
    const std::optional<QString> redirect = redirectURI(settings, barrel);
    query.addQueryItem(QStringLiteral("redirect_uri"),
        redirect ? QString(QUrl::toPercentEncoding(*redirect)) : QString());
    query.addQueryItem(QStringLiteral("state"), state);
    QUrl url = settings.authorizationURL;
    url.setQuery(query);
    return url;
}

bool SlackAuthorization::takeState(const QString& state)
{
    // A missing or mismatching state leaves the stored one in place, so the right state can still
    // arrive later.
    if (!m_state || *m_state != state)
        return false;
    m_state.reset();
    return true;
}

} // namespace Moxary
