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
    ~TableFixture() override { delete table; }

    QPoint centreOf(int row) const { return QPoint(100, row * 20 + 10); }
    void send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent event(type, at, table->viewport()->mapToGlobal(at),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &event);
    }
    Cell* cell(int row) const { return static_cast<Cell*>(table->cellAt(row)); }
    int selected() const
    {
        const auto rows = table->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }

    QStandardItemModel model;
    TableView* table = nullptr;
};

} // namespace

TEST_F(TableFixture, HoverSelectsTheRowUnderThePointerUnlessRefused)
{
    table->setOptions(TableView::selectsOnHover);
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
    table->setShouldClickRow([](int row) { return row != 4; });
    QSignalSpy clicked(table, &TableView::rowClicked);
    QSignalSpy outside(table, &TableView::clickedOutsideOfRows);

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
    EXPECT_FALSE(table->clickedRow());

    // A row that takes no clicks gets the table's own handling: it is selected.
    send(QEvent::MouseButtonPress, centreOf(4), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, centreOf(4));
    EXPECT_EQ(selected(), 4);
    EXPECT_EQ(clicked.size(), 1);

    send(QEvent::MouseButtonPress, QPoint(100, 250), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(100, 250));
    EXPECT_EQ(outside.size(), 1);

    // Without click handling the click is reported on the press.
    table->setOptions({});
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
    EXPECT_EQ(table->currentIndex().row(), 0);
    answer = true;
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 0);
    answer = false;
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 1);
}
