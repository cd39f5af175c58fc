#include "SplitView.h"

#include <Moxary/Views/Kit/NamedColors.h>

namespace Moxary {

namespace {

// A divider of no thickness draws nothing: its grab area reaches into the panes beside it, which
// show through.
class Divider : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent*) override { }
};

} // namespace

SplitView::SplitView(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
    setHandleWidth(0);
    setChildrenCollapsible(false);
}

ColorRef SplitView::dividerColor()
{
    return Colors::separatorColor();
}

QSplitterHandle* SplitView::createHandle()
{
    return new Divider(orientation(), this);
}

} // namespace Moxary
