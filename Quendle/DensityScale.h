#pragma once

#include <optional>

namespace Quendle {

class Decoder;

// The density of a snapshot or an asset content: "densityScale" wins; when it cannot be read,
// the "density" name is mapped to its scale; when neither can be read the scale is absent.
// Neither failure is reported, as older service answers carry only one of the two.
std::optional<double> decodeDensityScale(const Decoder& decoder);

} // namespace Quendle
