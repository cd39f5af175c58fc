#pragma once

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class Gradient;
} // namespace Quendle

namespace Moxary {

class BarrelController;
class InspectorColorView;

// One gradient fill of the selected layer: a vertical bar of the stops on the left (whatever the
// gradient's kind), one colour row per stop beside it, and a dot per stop on the bar. Hovering a
// row enlarges its dot and shows the stop's position. The rows' styleguide requests are the
// owner's, who wires `colorViews()` as it wires its other colour rows.
class InspectorGradientView : public QWidget
{
    Q_OBJECT

public:
    explicit InspectorGradientView(QWidget* parent = nullptr);
    ~InspectorGradientView() override;

    void configure(const std::shared_ptr<Quendle::Gradient>& gradient, const std::shared_ptr<Quendle::Barrel>& barrel,
        bool isEditable, const std::optional<QString>& restriction = std::nullopt,
        const BarrelController* barrelController = nullptr);

    // The length of the bar that the stops spread over: the rows' swatch areas, top to bottom.
    static qreal barLength(int stopCount);
    // A stop's position as its label shows it; none at or beyond the ends.
    static std::optional<QString> positionString(double position);

    const std::vector<InspectorColorView*>& colorViews() const { return m_colorViews; }
    QWidget* gradientBar() const;
    // The stop markers on the bar, in stop order; each keeps its "positionText", "focused" and
    // "dotScale" as properties.
    const std::vector<QWidget*>& gradientStopViews() const { return m_stopViews; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setRowFocused(InspectorColorView* row, bool focused);
    void placeStopViews();

    class Bar;
    class StopView;
    Bar* m_bar;
    std::vector<InspectorColorView*> m_colorViews;
    std::vector<QWidget*> m_stopViews;
    std::vector<double> m_positions;
    QWidget* m_rows;
};

} // namespace Moxary
