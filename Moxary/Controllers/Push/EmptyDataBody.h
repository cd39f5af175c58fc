#pragma once

namespace Quendle {
class Decoder;
}

namespace Moxary {

// The body of events whose meaning lies wholly in their name and parameters. Any "body" value
// reads as one (null included); only a missing "body" key fails.
struct EmptyDataBody
{
    static EmptyDataBody decode(const Quendle::Decoder&) { return {}; }
};

} // namespace Moxary
