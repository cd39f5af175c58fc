#pragma once

#include <QStringList>
#include <QVariant>

#include <optional>

namespace Moxary {

class NotificationCenter;
struct Notification;

// How a list of model objects changed; the raw values travel in notifications.
enum class ChangeType {
    reload = 0,
    insert = 1,
    remove = 2,
    update = 3,
};

// Who caused a change: the user's own request, or somebody else through the push channel.
enum class ChangeSource {
    unspecified = 0,
    api = 1,
    push = 2,
};

// The one form in which model changes are announced. The property form names the changed
// properties ("keyPaths"); the list form names the kind of change of an owner's list.
namespace ModelChangeNotification {

inline constexpr const char* keyPathsKey = "keyPaths";
inline constexpr const char* typeKey = "type";
inline constexpr const char* indexKey = "index";
inline constexpr const char* childKey = "child";
inline constexpr const char* sourceKey = "source";

void post(NotificationCenter& center, const QString& name, const QStringList& keyPaths,
    const void* object = nullptr, ChangeSource source = ChangeSource::unspecified);
void post(NotificationCenter& center, const QString& name, ChangeType changeType,
    std::optional<qint64> index = std::nullopt, const QVariant& child = {},
    const void* object = nullptr, ChangeSource source = ChangeSource::unspecified);

std::optional<QStringList> keyPaths(const Notification& notification);
std::optional<ChangeType> changeType(const Notification& notification);
ChangeSource changeSource(const Notification& notification);

} // namespace ModelChangeNotification

} // namespace Moxary
