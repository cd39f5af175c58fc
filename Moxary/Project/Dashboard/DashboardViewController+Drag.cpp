/*
 * Implements dragging screens inside the dashboard grid. screenDragData checks that reordering is
 * allowed, packs the dragged identifiers and links, installs a pointer recorder and marks the
 * session. validateScreenDrop chooses between a gap and a variant-group drop using the recorded
 * pointer. acceptScreenDrop either groups the screens as variants or moves them, and
 * screenDragDidFinish ends the session. The state these share is m_draggingSessionIndexPaths,
 * m_dragPointer and m_dropGapFrame: each is set during a drag and cleared at its end, and
 * updateDropIndicator redraws the target highlight and the gap from them.
 */
#include "DashboardViewController.h"

#include "DashboardCollectionViewGridLayout.h"
#include "DashboardCollectionViewInterItemGapIndicator.h"
#include "ScreenCollectionViewItemView.h"

#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewSectionDivideIndicator.h>
#include <Moxary/Views/Kit/Toast.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/VariantGroup.h>

#include <QDropEvent>
#include <QMimeData>

#include <algorithm>

namespace Moxary {

namespace {

// Turns an identifier's raw std::string into the QString used in drag data and routes.
QString text(const Quendle::Identifier& identifier)
{
    return QString::fromStdString(identifier.rawValue);
}

// Remembers where a drag moves over the grid: the collection view tells its delegate the item
// under the pointer, not how far into it the pointer is.
class DragPointerRecorder : public QObject
{
public:
    DragPointerRecorder(QObject* parent, std::function<void(const QPoint&)> record)
        : QObject(parent)
        , m_record(std::move(record))
    { }

protected:
    // DragEnter, DragMove and Drop events are all QDropEvents, so the cast holds; returning the
    // base result passes every event on, and the collection view still handles the drag.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            m_record(static_cast<QDropEvent*>(event)->position().toPoint());
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const QPoint&)> m_record;
};

} // namespace

// Refuses when no drag is active, or when the target is one of the dragged paths or has no screen;
// otherwise the drop is allowed only if none of the dragged screens is already in a non-empty
// variant group.
bool DashboardViewController::canDropOnItem(const IndexPath& path) const
{
    if (!canArrange() || !m_collectionView || !m_draggingSessionIndexPaths
        || m_draggingSessionIndexPaths->contains(path) || !screen(path))
        return false;
    // A screen already in a variant group keeps its group: it does not join another one.
    return std::none_of(m_draggingSessionIndexPaths->cbegin(), m_draggingSessionIndexPaths->cend(),
        [this](const IndexPath& dragged) {
            const auto shown = screen(dragged);
            return shown && shown->variantGroup() && !shown->variantGroup()->screens.empty();
        });
}

bool DashboardViewController::canDragScreens() const
{
    // Dragging needs the arrange right, the custom order and no filter of any kind: no tag, no
    // untagged filter, no Jira filter and an empty query.
    const auto request = contentRequest();
    return canArrange() && keepsCustomOrder() && request.selectedTagIdentifiers.empty() && !request.untaggedSelected
        && request.selectedJiraIdentifiersByIssueKeys.empty() && m_query.isEmpty();
}

// There are three outcomes: nullopt allows reordering, an empty string refuses silently when the
// arrange right is missing, and a text names the first blocking filter, checked in the order
// search, Jira, tags, sorting.
std::optional<QString> DashboardViewController::reorderRefusal() const
{
    if (!canArrange())
        return QString();
    const auto request = contentRequest();
    if (!m_query.isEmpty())
        return tr("Reset search to reorder");
    if (!request.selectedJiraIdentifiersByIssueKeys.empty())
        return tr("Clear filter to reorder");
    if (!request.selectedTagIdentifiers.empty() || request.untaggedSelected)
        return tr("Unselect tag to reorder");
    if (!keepsCustomOrder())
        return tr("Unselect sort option to reorder");
    return std::nullopt;
}

bool DashboardViewController::canReorder()
{
    // Reached from screenDragData and from validateScreenDrop, so a refused reorder can show its
    // toast both when the drag starts and when it is checked over the grid.
    const auto refusal = reorderRefusal();
    if (!refusal)
        return true;
    // Without the right to arrange, nothing is said: the user never could.
    if (!refusal->isEmpty())
        Toast::showFrom(*this, *refusal, m_tagsColumn, 0, 300);
    return false;
}

