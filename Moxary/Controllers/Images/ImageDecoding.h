#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <variant>

namespace Moxary::ImageDecoding {

// Decoded images may take at most this many megabytes, and their header may not claim more
// pixels than fit in it, so that a malformed or enormous image is an error and not an exhausted
// machine.
constexpr int allocationLimitMegabytes = 256;

std::variant<QImage, QString> decode(
    const QByteArray& bytes, int limitMegabytes = allocationLimitMegabytes);

// PNG bytes of any decodable image; PNG input is passed through unchanged.
std::variant<QByteArray, QString> pngData(const QByteArray& bytes);

bool isPNG(const QByteArray& bytes);

} // namespace Moxary::ImageDecoding
