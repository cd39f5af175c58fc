/*
 * Wraps zlib for gzip-format data: compress deflates the whole input in one call into a buffer
 * sized by deflateBound, decompress inflates in 16 KiB chunks under a size cap given by the
 * caller, and looksCompressed checks for the gzip magic bytes. A failure gives nullopt and, when
 * the error pointer is not null, a message from zlib or from these functions. Each successful init
 * is ended on every return path.
 */
#include "Gzip.h"

#include <zlib.h>

#include <limits>

namespace Moxary::Gzip {

namespace {

// windowBits 15 plus 16 selects the gzip wrapper instead of zlib's own.
constexpr int gzipWindowBits = 15 + 16;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString zlibMessage(const z_stream& stream, int code)
{
    if (stream.msg)
        return QString::fromLatin1(stream.msg);
    return QStringLiteral("zlib error %1").arg(code);
}

} // namespace

std::optional<QByteArray> compress(const QByteArray& data, QString* error)
{
    // avail_in is a uInt, so a larger size would be cut short by the cast below.
    if (static_cast<unsigned long long>(data.size()) > std::numeric_limits<uInt>::max()) {
        setError(error, QStringLiteral("Input too large to compress"));
        return std::nullopt;
    }
    z_stream stream {};
    // A memory level of 8 is zlib's default.
    int code = deflateInit2(
        &stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzipWindowBits, 8, Z_DEFAULT_STRATEGY);
    if (code != Z_OK) {
        setError(error, zlibMessage(stream, code));
        return std::nullopt;
    }
    QByteArray output;
    // deflateBound is the worst-case output size, so a single Z_FINISH call can complete the
    // stream; the buffer is cut to total_out afterwards.
    output.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    code = deflate(&stream, Z_FINISH);
    const auto written = static_cast<qsizetype>(stream.total_out);
    // The message is taken before deflateEnd releases the stream's state.
    const QString message = zlibMessage(stream, code);
    deflateEnd(&stream);
    if (code != Z_STREAM_END) {
        setError(error, message);
        return std::nullopt;
    }
    output.truncate(written);
    return output;
}

std::optional<QByteArray> decompress(const QByteArray& data, qsizetype maxSize, QString* error)
{
    z_stream stream {};
    int code = inflateInit2(&stream, gzipWindowBits);
    if (code != Z_OK) {
        setError(error, zlibMessage(stream, code));
        return std::nullopt;
    }
    QByteArray output;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    char chunk[16384];
    do {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        code = inflate(&stream, Z_NO_FLUSH);
        // In this loop Z_BUF_ERROR means inflate could make no progress: the input ended before
        // the stream did.
        if (code != Z_OK && code != Z_STREAM_END) {
            const QString message = code == Z_BUF_ERROR ? QStringLiteral("Truncated gzip data")
                                                        : zlibMessage(stream, code);
            inflateEnd(&stream);
            setError(error, message);
            return std::nullopt;
        }
        const auto produced = static_cast<qsizetype>(sizeof chunk - stream.avail_out);
        // Checked before appending, so the output never exceeds maxSize: with maxSize 20000, the
        // second 16384-byte chunk fails.
        if (output.size() + produced > maxSize) {
            inflateEnd(&stream);
            setError(error, QStringLiteral("Inflated data exceeds %1 bytes").arg(maxSize));
            return std::nullopt;
        }
        output.append(chunk, produced);
    } while (code != Z_STREAM_END);
    inflateEnd(&stream);
    return output;
}

bool looksCompressed(const QByteArray& data)
{
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1f
        && static_cast<unsigned char>(data[1]) == 0x8b;
}

} // namespace Moxary::Gzip
