#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace Moxary {

// The facts an application's information dictionary holds about it: version, short version, name
// and identifier. Each is none when the dictionary lacks the key or holds something other than
// text under it.
class BundleInfo
{
public:
    explicit BundleInfo(QVariantMap information = {})
        : m_information(std::move(information))
    { }

    std::optional<QString> bundleVersion() const;
    std::optional<QString> shortVersionString() const;
    std::optional<QString> bundleName() const;
    std::optional<QString> infoBundleIdentifier() const;

private:
    std::optional<QString> text(const char* key) const;

    QVariantMap m_information;
};

} // namespace Moxary
