/*
 * Chooses the "Delete Version" step. It confirms when the loaded list or the service's count shows
 * more than one version, and deletes the screen for exactly one loaded version.
 */
#include "VersionDeletionRules.h"

#include <Quendle/VersionCollection.h>

namespace Moxary::VersionDeletionRules {

Step stepForDeletingVersion(const Quendle::VersionCollection& screen)
{
    if (const auto& versions = screen.versions()) {
        if (versions->size() > 1 || screen.versionCount() > 1)
            return Step::confirmVersionDeletion;
        return versions->empty() ? Step::none : Step::deleteScreen;
    }
    return screen.versionCount() > 1 ? Step::confirmVersionDeletion : Step::none;
}

} // namespace Moxary::VersionDeletionRules
