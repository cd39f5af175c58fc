#pragma once

#include <Quendle/BlendMode.h>

#include <QString>

namespace Moxary {

// The name a blend mode is shown under in the inspectors.
QString title(Quendle::BlendMode mode);

} // namespace Moxary
