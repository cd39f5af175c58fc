/*
 * Shared helpers for the board tests: decoding boards from JSON text, a fixed sample board,
 * identifier lists for comparing collections, and a recorder that subscribes to a fixed set of
 * notification names and flattens each notification into a plain entry. Children are recorded as
 * raw object addresses, so tests match them with child(), which wraps an address the same way, and
 * compare by identity.
 */
#pragma once

// What the board and variant-group tests share: boards decoded from hand-written JSON and a
// recorder of the notifications they cause.

#include <Moxary/Controllers/Components/VariantGroupNotifications.h>
#include <Moxary/Controllers/Flows/FlowNotifications.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Flow.h>
#include <Quendle/JsonDocument.h>

#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Moxary::Testing {

// The document is local, so only the decoded board outlives the call.
inline std::shared_ptr<Quendle::Flow> decodeFlow(std::string_view json)
{
    const Quendle::JsonDocument document(json);
    return document.root().decode<std::shared_ptr<Quendle::Flow>>();
}

// A board with two screen nodes joined by a connector, a label, and one group of the screens.
inline std::shared_ptr<Quendle::Flow> sampleFlow(const std::string& identifier = "f1")
{
    // The identifier is pasted into the JSON unescaped, so it must be plain text without quotes.
    // Tests rely on n3's width of 120, c1's one-point trajectory, and g2 holding only n3.
    return decodeFlow(R"({"_id": ")" + identifier + R"(", "name": "Board",
        "nodes": [
          {"_id": "n1", "type": "ScreenNode", "position": {"x": 0, "y": 0}, "screen": {"_id": "s1", "name": "Home"}},
          {"_id": "n2", "type": "ScreenNode", "position": {"x": 400, "y": 0}, "screen": {"_id": "s2", "name": "List"}},
          {"_id": "n3", "type": "TextLabelNode", "position": {"x": 0, "y": 800}, "text": "Note", "width": 120}
        ],
        "connectors": [
          {"_id": "c1", "type": "solid-line",
           "start": {"node": "n1", "nodePosition": {"x": 1, "y": 0.5, "side": "right", "dotIndex": 0}},
           "end": {"node": "n2", "nodePosition": {"x": 0, "y": 0.5, "side": "left", "dotIndex": 0}},
           "lineTrajectory": [{"x": 10, "y": 10}]}
        ],
        "groups": [
          {"_id": "g1", "name": "Screens", "color": {"r": 1, "g": 2, "b": 3, "a": 1}, "nodes": ["n1", "n2"]},
          {"_id": "g2", "name": "Notes", "color": {"r": 1, "g": 2, "b": 3, "a": 1}, "nodes": ["n3"]}
        ],
        "dots": []})");
}

// Maps a possibly unloaded list to its identifiers' raw values. An unloaded list gives an empty
// vector, the same as a loaded empty one.
template <class T>
std::vector<std::string> identifiersOf(const std::optional<std::vector<std::shared_ptr<T>>>& list)
{
    std::vector<std::string> identifiers;
    if (list) {
        for (const auto& element : *list)
            identifiers.push_back(element->identifier().rawValue);
    }
    return identifiers;
}

// Every notification of the board, variant-group and section names, in order.
class FlowNotificationRecorder
{
public:
    // One recorded notification. type, index, children and keyPaths are empty when the
    // notification carried none.
    struct Entry
    {
        QString name;
        const void* object = nullptr;
        std::optional<ChangeType> type;
        std::optional<qint64> index;
        QVariantList children;
        QStringList keyPaths;
    };

    // Registers one observer per name and keeps every token for the destructor. The callbacks
    // capture this, so the center must outlive the recorder.
    explicit FlowNotificationRecorder(NotificationCenter& center)
        : m_center(center)
    {
        for (const QString& name : { FlowNotification::flowsDidChange,
                 FlowNotification::flowDidChange, FlowNotification::flowNodesDidChange,
                 FlowNotification::flowDidRemoveNodesPermanently,
                 FlowNotification::flowConnectorsDidChange,
                 FlowNotification::flowDidRemoveConnectorsPermanently,
                 FlowNotification::flowGroupsDidChange, FlowNotification::flowDotsDidChange,
                 FlowNotification::nodeDidChange, FlowNotification::connectorDidChange,
                 FlowNotification::flowGroupDidChange,
                 VariantGroupNotification::variantGroupsDidChange,
                 VariantGroupNotification::variantGroupDidChange,
                 VariantGroupNotification::variantGroupScreenDidChange,
                 ScreenNotification::sectionDidChange }) {
            m_tokens.push_back(center.addObserver(
                name, nullptr, nullptr, [this](const Notification& notification) {
                    Entry entry;
                    entry.name = notification.name;
                    entry.object = notification.object;
                    entry.type = ModelChangeNotification::changeType(notification);
                    const auto index = notification.userInfo.value(
                        QLatin1String(ModelChangeNotification::indexKey));
                    // The index is recorded only when the userInfo has one, so an absent index
                    // stays nullopt rather than becoming 0.
                    if (index.isValid())
                        entry.index = index.toLongLong();
                    const auto child = notification.userInfo.value(
                        QLatin1String(ModelChangeNotification::childKey));
                    // A list child is kept as is, a single value becomes a one-item list, and a
                    // missing child gives an empty list.
                    entry.children = child.typeId() == QMetaType::QVariantList
                        ? child.toList()
                        : (child.isValid() ? QVariantList { child } : QVariantList {});
                    entry.keyPaths
                        = ModelChangeNotification::keyPaths(notification).value_or(QStringList {});
                    entries.push_back(entry);
                }));
        }
    }
    // Unregisters every observer so that no callback can reach a destroyed recorder.
    ~FlowNotificationRecorder()
    {
        for (const auto token : m_tokens)
            m_center.removeObserver(token);
    }

    // Returns copies of the matching entries in posting order.
    std::vector<Entry> named(const QString& name) const
    {
        std::vector<Entry> found;
        for (const auto& entry : entries) {
            if (entry.name == name)
                found.push_back(entry);
        }
        return found;
    }
    QStringList names() const
    {
        QStringList list;
        for (const auto& entry : entries)
            list.append(entry.name);
        return list;
    }

    // Public so tests can clear the log between the phases of a test.
    std::vector<Entry> entries;

private:
    NotificationCenter& m_center;
    std::vector<ObserverToken> m_tokens;
};

// The held object's address in the same form as Entry::object, for identity comparisons.
inline const void* address(const auto& pointer)
{
    return static_cast<const void*>(pointer.get());
}

// Wraps an address the way notifications carry children, so it can be compared with
// Entry::children.
inline QVariant child(const auto& pointer)
{
    return QVariant::fromValue(address(pointer));
}

} // namespace Moxary::Testing
