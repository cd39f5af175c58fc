#pragma once

#include <QString>

namespace Moxary {

// The reverse-domain identifier of an application: this one's, or another application's the
// features name (code editors, installed copies described for support diagnostics). Any text
// makes one; two are equal exactly when their texts are, letter case included.
struct BundleIdentifier
{
    QString rawValue;

    // This application's own identifier, read once.
    static const BundleIdentifier& main();

    friend bool operator==(const BundleIdentifier&, const BundleIdentifier&) = default;
};

} // namespace Moxary
