#pragma once

#include <QString>

namespace Moxary {

// Names of the change notifications about screens and the sections that list them.
namespace ScreenNotification {

inline const QString screenDidChange = QStringLiteral("ScreenDidChangeNotification");
inline const QString projectScreensDidChange
    = QStringLiteral("ProjectScreensDidChangeNotification");
inline const QString sectionDidChange = QStringLiteral("SectionDidChangeNotification");

inline const QString screenAnnotationsDidChange
    = QStringLiteral("ScreenAnnotationsDidChangeNotification");
inline const QString screenDotsDidChange = QStringLiteral("ScreenDotsDidChangeNotification");
inline const QString annotationDidChange = QStringLiteral("AnnotationDidChangeNotification");

// What removing screens changes beside the project (the variant groups and flow boards that show
// them) is announced under the names of `VariantGroupNotification` and `FlowNotification`.

} // namespace ScreenNotification

// Key paths the notifications name.
namespace ScreenKeyPath {

inline const QString name = QStringLiteral("name");
inline const QString description = QStringLiteral("description");
inline const QString screenIdentifiers = QStringLiteral("screenIdentifiers");
inline const QString x = QStringLiteral("x");
inline const QString y = QStringLiteral("y");
inline const QString text = QStringLiteral("text");
inline const QString kindIdentifier = QStringLiteral("kindIdentifier");
inline const QString updateDate = QStringLiteral("updateDate");
inline const QString variantGroupScreens = QStringLiteral("screens");
inline const QString flowGroupNodes = QStringLiteral("nodes");

} // namespace ScreenKeyPath

} // namespace Moxary
