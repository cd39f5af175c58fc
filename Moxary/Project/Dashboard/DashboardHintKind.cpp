/*
 * Maps each hint case to the name that identifies it; any value outside the listed cases yields an
 * empty string.
 */
#include "DashboardHintKind.h"

namespace Moxary {

QString DashboardHintKind::hintName() const
{
    switch (value) {
    case Case::screenVariant:
        return QStringLiteral("screenVariants");
    case Case::nestedSections:
        return QStringLiteral("NestedSections");
    case Case::photoshopAppleSilicon:
        return QStringLiteral("PhotoshopAppleSilicon");
    case Case::tagGroups:
        return QStringLiteral("TagGroups");
    }
    return {};
}

} // namespace Moxary
