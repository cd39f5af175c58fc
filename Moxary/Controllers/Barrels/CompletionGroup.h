#pragma once

#include <Moxary/Foundation/Error.h>

#include <functional>
#include <memory>
#include <optional>

namespace Moxary {

// "All, or the first failure": answers once, with nothing when every member succeeded or with
// the first member's error as soon as it arrives. Later answers of members change nothing.
class CompletionGroup : public std::enable_shared_from_this<CompletionGroup>
{
public:
    using Completion = std::function<void(const std::optional<Error>&)>;

    static std::shared_ptr<CompletionGroup> make(Completion done);

    // A completion for one more member; call seal() after the last.
    Completion add();
    // No more members: a group whose members have all answered (or that has none) answers now.
    void seal();

private:
    explicit CompletionGroup(Completion done);
    void finish(const std::optional<Error>& error);

    Completion m_done;
    int m_pending = 0;
    bool m_sealed = false;
    bool m_finished = false;
};

} // namespace Moxary
