#pragma once

#include <Quendle/Color.h>
#include <Quendle/WorkflowStatus.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Moxary {

// The name "Add" gives a new status: "New Status", or "New Status N" with N one above the
// largest number after that prefix (a prefix with no number counts as 0).
std::string newWorkflowStatusName(const std::vector<std::string>& existingNames);

// Edits made to a just-added status while its create request is still out. The service knows no
// such status yet, so they are kept here and applied once the create returns its identifier;
// only the last rename and recolour count, and a delete (Escape on the new status) wins over both.
class PendingWorkflowStatusEdits
{
public:
    struct Edits
    {
        std::optional<std::string> name;
        std::shared_ptr<Quendle::Color> color;
        bool isDeleted = false;

        bool isEmpty() const { return !name && !color && !isDeleted; }
    };

    // Whether the status still waits for its identifier, so that an edit must be kept here.
    static bool isPending(const Quendle::WorkflowStatus& status);

    void rename(const Quendle::WorkflowStatus& status, std::string name);
    void recolor(const Quendle::WorkflowStatus& status, std::shared_ptr<Quendle::Color> color);
    void remove(const Quendle::WorkflowStatus& status);

    // What to apply now that the status's create has returned; forgotten here. A failed create
    // forgets them too (`discard`), the status having gone.
    Edits take(const Quendle::WorkflowStatus& status);
    void discard(const Quendle::WorkflowStatus& status);

private:
    // Keyed by the object: its identifier changes when the create returns.
    std::map<const Quendle::WorkflowStatus*, Edits> m_edits;
};

} // namespace Moxary
