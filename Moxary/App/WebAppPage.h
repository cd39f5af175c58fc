#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

namespace Moxary {

// A page of the web application with settings that live only there: the account's notification
// settings, or the Slack-channel preferences of a project or styleguide. Without an embedded web
// view the pages open in the user's browser (where the user signs in to the web application).
struct WebAppPage
{
    enum class Kind {
        notificationSettings,
        projectSlackPreferences,
        styleguideSlackPreferences,
    };

    Kind kind = Kind::notificationSettings;
    QString barrelIdentifier;
    QString slackIdentifier;

    static WebAppPage notificationSettings() { return {}; }
    static WebAppPage slackPreferences(bool project, QString barrel, QString slack)
    {
        return { project ? Kind::projectSlackPreferences : Kind::styleguideSlackPreferences,
            std::move(barrel), std::move(slack) };
    }

    // The page's address under the web application's base address, with "source" = "macApp"
    // first among its query items.
    QUrl url(const QUrl& webAppURL) const;
    QSize preferredContentSize() const;
};

// What the web page tells the application by navigating to an address of its own: whether it is
// still loading, the size it wants, an address to open in the browser, whether to close.
struct WebAppInstructions
{
    std::optional<bool> loading;
    std::optional<QSizeF> contentSize; // the button bar's 40 points included
    std::optional<QUrl> redirect;
    bool close = false;
    // Whether the address was an instruction (then it is not loaded).
    bool handled = false;

    // Reads an address the page navigates to. Instructions count only on the web application's own
    // host (`webAppHost`), and a redirect is obeyed only to an http or https address, so a page
    // of another site cannot make the application open arbitrary links or programs.
    static WebAppInstructions read(const QUrl& address, const QString& webAppHost);
};

} // namespace Moxary
