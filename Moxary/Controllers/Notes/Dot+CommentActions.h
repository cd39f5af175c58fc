#pragma once

#include <Moxary/Controllers/Notes/ActionEnvironment.h>

#include <memory>
#include <string>

namespace Quendle {
class Comment;
class Dot;
} // namespace Quendle

namespace Moxary {

// The thread of a stored dot on the service, for dots on project screens and project flows alike.
// Each change is shown at once, sent, and taken back when the service refuses while the dot is
// still loaded. A dot that belongs to neither a project screen nor a project flow has nowhere to
// send to: nothing is sent and nothing changes, so the thread never shows what the service never
// got.
ActionRequest addComment(const std::shared_ptr<Quendle::Dot>& dot, const std::string& note,
    ActionCallback completion, const ActionEnvironment& environment = {});
ActionRequest editComment(const std::shared_ptr<Quendle::Dot>& dot,
    const std::shared_ptr<Quendle::Comment>& comment, const std::string& note,
    ActionCallback completion, const ActionEnvironment& environment = {});
ActionRequest deleteComment(const std::shared_ptr<Quendle::Dot>& dot,
    const std::shared_ptr<Quendle::Comment>& comment, ActionCallback completion,
    const ActionEnvironment& environment = {});

} // namespace Moxary
