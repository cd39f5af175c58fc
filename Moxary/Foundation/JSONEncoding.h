#pragma once

#include <Quendle/Encoder.h>

namespace Moxary {

// The encoder settings that code extensions and the Storybook matcher receive model objects with:
// dates in the API's format, and the flag that makes model types encode the form meant for them.
//
//     const auto json = Quendle::encodeToJSON(component, makeJSONEncoderOptions(true, false));
Quendle::EncoderOptions makeJSONEncoderOptions(bool forExtension, bool forStorybookSuggestion);

} // namespace Moxary
