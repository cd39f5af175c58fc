#include "Barrel+SupportEvents.h"

#include "Barrel+Additions.h"
#include "Barrel+SearchMatch.h"

#include <Quendle/Barrel.h>

namespace Moxary {

std::optional<QString> exportedAssetEventName(const Quendle::Barrel& barrel)
{
    // Support counts exports per platform in the same words the cards show.
    const auto platform = platformWord(barrel.kind);
    if (!platform)
        return std::nullopt;
    return QString(QStringLiteral("Exported asset on ") + *platform + QLatin1Char(' ')
        + classKind(barrel).singularName());
}

} // namespace Moxary