void DashboardViewController::updateDraggedIndexPaths(std::optional<std::set<IndexPath>> paths)
{
    // A nullopt ends the session, and the recorded pointer is dropped with it so the next drag
    // does not start from a stale position.
    m_draggingSessionIndexPaths = std::move(paths);
    if (!m_draggingSessionIndexPaths)
        m_dragPointer.reset();
    if (!m_collectionView)
        return;
    const bool dragging = m_draggingSessionIndexPaths.has_value();
    // Thumbnails stop answering the pointer while screens travel over them.
    for (auto* cell : m_collectionView->visibleCells()) {
        // Only screen items are switched; other cells keep answering the pointer.
        if (auto* item = qobject_cast<ScreenCollectionViewItem*>(cell))
            item->itemView()->setPerformsHitTest(!dragging);
    }
    // The split indicators step aside during a drag and come back as they were.
    if (dragging) {
        // The list holds exactly the indicators this drag hid, so only those are shown again at
        // the end; null entries are skipped then.
        m_dragHiddenIndicators.clear();
        for (auto* indicator : m_collectionView->viewport()->findChildren<CollectionViewSectionDivideIndicator*>()) {
            if (indicator->isVisible()) {
                indicator->hide();
                m_dragHiddenIndicators.push_back(indicator);
            }
        }
    } else {
        for (const auto& indicator : m_dragHiddenIndicators) {
            if (indicator)
                indicator->show();
        }
        m_dragHiddenIndicators.clear();
    }
}

