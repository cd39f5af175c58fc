#pragma once

namespace Moxary {

// How urgent a piece of background work is to the user. Callers state it so that the choice is
// kept with the call; this platform has no scheduler classes to hand it to, so nothing below
// reads it yet. The values are the usual ones of such classes, kept for logs and comparisons.
enum class QualityOfService {
    userInteractive = 33,
    userInitiated = 25,
    utility = 17,
    background = 9,
    defaultLevel = -1,
};

} // namespace Moxary
