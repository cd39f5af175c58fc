#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Moxary::Gzip {

// Bytes in the gzip format (RFC 1952), which the service inflates; Qt's own qCompress writes a
// different container. None, with the reason, when zlib refuses.
std::optional<QByteArray> compress(const QByteArray& data, QString* error = nullptr);

// The inflated bytes of gzip data. Output beyond maxSize is an error rather than a reason to keep
// allocating, so a small hostile body cannot exhaust memory.
std::optional<QByteArray> decompress(
    const QByteArray& data, qsizetype maxSize = 64 * 1024 * 1024, QString* error = nullptr);

// The two magic bytes every gzip stream starts with.
bool looksCompressed(const QByteArray& data);

} // namespace Moxary::Gzip
