#pragma once

#include <QJsonValue>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Moxary {

class SecretStore;

// Small values of the application in the desktop's secret store, one item per key, all under
// the service "Moxary Authentication", each stored as compact JSON. Failures are logged (never
// with the value) and look like a missing value to the caller.
class KeychainController
{
public:
    static QString serviceName();

    static std::optional<QJsonValue> value(const QString& key);
    // No value (or an undefined one) removes the item.
    static void setValue(const std::optional<QJsonValue>& value, const QString& key);

    // The secret store in use; the Secret Service unless a test put another one in.
    static SecretStore& store();
    // No store (nullptr) goes back to the default one, made when next needed.
    static void setStore(std::shared_ptr<SecretStore> store);
    // What the default store is made from: the desktop's Secret Service unless set. Test programs
    // set a store in memory here, so that programs run side by side never share stored values.
    static void setDefaultStoreMaker(std::function<std::shared_ptr<SecretStore>()> maker);
};

} // namespace Moxary
