#pragma once

#include <chrono>
#include <cstdint>

namespace Quillet {

// Limits that keep one run bounded. The defaults are generous; each can be changed through the
// environment (QUILLET_READ_DEADLINE_SECONDS, QUILLET_MAX_REPLY_BYTES, QUILLET_MAX_MEMBER_BYTES)
// for machines or documents that need other values.
struct Settings
{
    // How long a read from XD may wait for the next bytes before the connection counts as lost.
    std::chrono::milliseconds readDeadline = std::chrono::seconds(120);
    // The largest reply body accepted from XD; the announced length is never trusted further.
    std::uint64_t maxReplyBytes = std::uint64_t { 1 } << 30;
    // The largest uncompressed archive member that is read.
    std::uint64_t maxMemberBytes = std::uint64_t { 1 } << 30;

    // The defaults, with any valid value from the environment in their place.
    static Settings fromEnvironment();
};

} // namespace Quillet
