#pragma once

#include <QDateTime>

#include <memory>
#include <optional>

namespace Moxary {

// The network-time client: the current date from its latest synchronisation, or none before one.
class NetworkTimeSource
{
public:
    virtual ~NetworkTimeSource() = default;
    virtual std::optional<QDateTime> referenceNow() const = 0;
};

// The current date as the application believes it: network time, unless the user chose the
// system clock ("UseSystemTime") or there is no network time yet.
struct TrueNow
{
    static QDateTime now();
    static void setNetworkTimeSource(std::shared_ptr<NetworkTimeSource> source);
    static constexpr const char* useSystemTimeKey = "UseSystemTime";
};

} // namespace Moxary
