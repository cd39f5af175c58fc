#pragma once

#include <QUrl>

#include <functional>

namespace Moxary {

// The one gate every link in a text passes before it opens. Only web addresses (http, https),
// mail addresses (mailto) and the application's own scheme ("mxr") open; anything else a user
// or the service wrote into a text (file:, javascript:, custom handlers) is ignored.
//
// Web and mail addresses go to the desktop; the application's own addresses go to the handler
// that the application's router installs. Tests replace both openers.
struct LinkPolicy
{
    static constexpr const char* appScheme = "mxr";

    static bool canOpen(const QUrl& url);
    // Opens an allowed link and answers true; answers false for any other.
    static bool open(const QUrl& url);

    using Opener = std::function<void(const QUrl&)>;
    // The router's handler of "mxr" links; without one they are ignored.
    static void setAppLinkHandler(Opener handler);
    // Replaces the desktop for web and mail addresses (tests); none restores the desktop.
    static void setExternalOpener(Opener opener);

    // Rewrites every link before it is opened (the application installs it: links to places it can
    // show itself become its own app URIs). A rewritten link passes the same scheme check.
    using Rewriter = std::function<QUrl(const QUrl&)>;
    static void setRewriter(Rewriter rewriter);
};

} // namespace Moxary
