#include "SplitView.h"

#include <Moxary/Views/Kit/NamedColors.h>

#include <QPainter>

namespace Moxary {

namespace {

class Divider : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), SplitView::dividerColor().resolve());
    }
};

} // namespace

SplitView::SplitView(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
    setHandleWidth(0);
    setChildrenCollapsible(false);
}

ColorRef SplitView::dividerColor() { return Colors::separatorColor(); }

QSplitterHandle* SplitView::createHandle() { return new Divider(orientation(), this); }

} // namespace Moxary
