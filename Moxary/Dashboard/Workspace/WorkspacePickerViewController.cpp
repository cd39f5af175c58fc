/*
 * Lists the personal workspace in row 0 and then each given workspace by name, so workspace `i`
 * sits in row `i + 1`. A click on a row goes through pickRow, which emits `picked` with that
 * workspace's identifier, or with none for the personal row.
 */
#include "WorkspacePickerViewController.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Moxary {

WorkspacePickerViewController::WorkspacePickerViewController(
    Workspaces workspaces, std::optional<QString> selectedIdentifier, QObject* parent)
    : ViewController(parent)
    , m_workspaces(std::move(workspaces))
    , m_selected(std::move(selectedIdentifier))
{ }

void WorkspacePickerViewController::pickRow(int row)
{
    // Row 0 is the personal workspace, which has no organization identifier.
    if (row == 0) {
        Q_EMIT picked(std::nullopt);
        return;
    }
    // Rows past the end are ignored. With two workspaces, row 2 picks `m_workspaces[1]` and row 3
    // emits nothing.
    if (row > 0 && std::size_t(row) <= m_workspaces.size())
        Q_EMIT picked(m_workspaces[std::size_t(row) - 1].first);
}

QWidget* WorkspacePickerViewController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(6, 6, 6, 6);
    m_list = new QListWidget(view);
    m_list->setObjectName(QStringLiteral("workspaces"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->addItem(tr("Personal Workspace"));
    // With no selection, the personal row starts current. A selected identifier that matches no
    // workspace stays at -1, and then no row is made current.
    int selectedRow = m_selected ? -1 : 0;
    for (std::size_t index = 0; index < m_workspaces.size(); ++index) {
        m_list->addItem(m_workspaces[index].second);
        if (m_selected && *m_selected == m_workspaces[index].first)
            selectedRow = int(index) + 1;
    }
    if (selectedRow >= 0)
        m_list->setCurrentRow(selectedRow);
    // The list grows with its rows up to 10, then scrolls. Row 0 always exists, so its height hint
    // is used for every row; with a hint of 20 and 3 rows the height is 3 * 22 + 4 = 70.
    const int rows = std::min(m_list->count(), 10);
    m_list->setFixedSize(260, rows * (m_list->sizeHintForRow(0) + 2) + 4);
    // The clicked item is turned back into its row, so pickRow applies the same row-to-workspace
    // mapping as a programmatic pick.
    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { pickRow(m_list->row(item)); });
    layout->addWidget(m_list);
    return view;
}

} // namespace Moxary
