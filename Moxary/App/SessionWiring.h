#pragma once

#include "AppDelegate.h"

namespace Moxary {

// Connects the shell to the signed-in session: the API client sends the session's token to the
// configured service, the delegate learns who is signed in and shows the login window (with the
// handle of the "MOXARY_LOGIN_HANDLE" setting filled in, for a demo installation) or the main
// windows whenever a sign-in or sign-out is announced.
struct SessionWiring
{
    // Before the first request: the shared API client's address and session.
    static void configureNetwork();
    // The session's launch steps and windows.
    static void fillSeams(AppDelegate::Seams& seams);
    // Follows sign-ins and sign-outs for as long as `delegate` lives.
    static void observe(AppDelegate& delegate);
};

} // namespace Moxary
