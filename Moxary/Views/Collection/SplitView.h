#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QSplitter>

namespace Moxary {

// The split view of every split-view window: dividers of no thickness (so nothing of them shows;
// dividerColor() is the separator colour for panes that draw an edge of their own). The grab area
// of a divider still reaches a few pixels into its neighbours, so it can be dragged.
class SplitView : public QSplitter
{
    Q_OBJECT

public:
    explicit SplitView(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Always 0, whatever handle width is set.
    int dividerThickness() const { return 0; }
    static ColorRef dividerColor();

protected:
    QSplitterHandle* createHandle() override;
};

} // namespace Moxary
