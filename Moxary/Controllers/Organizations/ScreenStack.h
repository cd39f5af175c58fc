#pragma once

#include <memory>
#include <vector>

namespace Quendle {
class Screen;
} // namespace Quendle

namespace Moxary {

// A list of screens shared by reference between a project dashboard and the screen viewers it
// opens; whoever holds the same stack sees the same list.
class ScreenStack
{
public:
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
};

} // namespace Moxary
