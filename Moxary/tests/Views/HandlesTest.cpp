/*
 * Checks two small controls. DragView is sized by its image, reports a press by signal and keeps
 * the press from its parent. ResizeIndicatorView's grip, preferred length and end constant scale
 * with magnification and orientation margin. It paints its grip as two lines with a transparent
 * gap.
 */
#include "ControlsTesting.h"

#include <Moxary/Views/Controls/DragView.h>
#include <Moxary/Views/Controls/ResizeIndicatorView.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::pixelOf;
using Moxary::Testing::sameColor;
using Moxary::Testing::transparentHost;

namespace {

// Counts the presses that reach it past its children.
class PressCounter : public QWidget
{
public:
    // Raised only when a press passes up from a child; a count of 0 shows the child took it.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace

TEST(DragView, PressIsReportedAndGoesNoFurther)
{
    PressCounter parent;
    // Parented to the counter, so Qt deletes it with the counter.
    auto* handle
        = new DragView(QStringLiteral("icSectionDrag"), Colors::secondaryLabelColor(), &parent);
    EXPECT_EQ(handle->sizeHint(), QSize(8, 14)) << "the image's size";
    handle->resize(handle->sizeHint());
    parent.show();
    QSignalSpy pressed(handle, &DragView::pressed);
    // Presses at the centre of the 8 × 14 handle.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(4, 7));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(parent.presses, 0);

    DragView silent(QStringLiteral("icSectionDrag"));
    silent.show();
    QTest::mousePress(&silent, Qt::LeftButton, {}, QPoint(4, 7)); // nobody listening: swallowed
}

TEST(ResizeIndicatorView, GripAndSizeFollowMagnificationAndMargin)
{
    struct Case
    {
        ResizeIndicatorView::Orientation orientation;
        qreal margin;
        qreal magnification;
        QSizeF grip;
        qreal along;
        qreal end;
    };
    // Horizontal at magnification 1: margin 6 and grip width 3 give a length of 6 + 3 + 6 = 15 and
    // an end constant of −6. Magnification 2 doubles every figure. The vertical case scales a
    // margin of 12 and a 12 × 3 grip by 0.5, giving 6 + 1.5 + 6 = 13.5.
    const Case cases[] = {
        { ResizeIndicatorView::Orientation::horizontal, 6, 1, { 3, 12 }, 15, -6 },
        { ResizeIndicatorView::Orientation::horizontal, 6, 2, { 6, 24 }, 30, -12 },
        { ResizeIndicatorView::Orientation::vertical, 12, 0.5, { 6, 1.5 }, 13.5, -6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.magnification);
        ResizeIndicatorView view(c.orientation);
        view.setOrientationMargin(c.margin);
        view.setMagnification(c.magnification);
        // Called twice, yet the expected figures are those of one call, so repeating it must not
        // compound them.
        view.updateSizeConstraints();
        view.updateSizeConstraints();
        EXPECT_EQ(view.gripRect().size(), c.grip);
        EXPECT_EQ(view.endConstant(), c.end);
        const int along = c.orientation == ResizeIndicatorView::Orientation::horizontal
            ? view.sizeHint().width()
            : view.sizeHint().height();
        // Preferred sizes are whole pixels, so 13.5 is checked as its rounding, 14.
        EXPECT_EQ(along, int(std::lround(c.along)));
    }
}

TEST(ResizeIndicatorView, DrawsTwoLinesWithAGapBetween)
{
    ResizeIndicatorView view(ResizeIndicatorView::Orientation::horizontal, &transparentHost());
    view.setMagnification(3);
    view.updateSizeConstraints();
    view.resize(view.sizeHint());
    // 9 × 36 grip starting 18 in: lines at x 18–21 and 24–27, gap 21–24.
    const QColor line = Colors::tertiaryLabelColor().resolve();
    EXPECT_TRUE(sameColor(pixelOf(view, { 19, 18 }), line));
    EXPECT_EQ(pixelOf(view, { 22, 18 }).alpha(), 0);
    EXPECT_TRUE(sameColor(pixelOf(view, { 25, 18 }), line));
    // x 5 lies in the 18-wide margin before the grip, which stays unpainted.
    EXPECT_EQ(pixelOf(view, { 5, 18 }).alpha(), 0);
}
