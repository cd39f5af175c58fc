#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Moxary {

// One secret item per (service, account) in the desktop's secret store. The real store talks to
// the Secret Service synchronously; tests may use an in-memory one.
class SecretStore
{
public:
    enum class Status {
        success,
        itemNotFound,
        failure,
    };
    struct Result
    {
        Status status = Status::failure;
        // The store's own error code and text, for the log; never the secret.
        int code = 0;
        QString message;
    };
    struct Lookup
    {
        Result result;
        QByteArray data;
    };

    virtual ~SecretStore() = default;

    virtual bool isAvailable() = 0;
    virtual Lookup find(const QString& service, const QString& account) = 0;
    virtual Result add(const QString& service, const QString& account, const QByteArray& data) = 0;
    virtual Result update(const QString& service, const QString& account, const QByteArray& data)
        = 0;
    virtual Result remove(const QString& service, const QString& account) = 0;
};

} // namespace Moxary
