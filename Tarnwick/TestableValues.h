#pragma once

#include <Quendle/DateCoding.h>
#include <Quendle/Identifier.h>

namespace Tarnwick {

// Fixed values that the converters use in place of fresh ones when asked for reproducible output.

// 2001-01-01 00:00:00 UTC.
const Quendle::Date& testableDate();
// "MACOS-00000000-0000-0000-0000-000000000000": a local identifier with the all-zero UUID.
const Quendle::Identifier& testableIdentifier();

} // namespace Tarnwick
