#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <variant>

class QRectF;
class QSizeF;

namespace Moxary {

// What a processor is given: an image decoded by an earlier step, or the downloaded bytes.
using ImageProcessingItem = std::variant<QImage, QByteArray>;

// A step that turns a downloaded image into the image a view shows. The image cache keeps a
// processed image under the source's key together with the processor's identifier, so two
// processors with equal identifiers must give interchangeable results. Processors hold no state
// and may run on several threads at once.
class ImageProcessor
{
public:
    virtual ~ImageProcessor() = default;

    virtual QString identifier() const = 0;
    virtual std::optional<QImage> process(const ImageProcessingItem& item) const = 0;

    // Decoding under the application's allocation limit; nothing for bytes that do not decode.
    static std::optional<QImage> decodeDefault(const QByteArray& bytes);
    // The decoded image of an item: the image itself, or its bytes decoded.
    static std::optional<QImage> decodedImage(const ImageProcessingItem& item);

    // Numbers in identifiers: the shortest text that reads back to the same value, whole numbers
    // with ".0" ("96.0", "0.5").
    static QString number(double value);
    static QString size(const QSizeF& size); // "(w, h)"
    static QString rect(const QRectF& rect); // "(x, y, w, h)"
};

// The unprocessed entry of a cache: the bytes decoded, nothing else. Its identifier is empty.
class DefaultImageProcessor final : public ImageProcessor
{
public:
    QString identifier() const override { return {}; }
    std::optional<QImage> process(const ImageProcessingItem& item) const override;
};

} // namespace Moxary
