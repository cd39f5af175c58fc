#pragma once

#include <memory>
#include <vector>

namespace Quendle {
class Link;
class Project;
class Snapshot;
} // namespace Quendle

namespace Moxary {

// The prototype links of a snapshot that can be followed: every "previous" link, and every link
// to a screen the project has. Links without a destination or of an unknown kind are left out.
std::vector<std::shared_ptr<Quendle::Link>> followableLinks(
    const Quendle::Snapshot& snapshot, const Quendle::Project* project);

} // namespace Moxary
