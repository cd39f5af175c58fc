#pragma once

#include <functional>
#include <memory>

namespace Moxary {

class PreferencesController;
class Route;
class ViewController;

// Makes the page of a project route: the project's tabs, whose dashboard tab is the screens
// dashboard beside the inspector column; nothing when the project is not among the loaded ones.
// `openRoute` takes the routes the dashboard starts (opening a screen).
std::function<ViewController*(const std::shared_ptr<Route>&)> projectPageMaker(
    std::function<PreferencesController*()> preferences,
    std::function<void(const std::shared_ptr<Route>&)> openRoute);

} // namespace Moxary
