#pragma once

#include <QString>

namespace Moxary {

// Names of the change notifications about screens and the sections that list them.
namespace ScreenNotification {

inline const QString screenDidChange = QStringLiteral("ScreenDidChangeNotification");
inline const QString projectScreensDidChange
    = QStringLiteral("ProjectScreensDidChangeNotification");
inline const QString sectionDidChange = QStringLiteral("SectionDidChangeNotification");

} // namespace ScreenNotification

// Key paths the notifications name.
namespace ScreenKeyPath {

inline const QString name = QStringLiteral("name");
inline const QString description = QStringLiteral("description");
inline const QString screenIdentifiers = QStringLiteral("screenIdentifiers");

} // namespace ScreenKeyPath

} // namespace Moxary
