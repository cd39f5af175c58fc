/*
 * Implements the all-or-first-failure group. add() raises a pending count and returns a one-shot
 * completion that keeps the group alive. seal() records that no more members will come. finish()
 * runs the done callback at most once.
 */
#include "CompletionGroup.h"

namespace Moxary {

CompletionGroup::CompletionGroup(Completion done)
    : m_done(std::move(done))
{ }

std::shared_ptr<CompletionGroup> CompletionGroup::make(Completion done)
{
    return std::shared_ptr<CompletionGroup>(new CompletionGroup(std::move(done)));
}

CompletionGroup::Completion CompletionGroup::add()
{
    ++m_pending;
    return [group = shared_from_this(), answered = false](const std::optional<Error>& error) mutable {
        // A member answers once; a second answer would unbalance the count.
        if (std::exchange(answered, true))
            return;
        --group->m_pending;
        if (error)
            group->finish(error);
        else if (group->m_sealed && group->m_pending == 0)
            group->finish(std::nullopt);
    };
}

void CompletionGroup::seal()
{
    m_sealed = true;
    if (m_pending == 0)
        finish(std::nullopt);
}

void CompletionGroup::finish(const std::optional<Error>& error)
{
    if (std::exchange(m_finished, true))
        return;
    // Moving m_done out releases whatever the callback captured as soon as it has run.
    if (auto done = std::move(m_done))
        done(error);
}

} // namespace Moxary
