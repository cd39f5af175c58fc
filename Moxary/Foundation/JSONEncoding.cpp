/*
 * Builds the encoder options for model objects: dates always use the application's format, and
 * each flag that is set adds a true entry to userInfo under its coding key.
 */
#include "JSONEncoding.h"

namespace Moxary {

Quendle::EncoderOptions makeJSONEncoderOptions(bool forExtension, bool forStorybookSuggestion)
{
    Quendle::EncoderOptions options;
    options.dateStrategy = Quendle::DateEncodingStrategy::applicationFormat();
    if (forExtension)
        options.userInfo[Quendle::CodingUserInfoKey::forExtension().rawValue] = true;
    if (forStorybookSuggestion)
        options.userInfo[Quendle::CodingUserInfoKey::forStorybookSuggestion().rawValue] = true;
    return options;
}

} // namespace Moxary