QMimeData* DashboardViewController::screenDragData(const std::vector<IndexPath>& paths)
{
    if (!canReorder())
        return nullptr;
    QStringList identifiers;
    QList<QUrl> links;
    std::set<IndexPath> dragged;
    // Paths with no screen are left out of both the data and the dragged set; if none of the paths
    // has a screen, there is no drag at all.
    for (const auto& path : paths) {
        if (const auto screen = this->screen(path)) {
            identifiers << text(screen->identifier());
            dragged.insert(path);
            // Dropped outside, a screen is its image (a variant group's archive) once it is
            // cached, and its web link until then.
            if (const auto file = exportImageURL(*screen))
                links << *file;
            else if (m_project)
                links << Route::screen(text(m_project->identifier), text(screen->identifier()))->webURL(false);
        }
    }
    if (identifiers.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // The identifiers go one per line under the screen pasteboard type, which validateScreenDrop
    // and acceptScreenDrop both require.
    data->setData(screenPasteboardType(), identifiers.join(u'\n').toUtf8());
    data->setUrls(links);
    if (m_collectionView) {
        // The recorder is installed once per controller and reused by later drags. It stores the
        // pointer in content coordinates: a viewport point (40, 10) with the visible rect starting
        // at (0, 500) is kept as (40, 510).
        if (!m_dragPointerRecorder) {
            m_dragPointerRecorder = new DragPointerRecorder(this, [this](const QPoint& position) {
                if (m_collectionView)
                    m_dragPointer = QPointF(position) + m_collectionView->visibleContentRect().topLeft();
            });
            m_collectionView->viewport()->installEventFilter(m_dragPointerRecorder);
        }
        // UniqueConnection keeps repeated drags from stacking duplicate connections.
        connect(m_collectionView, &CollectionViewBase::dragFinished, this,
            &DashboardViewController::screenDragDidFinish, Qt::UniqueConnection);
        connect(m_collectionView, &CollectionViewBase::dropTargetChanged, this,
            &DashboardViewController::updateDropIndicator, Qt::UniqueConnection);
    }
    // The session is marked only after the data is built, so a refused or empty drag leaves the
    // thumbnails and indicators untouched.
    updateDraggedIndexPaths(std::move(dragged));
    return data;
}

void DashboardViewController::screenDragDidFinish()
{
    updateDraggedIndexPaths(std::nullopt);
    // Clearing the cached gap first makes updateDropIndicator work from the collection view's drop
    // target, which hides the gap and the highlight once no target is left.
    m_dropGapFrame.reset();
    updateDropIndicator();
}

std::optional<QRectF> DashboardViewController::dropGapFrame(const IndexPath& before) const
{
    if (!m_layout)
        return std::nullopt;
    // The gap is centred on the left edge of the item `before`: with that item starting at x =
    // 300, it spans 300 − half to 300 + half.
    const qreal half = DashboardGridGeometry::dropGapWidth / 2;
    const auto right = m_layout->attributesForItem(before);
    const auto left = before.item > 0 ? m_layout->attributesForItem({ before.section, before.item - 1 }) : std::nullopt;
    if (right) {
        qreal height = right->frame.height();
        // When the previous item is on the same row, the gap takes the shorter of the two heights;
        // when it ends the row above, only the right item's height counts.
        if (left && left->frame.top() == right->frame.top())
            height = std::min(height, left->frame.height());
        return QRectF(right->frame.left() - half, right->frame.top(), DashboardGridGeometry::dropGapWidth, height);
    }
    // Past a section's last item there is no right frame, so the gap sits on the previous item's
    // right edge; a section with neither item gives no gap.
    if (left)
        return QRectF(left->frame.right() - half, left->frame.top(), DashboardGridGeometry::dropGapWidth, left->frame.height());
    return std::nullopt;
}

void DashboardViewController::updateDropIndicator()
{
    // The old highlight is cleared first, so moving from one thumbnail to another never leaves two
    // marked.
    if (m_dropTargetItem) {
        m_dropTargetItem->setDropTarget(false);
        m_dropTargetItem = nullptr;
    }
    const auto target = m_collectionView ? m_collectionView->dropTarget() : std::nullopt;
    if (target && target->position == CollectionViewDelegate::DropTarget::Position::on) {
        if (auto* item = qobject_cast<ScreenCollectionViewItem*>(m_collectionView->cellForItem(target->indexPath))) {
            item->setDropTarget(true);
            m_dropTargetItem = item;
        }
    }
    const bool showsGap = target && target->position == CollectionViewDelegate::DropTarget::Position::before;
    // A gap cached by validateScreenDrop wins over one recomputed from the index, which keeps the
    // pointer's choice between the end of one row and the start of the next.
    const auto frame = showsGap ? (m_dropGapFrame ? m_dropGapFrame : dropGapFrame(target->indexPath)) : std::nullopt;
    if (!frame) {
        if (m_dropGapIndicator)
            m_dropGapIndicator->hide();
        return;
    }
    if (!m_dropGapIndicator) {
        m_dropGapIndicator = new DashboardCollectionViewInterItemGapIndicator(m_collectionView->viewport());
        m_dropGapIndicator->setObjectName(QStringLiteral("dropGapIndicator"));
    }
    // The frame is in content coordinates; subtracting the visible rect's origin places it in the
    // scrolled viewport.
    m_dropGapIndicator->setGeometry(frame->translated(-m_collectionView->visibleContentRect().topLeft()).toRect());
    m_dropGapIndicator->show();
    m_dropGapIndicator->raise();
}

Qt::DropAction DashboardViewController::validateScreenDrop(
    const QMimeData* data, CollectionViewDelegate::DropTarget& target)
{
    using Position = CollectionViewDelegate::DropTarget::Position;
    if (!data || !data->hasFormat(screenPasteboardType()) || !canReorder())
        return Qt::IgnoreAction;
    // Drops between items need no pointer test, and any cached gap is cleared.
    if (target.position != Position::on) {
        m_dropGapFrame.reset();
        return Qt::MoveAction;
    }
    // Over a thumbnail: its middle groups the screens as variants of it, its ends (or all of it
    // when it may not take them) are the gaps beside it. Without a known pointer, the gap before.
    std::optional<DashboardGridGeometry::DropTarget> pointed;
    if (m_dragPointer && m_layout)
        pointed = m_layout->dropTargetAt(*m_dragPointer);
    // Without a recorded pointer the drop becomes the gap before the target item; with one, the
    // layout's item index and exact gap frame replace the collection view's guess.
    if (!pointed || !pointed->on) {
        target.position = Position::before;
        if (pointed)
            target.indexPath.item = pointed->item;
        // The end of a row and the start of the next are one index apart but two places.
        m_dropGapFrame = pointed ? std::optional(pointed->frame) : dropGapFrame(target.indexPath);
        // Only a gap already on screen is redrawn here; a hidden one waits for the next
        // dropTargetChanged.
        if (m_dropGapIndicator && m_dropGapIndicator->isVisible())
            updateDropIndicator();
        return Qt::MoveAction;
    }
    // Dropping onto one of the dragged screens is refused.
    if (!m_draggingSessionIndexPaths || m_draggingSessionIndexPaths->contains(target.indexPath))
        return Qt::IgnoreAction;
    // A drag that includes the first screen of a variant group cannot be merged into another
    // thumbnail.
    const bool leadsAGroup = std::any_of(m_draggingSessionIndexPaths->cbegin(), m_draggingSessionIndexPaths->cend(),
        [this](const IndexPath& path) {
            const auto shown = screen(path);
            return shown && isFirstScreenOfVariantGroup(*shown);
        });
    return leadsAGroup ? Qt::IgnoreAction : Qt::MoveAction;
}

bool DashboardViewController::acceptScreenDrop(const QMimeData* data, const CollectionViewDelegate::DropTarget& target)
{
    // Only screens dragged out of this grid land here; a link from elsewhere is not a screen.
    if (!data || !data->hasFormat(screenPasteboardType()) || !m_draggingSessionIndexPaths)
        return false;
    // Grouping uses the session's paths rather than the data and passes "Drag and drop" as the
    // label to setAsScreenVariants.
    if (target.position == CollectionViewDelegate::DropTarget::Position::on) {
        const std::vector<IndexPath> selection(m_draggingSessionIndexPaths->cbegin(), m_draggingSessionIndexPaths->cend());
        setAsScreenVariants(selection, target.indexPath, QStringLiteral("Drag and drop"));
        return true;
    }
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    const auto& all = m_project ? m_project->screensByIdentifier() : std::nullopt;
    // For a gap, the identifiers in the data are looked up among the project's screens, and
    // unknown or null entries are skipped; if none remain, the drop is refused without calling
    // moveScreens.
    for (const auto& identifier : QString::fromUtf8(data->data(screenPasteboardType())).split(u'\n', Qt::SkipEmptyParts)) {
        // Without a loaded screens map the loop stops at once, and the drop is refused.
        if (!all)
            break;
        const auto found = all->find(Quendle::Identifier(identifier.toStdString()));
        if (found != all->end() && found->second)
            screens.push_back(found->second);
    }
    return !screens.empty() && moveScreens(screens, target.indexPath);
}

} // namespace Moxary
