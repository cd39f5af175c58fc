#pragma once

#include <cstddef>

namespace Brindlet {

class Layer;

// Orders symbol masters so that the ones whose instances carry the most overrides, then the
// largest, are treated first.
class SymbolComplexityController
{
public:
    struct Entry
    {
        float complexity = 0;
        Layer* symbol = nullptr;
    };

    static Entry complexityForSymbol(Layer& symbolMaster);
    // The overrides of the visible instances directly inside the master; nested groups are not
    // entered.
    static std::size_t overrideCountInSymbol(Layer& symbolMaster);
};

} // namespace Brindlet
