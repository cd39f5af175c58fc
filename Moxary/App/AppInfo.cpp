/*
 * Supplies the fixed application name, the build's version macro and a bundle dictionary built
 * from both plus the main bundle identifier.
 */
#include "AppInfo.h"

#include <Moxary/Foundation/BundleIdentifier.h>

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

BundleInfo AppInfo::bundleInfo()
{
    // The build and short version keys carry the same string, so they never differ.
    return BundleInfo({ { QStringLiteral("CFBundleVersion"), version() },
        { QStringLiteral("CFBundleShortVersionString"), version() },
        { QStringLiteral("CFBundleName"), name() },
        { QStringLiteral("CFBundleIdentifier"), BundleIdentifier::main().rawValue } });
}

} // namespace Moxary
