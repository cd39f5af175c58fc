#pragma once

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
// name screen annotations use.
namespace ComponentAnnotationNotification {

inline const QString projectComponentAnnotationsDidChange
    = QStringLiteral("ProjectComponentAnnotationsDidChangeNotification");
inline const QString annotationDidChange = QStringLiteral("AnnotationDidChangeNotification");

} // namespace ComponentAnnotationNotification

namespace ComponentAnnotationKeyPath {

inline const QString x = QStringLiteral("x");
inline const QString y = QStringLiteral("y");
inline const QString text = QStringLiteral("text");
inline const QString kindIdentifier = QStringLiteral("kindIdentifier");
inline const QString updateDate = QStringLiteral("updateDate");

} // namespace ComponentAnnotationKeyPath

} // namespace Moxary
