#pragma once

#include <QString>
#include <QUrl>

namespace Moxary {

// Addresses of the web application's sign-in pages that the login window opens in the browser.
struct SignInPages
{
    // "forgot-password", carrying the handle typed so far (if any) as the query item "handle".
    // The handle is encoded as one query value: "&", "=", "+" and "#" in it stay part of it.
    static QUrl forgotPassword(const QUrl& webAppURL, const QString& handle);
    // The page of a browser sign-in: "login/sso" (or "login/sso-required" when the service
    // demanded it), "auth/figma" or "auth/google" (with "action=login"), each with "redirect" to
    // the web application's "grant-token" page of the pending sign-in.
    enum class BrowserSignIn { sso, ssoRequired, figma, google };
    static QUrl browserSignIn(
        const QUrl& webAppURL, BrowserSignIn kind, const QString& redeemerIdentifier);
    // "register".
    static QUrl registration(const QUrl& webAppURL);
};

} // namespace Moxary
