#pragma once

#include <cstdint>
#include <functional>

class QObject;
class QString;

namespace Moxary {

struct Notification;

using NotificationHandler = std::function<void(const Notification&)>;
using ObserverToken = std::uint64_t;

// The two operations an observer collection needs of a notification center, so that tests can
// count registrations.
class NotificationCenterInterface
{
public:
    virtual ~NotificationCenterInterface() = default;

    // Registers a handler for a name. With an object, only notifications from that object are
    // delivered. With a context, the handler runs on the context's thread and never after the
    // context is destroyed; without one it runs synchronously on the posting thread.
    virtual ObserverToken addObserver(
        const QString& name, const void* object, QObject* context, NotificationHandler handler)
        = 0;
    virtual void removeObserver(ObserverToken token) = 0;
};

} // namespace Moxary
