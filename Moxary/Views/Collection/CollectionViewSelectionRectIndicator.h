#pragma once

#include "CollectionViewCell.h"

namespace Moxary {

// The rubber-band rectangle while the user drags out a selection: a faint fill with a stronger
// border in the control background colour. It fills whatever frame it is given and never takes the
// mouse. CollectionViewBase shows one of its own during a rubber-band drag.
class CollectionViewSelectionRectIndicator : public CollectionViewCell
{
    Q_OBJECT

public:
    explicit CollectionViewSelectionRectIndicator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Moxary
