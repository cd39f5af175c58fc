/*
 * Implements SecretStore with libsecret's blocking calls. Each item is identified by one schema
 * with two string attributes, "service" and "account". find, add and remove turn libsecret's
 * outcomes into Status values, passing each GError through resultFrom, which copies the code and
 * message and frees the error. update stores under the same attributes, so it shares add's path.
 */
#include "SecretServiceStore.h"

#include <libsecret/secret.h>

namespace Moxary {

namespace {

const SecretSchema* schema()
{
    // Built once and shared by every call. The attribute list ends with an entry whose name is
    // null, and with no schema flags lookups also match the schema's name.
    static const SecretSchema value = {
        "com.moxary.Moxary.Keychain",
        SECRET_SCHEMA_NONE,
        {
            { "service", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "account", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &value;
}

SecretStore::Result resultFrom(GError* error)
{
    // No error means success with code 0 and no message.
    if (!error)
        return { SecretStore::Status::success, 0, {} };
    SecretStore::Result result { SecretStore::Status::failure, error->code,
        QString::fromUtf8(error->message) };
    // The GError is owned here; its message is copied before it is freed.
    g_error_free(error);
    return result;
}

} // namespace

bool SecretServiceStore::isAvailable()
{
    GError* error = nullptr;
    // Availability is judged only by whether a service object comes back; any error is dropped
    // after being freed.
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (error)
        g_error_free(error);
    if (!service)
        return false;
    g_object_unref(service);
    return true;
}

SecretStore::Lookup SecretServiceStore::find(const QString& service, const QString& account)
{
    GError* error = nullptr;
    const QByteArray serviceUtf8 = service.toUtf8();
    const QByteArray accountUtf8 = account.toUtf8();
    gchar* password = secret_password_lookup_sync(schema(), nullptr, &error, "service",
        serviceUtf8.constData(), "account", accountUtf8.constData(), nullptr);
    // Errors come before the null check, so a failed lookup reports failure rather than
    // itemNotFound.
    if (error)
        return { resultFrom(error), {} };
    // No error and no password means no item matched both attributes.
    if (!password)
        return { { Status::itemNotFound, 0, {} }, {} };
    // The copy stops at the first NUL byte; the libsecret buffer is released right after.
    QByteArray data(password);
    secret_password_free(password);
    return { { Status::success, 0, {} }, data };
}

SecretStore::Result SecretServiceStore::add(
    const QString& service, const QString& account, const QByteArray& data)
{
    GError* error = nullptr;
    const QByteArray serviceUtf8 = service.toUtf8();
    const QByteArray accountUtf8 = account.toUtf8();
    // For service S and account A the label shown in keyring tools is "S (A)".
    const QByteArray label = serviceUtf8 + " (" + accountUtf8 + ')';
    // The Secret Service stores text; the values are compact JSON.
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
        data.constData(), nullptr, &error, "service", serviceUtf8.constData(), "account",
        accountUtf8.constData(), nullptr);
    return resultFrom(error);
}

SecretStore::Result SecretServiceStore::update(
    const QString& service, const QString& account, const QByteArray& data)
{
    // Storing under the same attributes replaces the item's secret.
    return add(service, account, data);
}

SecretStore::Result SecretServiceStore::remove(const QString& service, const QString& account)
{
    GError* error = nullptr;
    const QByteArray serviceUtf8 = service.toUtf8();
    const QByteArray accountUtf8 = account.toUtf8();
    const gboolean removed = secret_password_clear_sync(schema(), nullptr, &error, "service",
        serviceUtf8.constData(), "account", accountUtf8.constData(), nullptr);
    if (error)
        return resultFrom(error);
    // False with no error means nothing matched, reported as itemNotFound rather than failure.
    if (!removed)
        return { Status::itemNotFound, 0, {} };
    return { Status::success, 0, {} };
}

} // namespace Moxary
