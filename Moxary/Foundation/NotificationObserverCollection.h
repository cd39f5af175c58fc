#pragma once

#include "NotificationCenterInterface.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace Moxary {

// The registrations of one owner, by name. Everything still held is unregistered when the
// collection goes, so owners never unregister by hand. Used from one thread.
class NotificationObserverCollection
{
public:
    explicit NotificationObserverCollection(NotificationCenterInterface& center);
    ~NotificationObserverCollection();
    NotificationObserverCollection(const NotificationObserverCollection&) = delete;
    NotificationObserverCollection& operator=(const NotificationObserverCollection&) = delete;

    // A name that already holds a registration has it replaced (and the old one unregistered).
    void addObservers(const QStringList& names, const void* object, QObject* context,
        const NotificationHandler& handler);
    void removeObservers(const QStringList& names);
    // Re-subscribes: the names' registrations are dropped first, then made anew.
    void observe(const QStringList& names, const void* object, QObject* context,
        const NotificationHandler& handler);

    bool isObserving(const QString& name) const;
    qsizetype count() const;

private:
    NotificationCenterInterface& m_center;
    QHash<QString, ObserverToken> m_observers;
};

} // namespace Moxary
