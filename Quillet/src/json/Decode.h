#pragma once

#include "BufferedDecoder.h"
#include "DecodeResult.h"
#include "TextDecoder.h"

#include <string_view>

namespace Quillet::json {

// Decodes one whole message as one record T (T::decode(Decoder&)); only whitespace may follow.
template <class T> DecodeResult<T> decodeText(std::string_view text)
{
    TextDecoder decoder(text);
    try {
        T value = T::decode(decoder);
        decoder.finish();
        return value;
    } catch (DecodeError& error) {
        decoder.locate(error);
        return error;
    }
}

// Decodes a record from a buffered value (no position in failures).
template <class T> DecodeResult<T> decodeBuffered(BufferedValue value)
{
    BufferedDecoder decoder(std::move(value));
    try {
        return T::decode(decoder);
    } catch (DecodeError& error) {
        return error;
    }
}

// Reads one whole JSON text into a value, under the nesting budget.
DecodeResult<BufferedValue> parseText(std::string_view text);

} // namespace Quillet::json
