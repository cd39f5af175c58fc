#pragma once

#include <QByteArray>

#include <optional>

namespace Moxary::Standin::Gzip {

// Inflates a gzip stream (RFC 1952). Nothing for data that is not one complete gzip stream,
// including trailing garbage and streams whose inflated size exceeds `limit` bytes.
std::optional<QByteArray> inflate(const QByteArray& data, qsizetype limit = 64 * 1024 * 1024);

// Compresses into the gzip format; used by tests and by the seed's own sanity checks.
QByteArray deflate(const QByteArray& data);

} // namespace Moxary::Standin::Gzip
