#pragma once

#include <QString>

#include <optional>

namespace Moxary {

class AppDelegate;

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
    // The push connection's socket id for the API client's "Moxary-Socket-Id"; none before
    // install() or without a connection.
    static std::optional<QString> socketIdentifier();
};

} // namespace Moxary
