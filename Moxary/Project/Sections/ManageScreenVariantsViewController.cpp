/*
 * Builds and runs the variant-list popover: a scroll area of fixed-height rows, each with a drag
 * handle, a name field and a remove button, above a Done button. User actions only emit signals
 * (moveVariant, renameVariant, removeVariant, willClose and closeRequested), and the owner answers
 * by calling setVariants, which rebuilds every row through reload. Handlers find their row when
 * they fire by walking parents up to an entry of m_rows, so they stay right after rebuilds. A drag
 * starts in the event filter on a handle and marks the dragged row, and the drop handlers turn the
 * pointer's height into a gap with dropGap and a destination with moveDestination.
 */
#include "ManageScreenVariantsViewController.h"

#include <Moxary/Controllers/Components/VariantGroupNotifications.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <Quendle/VariantGroupScreen.h>

#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Moxary {

namespace {

// Each row's fixed height; dropGap and contentHeight derive positions from it, so rows must keep
// exactly this height for drops to map to the right gap.
constexpr int rowHeight = 30;

} // namespace

ManageScreenVariantsViewController::ManageScreenVariantsViewController(Variants variants, QWidget* parent)
    : QWidget(parent)
    , m_variants(std::move(variants))
{
    setObjectName(QStringLiteral("manageScreenVariants"));
    setFixedWidth(216);
    setAcceptDrops(true);
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // The stretch stays last: reload inserts rows at indexes 0 to n-1 ahead of it, so rows pack at
    // the top.
    m_listLayout->addStretch(1);
    scrollArea->setWidget(m_list);

    m_doneButton = new Button(this);
    m_doneButton->setObjectName(QStringLiteral("doneButton"));
    m_doneButton->setTitle(tr("Done"));
    m_doneButton->setTitleFont(systemFont(13, QFont::Medium));
    m_doneButton->setTitleColor(Colors::controlAccent());
    m_doneButton->setBackgroundColor(ColorRef());
    m_doneButton->setHighlightedBackgroundColor(Colors::controlBackgroundColor());
    m_doneButton->setTitleMarginLeft(12);
    m_doneButton->setTitleMarginRight(12);
    m_doneButton->setFixedHeight(24);
    connect(m_doneButton, &Button::clicked, this, [this] {
        Q_EMIT willClose();
        Q_EMIT closeRequested();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(scrollArea, 1);
    layout->addWidget(m_doneButton, 0, Qt::AlignRight);
    reload();
    // The observer goes on the process-wide center at first; setNotificationCenter can move it
    // later.
    setNotificationCenter(NotificationCenter::defaultCenter());
}

ManageScreenVariantsViewController::~ManageScreenVariantsViewController()
{
    // The observer's callback captures this, so its registration is removed before the widget is
    // destroyed.
    if (m_center && m_observer)
        m_center->removeObserver(m_observer);
}

void ManageScreenVariantsViewController::setNotificationCenter(NotificationCenter& center)
{
    // Drops the earlier registration so that only one center calls back.
    if (m_center && m_observer)
        m_center->removeObserver(m_observer);
    m_center = &center;
    // No sender filter is given, so every variant's change arrives here and variantDidChange keeps
    // only those listed.
    m_observer = center.addObserver(VariantGroupNotification::variantGroupScreenDidChange, nullptr, this,
        [this](const Notification& notification) { variantDidChange(notification.object); });
}

void ManageScreenVariantsViewController::variantDidChange(const void* variant)
{
    // Matches the notification's object against the listed pointers by address alone.
    const auto found = std::find_if(m_variants.begin(), m_variants.end(), [variant](const auto& listed) { return listed.get() == variant; });
    if (found == m_variants.end() || !*found)
        return;
    // The row index equals the variant's index because reload builds one row per entry, in order,
    // and setVariants always reloads.
    FocusTextField* field = nameField(static_cast<int>(found - m_variants.begin()));
    // A name being typed over is not pulled from under the user.
    if (field && !field->hasFocus())
        field->setText(QString::fromStdString((*found)->variantName));
}

QString ManageScreenVariantsViewController::pasteboardType()
{
    // Drops whose data lacks this application-specific format are refused by dragMoveEvent and
    // dropEvent.
    return QStringLiteral("application/x-") + ApplicationIdentity::bundleIdentifier() + QStringLiteral(".screen.variant");
}

std::optional<int> ManageScreenVariantsViewController::moveDestination(int source, int gap)
{
    // Examples: source 2 into gap 5 gives 4, since removing row 2 shifts the later rows up; source
    // 4 into gap 1 gives 1; gap 2 from source 2 gives none.
    if (gap == source)
        return std::nullopt;
    return source < gap ? gap - 1 : gap;
}

std::optional<int> ManageScreenVariantsViewController::dropGap(int y, int rowCount)
{
    // An empty list accepts any drop into gap 0.
    if (rowCount <= 0)
        return 0;
    // With rows of 30, y = 55 rounds to gap 2 (boundary 60, off by 5, within 7) and is accepted; y
    // = 50 is off by 10 and gets none. A y above or below the rows always gets the clamped gap.
    const int gap = std::clamp((y + rowHeight / 2) / rowHeight, 0, rowCount);
    const int boundary = gap * rowHeight;
    // A quarter of a row either side of a boundary counts as between the rows.
    if (y >= 0 && y < rowCount * rowHeight && std::abs(y - boundary) > rowHeight / 4)
        return std::nullopt;
    return gap;
}

int ManageScreenVariantsViewController::contentHeight(std::size_t variantCount, std::optional<int> limit)
{
    // Rows plus fixed room for the margins and the Done button; the count is capped and widened so
    // the product cannot overflow. Example: 3 variants give 144; a limit of 100 gives 100; without
    // a positive limit, 20 variants (654) give 500.
    const long long content = static_cast<long long>(std::min<std::size_t>(variantCount, 10'000)) * rowHeight + 6 + 24 + 24;
    return static_cast<int>(std::min<long long>(content, limit && *limit > 0 ? *limit : 500));
}

std::optional<int> ManageScreenVariantsViewController::nextRow(int row, int rowCount)
{
    if (rowCount <= 0)
        return std::nullopt;
    // No current row (-1) moves to row 0; the last row wraps, so row 4 of 5 goes to 0.
    return ((row < 0 ? -1 : row) + 1) % rowCount;
}

void ManageScreenVariantsViewController::setVariants(Variants variants)
{
    m_variants = std::move(variants);
    reload();
}

void ManageScreenVariantsViewController::setHeightLimit(std::optional<int> limit)
{
    m_heightLimit = limit;
    setFixedHeight(contentHeight(m_variants.size(), m_heightLimit));
}

FocusTextField* ManageScreenVariantsViewController::nameField(int row) const
{
    // The name field is the row's only FocusTextField, so findChild needs no name.
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(row)]->findChild<FocusTextField*>() : nullptr;
}

Button* ManageScreenVariantsViewController::removeButton(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.size())
        ? m_rows[static_cast<size_t>(row)]->findChild<Button*>(QStringLiteral("removeVariant"))
        : nullptr;
}

int ManageScreenVariantsViewController::rowOf(const QObject* child) const
{
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        // Walks from the child up through its parents, so the row itself or any nested widget
        // matches.
        for (const QObject* at = child; at; at = at->parent()) {
            if (at == m_rows[index])
                return static_cast<int>(index);
        }
    }
    return -1;
}

void ManageScreenVariantsViewController::reload()
{
    // Rows are unparented at once but deleted later, which keeps a row alive if this runs while
    // one of its widgets is still handling an event.
    for (QWidget* row : m_rows) {
        m_listLayout->removeWidget(row);
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
    m_rows.clear();
    int index = 0;
    for (const auto& variant : m_variants) {
        auto* row = new QWidget(m_list);
        row->setFixedHeight(rowHeight);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 0, 8, 0);
        auto* handle = new Button(row);
        handle->setObjectName(QStringLiteral("variantDragHandle"));
        handle->setImage(QStringLiteral("icSectionDrag"));
        handle->setDrawsBackground(false);
        handle->setFixedSize(16, 24);
        // The filter turns presses on the handle into drags and handles Tab and Escape in the
        // field.
        handle->installEventFilter(this);
        auto* name = new FocusTextField(row);
        name->setText(variant ? QString::fromStdString(variant->variantName) : QString());
        name->installEventFilter(this);
        connect(name, &QLineEdit::editingFinished, this, [this, name] {
            const int at = rowOf(name);
            if (at < 0 || at >= static_cast<int>(m_variants.size()) || !m_variants[static_cast<size_t>(at)])
                return;
            // An empty or unchanged trimmed name reports nothing; the field keeps what was typed
            // until the owner hands back a new list.
            const QString typed = name->text().trimmed();
            if (!typed.isEmpty() && typed.toStdString() != m_variants[static_cast<size_t>(at)]->variantName)
                Q_EMIT renameVariant(at, typed);
        });
        auto* remove = new Button(row);
        remove->setObjectName(QStringLiteral("removeVariant"));
        remove->setImage(QStringLiteral("icRemove"));
        remove->setDrawsBackground(false);
        remove->setFixedSize(20, 20);
        connect(remove, &Button::clicked, this, [this, remove] {
            const int at = rowOf(remove);
            if (at >= 0)
                Q_EMIT removeVariant(at);
        });
        layout->addWidget(handle);
        layout->addWidget(name, 1);
        layout->addWidget(remove);
        m_listLayout->insertWidget(index++, row);
        m_rows.push_back(row);
    }
    setFixedHeight(contentHeight(m_variants.size(), m_heightLimit));
}

bool ManageScreenVariantsViewController::dropRow(int gap)
{
    if (!m_draggingRow || gap < 0 || gap > static_cast<int>(m_variants.size()))
        return false;
    // Dropping a row back into its own gap sends no move, but the drop still counts as handled.
    if (const auto destination = moveDestination(*m_draggingRow, gap))
        Q_EMIT moveVariant(*m_draggingRow, *destination);
    return true;
}

std::optional<int> ManageScreenVariantsViewController::gapAt(const QPoint& position) const
{
    return dropGap(m_list->mapFrom(this, position).y(), static_cast<int>(m_rows.size()));
}

bool ManageScreenVariantsViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Handles are recognised by object name alone.
    if (event->type() == QEvent::MouseButtonPress && watched->objectName() == QStringLiteral("variantDragHandle")) {
        const int row = rowOf(watched);
        // A row whose member the group has lost meanwhile is not dragged.
        if (row >= 0 && (row >= static_cast<int>(m_variants.size()) || !m_variants[static_cast<size_t>(row)]))
            return true;
        // Only the left button drags; the drag data carries the variant's name.
        if (row >= 0 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            beginDraggingRow(row);
            auto* data = new QMimeData;
            data->setData(pasteboardType(), QByteArray::fromStdString(m_variants[static_cast<size_t>(row)]->variantName));
            auto* drag = new QDrag(this);
            drag->setMimeData(data);
            drag->setPixmap(m_rows[static_cast<size_t>(row)]->grab());
            // exec blocks until the drag ends, and the drop handlers run within it, so the dragged
            // row stays marked through the drop and is cleared right after.
            drag->exec(Qt::MoveAction);
            endDraggingRow();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        if (auto* field = qobject_cast<FocusTextField*>(watched)) {
            const auto key = static_cast<QKeyEvent*>(event)->key();
            const int row = rowOf(field);
            if (key == Qt::Key_Tab) {
                // Losing focus ends the edit, so a changed name is reported through
                // editingFinished before the next field takes focus.
                field->clearFocus();
                if (const auto next = nextRow(row, static_cast<int>(m_rows.size())); next && nameField(*next)) {
                    nameField(*next)->setFocus(Qt::TabFocusReason);
                    nameField(*next)->selectAll();
                }
                // Consumed so that the widget's own focus chain does not move focus a second time.
                return true;
            }
            if (key == Qt::Key_Escape) {
                // Restoring the stored name before clearing focus makes the editingFinished that
                // follows see an unchanged name, so the typed text is dropped without a rename.
                if (row >= 0 && m_variants[static_cast<size_t>(row)])
                    field->setText(QString::fromStdString(m_variants[static_cast<size_t>(row)]->variantName));
                field->clearFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Entering is judged exactly like moving, so a drag is refused at once where no drop could land.
void ManageScreenVariantsViewController::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void ManageScreenVariantsViewController::dragMoveEvent(QDragMoveEvent* event)
{
    // Accepted only for this format, while a row of this popover is being dragged and the pointer
    // is near a gap; over the middle of a row the drop is refused.
    if (!event->mimeData()->hasFormat(pasteboardType()) || !m_draggingRow || !gapAt(event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ManageScreenVariantsViewController::dropEvent(QDropEvent* event)
{
    const std::optional<int> gap = gapAt(event->position().toPoint());
    if (event->mimeData()->hasFormat(pasteboardType()) && gap && dropRow(*gap)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    event->ignore();
}

} // namespace Moxary
