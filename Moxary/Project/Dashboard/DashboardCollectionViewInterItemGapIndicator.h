#pragma once

#include <QWidget>

namespace Moxary {

class Box;

// The gap between two thumbnails where dragged screens would land: a 2-point line in the accent
// colour down its middle, 40 points free at its top and bottom. The dashboard gives it the gap's
// frame.
class DashboardCollectionViewInterItemGapIndicator : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal lineWidth = 2;
    static constexpr qreal verticalInset = 40;

    explicit DashboardCollectionViewInterItemGapIndicator(QWidget* parent = nullptr);

    Box* separator() const { return m_separator; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Box* m_separator = nullptr;
};

} // namespace Moxary
