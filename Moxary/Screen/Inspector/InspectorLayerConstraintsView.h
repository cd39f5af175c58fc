#pragma once

#include "LayerConstraintsExample.h"

#include <QWidget>

class QVariantAnimation;

namespace Quendle {
class LayerConstraints;
}

namespace Moxary {

class Label;

// The constraints section: a small diagram of the layer in its parent (orange bars to the pinned
// edges, heavy edges for fixed sizes, chevrons on the sides that grow or shrink) beside the
// sentence that says the same. Pointing at the diagram plays the resizing once more.
class InspectorLayerConstraintsView : public QWidget
{
    Q_OBJECT

public:
    explicit InspectorLayerConstraintsView(const Quendle::LayerConstraints& constraints, QWidget* parent = nullptr);

    Label* descriptionLabel() const { return m_descriptionLabel; }
    QWidget* diagram() const { return m_diagram; }
    const LayerConstraintsExample& example() const { return m_example; }
    // The example box as drawn now, in the diagram's points.
    QRectF exampleRect() const;
    bool isAnimating() const { return m_animation != nullptr; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Snaps the example back to rest and lets it grow or shrink to its animated size; nothing
    // while a run is on.
    void animateExample();

    LayerConstraintsExample m_example;
    QWidget* m_diagram;
    Label* m_descriptionLabel;
    QVariantAnimation* m_animation = nullptr;
    double m_progress = 0;
};

} // namespace Moxary
