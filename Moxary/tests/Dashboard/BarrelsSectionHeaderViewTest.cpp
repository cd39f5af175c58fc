/*
 * Exercises the drag-and-drop handling of a barrel section header: which indicator line shows for
 * each kind of drag, which drags it accepts, and what it asks its delegate to do on a drop. Drags
 * are simulated by sending enter and drop events straight to the widget, with payloads that carry
 * only the mime types the header checks. RecordingList acts as the delegate. It answers with a
 * settable dragging section and logs each call as text, so the whole call order can be compared at
 * once.
 */
#include <Moxary/Dashboard/Common/BarrelItem.h>
#include <Moxary/Dashboard/Common/BarrelsSectionHeaderView.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QLabel>
#include <QLayout>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

struct RecordingList : BarrelsSectionHeaderViewDelegate
{
    // Index of the section being dragged, if any; clearDraggingSectionIndex empties it.
    std::optional<int> dragging;
    std::vector<std::string> calls;
    std::optional<int> draggingSectionIndex() const override { return dragging; }
    void clearDraggingSectionIndex() override
    {
        dragging.reset();
        calls.push_back("clear");
    }
    bool moveDraggedBarrels(int toSection) override
    {
        calls.push_back("projects to " + std::to_string(toSection));
        return true;
    }
    void restoreCollapseStateOfDraggedSection() override { calls.push_back("restore"); }
    void reloadSection(int index) override { calls.push_back("reload " + std::to_string(index)); }
    bool moveSection(int from, int to) override
    {
        calls.push_back("section " + std::to_string(from) + " to " + std::to_string(to));
        return true;
    }
};

// The payload bytes do not matter; only the presence of each type is tested.
std::unique_ptr<QMimeData> dragOf(std::vector<QString> types)
{
    auto data = std::make_unique<QMimeData>();
    for (const QString& type : types)
        data->setData(type, "x");
    return data;
}

// Sends only an enter event; its acceptance tells whether the header would take the drag at that
// point.
bool drag(QWidget& target, const QMimeData& data, QPoint at)
{
    QDragEnterEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &move);
    return move.isAccepted();
}

bool drop(QWidget& target, const QMimeData& data)
{
    // A drop is preceded by an enter at the same point, as in a real drag, so the header has
    // already shown its line when the drop arrives.
    drag(target, data, { 10, 10 });
    QDropEvent event(QPointF(10, 10), Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &event);
    return event.isAccepted();
}

} // namespace

TEST(BarrelsSectionHeaderView, LinesShowWhereTheDropLands)
{
    BarrelsSectionHeaderView header;
    header.resize(600, 90);
    header.show();
    const auto projects = dragOf({ BarrelItem::pasteboardType() });
    const auto section = dragOf({ BarrelsSectionHeaderView::sectionPasteboardType() });
    const auto both = dragOf({ BarrelsSectionHeaderView::sectionPasteboardType(), BarrelItem::pasteboardType() });
    const auto other = dragOf({ QStringLiteral("text/plain") });

    // Projects dragged over the header show the bottom line, and a section drag shows the top line
    // instead.
    EXPECT_TRUE(drag(header, *projects, { 10, 10 }));
    EXPECT_TRUE(header.bottomLineBox()->isVisible());
    EXPECT_FALSE(header.topLineBox()->isVisible());
    EXPECT_TRUE(drag(header, *section, { 10, 10 }));
    EXPECT_TRUE(header.topLineBox()->isVisible());
    EXPECT_FALSE(header.bottomLineBox()->isVisible());
    // When both types are present, the projects' bottom line wins.
    EXPECT_TRUE(drag(header, *both, { 10, 10 }));
    EXPECT_TRUE(header.bottomLineBox()->isVisible());
    EXPECT_FALSE(drag(header, *other, { 10, 10 }));
    EXPECT_FALSE(header.topLineBox()->isVisible() || header.bottomLineBox()->isVisible());
    // Point 200 lies below the 90-high header, so the drag is refused there.
    EXPECT_FALSE(drag(header, *projects, { 10, 200 }));
    // Without an index the drop is refused, though the line showed.
    EXPECT_FALSE(drop(header, *projects));
    EXPECT_FALSE(header.bottomLineBox()->isVisible());
}

TEST(BarrelsSectionHeaderView, DropsGoToTheList)
{
    BarrelsSectionHeaderView header;
    RecordingList list;
    header.setDelegate(&list);
    header.setIndex(3);
    const auto projects = dragOf({ BarrelItem::pasteboardType() });
    const auto section = dragOf({ BarrelsSectionHeaderView::sectionPasteboardType() });
    // A project drop moves the dragged barrels to the header's index, 3.
    EXPECT_TRUE(drop(header, *projects));
    // No section drag in progress: refused.
    EXPECT_FALSE(drop(header, *section));
    list.dragging = 5;
    EXPECT_TRUE(drop(header, *section));
    // The section drop restores the dragged section's collapse state, clears the dragging index,
    // reloads section 5, then moves it from 5 to 2.
    EXPECT_EQ(list.calls, (std::vector<std::string> { "projects to 3", "restore", "clear", "reload 5", "section 5 to 2" }));
}

TEST(BarrelsSectionHeaderView, ConfigureResetsTheMarginButNotTheLines)
{
    BarrelsSectionHeaderView header;
    header.resize(600, 90);
    header.configure(QStringLiteral("Design"), QStringLiteral("All the apps"), BarrelsSectionHeaderView::State::normal);
    header.setHorizontalMargin(20);
    EXPECT_EQ(header.topLineBox()->geometry(), QRect(32, 0, 600 - 64, 2));
    header.configure(QStringLiteral("Design"), QStringLiteral("All the apps"), BarrelsSectionHeaderView::State::shortTitle);
    // The short-title state puts 47 of top margin above the title's container.
    EXPECT_EQ(header.titleTextField()->parentWidget()->layout()->contentsMargins(), QMargins(0, 47, 0, 0));
    // The lines keep the margin set before reconfiguring.
    EXPECT_EQ(header.topLineBox()->geometry().left(), 32);
    EXPECT_TRUE(header.descriptionTextField()->isHidden());
}
