/*
 * Scores a symbol master as 10000 per override of its direct visible instances, plus its frame's
 * width and height. Sizes only break ties between equal override counts unless they differ by
 * 10000 points or more.
 */
#include "SymbolComplexityController.h"

#include "Layer.h"

namespace Brindlet {

SymbolComplexityController::Entry SymbolComplexityController::complexityForSymbol(
    Layer& symbolMaster)
{
    // A master without a frame scores on its overrides alone.
    const Rect frame = symbolMaster.frame().value_or(Rect {});
    const double complexity = 10000.0 * static_cast<double>(overrideCountInSymbol(symbolMaster))
        + frame.width + frame.height;
    return Entry { static_cast<float>(complexity), &symbolMaster };
}

std::size_t SymbolComplexityController::overrideCountInSymbol(Layer& symbolMaster)
{
    std::size_t count = 0;
    for (Layer* layer : symbolMaster.layers()) {
        if (layer && layer->kind() == LayerKind::SymbolInstance && layer->isVisible())
            count += layer->overrideValueCount();
    }
    return count;
}

} // namespace Brindlet
