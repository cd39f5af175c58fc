/*
 * Reads and writes a project's rem settings. decode builds a shared REMPreferences from the
 * service's keys. encode writes either that same service form or, for extensions, a reduced form.
 * Only the service form carries "remRootFontSize" and "status", which are the keys decode reads
 * back.
 */
#include "REMPreferences.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

REMPreferences::REMPreferences(std::optional<Status> status, bool shouldUseForMeasurements,
    bool shouldUseForFontSizes, double fontSize)
    : m_fontSize(fontSize)
    , m_status(status)
    , m_shouldUseForFontSizes(shouldUseForFontSizes)
    , m_shouldUseForMeasurements(shouldUseForMeasurements)
{ }

std::shared_ptr<REMPreferences> REMPreferences::decode(const Decoder& decoder)
{
    const double fontSize = decoder.decode<double>("remRootFontSize");
    // Lenient: a status text this version does not know gives an empty status instead of failing
    // the whole decode.
    const auto status = decoder.decodeLenient<Status>("status");
    const bool forFontSizes = decoder.decode<bool>("useForFontSizes");
    const bool forMeasurements = decoder.decode<bool>("useForMeasurements");
    // The constructor takes the measurements flag before the font-sizes flag, so the two bools go
    // in that order, not the order they were read.
    return std::make_shared<REMPreferences>(status, forMeasurements, forFontSizes, fontSize);
}

void REMPreferences::encode(Encoder& encoder) const
{
    encoder.encode("useForFontSizes", m_shouldUseForFontSizes);
    encoder.encode("useForMeasurements", m_shouldUseForMeasurements);
    if (encoder.isForExtension()) {
        // Extensions read the root size under its plain name and have no use for
        // the status.
        encoder.encode("rootFontSize", m_fontSize);
        return;
    }
    encoder.encode("status", m_status);
    encoder.encode("remRootFontSize", m_fontSize);
}

} // namespace Quendle
