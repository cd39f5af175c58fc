#include "AppInfo.h"

#include <QString>

namespace Moxary {

QString AppInfo::name()
{
    return QStringLiteral("Moxary");
}

QString AppInfo::version()
{
    return QStringLiteral(MOXARY_VERSION);
}

} // namespace Moxary
