#pragma once

#include <QWidget>

namespace Moxary {

class Box;

// The thin vertical bar in the accent colour shown in the gap between two items while an item is
// dragged to a new place in the colour and text-style grids. The bar is 2 × 48, centred
// horizontally, 12 below the indicator's top; the layout gives the indicator its frame.
class CollectionViewInterItemGapIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit CollectionViewInterItemGapIndicator(QWidget* parent = nullptr);

    Box* separator() const { return m_separator; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Box* m_separator = nullptr;
};

} // namespace Moxary
