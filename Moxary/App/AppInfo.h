#pragma once

#include <Moxary/Foundation/BundleInfo.h>

class QString;

namespace Moxary {

// The application's name and version as shown to people and sent to the service.
struct AppInfo
{
    static QString name();
    static QString version();
    // This application's information dictionary, as other applications' are read.
    static BundleInfo bundleInfo();
};

} // namespace Moxary
