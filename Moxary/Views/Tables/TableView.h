#pragma once

#include <QTableView>

#include <functional>
#include <optional>

namespace Moxary {

class TableViewCell;

// The application's lists that are not collection views: a single-column table of row views with
// three behaviours that a list switches on one by one:
// - selectsOnHover: the row under the pointer is the selected row, also after the model resets;
// - clickHandling: a press on a clickable row shows the row view's pressed look, and `rowClicked`
//   is emitted when the button goes up over the same row (never for a press dragged elsewhere);
// - delegatesKeyDown: key presses go to the key handler first.
//
//     auto* list = makeSingleColumnTable<TableView>(this);
//     list->setOptions(TableView::selectsOnHover | TableView::clickHandling);
//     list->setShouldClickRow([](int) { return true; });
//     connect(list, &TableView::rowClicked, this, &Owner::open);
class TableView : public QTableView
{
    Q_OBJECT

public:
    enum Option { selectsOnHover = 1, clickHandling = 2, delegatesKeyDown = 4 };
    Q_DECLARE_FLAGS(Options, Option)

    explicit TableView(QWidget* parent = nullptr);

    Options options() const { return m_options; }
    void setOptions(Options options);

    // Whether a row takes clicks; none: every press gets the table's own handling.
    void setShouldClickRow(std::function<bool(int row)> shouldClick);
    // Asked before a row under the pointer becomes selected.
    void setShouldSelectRow(std::function<bool(int row)> shouldSelect);
    // With delegatesKeyDown: true or none stops the key, false passes it to the table.
    void setKeyDownHandler(std::function<std::optional<bool>(QKeyEvent*)> handler);

    bool shouldAcceptFirstResponder() const { return m_acceptsFocus; }
    void setShouldAcceptFirstResponder(bool accepts);

    // Selects exactly the row at a point of the viewport, unless there is none there, it is the
    // selected row already, or it is refused; the row views' highlights follow.
    void selectRow(QPoint point);
    // The row view of a row, when it plays the TableViewCell role.
    TableViewCell* cellAt(int row) const;
    std::optional<int> clickedRow() const { return m_clickedRow; }

    void setModel(QAbstractItemModel* model) override;

Q_SIGNALS:
    void rowClicked(int row);
    void clickedOutsideOfRows();
    void mouseExited();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void modelReset();
    int selectedRow() const;

    Options m_options = clickHandling;
    bool m_acceptsFocus = true;
    std::optional<int> m_clickedRow;
    std::function<bool(int)> m_shouldClickRow;
    std::function<bool(int)> m_shouldSelectRow;
    std::function<std::optional<bool>(QKeyEvent*)> m_keyDownHandler;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TableView::Options)

void configureSingleColumnTable(QTableView* table);

// A table of the given class as the lists use it: no headers, no grid, no spacing, the
// "backgroundColor" background and one column as wide as the table.
template<class T = TableView>
T* makeSingleColumnTable(QWidget* parent = nullptr)
{
    auto* table = new T(parent);
    configureSingleColumnTable(table);
    return table;
}

} // namespace Moxary
