#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace Moxary {

class AppDelegate;
class DesktopNotifications;
class MainWindowController;

// Joins the push controller to the shell: its addresses and key from the configuration, the
// signed-in user and token, the connectivity banner drawn at the top of the active main window
// (not shown again once dismissed, as the "RTCFailed" preference records), the end of the first
// loading once the first barrel lists arrive, and connecting at sign-in and disconnecting at
// sign-out. Call before the delegate finishes launching; `delegate` lives as long as the process.
struct PushWiring
{
    static constexpr const char* bannerHintKey = "RTCFailed";
    static const QString bannerMessage;

    static void install(AppDelegate& delegate);
    // The push handlers' desktop notifications (mentions) go out through `notifications`, which
    // keeps each one's route by its id until it is clicked or closed; nothing goes out once
    // `notifications` is gone.
    static void deliverDesktopNotifications(DesktopNotifications& notifications);
    // The push connection's socket id for the API client's "Moxary-Socket-Id"; none before
    // install() or without a connection.
    static std::optional<QString> socketIdentifier();

    // The banner at the top of a main window, above its pages; one at a time. Its cross calls
    // `dismissed`; its button opens the help article on connectivity.
    static void showConnectivityBanner(MainWindowController& window, std::function<void()> dismissed);
    static void hideConnectivityBanner();
};

} // namespace Moxary
