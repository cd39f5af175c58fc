#pragma once

#include "ImageCacheSerializer.h"

namespace Moxary {

// Entries read back from disk keep their GIF frame durations.
class GIFCacheSerializer final : public ImageCacheSerializer
{
public:
    std::optional<QImage> deserialize(const QByteArray& bytes) const override;
};

} // namespace Moxary
