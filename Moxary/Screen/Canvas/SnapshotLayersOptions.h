#pragma once

#include <QFlags>

namespace Moxary {

// Which drawn elements make up for the magnification the layers view is shown at.
enum class MagnificationOption {
    labels = 1,
    lines = 2,
    layerFrames = 4,
    componentHeaders = 8,
};
Q_DECLARE_FLAGS(MagnificationOptions, MagnificationOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(MagnificationOptions)

inline constexpr MagnificationOptions defaultMagnificationOptions { MagnificationOption::labels,
    MagnificationOption::lines, MagnificationOption::componentHeaders };

enum class ComponentHighlightMode {
    highlightAllComponents,
    highlightConnectedComponents,
    highlightNotConnectedComponents,
    hideAllComponents,
};

inline bool isHighlightMode(ComponentHighlightMode mode)
{
    return mode != ComponentHighlightMode::hideAllComponents;
}

// The buttons of a component header.
enum class ButtonKind {
    navigate,
    variant,
    connectedComponent,
};

// Which part of the layers view the pointer was last over.
enum class MouseLocation {
    selectedLayer,
    canvas,
    top,
    right,
    bottom,
    left,
};

} // namespace Moxary
