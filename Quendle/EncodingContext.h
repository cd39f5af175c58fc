#pragma once

#include <Quendle/Encoder.h>

namespace Quendle {

// Shared by every encoder of one top-level encode (internal to the library).
struct EncodingContext
{
    explicit EncodingContext(EncoderOptions options)
        : options(std::move(options))
        , forExtension(isFlagOn(this->options.userInfo, CodingUserInfoKey::forExtension()))
        , forStorybookSuggestion(
              isFlagOn(this->options.userInfo, CodingUserInfoKey::forStorybookSuggestion()))
    { }

    EncoderOptions options;
    const void* root = nullptr; // the top-level JSON value
    bool forExtension;
    bool forStorybookSuggestion;
};

} // namespace Quendle
