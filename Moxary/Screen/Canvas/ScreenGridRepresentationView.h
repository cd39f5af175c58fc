#pragma once

#include <QWidget>

#include <memory>

class QLabel;

namespace Quendle {
class Grid;
class Snapshot;
} // namespace Quendle

namespace Moxary {

// A schematic of a layout grid: one sample column and row with their gutters, and the four values
// beside them in the project's unit.
class ScreenGridRepresentationView : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenGridRepresentationView(QWidget* parent = nullptr);

    // The snapshot gives the unit and the density scale of the values.
    void setGrid(std::shared_ptr<Quendle::Grid> grid, std::shared_ptr<Quendle::Snapshot> snapshot);

    QLabel* columnWidthLabel() const { return m_columnWidth; }
    QLabel* columnGutterLabel() const { return m_columnGutter; }
    QLabel* rowHeightLabel() const { return m_rowHeight; }
    QLabel* rowGutterLabel() const { return m_rowGutter; }

    // A value of the grid as its labels show it: divided by the density scale, in the unit.
    static QString valueText(double value, const Quendle::Snapshot* snapshot);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutLabels();

    std::shared_ptr<Quendle::Grid> m_grid;
    std::shared_ptr<Quendle::Snapshot> m_snapshot;
    QLabel* m_columnWidth;
    QLabel* m_columnGutter;
    QLabel* m_rowHeight;
    QLabel* m_rowGutter;
};

} // namespace Moxary
