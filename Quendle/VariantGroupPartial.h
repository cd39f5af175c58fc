#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {

class Decoder;
class VariantGroupScreen;

// A pushed update of a variant group: a new name, a new member list, or both. An absent member
// list differs from an empty one. Decode-only. Reached as VariantGroup::Partial.
struct VariantGroupPartial
{
    std::optional<std::string> name;
    std::optional<std::vector<std::shared_ptr<VariantGroupScreen>>> screens;

    static VariantGroupPartial decode(const Decoder& decoder);
};

} // namespace Quendle
