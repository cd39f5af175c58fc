#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <optional>

namespace Moxary {

// What came back from a server, independent of the reply object that carried it.
struct HTTPResponse
{
    QUrl url;
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> headers;

    // Header value by case-insensitive name (HTTP header names are case-insensitive).
    std::optional<QByteArray> header(const QByteArray& name) const;
    bool isSuccessful() const { return statusCode >= 200 && statusCode <= 299; }
};

} // namespace Moxary
