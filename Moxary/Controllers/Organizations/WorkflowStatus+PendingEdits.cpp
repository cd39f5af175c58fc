/*
 * Names a newly added workflow status. It also buffers edits to a status whose create request is
 * still out, keyed by the status object's address. Edits are recorded through `rename`, `recolor`
 * and `remove`; then `take` hands them over once, or `discard` drops them.
 */
#include "WorkflowStatus+PendingEdits.h"

#include <QString>

#include <algorithm>

namespace Moxary {

std::string newWorkflowStatusName(const std::vector<std::string>& existingNames)
{
    static const std::string prefix = "New Status";
    std::optional<long long> largest;
    for (const std::string& name : existingNames) {
        if (!name.starts_with(prefix))
            continue;
        bool isNumber = false;
        // Example: "New Status", "New Status 3" and "New Status draft" count as 0, 3 and 0, which
        // gives "New Status 4". Negative numbers count as 0, and names without the prefix are
        // ignored.
        const long long number = QString::fromStdString(name.substr(prefix.size())).trimmed().toLongLong(&isNumber);
        largest = std::max(largest.value_or(0), isNumber ? std::max(number, 0LL) : 0LL);
    }
    if (!largest)
        return prefix;
    return prefix + " " + std::to_string(*largest + 1);
}

bool PendingWorkflowStatusEdits::isPending(const Quendle::WorkflowStatus& status)
{
    return status.identifier.isLocal();
}

void PendingWorkflowStatusEdits::rename(const Quendle::WorkflowStatus& status, std::string name)
{
    m_edits[&status].name = std::move(name);
}

void PendingWorkflowStatusEdits::recolor(const Quendle::WorkflowStatus& status, std::shared_ptr<Quendle::Color> color)
{
    m_edits[&status].color = std::move(color);
}

void PendingWorkflowStatusEdits::remove(const Quendle::WorkflowStatus& status)
{
    // Any name or colour set earlier is cleared. A rename after the delete still sets a name but
    // keeps the delete.
    m_edits[&status] = Edits { std::nullopt, nullptr, true };
}

PendingWorkflowStatusEdits::Edits PendingWorkflowStatusEdits::take(const Quendle::WorkflowStatus& status)
{
    auto found = m_edits.find(&status);
    // A status that was never edited gives empty edits, whose `isEmpty` is true.
    if (found == m_edits.end())
        return {};
    Edits edits = std::move(found->second);
    m_edits.erase(found);
    return edits;
}

void PendingWorkflowStatusEdits::discard(const Quendle::WorkflowStatus& status)
{
    m_edits.erase(&status);
}

} // namespace Moxary
