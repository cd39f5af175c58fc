/*
 * Parses one whole JSON text into a buffered value, returning any failure with its text position
 * attached.
 */
#include "Decode.h"

namespace Quillet::json {

DecodeResult<BufferedValue> parseText(std::string_view text)
{
    TextDecoder decoder(text);
    try {
        BufferedValue value = decoder.readValue();
        decoder.finish();
        return value;
    } catch (DecodeError& error) {
        decoder.locate(error);
        return error;
    }
}

} // namespace Quillet::json
