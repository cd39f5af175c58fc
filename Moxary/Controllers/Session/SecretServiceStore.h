#pragma once

#include "SecretStore.h"

namespace Moxary {

// The freedesktop Secret Service through libsecret's synchronous calls, in the default
// collection (the login keyring), so that items survive a restart.
class SecretServiceStore final : public SecretStore
{
public:
    bool isAvailable() override;
    Lookup find(const QString& service, const QString& account) override;
    Result add(const QString& service, const QString& account, const QByteArray& data) override;
    Result update(const QString& service, const QString& account, const QByteArray& data) override;
    Result remove(const QString& service, const QString& account) override;
};

} // namespace Moxary
