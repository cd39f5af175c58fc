/*
 * Builds decoder options using the application date format, and sets the from-import-source
 * user-info flag only when asked.
 */
#include "ImportDecoderOptions.h"

#include <Quendle/CodingFlags.h>

namespace Moxary {

Quendle::DecoderOptions importDecoderOptions(bool fromImportSource)
{
    Quendle::DecoderOptions options;
    options.dateStrategy = Quendle::DateDecodingStrategy::applicationFormat();
    if (fromImportSource)
        options.userInfo[Quendle::CodingUserInfoKey::fromImportSource().rawValue] = true;
    return options;
}

} // namespace Moxary
