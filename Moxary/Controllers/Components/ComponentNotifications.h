#pragma once

#include <Moxary/Controllers/Screens/ScreenNotifications.h>

#include <QString>

namespace Moxary {

// Names of the change notifications about components.
namespace ComponentNotification {

inline const QString componentDidChange = QStringLiteral("ComponentDidChangeNotification");
inline const QString componentVersionsDidChange
    = QStringLiteral("ComponentVersionsDidChangeNotification");
inline const QString componentSectionDidChange
    = QStringLiteral("ComponentSectionDidChangeNotification");
inline const QString componentSectionSectionsDidChange
    = QStringLiteral("ComponentSectionSectionsDidChangeNotification");
inline const QString componentSectionComponentsDidChange
    = QStringLiteral("ComponentSectionComponentsDidChangeNotification");
inline const QString variantPropertiesDidChange
    = QStringLiteral("ComponentSectionVariantPropertiesDidChangeNotification");
inline const QString variantPropertyDidChange
    = QStringLiteral("ComponentSectionVariantPropertyDidChangeNotification");

} // namespace ComponentNotification

// Key paths of the components' and component sections' own properties.
namespace ComponentKeyPath {

inline const QString name = QStringLiteral("name");
inline const QString description = QStringLiteral("description");
inline const QString variant = QStringLiteral("variant");
inline const QString sourceIdentifier = QStringLiteral("sourceIdentifier");
inline const QString values = QStringLiteral("values");

} // namespace ComponentKeyPath

} // namespace Moxary

namespace Moxary {

// The component annotations of a project: the list's changes, and the members' own under the
// name and key paths screen annotations use, so that one observer follows both kinds of note.
namespace ComponentAnnotationNotification {

inline const QString projectComponentAnnotationsDidChange
    = QStringLiteral("ProjectComponentAnnotationsDidChangeNotification");
inline const QString& annotationDidChange = ScreenNotification::annotationDidChange;

} // namespace ComponentAnnotationNotification

namespace ComponentAnnotationKeyPath {

inline const QString& x = ScreenKeyPath::x;
inline const QString& y = ScreenKeyPath::y;
inline const QString& text = ScreenKeyPath::text;
inline const QString& kindIdentifier = ScreenKeyPath::kindIdentifier;
inline const QString& updateDate = ScreenKeyPath::updateDate;

} // namespace ComponentAnnotationKeyPath

} // namespace Moxary
