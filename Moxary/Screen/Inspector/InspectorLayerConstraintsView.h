#pragma once

#include <QWidget>

namespace Quendle {
class LayerConstraints;
}

namespace Moxary {

class Label;

// The constraints section: a small diagram of the layer in its parent (orange bars to the pinned
// edges, heavy edges for fixed sizes) beside the sentence that says the same.
class InspectorLayerConstraintsView : public QWidget
{
    Q_OBJECT

public:
    explicit InspectorLayerConstraintsView(const Quendle::LayerConstraints& constraints, QWidget* parent = nullptr);

    Label* descriptionLabel() const { return m_descriptionLabel; }
    QWidget* diagram() const { return m_diagram; }

    QSize sizeHint() const override;

private:
    QWidget* m_diagram;
    Label* m_descriptionLabel;
};

} // namespace Moxary
