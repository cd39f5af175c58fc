#pragma once

#include <Moxary/Controllers/Barrels/BarrelController.h>

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

namespace Moxary {

// Names of the change notifications of boards and what is on them. The list forms carry the
// children concerned under "child" as a list of object addresses (identity only).
namespace FlowNotification {

// Object: the barrel whose board list changed.
inline const QString& flowsDidChange = BarrelController::flowsDidChangeNotification;
// Object: the board; key path FlowKeyPath::name.
inline const QString flowDidChange = QStringLiteral("FlowDidChangeNotification");
inline const QString flowNodesDidChange = QStringLiteral("FlowNodesDidChangeNotification");
// Posted after the list change of a removal that no undo brings back: the editor drops the
// undo steps that target these children.
inline const QString flowDidRemoveNodesPermanently
    = QStringLiteral("FlowDidRemoveNodesPermanentlyNotification");
inline const QString flowConnectorsDidChange
    = QStringLiteral("FlowConnectorsDidChangeNotification");
inline const QString flowDidRemoveConnectorsPermanently
    = QStringLiteral("FlowDidRemoveConnectorsPermanentlyNotification");
inline const QString flowGroupsDidChange = QStringLiteral("FlowGroupsDidChangeNotification");
inline const QString flowDotsDidChange = QStringLiteral("FlowDotsDidChangeNotification");
// Object: the node.
inline const QString nodeDidChange = QStringLiteral("NodeDidChangeNotification");
// Object: the connector.
inline const QString connectorDidChange = QStringLiteral("ConnectorDidChangeNotification");
// Object: the board; the changed groups travel under "child", as one change may touch several.
inline const QString flowGroupDidChange = QStringLiteral("FlowGroupDidChangeNotification");

} // namespace FlowNotification

namespace FlowKeyPath {

inline const QString name = QStringLiteral("name");
inline const QString nodeKind = QStringLiteral("kind");
inline const QString screenName = QStringLiteral("screen.name");
inline const QString screenLatestVersion = QStringLiteral("screen.latestVersion");
inline const QString groupName = QStringLiteral("name");
inline const QString groupColor = QStringLiteral("color");
inline const QString groupNodes = QStringLiteral("nodes");

} // namespace FlowKeyPath

// The "child" value of a list notification: the addresses of the given objects, in order.
template <class T> QVariant childList(const std::vector<std::shared_ptr<T>>& objects)
{
    QVariantList list;
    list.reserve(static_cast<qsizetype>(objects.size()));
    for (const auto& object : objects)
        list.append(QVariant::fromValue(static_cast<const void*>(object.get())));
    return list;
}

} // namespace Moxary
