#pragma once

#include <QString>

namespace Moxary {

// Names of the change notifications about components.
namespace ComponentNotification {

inline const QString componentDidChange = QStringLiteral("ComponentDidChangeNotification");
inline const QString componentVersionsDidChange
    = QStringLiteral("ComponentVersionsDidChangeNotification");

} // namespace ComponentNotification

} // namespace Moxary
