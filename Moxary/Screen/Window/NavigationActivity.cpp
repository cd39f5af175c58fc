#include "NavigationActivity.h"

#include <memory>

namespace Moxary {

ActionRequest NavigationActivity::run(
    const std::function<ActionRequest(ActionCompletion)>& operation,
    ActionCompletion completion) const
{
    if (begin)
        begin();
    // Ended once, whichever comes first: the completion, or learning that none will come.
    auto ended = std::make_shared<bool>(false);
    const auto endOnce = [end = end, ended] {
        if (*ended)
            return;
        *ended = true;
        if (end)
            end();
    };
    ActionRequest request = operation([endOnce, completion](const std::optional<Error>& error) {
        endOnce();
        if (completion)
            completion(error);
    });
    if (!request)
        endOnce();
    return request;
}

} // namespace Moxary
