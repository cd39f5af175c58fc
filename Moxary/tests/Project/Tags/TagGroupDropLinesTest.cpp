/*
 * Checks how TagGroupView answers drags of groups and of tags. A group drag over the upper half
 * shows the top drop line and over the lower half the bottom one; leaving or dropping hides the
 * line, and a drop calls the group handler with whether it landed below. A view set to refuse
 * group drops shows no line and calls no handler, yet still accepts a tag drag. dragOver sends one
 * drag-enter of a given type and reports whether it was accepted and which line shows.
 */
#include <Moxary/Project/Tags/TagGroupView.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Whether the drag was accepted, plus the visibility of each drop line right after it.
struct Outcome
{
    bool accepted;
    bool top;
    bool bottom;
};

Outcome dragOver(TagGroupView& view, const QString& type, QPoint at)
{
    QMimeData data;
    // The payload names a group that is not this view's; only the type decides how the view
    // answers.
    data.setData(type, "g9");
    // The application delivers moves only after an enter, which answers the same.
    QDragEnterEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&view, &move);
    // isVisibleTo(&view) asks whether the line would show relative to the view, independent of the
    // window's own state.
    return { move.isAccepted(), view.topDropLine()->isVisibleTo(&view), view.bottomDropLine()->isVisibleTo(&view) };
}

} // namespace

TEST(TagGroupDropLines, AGroupDragMarksTheHalfItWouldLandIn)
{
    TagGroupView::Group group;
    group.identifier = Quendle::Identifier("g1");
    group.name = QStringLiteral("Devices");
    TagGroupView view(group, true, TagGroupView::AddTagButtonDisplay::never);
    view.resize(300, 60);
    view.show();
    std::vector<bool> dropsBelow;
    // The group handler records each drop's "below" flag; the tag handler refuses.
    view.setDropHandlers([&](bool below) { dropsBelow.push_back(below); return true; }, [](int) { return false; });

    const QString groupType = TagGroupView::tagGroupPasteboardType();
    // The view is 60 high: y 10 is the upper half, y 30 is exactly halfway and counts as below, y
    // 55 is the lower half, and y 90 is outside, so it is refused and shows no line.
    const struct {
        const char* name;
        QPoint at;
        bool accepted, top, bottom;
    } cases[] = {
        { "upper half", { 100, 10 }, true, true, false },
        { "the middle counts as below", { 100, 30 }, true, false, true },
        { "lower half", { 100, 55 }, true, false, true },
        { "outside the box", { 100, 90 }, false, false, false },
    };
    for (const auto& c : cases) {
        const Outcome outcome = dragOver(view, groupType, c.at);
        EXPECT_EQ(outcome.accepted, c.accepted) << c.name;
        EXPECT_EQ(outcome.top, c.top) << c.name;
        EXPECT_EQ(outcome.bottom, c.bottom) << c.name;
    }

    // Leaving after a drag over the upper half must clear the top line it showed.
    dragOver(view, groupType, { 100, 10 });
    QDragLeaveEvent leave;
    QApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(view.topDropLine()->isVisibleTo(&view)) << "leaving hides the line";

    QMimeData data;
    data.setData(groupType, "g9");
    // Dropping at y 50 calls the group handler once with below = true.
    dragOver(view, groupType, { 100, 50 });
    QDropEvent drop(QPointF(100, 50), Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&view, &drop);
    EXPECT_EQ(dropsBelow, std::vector<bool> { true });
    EXPECT_FALSE(view.bottomDropLine()->isVisibleTo(&view)) << "dropping hides the line";
}

TEST(TagGroupDropLines, TheDefaultGroupTakesNoGroupButStillTakesTags)
{
    TagGroupView::Group group;
    group.identifier = Quendle::Identifier("g0");
    TagGroupView view(group, true, TagGroupView::AddTagButtonDisplay::never);
    view.resize(300, 60);
    view.show();
    int groupDrops = 0;
    view.setDropHandlers([&](bool) { ++groupDrops; return true; }, [](int) { return true; });
    // Though the group handler would accept, the refusal must win.
    view.setRefusesGroupDrops(true);

    const Outcome overDefault = dragOver(view, TagGroupView::tagGroupPasteboardType(), { 100, 10 });
    EXPECT_FALSE(overDefault.accepted);
    EXPECT_FALSE(overDefault.top || overDefault.bottom);
    QMimeData data;
    data.setData(TagGroupView::tagGroupPasteboardType(), "g9");
    dragOver(view, TagGroupView::tagGroupPasteboardType(), { 100, 10 });
    QDropEvent drop(QPointF(100, 10), Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&view, &drop);
    // The drop never reaches the group handler.
    EXPECT_EQ(groupDrops, 0);

    // Tag drags are answered apart from group drags, so the refusal does not touch them.
    EXPECT_TRUE(dragOver(view, TagGroupView::tagPasteboardType(), { 100, 40 }).accepted);
}
