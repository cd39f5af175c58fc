#pragma once

class QObject;

namespace Moxary {

// Wires the process-wide services the routes lean on: the configuration of the service's addresses
// (so links follow the configured web application), the short-link request of the API client and
// the lookups that join the barrel controller to the organization controller.
// Called once at start-up; `context` lives as long as the process (the application object).
struct AppServices
{
    static void install(QObject* context);
};

} // namespace Moxary
