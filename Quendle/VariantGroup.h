#pragma once

#include <Quendle/Identifier.h>
#include <Quendle/VariantGroupPartial.h>
#include <Quendle/VariantGroupScreen.h>

#include <memory>
#include <string>
#include <vector>

namespace Quendle {

class Decoder;

// The screens of a project that are variants of one design, each with its variant name. Members
// name their screens by identifier only; the project links each screen to its group. Decode-only.
class VariantGroup
{
public:
    using Screen = VariantGroupScreen;
    using Partial = VariantGroupPartial;

    VariantGroup(
        Identifier identifier, std::string name, std::vector<std::shared_ptr<Screen>> screens);

    // A missing "screens" gives an empty group. Groups in imported JSON get a local identifier.
    static std::shared_ptr<VariantGroup> decode(const Decoder& decoder);

    Identifier identifier;
    std::string name;
    std::vector<std::shared_ptr<Screen>> screens;
};

} // namespace Quendle
