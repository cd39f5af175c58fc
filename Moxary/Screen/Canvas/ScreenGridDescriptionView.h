#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;

namespace Quendle {
class Grid;
class Snapshot;
} // namespace Quendle

namespace Moxary {

class ScreenGridRepresentationView;

// The grid popover's content: the schematic, "Grid" with its switch, and the grid's totals (total
// width and columns, or total height and rows). The owner keeps the preference and hears
// gridHiddenToggled.
class ScreenGridDescriptionView : public QWidget
{
    Q_OBJECT

public:
    ScreenGridDescriptionView(std::shared_ptr<Quendle::Grid> grid,
        std::shared_ptr<Quendle::Snapshot> snapshot, bool isGridHidden, QWidget* parent = nullptr);

    QCheckBox* gridSwitch() const { return m_gridSwitch; }
    void setGridHidden(bool hidden);
    // The property rows as (title, value), top to bottom.
    const std::vector<std::pair<QString, QString>>& properties() const { return m_properties; }

Q_SIGNALS:
    void gridHiddenToggled(bool hidden);

private:
    QCheckBox* m_gridSwitch;
    ScreenGridRepresentationView* m_representation;
    std::vector<std::pair<QString, QString>> m_properties;
};

} // namespace Moxary
