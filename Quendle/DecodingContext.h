#pragma once

#include <Quendle/Decoder.h>
#include <Quendle/LayerArena.h>

#include <cstddef>
#include <cstdint>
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

    // The keys of one object, read off the parse tree once, so that a lookup compares short
    // records instead of stepping through the tree. One per nesting depth: decoding is depth
    // first, so the object a level is reading stays indexed while its values are decoded; a
    // decoder that comes back to an object after another took its level indexes it again.
    struct Member
    {
        const char* key;
        std::uint32_t keyLength;
        std::uint32_t tag;
        std::size_t value; // where the value sits in the parsed document
    };
    struct KeyIndex
    {
        static constexpr std::size_t none = static_cast<std::size_t>(-1);
        std::size_t object = none; // where the indexed object sits in the parsed document
        std::vector<Member> members;
        // One bit per member's tag: a key whose bit is clear is certainly absent, which is the
        // answer to most lookups of optional keys.
        std::uint64_t tagMask = 0;
    };

    DecoderOptions options;
    bool fromImportSource;
    detail::JsonHandle root; // the document's top-level value
    mutable std::vector<Level> lastRead; // by nesting depth; 0 is the top-level value
    mutable std::vector<KeyIndex> keyIndexes; // by nesting depth, grown on demand
    // Where the document's layers are cut from; made by the first layer.
    mutable LayerArena::Owner layerArena;
};

} // namespace Quendle
