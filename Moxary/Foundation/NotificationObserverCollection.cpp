/*
 * Keeps at most one center token per name for one owner. It registers, replaces and unregisters
 * through the NotificationCenterInterface it was given, and the destructor unregisters every token
 * still held.
 */
#include "NotificationObserverCollection.h"

namespace Moxary {

NotificationObserverCollection::NotificationObserverCollection(NotificationCenterInterface& center)
    : m_center(center)
{ }

NotificationObserverCollection::~NotificationObserverCollection()
{
    for (const ObserverToken token : std::as_const(m_observers))
        m_center.removeObserver(token);
}

void NotificationObserverCollection::addObservers(const QStringList& names, const void* object,
    QObject* context, const NotificationHandler& handler)
{
    for (const QString& name : names) {
        // The new token is obtained before any old one for the name is dropped.
        const ObserverToken token = m_center.addObserver(name, object, context, handler);
        // A stale token left registered would deliver twice; drop it.
        if (const auto old = m_observers.constFind(name); old != m_observers.cend())
            m_center.removeObserver(*old);
        m_observers.insert(name, token);
    }
}

void NotificationObserverCollection::removeObservers(const QStringList& names)
{
    for (const QString& name : names) {
        const auto it = m_observers.find(name);
        if (it == m_observers.end())
            continue;
        const ObserverToken token = *it;
        // The entry is erased before the center is called, so the hash never holds a token the
        // center has already let go.
        m_observers.erase(it);
        m_center.removeObserver(token);
    }
}

void NotificationObserverCollection::observe(const QStringList& names, const void* object,
    QObject* context, const NotificationHandler& handler)
{
    // Removing first means an old registration, with its old object, context and handler, never
    // stays beside the new one.
    removeObservers(names);
    addObservers(names, object, context, handler);
}

bool NotificationObserverCollection::isObserving(const QString& name) const
{
    return m_observers.contains(name);
}

qsizetype NotificationObserverCollection::count() const
{
    return m_observers.size();
}

} // namespace Moxary
