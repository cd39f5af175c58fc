/*
 * A recorder subscribes one observer per notification name and flattens every posting into a
 * SectionPosted value that tests compare field by field. The text helpers convert between plain
 * strings and identifiers in both directions, so expectations can be written as string lists.
 * Workspace sections and organization listings are built and read the same way, by identifier
 * text.
 */
#pragma once

// What the section, status and connected-component tests share: a recorder of model change
// notifications and small builders of in-memory workspaces.

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <Quendle/Identifier.h>
#include <Quendle/Organization.h>

#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Moxary::Testing {

// One recorded posting. type, keyPaths and source come from the ModelChangeNotification readers,
// and keyPaths is empty when none was sent. index stays empty when the userInfo has no index
// entry, which lets a reload with no index be told apart from index 0.
struct SectionPosted
{
    QString name;
    const void* object = nullptr;
    std::optional<ChangeType> type;
    std::optional<qint64> index;
    QStringList keyPaths;
    ChangeSource source = ChangeSource::unspecified;
    QVariant child;
};

// Records every notification of the given names, in order.
class SectionNotificationRecorder
{
public:
    SectionNotificationRecorder(NotificationCenter& center, const QStringList& names)
    {
        for (const auto& name : names) {
            // The lambda captures this, and the QObject member makes the recorder non-copyable, so
            // postings always land in the all vector of the object that subscribed.
            center.addObserver(name, nullptr, &m_context, [this](const Notification& notification) {
                SectionPosted posted { notification.name, notification.object, ModelChangeNotification::changeType(notification),
                    std::nullopt, ModelChangeNotification::keyPaths(notification).value_or(QStringList()),
                    ModelChangeNotification::changeSource(notification),
                    notification.userInfo.value(QLatin1String(ModelChangeNotification::childKey)) };
                // Read separately because a missing key gives an invalid QVariant, and only a
                // valid one is stored as the index.
                const auto index = notification.userInfo.value(QLatin1String(ModelChangeNotification::indexKey));
                if (index.isValid())
                    posted.index = index.toLongLong();
                all.push_back(posted);
            });
        }
    }

    // The recorded names in posting order.
    std::vector<QString> names() const
    {
        std::vector<QString> result;
        for (const auto& posted : all)
            result.push_back(posted.name);
        return result;
    }

    std::vector<SectionPosted> all;

private:
    QObject m_context;
};

inline Quendle::Identifier id(const std::string& text)
{
    return Quendle::Identifier(text);
}

// Builds identifiers from C strings in the given order; an empty list gives an empty vector.
inline std::vector<Quendle::Identifier> ids(std::initializer_list<const char*> texts)
{
    std::vector<Quendle::Identifier> result;
    for (const char* text : texts)
        result.emplace_back(text);
    return result;
}

// The inverse of ids: reads each rawValue, so identifier lists compare directly with string lists.
inline std::vector<std::string> texts(const std::vector<Quendle::Identifier>& identifiers)
{
    std::vector<std::string> result;
    for (const auto& identifier : identifiers)
        result.push_back(identifier.rawValue);
    return result;
}

// An organization section named after its identifier, with no links and the given project
// identifiers.
inline std::shared_ptr<Quendle::Organization::Section> workspaceSection(
    const std::string& identifier, std::initializer_list<const char*> projects = {})
{
    return std::make_shared<Quendle::Organization::Section>(
        Quendle::Identifier(identifier), identifier, std::nullopt, std::vector<std::shared_ptr<Quendle::Organization::Section::Link>> {}, ids(projects));
}

// The loaded sections' identifiers, in display order.
inline std::vector<std::string> loadedTexts(const Quendle::Organization& organization)
{
    std::vector<std::string> result;
    // When the organization's sections are not loaded, the result is an empty list rather than a
    // failure.
    for (const auto& section : organization.sections().value_or(Quendle::Organization::Sections::value_type {}))
        result.push_back(section->identifier.rawValue);
    return result;
}

} // namespace Moxary::Testing
