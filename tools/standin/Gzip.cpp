/*
 * Wraps zlib to inflate and deflate the gzip format in memory. inflate hands zlib the whole input
 * at once and drains the output in 16 KiB chunks, checking the size cap after each chunk. It
 * returns output only for a stream that reached its end marker with no input left over. deflate
 * sizes its buffer from zlib's bound and finishes in a single call.
 */
#include "Gzip.h"

#include <zlib.h>

namespace Moxary::Standin::Gzip {

std::optional<QByteArray> inflate(const QByteArray& data, qsizetype limit, bool* exceededLimit)
{
    if (exceededLimit)
        *exceededLimit = false;
    z_stream stream {};
    // 16 + MAX_WBITS: accept only the gzip wrapper, not raw or zlib streams.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());

    QByteArray output;
    char buffer[16384];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = ::inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        output.append(buffer, static_cast<qsizetype>(sizeof buffer - stream.avail_out));
        // The cap is checked after each append, so output may pass it by up to one chunk. With a
        // limit of 20000, for example, the first 16384 bytes pass and the second chunk reaches
        // 32768, which stops inflating.
        if (output.size() > limit) {
            if (exceededLimit)
                *exceededLimit = true;
            result = Z_MEM_ERROR;
            break;
        }
        // All input is consumed and the buffer was not filled, so zlib is waiting for bytes that
        // will never come: the stream is truncated.
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            result = Z_BUF_ERROR; // the stream ended before its trailer
            break;
        }
    }
    // Input left after the end marker means trailing bytes, which are refused.
    const bool complete = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!complete)
        return std::nullopt;
    return output;
}

QByteArray deflate(const QByteArray& data)
{
    z_stream stream {};
    // 16 + MAX_WBITS writes the gzip wrapper that inflate requires.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    QByteArray output;
    // The worst-case bound plus 32 bytes of slack lets one Z_FINISH call write everything.
    output.resize(static_cast<qsizetype>(deflateBound(&stream, stream.avail_in)) + 32);
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    ::deflate(&stream, Z_FINISH);
    // Shrinks the buffer to the bytes actually written.
    output.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return output;
}

} // namespace Moxary::Standin::Gzip
