#pragma once

class QString;

namespace Moxary {

// The application's name and version as shown to people and sent to the service.
struct AppInfo
{
    static QString name();
    static QString version();
};

} // namespace Moxary
