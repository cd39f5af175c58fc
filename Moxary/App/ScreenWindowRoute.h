#pragma once

#include <functional>
#include <memory>

namespace Moxary {

class Route;
class ViewController;

// Makes the screen window for a screen route of a loaded project, or nothing when the project or
// the screen is not loaded (the workspace then shows the route as before).
std::function<ViewController*(const std::shared_ptr<Route>&)> screenWindowMaker();

} // namespace Moxary
