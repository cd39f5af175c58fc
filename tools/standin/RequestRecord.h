#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace Moxary::Standin {

// One request as the stand-in saw it, for tests to inspect after the fact.
struct RequestRecord
{
    QByteArray method;
    QString path; // the path as sent, with its prefix ("/api/v2/users/login")
    QString encodedPath; // the same before percent-decoding, to check how segments were escaped
    QString query; // the raw query, without "?"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray rawBody; // as received (possibly gzip), cut to the log's body bound
    QByteArray body; // inflated when the request was gzip-encoded, cut the same way
    bool truncated = false; // rawBody or body is only the start of what came
    int status = 0; // the status that was answered; 0 for a stall that never answered
    bool routed = false; // false when no route matched (answered 404)

    // Header value by case-insensitive name; empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

} // namespace Moxary::Standin
