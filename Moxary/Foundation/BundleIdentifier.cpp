#include "BundleIdentifier.h"

#include "ApplicationIdentity.h"

namespace Moxary {

const BundleIdentifier& BundleIdentifier::main()
{
    // A function-local static: initialised once even when first read from several threads.
    static const BundleIdentifier identifier = [] {
        const QString raw = ApplicationIdentity::bundleIdentifier();
        if (raw.isEmpty())
            qFatal("Reading bundle identifier from the main bundle failed");
        return BundleIdentifier { raw };
    }();
    return identifier;
}

} // namespace Moxary
