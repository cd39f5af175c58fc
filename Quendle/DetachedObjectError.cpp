/*
 * Passes the message unchanged to std::runtime_error, whose what() returns it.
 */
#include "DetachedObjectError.h"

namespace Quendle {

DetachedObjectError::DetachedObjectError(const std::string& message)
    : std::runtime_error(message)
{ }

} // namespace Quendle
