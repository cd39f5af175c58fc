/*
 * Reads the standard bundle keys from the stored dictionary through one private lookup, which
 * returns text only when the value stored under the key is a string.
 */
#include "BundleInfo.h"

namespace Moxary {

std::optional<QString> BundleInfo::text(const char* key) const
{
    const QVariant value = m_information.value(QString::fromLatin1(key));
    // A number or any other non-string value under the key gives none, not its string form.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QString> BundleInfo::bundleVersion() const
{
    return text("CFBundleVersion");
}

std::optional<QString> BundleInfo::shortVersionString() const
{
    return text("CFBundleShortVersionString");
}

std::optional<QString> BundleInfo::bundleName() const
{
    return text("CFBundleName");
}

std::optional<QString> BundleInfo::infoBundleIdentifier() const
{
    return text("CFBundleIdentifier");
}

} // namespace Moxary
