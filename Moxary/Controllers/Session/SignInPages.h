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
    // "register".
    static QUrl registration(const QUrl& webAppURL);
};

} // namespace Moxary
