#pragma once

#include <QString>

namespace Moxary {

class PreferencesController;

// Remembers the projects and styleguides opened last (most recent first, each once, at most ten)
// for the recent-items menu.
class RecentBarrelsController
{
public:
    static constexpr int maximumCount = 10;

    static void addProject(const QString& identifier, PreferencesController& preferences);
    static void addStyleguide(const QString& identifier, PreferencesController& preferences);
};

} // namespace Moxary
