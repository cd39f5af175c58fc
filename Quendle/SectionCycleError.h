#pragma once

#include <stdexcept>
#include <string>

namespace Quendle {

// Thrown when a section is asked to hold itself or one of its ancestors: a reorder or a merge
// from a reply or a push event can ask for it, and storing it would make the tree a loop that
// every walk down it follows for ever. The tree is left as it was, so callers report the
// refusal and go on.
class SectionCycleError : public std::runtime_error
{
public:
    explicit SectionCycleError(const std::string& message);
};

} // namespace Quendle
