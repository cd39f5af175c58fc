#pragma once

#include <Quendle/Decoder.h>
#include <Quendle/LayerArena.h>

#include <cstddef>
#include <vector>

namespace Quendle {

// Shared by every decoder of one top-level decode (internal to the library).
struct DecodingContext
{
    explicit DecodingContext(DecoderOptions options)
        : options(std::move(options))
        , fromImportSource(isFlagOn(this->options.userInfo, CodingUserInfoKey::fromImportSource()))
        , lastRead(Decoder::maxNestingDepth + 2)
    { }

    // The value last read at one nesting level: where it sits in the parsed document and, inside
    // an array, its index (inside an object its key sits just before it). Decoding is depth first,
    // so these levels are normally the ancestors of any value raising an error; a level that has
    // moved on since is noticed (the value there no longer contains the failing one) and found
    // again by scanning.
    struct Level
    {
        std::size_t position = 0;
        std::size_t index = 0;
    };

    DecoderOptions options;
    bool fromImportSource;
    detail::JsonHandle root; // the document's top-level value
    mutable std::vector<Level> lastRead; // by nesting depth; 0 is the top-level value
    // Where the document's layers are cut from; made by the first layer.
    mutable LayerArena::Owner layerArena;
};

} // namespace Quendle
