#include "NotificationCenter.h"

#include "Notification.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <array>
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

// Most posts name something that nobody observes. A counting filter over a cheap fingerprint of
// the name (its length and three of its characters) answers most of those without hashing the
// whole name; a fingerprint that observed names share falls back to the hash lookup.
constexpr std::size_t filterSize = 8192;

std::size_t fingerprint(const QString& name)
{
    const auto n = std::size_t(name.size());
    if (n == 0)
        return 0;
    const QChar* c = name.constData();
    const std::size_t mixed = n * 2654435761u ^ std::size_t(c[n / 3].unicode()) * 40503u
        ^ std::size_t(c[n / 2].unicode()) * 97u ^ std::size_t(c[(2 * n) / 3].unicode()) * 31u;
    return (mixed ^ (mixed >> 13)) % filterSize;
}

} // namespace

struct NotificationCenter::Private
{
    mutable std::mutex mutex;
    // Observers grouped by name, so that a post never looks at the observers of other names; within
    // a name in token order, which is the order of registration and of delivery.
    QHash<QString, std::map<ObserverToken, Observer>> observersByName;
    QHash<ObserverToken, QString> nameOfToken;
    std::array<std::uint32_t, filterSize> observersByFingerprint {};
    ObserverToken nextToken = 1;
};

NotificationCenter::NotificationCenter()
    : d(std::make_unique<Private>())
{ }

NotificationCenter::~NotificationCenter()
{
    std::lock_guard lock(d->mutex);
    for (auto& observers : d->observersByName) {
        for (auto& [token, observer] : observers)
            observer.active->store(false);
    }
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
    d->nameOfToken.insert(token, name);
    ++d->observersByFingerprint[fingerprint(name)];
    d->observersByName[name].emplace(token,
        Observer { name, object, context != nullptr, context, std::move(handler),
            std::make_shared<std::atomic<bool>>(true) });
    return token;
}

void NotificationCenter::removeObserver(ObserverToken token)
{
    std::lock_guard lock(d->mutex);
    const auto name = d->nameOfToken.find(token);
    if (name == d->nameOfToken.end())
        return;
    const auto group = d->observersByName.find(*name);
    if (group != d->observersByName.end()) {
        const auto it = group->find(token);
        if (it != group->end()) {
            it->second.active->store(false);
            group->erase(it);
        }
        if (group->empty())
            d->observersByName.erase(group);
    }
    --d->observersByFingerprint[fingerprint(*name)];
    d->nameOfToken.erase(name);
}

void NotificationCenter::post(const Notification& notification)
{
    std::vector<Observer> matching;
    {
        std::lock_guard lock(d->mutex);
        if (d->observersByFingerprint[fingerprint(notification.name)] == 0)
            return;
        const auto group = d->observersByName.constFind(notification.name);
        if (group == d->observersByName.cend())
            return;
        for (const auto& [token, observer] : *group) {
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
    return std::size_t(d->nameOfToken.size());
}

} // namespace Moxary
