/*
 * Stores JSON values as secrets under one service name and the caller's key, through a single
 * SecretStore shared across the process. The store is made on first use, either from the maker set
 * with setDefaultStoreMaker or as a SecretServiceStore, and setStore swaps it; one mutex guards
 * both the store and the maker. encode writes values as compact JSON text and decode reads them
 * back. setValue chooses add, update or remove depending on whether the key already exists.
 * Failures are logged and reach callers only as a missing value.
 */
#include "KeychainController.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include "SecretServiceStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace Moxary {

namespace {

// Guards currentStore and the default maker.
std::mutex storeMutex;
std::shared_ptr<SecretStore> currentStore;

std::function<std::shared_ptr<SecretStore>()>& defaultStoreMaker()
{
    // Empty until set, and a function-local static so it exists before any caller sets it.
    static std::function<std::shared_ptr<SecretStore>()> maker;
    return maker;
}

QString quoted(const QString& key)
{
    // Wraps a key in curly quotation marks for log messages.
    return QStringLiteral("\u201C") + key + QStringLiteral("\u201D");
}

std::optional<QByteArray> encode(const std::optional<QJsonValue>& value)
{
    // There is nothing to store; setValue then removes an existing item.
    if (!value || value->isUndefined())
        return std::nullopt;
    if (value->isObject()) {
        QJsonObject object = value->toObject();
        // Null members are dropped, so {"a":1,"b":null} is stored as {"a":1}.
        for (auto it = object.begin(); it != object.end();) {
            if (it->isNull())
                it = object.erase(it);
            else
                ++it;
        }
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
    if (value->isArray())
        return QJsonDocument(value->toArray()).toJson(QJsonDocument::Compact);
    // A bare scalar is written as its own JSON text: a one-element array without its brackets.
    const QByteArray array = QJsonDocument(QJsonArray { *value }).toJson(QJsonDocument::Compact);
    // For example, the string abc encodes as ["abc"] and is trimmed to "abc"; true encodes as
    // [true] and is trimmed to true.
    return array.mid(1, array.size() - 2);
}

std::optional<QJsonValue> decode(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // A successful parse is returned as its object, or otherwise as its array.
    if (error.error == QJsonParseError::NoError) {
        if (document.isObject())
            return QJsonValue(document.object());
        return QJsonValue(document.array());
    }
    // Otherwise the text is parsed inside brackets, which reverses encode's scalar form. It must
    // give exactly one element, so empty data (which becomes []) or "1,2" returns nothing.
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + data + ']', &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        return std::nullopt;
    return wrapped.array().first();
}

} // namespace

QString KeychainController::serviceName()
{
    return QStringLiteral("Moxary Authentication");
}

SecretStore& KeychainController::store()
{
    std::lock_guard lock(storeMutex);
    // The store is made only once. A later setDefaultStoreMaker has no effect until setStore
    // clears or replaces the store.
    if (!currentStore)
        currentStore = defaultStoreMaker() ? defaultStoreMaker()() : std::make_shared<SecretServiceStore>();
    return *currentStore;
}

void KeychainController::setDefaultStoreMaker(std::function<std::shared_ptr<SecretStore>()> maker)
{
    std::lock_guard lock(storeMutex);
    defaultStoreMaker() = std::move(maker);
}

void KeychainController::setStore(std::shared_ptr<SecretStore> store)
{
    std::lock_guard lock(storeMutex);
    currentStore = std::move(store);
}

std::optional<QJsonValue> KeychainController::value(const QString& key)
{
    const SecretStore::Lookup lookup = store().find(serviceName(), key);
    // A missing item is an ordinary absence and is not logged.
    if (lookup.result.status == SecretStore::Status::itemNotFound)
        return std::nullopt;
    if (lookup.result.status != SecretStore::Status::success) {
        Logger::log(Logger::Level::error,
            QStringLiteral("Reading keychain value for ") + quoted(key)
                + QStringLiteral(" failed with status ") + QString::number(lookup.result.code));
        return std::nullopt;
    }
    // Data that cannot be decoded is logged and returned as nothing, just like a missing item.
    const auto decoded = decode(lookup.data);
    if (!decoded) {
        Logger::log(Logger::Level::error,
            QStringLiteral("Data from keychain item with key ") + quoted(key)
                + QStringLiteral(" failed"));
    }
    return decoded;
}

void KeychainController::setValue(const std::optional<QJsonValue>& value, const QString& key)
{
    const std::optional<QByteArray> data = encode(value);
    SecretStore& secrets = store();
    // Any lookup status other than success, errors included, leads to the add path below.
    const bool exists
        = secrets.find(serviceName(), key).result.status == SecretStore::Status::success;
    if (exists) {
        // An existing item is replaced, or removed when there is nothing to write.
        const SecretStore::Result result
            = data ? secrets.update(serviceName(), key, *data) : secrets.remove(serviceName(), key);
        if (result.status != SecretStore::Status::success) {
            Logger::log(Logger::Level::error,
                QStringLiteral("Updating keychain value for key ") + quoted(key)
                    + QStringLiteral(" failed with status ") + QString::number(result.code));
        }
        return;
    }
    // With no existing item and nothing to write, there is nothing to do.
    if (!data)
        return;
    const SecretStore::Result result = secrets.add(serviceName(), key, *data);
    if (result.status != SecretStore::Status::success) {
        Logger::log(Logger::Level::error,
            QStringLiteral("Saving keychain value for key ") + quoted(key)
                + QStringLiteral(" failed with status ") + QString::number(result.code));
    }
}

} // namespace Moxary
