#pragma once

#include <Quendle/Decoder.h>

namespace Moxary {

// The options for JSON a design tool's export wrote on this machine: dates as in the service's
// JSON, and, with the flag, the model decoders told that the objects come from an import.
Quendle::DecoderOptions importDecoderOptions(bool fromImportSource);

} // namespace Moxary
