#pragma once

#include <Quendle/Identifier.h>

namespace Moxary {

// Names a project or a styleguide together with its kind where the object itself may not be
// loaded (a route, a link).
struct BarrelIdentifier
{
    enum class Kind {
        project,
        styleguide,
    };

    Kind kind = Kind::project;
    Quendle::Identifier identifier;
};

} // namespace Moxary
