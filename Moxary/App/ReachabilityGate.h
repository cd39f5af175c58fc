#pragma once

namespace Moxary {

// Decides when the network has come back: a reachable report after an unreachable one. The
// application starts out assuming the network is there, so the first report after launch resets
// the controllers (and throws away what they hold) only when an outage preceded it.
class ReachabilityGate
{
public:
    enum class Status {
        unknown,
        notReachable,
        reachable,
    };

    // Answers whether this report restores the network.
    bool report(Status status);
    bool wasReachable() const { return m_wasReachable; }

private:
    bool m_wasReachable = true;
};

} // namespace Moxary
