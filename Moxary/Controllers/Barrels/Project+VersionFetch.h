#pragma once

#include <Moxary/Controllers/Barrels/BarrelController.h>

#include <Quendle/Project.h>

namespace Moxary {

// Fetches the versions of every screen given and stores each reply on its screen (versions and
// count), announcing each screen's new list. Answers once: when all have arrived, or with the
// first failure. A screen whose project is gone fails the whole fetch.
void fetchVersions(BarrelController& controller, const Quendle::Project::Map<Quendle::Screen>& screens,
    BarrelController::Completion completion);

} // namespace Moxary
