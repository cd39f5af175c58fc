/*
 * Sets up an area for vertical-only scrolling, resizing its document with the area.
 */
#include "ScrollArea+Vertical.h"

namespace Moxary {

void setUpVerticalScrolling(QScrollArea* area)
{
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
}

} // namespace Moxary
