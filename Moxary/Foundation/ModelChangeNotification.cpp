/*
 * Posts and reads model-change notifications through a NotificationCenter, with every detail in
 * the userInfo hash under the header's keys. The property form carries the key paths; the list
 * form carries the change type and an optional index and child. Both forms always carry the source
 * as an int. The readers accept only what these posts write, and fall back to none or to
 * unspecified otherwise, so a notification of the same name from elsewhere is not misread.
 */
#include "ModelChangeNotification.h"

#include "Notification.h"
#include "NotificationCenter.h"

namespace Moxary::ModelChangeNotification {

namespace {

// Integers only (a number in a string is someone else's value), read as unsigned so that
// negative values fall outside every range.
std::optional<quint64> unsignedInteger(const QVariantHash& userInfo, const char* key)
{
    const auto it = userInfo.constFind(QLatin1String(key));
    if (it == userInfo.cend())
        return std::nullopt;
    // The stored type decides, not whether it converts: a string of digits or a double gives none.
    // A signed value below zero also gives none; for example, -1 as an Int does not become a huge
    // unsigned number.
    switch (it->typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short: {
        const qint64 value = it->toLongLong();
        if (value < 0)
            return std::nullopt;
        return static_cast<quint64>(value);
    }
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return it->toULongLong();
    default:
        return std::nullopt;
    }
}

} // namespace

void post(NotificationCenter& center, const QString& name, const QStringList& keyPaths,
    const void* object, ChangeSource source)
{
    QVariantHash userInfo;
    // An empty list leaves the key out, so keyPaths() on the receiving side reports none rather
    // than an empty list.
    if (!keyPaths.isEmpty())
        userInfo.insert(QLatin1String(keyPathsKey), keyPaths);
    // Enums travel as int, which unsignedInteger reads through its signed branch.
    userInfo.insert(QLatin1String(sourceKey), static_cast<int>(source));
    center.post(name, object, userInfo);
}

void post(NotificationCenter& center, const QString& name, ChangeType changeType,
    std::optional<qint64> index, const QVariant& child, const void* object, ChangeSource source)
{
    QVariantHash userInfo;
    userInfo.insert(QLatin1String(typeKey), static_cast<int>(changeType));
    if (index)
        userInfo.insert(QLatin1String(indexKey), *index);
    if (child.isValid())
        userInfo.insert(QLatin1String(childKey), child);
    userInfo.insert(QLatin1String(sourceKey), static_cast<int>(source));
    center.post(name, object, userInfo);
}

std::optional<QStringList> keyPaths(const Notification& notification)
{
    const auto it = notification.userInfo.constFind(QLatin1String(keyPathsKey));
    if (it == notification.userInfo.cend() || it->typeId() != QMetaType::QStringList)
        return std::nullopt;
    return it->toStringList();
}

std::optional<ChangeType> changeType(const Notification& notification)
{
    const auto raw = unsignedInteger(notification.userInfo, typeKey);
    // update is the largest raw value, so anything above it is rejected; for example, raw 4 gives
    // none.
    if (!raw || *raw > static_cast<quint64>(ChangeType::update))
        return std::nullopt;
    return static_cast<ChangeType>(*raw);
}

ChangeSource changeSource(const Notification& notification)
{
    const auto raw = unsignedInteger(notification.userInfo, sourceKey);
    // An unknown or missing source reads as unspecified, never as none.
    if (!raw || *raw > static_cast<quint64>(ChangeSource::push))
        return ChangeSource::unspecified;
    return static_cast<ChangeSource>(*raw);
}

} // namespace Moxary::ModelChangeNotification
