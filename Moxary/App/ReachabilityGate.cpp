/*
 * Reports a restored network only for a reachable status that follows an unreachable or unknown
 * one.
 */
#include "ReachabilityGate.h"

namespace Moxary {

bool ReachabilityGate::report(Status status)
{
    const bool reachable = status == Status::reachable;
    const bool restored = reachable && !m_wasReachable;
    m_wasReachable = reachable;
    return restored;
}

} // namespace Moxary
