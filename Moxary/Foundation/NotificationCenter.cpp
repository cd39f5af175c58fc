#include "NotificationCenter.h"

#include "Notification.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace Moxary {

namespace {

struct Observer
{
    QString name;
    const void* object = nullptr;
    bool hasContext = false;
    QPointer<QObject> context;
    NotificationHandler handler;
    // Cleared on removal, so that a delivery already queued to the context's thread is dropped.
    std::shared_ptr<std::atomic<bool>> active;
};

} // namespace

struct NotificationCenter::Private
{
    mutable std::mutex mutex;
    std::map<ObserverToken, Observer> observers;
    ObserverToken nextToken = 1;
};

NotificationCenter::NotificationCenter()
    : d(std::make_unique<Private>())
{ }

NotificationCenter::~NotificationCenter()
{
    std::lock_guard lock(d->mutex);
    for (auto& [token, observer] : d->observers)
        observer.active->store(false);
}

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

ObserverToken NotificationCenter::addObserver(
    const QString& name, const void* object, QObject* context, NotificationHandler handler)
{
    std::lock_guard lock(d->mutex);
    const ObserverToken token = d->nextToken++;
    d->observers.emplace(token,
        Observer { name, object, context != nullptr, context, std::move(handler),
            std::make_shared<std::atomic<bool>>(true) });
    return token;
}

void NotificationCenter::removeObserver(ObserverToken token)
{
    std::lock_guard lock(d->mutex);
    const auto it = d->observers.find(token);
    if (it == d->observers.end())
        return;
    it->second.active->store(false);
    d->observers.erase(it);
}

void NotificationCenter::post(const Notification& notification)
{
    std::vector<Observer> matching;
    {
        std::lock_guard lock(d->mutex);
        for (const auto& [token, observer] : d->observers) {
            if (observer.name != notification.name)
                continue;
            if (observer.object && observer.object != notification.object)
                continue;
            matching.push_back(observer);
        }
    }
    // Handlers run outside the lock: they may add or remove observers, or post again.
    for (const Observer& observer : matching) {
        if (!observer.active->load())
            continue;
        if (!observer.hasContext) {
            observer.handler(notification);
            continue;
        }
        QObject* context = observer.context.data();
        if (!context)
            continue;
        if (context->thread() == QThread::currentThread()) {
            observer.handler(notification);
            continue;
        }
        QMetaObject::invokeMethod(
            context,
            [handler = observer.handler, active = observer.active, notification] {
                if (active->load())
                    handler(notification);
            },
            Qt::QueuedConnection);
    }
}

void NotificationCenter::post(const QString& name, const void* object, const QVariantHash& userInfo)
{
    post(Notification { name, object, userInfo });
}

std::size_t NotificationCenter::observerCount() const
{
    std::lock_guard lock(d->mutex);
    return d->observers.size();
}

} // namespace Moxary
