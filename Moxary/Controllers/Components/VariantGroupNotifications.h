#pragma once

#include <Moxary/Controllers/Barrels/BarrelController.h>

#include <QString>

namespace Moxary {

// Names of the change notifications about a project's variant groups.
namespace VariantGroupNotification {

// Object: the project; "type" 1 for a group added, 2 for one removed.
inline const QString& variantGroupsDidChange = BarrelController::variantGroupsDidChangeNotification;
// Object: the group; key path VariantGroupKeyPath::screens or ::name.
inline const QString variantGroupDidChange = QStringLiteral("VariantGroupDidChangeNotification");
// Object: the member; key path VariantGroupKeyPath::variantName.
inline const QString variantGroupScreenDidChange
    = QStringLiteral("VariantGroupScreenDidChangeNotification");

} // namespace VariantGroupNotification

namespace VariantGroupKeyPath {

inline const QString screens = QStringLiteral("screens");
inline const QString name = QStringLiteral("name");
inline const QString variantName = QStringLiteral("variantName");

} // namespace VariantGroupKeyPath

} // namespace Moxary
