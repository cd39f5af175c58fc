#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace Moxary {

// Temporary upload-storage credentials handed out by the service.
struct S3Credentials
{
    QString accessKey;
    QString secretAccessKey;
    std::optional<QString> sessionToken;
    std::optional<QDateTime> expireDate;
};

} // namespace Moxary
