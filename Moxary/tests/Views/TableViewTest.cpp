/*
 * Drives a single-column TableView and an OutlineView with synthesised mouse, key and context-menu
 * events, and checks their selection, click, key and menu hooks. The table fixture fills five
 * 20-pixel rows, each with a Cell that records the clicked and focused flags the table sets on it,
 * so hover and press handling can be watched row by row. send delivers raw events to the viewport,
 * which is where the table receives mouse input. selected reduces the selection to a single row or
 * −1.
 */
#include <Moxary/Views/Tables/TableView.h>
#include <Moxary/Views/Tables/TableViewCell.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// The cell only stores the two flags; the table calls the setters and the tests read them back.
class Cell : public QWidget, public TableViewCell
{
public:
    bool isClicked() const override { return m_clicked; }
    void setClicked(bool clicked) override { m_clicked = clicked; }
    bool isFocused() const override { return m_focused; }
    void setFocused(bool focused) override { m_focused = focused; }

private:
    bool m_clicked = false;
    bool m_focused = false;
};

struct TableFixture : ::testing::Test
{
    TableFixture()
    {
        for (int row = 0; row < 5; ++row)
            model.appendRow(new QStandardItem(QStringLiteral("Row %1").arg(row)));
        table = makeSingleColumnTable<TableView>();
        table->setModel(&model);
        for (int row = 0; row < 5; ++row) {
            table->setRowHeight(row, 20);
            table->setIndexWidget(model.index(row, 0), new Cell);
        }
        table->resize(200, 300);
        table->show();
    }
    // The table is deleted in the destructor body, which runs before the model member is
    // destroyed, so the table never outlives its model.
    ~TableFixture() override { delete table; }

    // Row r's centre with 20-pixel rows starting at y 0; for example, row 3 is at y 70. x 100 is
    // the middle of the 200-wide table.
    QPoint centreOf(int row) const { return QPoint(100, row * 20 + 10); }
    void send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        // A move names no button as its cause, while a press or release names the left one.
        // buttons holds what is down after the event, so a release passes none.
        QMouseEvent event(type, at, table->viewport()->mapToGlobal(at),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &event);
    }
    Cell* cell(int row) const { return static_cast<Cell*>(table->cellAt(row)); }
    int selected() const
    {
        const auto rows = table->selectionModel()->selectedRows();
        // Returns −1 for no selection or for several rows, so a check for one row fails in either
        // case.
        return rows.size() == 1 ? rows.first().row() : -1;
    }

    QStandardItemModel model;
    TableView* table = nullptr;
};

} // namespace

TEST_F(TableFixture, HoverSelectsTheRowUnderThePointerUnlessRefused)
{
    table->setOptions(TableView::selectsOnHover);
    // Row 2 refuses selection, so hovering it keeps row 1 selected and focused.
    table->setShouldSelectRow([](int row) { return row != 2; });
    send(QEvent::MouseMove, centreOf(1));
    EXPECT_EQ(selected(), 1);
    EXPECT_TRUE(cell(1)->isFocused());
    send(QEvent::MouseMove, centreOf(2));
    EXPECT_EQ(selected(), 1) << "a refused row leaves the selection";
    EXPECT_TRUE(cell(1)->isFocused());
    send(QEvent::MouseMove, centreOf(3));
    EXPECT_EQ(selected(), 3);
    EXPECT_FALSE(cell(1)->isFocused());
    EXPECT_TRUE(cell(3)->isFocused());
}

TEST_F(TableFixture, ClickIsReportedOnlyWhenReleasedOverThePressedRow)
{
    // Row 4 takes no clicks, so it falls back to the table's own selection.
    table->setShouldClickRow([](int row) { return row != 4; });
    QSignalSpy clicked(table, &TableView::rowClicked);
    QSignalSpy outside(table, &TableView::clickedOutsideOfRows);

    // While pressed, the cell shows its clicked look. The row is not selected, since the click is
    // reported instead.
    send(QEvent::MouseButtonPress, centreOf(1), Qt::LeftButton);
    EXPECT_TRUE(cell(1)->isClicked());
    EXPECT_EQ(selected(), -1) << "a clickable row is not selected by the table";
    send(QEvent::MouseButtonRelease, centreOf(1));
    EXPECT_FALSE(cell(1)->isClicked());
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);

    send(QEvent::MouseButtonPress, centreOf(2), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, centreOf(3));
    EXPECT_FALSE(cell(2)->isClicked());
    EXPECT_EQ(clicked.size(), 1) << "dragged off: no click";
    // A press released over another row leaves no pending clicked row.
    EXPECT_FALSE(table->clickedRow());

    // A row that takes no clicks gets the table's own handling: it is selected.
    send(QEvent::MouseButtonPress, centreOf(4), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, centreOf(4));
    EXPECT_EQ(selected(), 4);
    EXPECT_EQ(clicked.size(), 1);

    // y 250 lies below the fifth row, which ends at y 100.
    send(QEvent::MouseButtonPress, QPoint(100, 250), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(100, 250));
    EXPECT_EQ(outside.size(), 1);

    // Without click handling the click is reported on the press.
    table->setOptions({});
    // With no options, the press itself emits rowClicked and the release adds nothing.
    send(QEvent::MouseButtonPress, centreOf(0), Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 2);
    send(QEvent::MouseButtonRelease, centreOf(0));
    EXPECT_EQ(clicked.size(), 2);
}

