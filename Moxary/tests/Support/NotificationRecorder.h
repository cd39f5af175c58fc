/*
 * Subscribes to each named notification on a NotificationCenter and appends every posting to
 * `posted`. It can then turn the recorded postings into short strings for comparison. The
 * observers capture `this`, so the recorder must outlive every posting of those names.
 */
#pragma once

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <QStringList>

#include <string>
#include <vector>

namespace Moxary::Testing {

// Records the model change notifications of the given names, for any object, in the order they
// were posted.
class NotificationRecorder
{
public:
    NotificationRecorder(NotificationCenter& center, const QStringList& names)
    {
        for (const QString& name : names) {
            // Each callback copies the notification, keeping the order in which postings arrive.
            center.addObserver(name, nullptr, nullptr,
                [this](const Notification& notification) { posted.push_back(notification); });
        }
    }

    // Each notification as "<name> <type> @<index>" or "<name> <key paths>".
    std::vector<std::string> changes() const
    {
        std::vector<std::string> result;
        for (const auto& notification : posted) {
            std::string text = notification.name.toStdString();
            // Pieces are appended only when present. For example, a notification with change type
            // 2 and index 4 reads "name 2 @4", and one with only key paths reads "name a,b".
            if (const auto type = ModelChangeNotification::changeType(notification))
                text += " " + std::to_string(static_cast<int>(*type));
            if (notification.userInfo.contains(ModelChangeNotification::indexKey))
                text += " @"
                    + notification.userInfo.value(ModelChangeNotification::indexKey)
                          .toString()
                          .toStdString();
            if (const auto keyPaths = ModelChangeNotification::keyPaths(notification))
                text += " " + keyPaths->join(",").toStdString();
            result.push_back(text);
        }
        return result;
    }

    std::vector<Notification> posted;
};

} // namespace Moxary::Testing
