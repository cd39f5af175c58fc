/*
 * Stores a screen's name or description and posts screenDidChange naming the changed key path.
 * Both go through one helper that takes the current value and the Screen member setter to call.
 */
#include "Screen+ModelUpdates.h"
#include "ScreenNotifications.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>

#include <algorithm>

namespace Moxary {

namespace {

bool isLoaded(const Quendle::Project& project, const Quendle::Screen& screen)
{
    const auto& screens = project.screensByIdentifier();
    if (!screens)
        return false;
    // Scans the project's map by object address, not by key, so only the instance the project
    // holds qualifies.
    return std::any_of(screens->cbegin(), screens->cend(),
        [&screen](const auto& entry) { return entry.second.get() == &screen; });
}

bool updateText(const Quendle::Project& project, Quendle::Screen& screen, const std::string& text,
    const std::string& current, void (Quendle::Screen::*setter)(std::string),
    const QString& keyPath, NotificationCenter& center)
{
    // The cheap text comparison runs before the scan of the project's screens.
    if (text == current || !isLoaded(project, screen))
        return false;
    (screen.*setter)(text);
    // The notification names only the one key path, name or description, that changed.
    ModelChangeNotification::post(
        center, ScreenNotification::screenDidChange, QStringList { keyPath }, &screen);
    return true;
}

} // namespace

bool setName(const Quendle::Project& project, Quendle::Screen& screen, const std::string& name,
    NotificationCenter& center)
{
    return updateText(project, screen, name, screen.name(), &Quendle::Screen::setName,
        ScreenKeyPath::name, center);
}

bool setDescription(const Quendle::Project& project, Quendle::Screen& screen,
    const std::string& description, NotificationCenter& center)
{
    return updateText(project, screen, description, screen.description(),
        &Quendle::Screen::setDescription, ScreenKeyPath::description, center);
}

} // namespace Moxary