TEST_F(TableFixture, KeysGoToTheHandlerFirst)
{
    table->setFocus();
    table->setCurrentIndex(model.index(0, 0));
    table->setOptions(TableView::delegatesKeyDown);
    std::optional<bool> answer; // a handler that does not answer: the key goes no further
    table->setKeyDownHandler([&](QKeyEvent*) { return answer; });
    QTest::keyClick(table, Qt::Key_Down);
    // A nullopt answer swallows the key, true means the key was handled, and only false lets the
    // table move the current row.
    EXPECT_EQ(table->currentIndex().row(), 0);
    answer = true;
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 0);
    answer = false;
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 1);
}

#include <Moxary/Views/Tables/OutlineView.h>

#include <QContextMenuEvent>
#include <QMenu>

TEST(OutlineView, IndentationSumsEveryLevelForTheRowsOwnIndex)
{
    QStandardItemModel model;
    auto* top = new QStandardItem(QStringLiteral("top"));
    auto* middle = new QStandardItem(QStringLiteral("middle"));
    auto* leaf = new QStandardItem(QStringLiteral("leaf"));
    middle->appendRow(leaf);
    top->appendRow(middle);
    model.appendRow(top);
    OutlineView outline;
    outline.setModel(&model);
    outline.expandAll();
    outline.resize(300, 200);
    outline.show();

    // The callback is asked once per level, from 0 to the row's depth, always with the row's own
    // index, and the answers are summed: 4 + 8 + 12 = 24 for the leaf at depth 2.
    const QModelIndex leafIndex = leaf->index();
    std::vector<std::pair<int, QModelIndex>> asked;
    outline.setAdditionalIndentation([&](int level, const QModelIndex& index) {
        asked.emplace_back(level, index);
        return qreal(level + 1) * 4;
    });
    // QTreeView::visualRect bypasses the override, giving the unshifted rectangle to compare
    // against.
    const QRect plain = outline.QTreeView::visualRect(leafIndex);
    asked.clear();
    EXPECT_EQ(outline.additionalIndentation(leafIndex), 4 + 8 + 12);
    ASSERT_EQ(asked.size(), 3u);
    for (int level = 0; level < 3; ++level) {
        EXPECT_EQ(asked[size_t(level)].first, level);
        EXPECT_EQ(asked[size_t(level)].second, leafIndex);
    }
    const QRect shifted = outline.visualRect(leafIndex);
    // The shift moves only the left edge, so the rectangle narrows by 24.
    EXPECT_EQ(shifted.left(), plain.left() + 24);
    EXPECT_EQ(shifted.right(), plain.right());
    EXPECT_EQ(outline.additionalIndentation(QModelIndex()), 0);
}

TEST(OutlineView, KeysAndMenusMayBeTheOwners)
{
    QStandardItemModel model;
    for (int row = 0; row < 3; ++row)
        model.appendRow(new QStandardItem(QStringLiteral("Row %1").arg(row)));
    OutlineView outline;
    outline.setModel(&model);
    outline.resize(300, 200);
    outline.show();
    outline.setFocus();
    outline.setCurrentIndex(model.index(0, 0));
    // A handler that answers nothing still lets the outline move until key events are overridden;
    // after that, the same answer swallows the key.
    outline.setKeyDownHandler([](QKeyEvent*) { return std::optional<bool>(); });
    QTest::keyClick(&outline, Qt::Key_Down);
    EXPECT_EQ(outline.currentIndex().row(), 1) << "without overriding, the outline moves";
    outline.setOverridesKeyEvents(true);
    QTest::keyClick(&outline, Qt::Key_Down);
    EXPECT_EQ(outline.currentIndex().row(), 1);

    QPointer<QMenu> shown;
    std::vector<QModelIndex> asked;
    // The provider is asked with the row under the pointer, or with an invalid index when the
    // pointer is below the rows. Returning null shows no menu.
    outline.setMenuProvider([&](const QModelIndex& index) -> QMenu* {
        asked.push_back(index);
        if (!index.isValid())
            return nullptr;
        shown = new QMenu;
        return shown;
    });
    const QPoint onRow = outline.visualRect(model.index(2, 0)).center();
    QContextMenuEvent onRowEvent(QContextMenuEvent::Mouse, onRow, outline.viewport()->mapToGlobal(onRow));
    QApplication::sendEvent(outline.viewport(), &onRowEvent);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], model.index(2, 0));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    shown->close();
    // y 190 lies below the three rows of the 200-high outline.
    QContextMenuEvent below(QContextMenuEvent::Mouse, QPoint(10, 190), outline.viewport()->mapToGlobal(QPoint(10, 190)));
    QApplication::sendEvent(outline.viewport(), &below);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[1].isValid());
}
