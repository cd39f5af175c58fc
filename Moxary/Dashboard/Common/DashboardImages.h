#pragma once

namespace Moxary {

// Registers the dashboard's own images (pin, settings, add tag, ...) beside the kit's, so that
// they are found by name. Cheap after the first call.
void loadDashboardImages();

} // namespace Moxary
