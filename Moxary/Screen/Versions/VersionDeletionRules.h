#pragma once

namespace Quendle {
class VersionCollection;
} // namespace Quendle

namespace Moxary::VersionDeletionRules {

enum class Step {
    confirmVersionDeletion,
    deleteScreen,
    // The screen's versions are not known well enough to delete anything.
    none,
};

// What "Delete Version" does for a screen. A screen goes only when it is known to hold a single
// version: with its list not loaded, the service's count decides, and an unknown list never
// deletes the screen.
Step stepForDeletingVersion(const Quendle::VersionCollection& screen);

} // namespace Moxary::VersionDeletionRules
