#pragma once

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xd::models {

// The handshake reply when it is not an error.
struct ServiceStatus
{
    bool success = false;

    static ServiceStatus decode(json::Decoder& decoder);
};

} // namespace Quillet::xd::models
