#pragma once

#include <Quendle/Decoder.h>

namespace Quendle {

// Shared by every decoder of one top-level decode (internal to the library).
struct DecodingContext
{
    explicit DecodingContext(DecoderOptions options)
        : options(std::move(options))
        , fromImportSource(isFlagOn(this->options.userInfo, CodingUserInfoKey::fromImportSource()))
    { }

    DecoderOptions options;
    bool fromImportSource;
    detail::JsonHandle root; // the document's top-level value
};

} // namespace Quendle
