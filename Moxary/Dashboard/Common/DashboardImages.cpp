#include "DashboardImages.h"

static void initialiseDashboardImages() { Q_INIT_RESOURCE(DashboardCommonImages); }

namespace Moxary {

void loadDashboardImages()
{
    // The resources live in a static library: they are registered before the first look-up.
    static const bool loaded = [] {
        initialiseDashboardImages();
        return true;
    }();
    (void)loaded;
}

} // namespace Moxary
