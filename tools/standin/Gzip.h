#pragma once

#include <QByteArray>

#include <optional>

namespace Moxary::Standin::Gzip {

// Inflates a gzip stream (RFC 1952). Nothing for data that is not one complete gzip stream,
// including trailing garbage, and for streams whose inflated size exceeds `limit` bytes; the
// latter also sets `exceededLimit`, so that a caller can tell a bomb from a broken stream.
// Inflating stops as soon as the limit is passed.
std::optional<QByteArray> inflate(
    const QByteArray& data, qsizetype limit = 64 * 1024 * 1024, bool* exceededLimit = nullptr);

// Compresses into the gzip format; used by tests and by the seed's own sanity checks.
QByteArray deflate(const QByteArray& data);

} // namespace Moxary::Standin::Gzip
