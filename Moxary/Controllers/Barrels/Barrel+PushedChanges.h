#pragma once

#include <memory>

namespace Quendle {
class Project;
} // namespace Quendle

namespace Moxary {

class BarrelController;

// Puts `replacement` where `listed` stands in its source's project list and in the pinned lists,
// and announces it as a change of that entry: a project announced twice is listed once.
void replaceListedProject(BarrelController& barrels,
    const std::shared_ptr<Quendle::Project>& listed,
    const std::shared_ptr<Quendle::Project>& replacement);

} // namespace Moxary
