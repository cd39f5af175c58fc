#include "AnimationFrameDurations.h"

#include <algorithm>

#include <QByteArray>
#include <QImage>
#include <QStringList>

namespace Moxary::AnimationFrameDurations {

namespace {

// The delay of every frame, read from the file's graphic control extensions: Qt's reader
// reports delays clamped and shifted by one frame, and the timing must be the file's own.
// Empty when the structure is broken before the first frame.
QStringList gifFrameDelays(const QByteArray& bytes)
{
    QStringList delays;
    const auto size = bytes.size();
    auto byteAt = [&](qsizetype index) { return index < size ? quint8(bytes[index]) : 0; };
    qsizetype position = 13; // header and logical screen descriptor
    if (size < position)
        return {};
    if (byteAt(10) & 0x80)
        position += 3 * (qsizetype(1) << ((byteAt(10) & 0x07) + 1));
    auto skipSubBlocks = [&] {
        while (position < size && byteAt(position) != 0)
            position += byteAt(position) + 1;
        ++position; // the terminator
    };
    std::optional<int> pendingDelay;
    while (position < size) {
        const quint8 introducer = byteAt(position);
        if (introducer == 0x3b) // trailer
            break;
        if (introducer == 0x21) {
            const quint8 label = byteAt(position + 1);
            if (label == 0xf9 && byteAt(position + 2) >= 4)
                pendingDelay = byteAt(position + 4) | (byteAt(position + 5) << 8);
            position += 2;
            skipSubBlocks();
        } else if (introducer == 0x2c) {
            const quint8 packed = byteAt(position + 9);
            position += 10;
            if (packed & 0x80)
                position += 3 * (qsizetype(1) << ((packed & 0x07) + 1));
            ++position; // LZW minimum code size
            skipSubBlocks();
            // Hundredths of a second; zero means none.
            delays.append(pendingDelay && *pendingDelay > 0
                    ? QString::number(*pendingDelay / 100.0f)
                    : QString());
            pendingDelay.reset();
        } else {
            break;
        }
    }
    return delays;
}

} // namespace

void applyGIFFrameDurations(QImage& image, const QByteArray& bytes)
{
    if (image.isNull() || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")))
        return;
    const QStringList delays = gifFrameDelays(bytes);
    if (!delays.isEmpty())
        image.setText(QString::fromLatin1(key), delays.join(QLatin1Char(',')));
}

QList<std::optional<float>> durations(const QImage& image)
{
    QList<std::optional<float>> result;
    const QString text = image.text(QString::fromLatin1(key));
    if (text.isEmpty())
        return result;
    for (const QString& entry : text.split(QLatin1Char(','))) {
        bool ok = false;
        const float value = entry.toFloat(&ok);
        result.append(ok && value > 0 ? std::optional<float>(value) : std::nullopt);
    }
    return result;
}

std::optional<float> frameDuration(const QImage& image, int frameIndex)
{
    const auto all = durations(image);
    if (frameIndex < 0 || frameIndex >= all.size())
        return std::nullopt;
    const bool everyFrameHasOne
        = std::all_of(all.cbegin(), all.cend(), [](const auto& value) { return value.has_value(); });
    return everyFrameHasOne ? all[frameIndex] : std::nullopt;
}

} // namespace Moxary::AnimationFrameDurations
