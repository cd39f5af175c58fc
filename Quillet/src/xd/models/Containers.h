#pragma once

#include "GroupNode.h"

#include <string_view>
#include <variant>

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xd::models {

// The four containers share one shape of record; they differ in their default name and in the
// record name that their decoding errors quote.
struct Group : GroupNode
{
    static constexpr std::string_view recordName = "Group";
    static constexpr std::string_view defaultName = "Group";
    static Group decode(json::Decoder& decoder);
    static Group makeDefault();
};

struct MaskGroup : GroupNode
{
    static constexpr std::string_view recordName = "MaskGroup";
    static constexpr std::string_view defaultName = "Mask Group";
    static MaskGroup decode(json::Decoder& decoder);
    static MaskGroup makeDefault();
};

struct RepeatGrid : GroupNode
{
    static constexpr std::string_view recordName = "RepeatGrid";
    static constexpr std::string_view defaultName = "Repeat Grid";
    static RepeatGrid decode(json::Decoder& decoder);
    static RepeatGrid makeDefault();
};

struct Symbol : GroupNode
{
    static constexpr std::string_view recordName = "Symbol";
    static constexpr std::string_view defaultName = "Symbol";
    static Symbol decode(json::Decoder& decoder);
    static Symbol makeDefault();
};

// A container node, chosen by "subType".
struct Container
{
    std::variant<Group, MaskGroup, RepeatGrid, Symbol> value;

    static Container decode(json::Decoder& decoder);
    const GroupNode& node() const;
};

} // namespace Quillet::xd::models
