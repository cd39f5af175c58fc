/*
 * Builds the cycle error from a message that what() returns.
 */
#include "SectionCycleError.h"

namespace Quendle {

SectionCycleError::SectionCycleError(const std::string& message)
    : std::runtime_error(message)
{ }

} // namespace Quendle
