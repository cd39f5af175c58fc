#pragma once

#include <Moxary/Controllers/Screens/ModelActionContext.h>

#include <functional>

namespace Moxary {

// The main window's loading bar, as the screen window drives it: one begin for each request
// started, one end when it completes.
struct NavigationActivity
{
    std::function<void()> begin;
    std::function<void()> end;

    // Starts an operation under the loading bar. An operation that makes no request never calls
    // its completion, so the bar is released at once then instead of spinning for ever.
    ActionRequest run(const std::function<ActionRequest(ActionCompletion)>& operation,
        ActionCompletion completion) const;
};

} // namespace Moxary
