#pragma once

#include <stdexcept>
#include <string>

namespace Quendle {

// Thrown when a model object is asked for something that needs its parent (an API path needs the
// owning barrel or section) after that parent has been released. The application drops its barrel
// caches on reconnection while views may still hold screens and components, so this is a condition
// callers catch and report, not a reason to stop the program.
class DetachedObjectError : public std::runtime_error
{
public:
    explicit DetachedObjectError(const std::string& message);
};

} // namespace Quendle
