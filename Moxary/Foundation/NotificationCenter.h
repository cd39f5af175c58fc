#pragma once

#include "NotificationCenterInterface.h"

#include <QVariantHash>

#include <memory>

namespace Moxary {

// The application's notification center. Thread-safe: posts may come from any thread; handlers
// registered with a context are delivered on that context's thread.
class NotificationCenter final : public NotificationCenterInterface
{
public:
    NotificationCenter();
    ~NotificationCenter() override;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    ObserverToken addObserver(const QString& name, const void* object, QObject* context,
        NotificationHandler handler) override;
    void removeObserver(ObserverToken token) override;

    void post(const Notification& notification);
    void post(const QString& name, const void* object = nullptr, const QVariantHash& userInfo = {});

    std::size_t observerCount() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Moxary
