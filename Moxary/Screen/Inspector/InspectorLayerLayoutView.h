#pragma once

#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Snapshot;
class Barrel;
class Layout;
} // namespace Quendle

namespace Moxary {

class BarrelController;

// The auto-layout section: a small preview of how the layer arranges its children (the padding
// ring, three items, two gaps) beside the axis rows, then one row per padding side and the gap in
// the barrel's unit or rem, with the spacing tokens of that value. Hovering the ring or a gap asks
// for the padding or the gaps to be highlighted on the canvas.
class InspectorLayerLayoutView : public QWidget
{
    Q_OBJECT

public:
    // snapshot: where the design variables bound to the spacings are looked up; none without it.
    InspectorLayerLayoutView(const Quendle::Layout& layout, std::shared_ptr<Quendle::Barrel> barrel,
        const BarrelController* barrelController = nullptr, const Quendle::Snapshot* snapshot = nullptr,
        QWidget* parent = nullptr);

    // The preview's parts in its 96 × 96 square: the area inside the padding, the items, the gaps.
    struct Preview
    {
        QRectF content;
        std::vector<QRectF> items;
        std::vector<QRectF> gaps;
    };
    static Preview preview(const Quendle::Layout& layout);
    QWidget* previewView() const { return m_preview; }

    // "16px (small)"; none for a value that is not given.
    static std::optional<QString> spacingText(double value, const Quendle::Barrel& barrel,
        const BarrelController& controller, QString* toolTip = nullptr);

Q_SIGNALS:
    void paddingHighlighted(bool highlighted);
    void gapsHighlighted(bool highlighted);

private:
    QWidget* m_preview;
};

} // namespace Moxary
