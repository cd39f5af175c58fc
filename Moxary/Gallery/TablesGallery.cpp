/*
 * Builds one gallery page with a hover-selecting single-column table and a fully expanded outline
 * side by side, and two workflow status cells below them. The table's model holds only empty
 * items. Each visible row is a Row set as that row's index widget, and it paints its own title
 * plus a pressed or focused background. Row takes those two flags through its TableViewCell
 * overrides.
 */
#include "GallerySection.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Tables/OutlineView.h>
#include <Moxary/Views/Tables/TableView.h>
#include <Moxary/Views/Tables/TableViewCell.h>
#include <Moxary/Views/Tables/WorkflowStatusCell.h>

#include <Quendle/WorkflowStatus.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QPainter>
#include <QStandardItemModel>

namespace {

using namespace Moxary;

// A row view with the pressed and highlighted looks.
class Row : public QWidget, public TableViewCell
{
public:
    Row(QString title, QWidget* parent)
        : QWidget(parent)
        , m_title(std::move(title))
    { }

    bool isClicked() const override { return m_clicked; }
    void setClicked(bool clicked) override
    {
        m_clicked = clicked;
        // Each setter repaints, so a change of state shows at once.
        update();
    }
    bool isFocused() const override { return m_focused; }
    void setFocused(bool focused) override
    {
        m_focused = focused;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_clicked || m_focused) {
            painter.setPen(Qt::NoPen);
            // When both flags are set the pressed look wins: the accent at 30% opacity rather than
            // the control background.
            painter.setBrush(m_clicked ? Colors::controlAccent().withAlpha(0.3).resolve()
                                       : Colors::controlBackgroundColor().resolve());
            // The inset of 4 on the sides and 1 at top and bottom keeps neighbouring highlighted
            // rows from touching.
            painter.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), pt(4), pt(4));
        }
        painter.setPen(Colors::labelColor().resolve());
        // The title is centred vertically, 12 points from the left edge.
        painter.drawText(rect().adjusted(int(pt(12)), 0, 0, 0), Qt::AlignVCenter, m_title);
    }

private:
    QString m_title;
    bool m_clicked = false;
    bool m_focused = false;
};

QWidget* tables(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    // Stretch factor 1 gives the spare height to the row of tables, leaving the status cells at
    // their fixed heights.
    column->addLayout(row, 1);

    auto* listModel = new QStandardItemModel(page);
    auto* list = makeSingleColumnTable<TableView>(page);
    list->setModel(listModel);
    list->setOptions(TableView::selectsOnHover | TableView::clickHandling);
    // Every row may be clicked.
    list->setShouldClickRow([](int) { return true; });
    const QString titles[] = { QStringLiteral("Workspace"), QStringLiteral("Projects"),
        QStringLiteral("Styleguides"), QStringLiteral("Members") };
    for (int i = 0; i < 4; ++i) {
        listModel->appendRow(new QStandardItem);
        list->setRowHeight(i, int(pt(32)));
        // The title comes from this widget alone; the model item under it holds no text.
        auto* cell = new Row(titles[i], list);
        list->setIndexWidget(listModel->index(i, 0), cell);
        // Row 1 shows the focused look and row 2 the pressed look, so both can be compared with
        // the two plain rows.
        cell->setFocused(i == 1);
        cell->setClicked(i == 2);
    }
    list->setMinimumSize(ptSize(220, 180));
    row->addWidget(list);

    auto* treeModel = new QStandardItemModel(page);
    auto* base = new QStandardItem(QStringLiteral("Base styleguide"));
    auto* child = new QStandardItem(QStringLiteral("Web"));
    child->appendRow(new QStandardItem(QStringLiteral("Marketing site")));
    base->appendRow(child);
    base->appendRow(new QStandardItem(QStringLiteral("iOS")));
    treeModel->appendRow(base);
    treeModel->appendRow(new QStandardItem(QStringLiteral("Archive")));
    auto* outline = new OutlineView(page);
    outline->setHeaderHidden(true);
    outline->setModel(treeModel);
    // Top-level items get no extra indentation; every deeper level gets 6 points more.
    outline->setAdditionalIndentation([](int level, const QModelIndex&) { return level == 0 ? 0.0 : pt(6); });
    outline->expandAll();
    outline->setMinimumSize(ptSize(220, 180));
    row->addWidget(outline);

    // Workflow status rows: one at rest with its count, one pressed with its remove button.
    for (const auto& [name, count, pressed] :
        { std::tuple { "In review", "12 screens", false }, std::tuple { "Approved", "3 screens", true } }) {
        auto* cell = new WorkflowStatusCell(std::make_shared<Quendle::WorkflowStatus>(
            Quendle::Identifier(), std::string(name), nullptr), page);
        cell->countTextField()->setPlainText(QString::fromLatin1(count));
        cell->setClicked(pressed);
        // Only the pressed row shows its remove button.
        cell->removeButton()->setVisible(pressed);
        cell->setFixedHeight(int(pt(36)));
        column->addWidget(cell);
    }
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(tables, "Tables and outlines", tables)
