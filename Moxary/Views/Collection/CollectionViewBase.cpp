/*
 * Shows a collection as a scroll area whose viewport holds a child widget only for the elements
 * inside the visible rectangle. It asks a pluggable layout where each element goes and recycles
 * the widgets through pools kept per reuse identifier. Item counts are read from the data source
 * into m_itemCounts and fed to the layout's prepare pass; layoutVisibleElements then matches the
 * placed attributes against live cells keyed by category, kind and index path. Layout work is
 * deferred: setNeedsLayout queues one layoutIfNeeded call, and handlers that need current frames
 * call layoutIfNeeded first. Selection, anchor and cursor are held as index paths and all pass
 * through applySelection. Mouse, keyboard, rubber band, drag and drop build on these and on the
 * layout's hit queries.
 */
#include "CollectionViewBase.h"

#include "CollectionViewCell.h"
#include "CollectionViewDataSource.h"
#include "CollectionViewSelectionRectIndicator.h"

#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace Moxary {

namespace {

// Single-step size of both scroll bars; a scroll bar value equals the content offset in pixels.
constexpr int scrollStep = 20;
// How many times a layout pass may prepare again because showing or hiding a scroll bar changed the
// width; two changes settle every case, the third guards against a layout that never settles.
constexpr int maximumPreparations = 3;

} // namespace

CollectionViewBase::CollectionViewBase(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // Both tabbing and clicking give the view keyboard focus, which arrow-key navigation and the
    // emphasis state both depend on.
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // Drops are enabled on the area and on its viewport; the drag handlers below work in viewport
    // coordinates.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // The viewport paints its whole background itself. Being opaque lets scrolling move the pixels
    // and the cells together and repaint only the strip that comes into view.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(scrollStep);
    horizontalScrollBar()->setSingleStep(scrollStep);
    // Focus moves and application activation can both change whether the view is emphasized;
    // reloadEmphasized recomputes it and does nothing when it is unchanged.
    connect(qApp, &QApplication::focusChanged, this, &CollectionViewBase::reloadEmphasized);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
        &CollectionViewBase::reloadEmphasized);
    // qOverload picks the argument-less update(), so an appearance change repaints the whole
    // viewport background.
    connect(&Appearance::shared(), &Appearance::changed, viewport(), qOverload<>(&QWidget::update));
}

CollectionViewBase::~CollectionViewBase()
{
    // Destroying a focused widget moves the focus, and the application would tell this half
    // destroyed view about it.
    disconnect(qApp, nullptr, this, nullptr);
    // Cells are children of the viewport and go with it; the layout must not reach back into a
    // view that is half destroyed.
    if (m_layout)
        m_layout->m_collectionView = nullptr;
}

// The old layout's back pointer is cleared before the move destroys it. Live cells go back to the
// pools because their frames came from the old layout. The new layout is invalidated so that the
// next pass prepares it. A null layout leaves the view empty, because layoutIfNeeded returns early
// without one.
void CollectionViewBase::setCollectionLayout(std::unique_ptr<CollectionViewLayout> layout)
{
    if (m_layout)
        m_layout->m_collectionView = nullptr;
    returnAllToPool();
    m_layout = std::move(layout);
    if (m_layout) {
        m_layout->m_collectionView = this;
        m_layout->invalidate();
    }
}

// Reloads at once, so the counts, the selection and the layout follow the new source; with a null
// source the cached counts become empty.
void CollectionViewBase::setDataSource(CollectionViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    reloadData();
}

void CollectionViewBase::setDelegate(CollectionViewDelegate* delegate)
{
    m_delegate = delegate;
}

// Cells made later by this factory carry the identifier, and enqueue returns them to its pool.
void CollectionViewBase::registerCell(const QString& reuseIdentifier, CellFactory factory)
{
    m_factories.insert(reuseIdentifier, std::move(factory));
}

bool CollectionViewBase::hasCellFactory(const QString& reuseIdentifier) const
{
    return m_factories.contains(reuseIdentifier);
}

// A pooled cell is reused last-in first-out after prepareForReuse; otherwise the registered
// factory makes a new one, and an unregistered identifier is fatal. operator[] creates an empty
// pool the first time an identifier is asked for. The index path is not used.
CollectionViewCell* CollectionViewBase::dequeueCell(
    const QString& reuseIdentifier, const IndexPath&)
{
    auto& pooled = m_pool[reuseIdentifier];
    if (!pooled.empty()) {
        CollectionViewCell* cell = pooled.back();
        pooled.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = m_factories.constFind(reuseIdentifier);
    if (factory == m_factories.constEnd())
        qFatal("No cell is registered for the reuse identifier %s", qPrintable(reuseIdentifier));
    CollectionViewCell* cell = (*factory)();
    adopt(cell, reuseIdentifier);
    ++m_madeCells;
    return cell;
}

// Parenting into the viewport puts the cell's geometry in viewport coordinates. The event filter
// lets eventFilter see the cell's Enter and Leave events for hovering.
void CollectionViewBase::adopt(CollectionViewCell* cell, const QString& reuseIdentifier)
{
    cell->m_reuseIdentifier = reuseIdentifier;
    cell->m_collectionView = this;
    cell->setParent(viewport());
    cell->installEventFilter(this);
}

// Negative counts from the data source are clamped to 0, and a missing source gives an empty
// vector. For example, sections reported as -2 produce no sections at all.
std::vector<int> CollectionViewBase::readCounts() const
{
    std::vector<int> counts;
    if (m_dataSource) {
        const int sections = std::max(0, m_dataSource->numberOfSections(*this));
        counts.reserve(size_t(sections));
        for (int s = 0; s < sections; ++s)
            counts.push_back(std::max(0, m_dataSource->numberOfItems(*this, s)));
    }
    return counts;
}

// Counts are read first so that dropVanishedSelection checks paths against the new data. Every
// live cell is pooled because its contents may describe old data.
void CollectionViewBase::reloadData()
{
    m_itemCounts = readCounts();
    returnAllToPool();
    dropVanishedSelection();
    if (m_layout)
        m_layout->invalidate();
}

// Falls back to a full reload when the set is empty, the number of sections changed, or any listed
// section is out of range. The set is ordered, so begin and rbegin are its smallest and largest
// section. For example, going from 3 to 4 sections always reloads everything. Otherwise only cells
// in the listed sections are pooled, and the rest stay live until the next layout pass.
void CollectionViewBase::reloadSections(const std::set<int>& sections)
{
    std::vector<int> counts = readCounts();
    if (sections.empty() || counts.size() != m_itemCounts.size()
        || *sections.rbegin() >= int(counts.size()) || *sections.begin() < 0) {
        reloadData();
        return;
    }
    m_itemCounts = std::move(counts);
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (sections.contains(it->first.path.section)) {
            enqueue(it->second);
            it = m_live.erase(it);
        } else {
            ++it;
        }
    }
    dropVanishedSelection();
    if (m_layout)
        m_layout->invalidate();
}

// Keeps only paths that are still in range, and drops an anchor or cursor that fell out.
// applySelection emits selectionChanged only if something was actually removed.
void CollectionViewBase::dropVanishedSelection()
{
    std::set<IndexPath> kept;
    for (const auto& path : m_selection) {
        if (isValidItem(path))
            kept.insert(path);
    }
    if (m_anchor && !isValidItem(*m_anchor))
        m_anchor.reset();
    if (m_cursor && !isValidItem(*m_cursor))
        m_cursor.reset();
    applySelection(std::move(kept));
}

// An out-of-range section, negative included, counts as empty, so callers may probe any section
// number.
int CollectionViewBase::numberOfItems(int section) const
{
    return section >= 0 && size_t(section) < m_itemCounts.size() ? m_itemCounts[size_t(section)]
                                                                 : 0;
}

// The viewport excludes a visible vertical scroll bar, so this width changes when that bar appears
// or disappears.
qreal CollectionViewBase::viewportContentWidth() const
{
    return viewport()->width();
}

// Coalesces requests: however many calls arrive before the event loop runs, one queued
// layoutIfNeeded follows. Requests made during a pass are dropped, because the pass in progress
// lays out anyway.
void CollectionViewBase::setNeedsLayout()
{
    if (m_layoutScheduled || m_inLayout)
        return;
    m_layoutScheduled = true;
    QMetaObject::invokeMethod(this, &CollectionViewBase::layoutIfNeeded, Qt::QueuedConnection);
}

// The scheduled flag is cleared first, so a direct call also covers a queued one; the queued call
// still runs but finds the layout valid and only places the visible elements again. m_inLayout
// stops re-entry through resizeEvent while scroll bars change. Visible elements are placed even if
// the layout is still invalid after the last allowed preparation.
void CollectionViewBase::layoutIfNeeded()
{
    m_layoutScheduled = false;
    if (!m_layout || m_inLayout)
        return;
    m_inLayout = true;
    for (int i = 0; i < maximumPreparations && !m_layout->isValid(); ++i)
        prepareLayout();
    layoutVisibleElements();
    m_inLayout = false;
}

// The layout is marked valid before prepare, not after. An invalidate during prepare, or a resize
// caused by updateScrollBars, therefore leaves it invalid, and the loop in layoutIfNeeded prepares
// again.
void CollectionViewBase::prepareLayout()
{
    m_layout->m_valid = true;
    m_layout->prepare();
    // Showing or hiding a scroll bar resizes the viewport, which may invalidate the layout again;
    // layoutIfNeeded() prepares once more in that case.
    updateScrollBars();
}

// The horizontal range stays 0 unless the view is horizontally scrollable; then the widest of the
// viewport, the content and the layout's minimum width counts. Content sizes are rounded up before
// the viewport is subtracted. For example, a content height of 1000.4 in a 300-pixel viewport
// gives a vertical range of 0 to 701.
void CollectionViewBase::updateScrollBars()
{
    const QSizeF content = m_layout->contentSize();
    const QSize viewportSize = viewport()->size();
    qreal width = viewportSize.width();
    if (m_horizontallyScrollable)
        width = std::max({ width, content.width(), m_layout->minimumContentWidth() });
    horizontalScrollBar()->setPageStep(viewportSize.width());
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(width)) - viewportSize.width()));
    verticalScrollBar()->setPageStep(viewportSize.height());
    verticalScrollBar()->setRange(
        0, std::max(0, int(std::ceil(content.height())) - viewportSize.height()));
}

// Content coordinates are viewport coordinates plus this offset.
QPointF CollectionViewBase::contentOffset() const
{
    return { qreal(horizontalScrollBar()->value()), qreal(verticalScrollBar()->value()) };
}

QPointF CollectionViewBase::toContent(const QPoint& viewportPoint) const
{
    return QPointF(viewportPoint) + contentOffset();
}

QRectF CollectionViewBase::visibleContentRect() const
{
    return QRectF(contentOffset(), QSizeF(viewport()->size()));
}

// Places every visible element once per pass. Cells that left the view are pooled first so that
// incoming elements can reuse them. Matching cells keep their widget, and new ones come from
// makeElement. The result replaces m_live.
void CollectionViewBase::layoutVisibleElements()
{
    const QPointF offset = contentOffset();
    const auto placed = m_layout->attributesInRect(visibleContentRect());
    // Hidden elements and elements with an empty frame get no cell.
    std::set<ElementKey> wanted;
    for (const auto& attributes : placed) {
        if (!attributes.hidden && !attributes.frame.isEmpty())
            wanted.insert({ attributes.category, attributes.kind, attributes.indexPath });
    }
    // Elements that left the view go back to the pool first, so that those coming in reuse them.
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (wanted.contains(it->first)) {
            ++it;
        } else {
            enqueue(it->second);
            it = m_live.erase(it);
        }
    }
    // Built afresh, so a key that the layout reports twice is placed only once, at its first
    // attributes.
    std::map<ElementKey, CollectionViewCell*> live;
    for (const auto& attributes : placed) {
        if (attributes.hidden || attributes.frame.isEmpty())
            continue;
        ElementKey key { attributes.category, attributes.kind, attributes.indexPath };
        if (live.contains(key))
            continue;
        CollectionViewCell* cell = nullptr;
        bool fresh = false;
        if (auto found = m_live.find(key); found != m_live.end()) {
            cell = found->second;
            m_live.erase(found);
        } else {
            cell = makeElement(attributes);
            fresh = true;
        }
        // makeElement gives null when there is no data source or no factory for a decoration kind;
        // such an element is simply not shown.
        if (!cell)
            continue;
        // Geometry is set on every pass because the content offset changes with each scroll.
        cell->setGeometry(attributes.frame.translated(-offset).toAlignedRect());
        // Attributes are reapplied only to new cells or when the frame moved in content
        // coordinates, so plain scrolling does not reapply them.
        if (cell->m_attributes.frame != attributes.frame || fresh) {
            cell->m_attributes = attributes;
            cell->applyAttributes(attributes);
        }
        if (attributes.category == CollectionElementCategory::item)
            cell->setSelected(m_selection.contains(attributes.indexPath));
        // Stacking is set only once, when a cell is first shown in this pass, and only the sign of
        // the z-index matters.
        if (fresh) {
            // Decorations lie under the items, supplementary views over them.
            if (attributes.zIndex < 0)
                cell->lower();
            else if (attributes.zIndex > 0)
                cell->raise();
            cell->show();
        }
        live.emplace(std::move(key), cell);
    }
    m_live = std::move(live);
    // Cells shown in this pass are raised above older siblings, so the rubber band is raised again
    // to stay on top.
    if (m_rubberBand)
        m_rubberBand->raise();
    // Scrolling can bring a different cell under a resting pointer.
    updateHoverFromCursor();
}

// Items and supplementary views come from the data source; decorations come from a factory
// registered under the decoration's kind, and a kind without one is not shown.
CollectionViewCell* CollectionViewBase::makeElement(const CollectionLayoutAttributes& attributes)
{
    switch (attributes.category) {
    case CollectionElementCategory::item:
    case CollectionElementCategory::supplementary: {
        if (!m_dataSource)
            return nullptr;
        CollectionViewCell* cell = attributes.category == CollectionElementCategory::item
            ? m_dataSource->cellForItem(*this, attributes.indexPath)
            : m_dataSource->supplementaryView(*this, attributes.kind, attributes.indexPath);
        // A cell the data source made itself rather than dequeued still has to live in the
        // viewport; without a reuse identifier it is deleted when it leaves the view.
        if (cell && cell->m_collectionView != this)
            adopt(cell, QString());
        return cell;
    }
    case CollectionElementCategory::decoration:
        return hasCellFactory(attributes.kind) ? dequeueCell(attributes.kind, attributes.indexPath)
                                               : nullptr;
    }
    return nullptr;
}

// A cell leaving the view is hidden, deselected and unhovered. Cells with a reuse identifier are
// pooled; the others are deleted later in the event loop rather than at once.
void CollectionViewBase::enqueue(CollectionViewCell* cell)
{
    cell->hide();
    cell->setSelected(false);
    if (cell == m_hoveredCell)
        setHoveredCell(nullptr);
    if (cell->reuseIdentifier().isEmpty())
        cell->deleteLater();
    else
        m_pool[cell->reuseIdentifier()].push_back(cell);
}

// Pools or deletes every live cell; the pooled widgets stay children of the viewport, hidden.
void CollectionViewBase::returnAllToPool()
{
    for (auto& [key, cell] : m_live)
        enqueue(cell);
    m_live.clear();
}

// Only item cells, in the order of the live map's keys; supplementary views and decorations are
// left out.
std::vector<CollectionViewCell*> CollectionViewBase::visibleCells() const
{
    std::vector<CollectionViewCell*> cells;
    for (const auto& [key, cell] : m_live) {
        if (key.category == CollectionElementCategory::item)
            cells.push_back(cell);
    }
    return cells;
}

// Only a live cell is found; an item scrolled out of view gives null even though it exists.
CollectionViewCell* CollectionViewBase::cellForItem(const IndexPath& path) const
{
    const auto found = m_live.find(
        ElementKey { CollectionElementCategory::item, CollectionElementKind::item, path });
    return found == m_live.end() ? nullptr : found->second;
}

CollectionViewCell* CollectionViewBase::supplementaryView(
    const QString& kind, const IndexPath& path) const
{
    const auto found
        = m_live.find(ElementKey { CollectionElementCategory::supplementary, kind, path });
    return found == m_live.end() ? nullptr : found->second;
}

// Gives nothing while the layout is invalid, because its frames may be stale. The layout is
// queried with a zero-size rectangle at the point, and the first item whose frame contains the
// point wins.
std::optional<IndexPath> CollectionViewBase::indexPathForItemAt(const QPoint& viewportPoint) const
{
    if (!m_layout || !m_layout->isValid())
        return std::nullopt;
    const QPointF point = toContent(viewportPoint);
    for (const auto& attributes : m_layout->attributesInRect(QRectF(point, QSizeF(0, 0)))) {
        if (attributes.category == CollectionElementCategory::item && !attributes.hidden
            && attributes.frame.contains(point))
            return attributes.indexPath;
    }
    return std::nullopt;
}

// Only live cells count, and each is judged by the frame stored on the cell at its last layout.
bool CollectionViewBase::isAnyItemFullyVisible(const std::vector<IndexPath>& paths) const
{
    const QRectF visible = visibleContentRect();
    return std::any_of(paths.begin(), paths.end(), [&](const IndexPath& path) {
        const CollectionViewCell* cell = cellForItem(path);
        return cell && visible.contains(cell->attributes().frame);
    });
}

// Lays out first so that the frame is current, then scrolls as little as possible on each axis.
// For example, a frame from y 500 to 590 in a view showing 0 to 300 sets the vertical value to
// ceil(590 - 300) = 290, which aligns its bottom edge. The scroll bar clamps the value to its
// range.
void CollectionViewBase::scrollToItem(const IndexPath& path)
{
    layoutIfNeeded();
    const auto attributes = m_layout ? m_layout->attributesForItem(path) : std::nullopt;
    if (!attributes)
        return;
    const QRectF frame = attributes->frame;
    const QRectF visible = visibleContentRect();
    if (frame.top() < visible.top())
        verticalScrollBar()->setValue(int(std::floor(frame.top())));
    else if (frame.bottom() > visible.bottom())
        verticalScrollBar()->setValue(int(std::ceil(frame.bottom() - visible.height())));
    if (frame.left() < visible.left())
        horizontalScrollBar()->setValue(int(std::floor(frame.left())));
    else if (frame.right() > visible.right())
        horizontalScrollBar()->setValue(int(std::ceil(frame.right() - visible.width())));
}

// Selection

void CollectionViewBase::setSelectionMode(SelectionMode mode)
{
    // Switching to single mode keeps the smallest selected path; the anchor and cursor are left as
    // they were.
    m_selectionMode = mode;
    if (mode == SelectionMode::none)
        deselectAll();
    else if (mode == SelectionMode::single && m_selection.size() > 1)
        applySelection({ *m_selection.begin() });
}

// Sorted by the ordering of IndexPath, since the selection is a std::set.
std::vector<IndexPath> CollectionViewBase::selectedIndexPaths() const
{
    return { m_selection.begin(), m_selection.end() };
}

// Paths out of range are dropped before applying. For example, with no anchor and the selection
// {(0,2),(0,5)}, the anchor becomes (0,2) and the cursor (0,5); if the anchor was already (0,5),
// the cursor becomes (0,2).
void CollectionViewBase::setSelectedIndexPaths(const std::set<IndexPath>& paths)
{
    std::set<IndexPath> valid;
    for (const auto& path : paths) {
        if (isValidItem(path))
            valid.insert(path);
    }
    applySelection(std::move(valid));
    // A selection made in code (a route that picks a screen, say) is where the keyboard and
    // shift-clicks continue from, not the item last clicked before it. An anchor or a cursor
    // already inside the new selection stays, so re-applying a selection keeps the user's range.
    if (m_selection.empty()) {
        m_anchor.reset();
        m_cursor.reset();
        return;
    }
    if (!m_anchor || !m_selection.contains(*m_anchor))
        m_anchor = *m_selection.begin();
    if (!m_cursor || !m_selection.contains(*m_cursor))
        m_cursor = *m_anchor == *m_selection.begin() ? *m_selection.rbegin() : *m_selection.begin();
}

// Only in multiple mode; selects every path that is currently in range.
void CollectionViewBase::selectAll()
{
    if (m_selectionMode != SelectionMode::multiple)
        return;
    std::set<IndexPath> all;
    for (int s = 0; s < numberOfSections(); ++s) {
        for (int i = 0; i < numberOfItems(s); ++i)
            all.insert({ s, i });
    }
    applySelection(std::move(all));
}

void CollectionViewBase::deselectAll()
{
    applySelection({});
}

// Every selection change passes through here, which enforces the mode: none clears it and single
// keeps only the largest path. Visible item cells are updated and the signal is emitted only when
// the set really changed.
void CollectionViewBase::applySelection(std::set<IndexPath> selection)
{
    if (m_selectionMode == SelectionMode::none)
        selection.clear();
    else if (m_selectionMode == SelectionMode::single && selection.size() > 1)
        selection = { *selection.rbegin() };
    if (selection == m_selection)
        return;
    m_selection = std::move(selection);
    for (auto* cell : visibleCells())
        cell->setSelected(m_selection.contains(cell->indexPath()));
    Q_EMIT selectionChanged();
}

// Replaces the selection with everything between the two paths in IndexPath order, across
// sections. For example, from (0,3) to (2,1) with sections of 5 and 4 items, it selects (0,3) to
// (0,4), all of section 1, and (2,0) to (2,1). A section with no items in between adds nothing,
// because its end is -1.
void CollectionViewBase::selectRange(const IndexPath& from, const IndexPath& to)
{
    const IndexPath first = std::min(from, to);
    const IndexPath last = std::max(from, to);
    std::set<IndexPath> range;
    for (int s = first.section; s <= last.section; ++s) {
        const int begin = s == first.section ? first.item : 0;
        const int end = s == last.section ? last.item : numberOfItems(s) - 1;
        for (int i = begin; i <= end; ++i)
            range.insert({ s, i });
    }
    applySelection(std::move(range));
}

// Relies on numberOfItems giving 0 for a bad section, so one check covers both the section and the
// item.
bool CollectionViewBase::isValidItem(const IndexPath& path) const
{
    return path.item >= 0 && path.item < numberOfItems(path.section);
}

// Skips empty sections; gives nothing when no section has items.
std::optional<IndexPath> CollectionViewBase::firstItem() const
{
    for (int s = 0; s < numberOfSections(); ++s) {
        if (numberOfItems(s) > 0)
            return IndexPath { s, 0 };
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionViewBase::lastItem() const
{
    for (int s = numberOfSections() - 1; s >= 0; --s) {
        if (numberOfItems(s) > 0)
            return IndexPath { s, numberOfItems(s) - 1 };
    }
    return std::nullopt;
}

// Gives the item that an arrow key moves to from a given item, or nothing at an edge.
std::optional<IndexPath> CollectionViewBase::neighbour(const IndexPath& from, int key) const
{
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // Sideways moves follow the order of the items, so they wrap across rows and sections.
        IndexPath path = from;
        const int step = key == Qt::Key_Right ? 1 : -1;
        path.item += step;
        // An empty section fails the check too, so it is skipped. For example, Right from the last
        // item of section 0 with section 1 empty lands on (2,0).
        while (!isValidItem(path)) {
            path.section += step;
            if (path.section < 0 || path.section >= numberOfSections())
                return std::nullopt;
            path.item = step > 0 ? 0 : numberOfItems(path.section) - 1;
        }
        return path;
    }
    // Up and down go to the nearest row above or below, to the item whose centre lies closest
    // horizontally; the search widens until it finds a row or leaves the content.
    const auto origin = m_layout->attributesForItem(from);
    if (!origin)
        return std::nullopt;
    const bool down = key == Qt::Key_Down;
    const QRectF frame = origin->frame;
    const qreal contentHeight = m_layout->contentSize().height();
    const qreal contentWidth = std::max(m_layout->contentSize().width(), viewportContentWidth());
    // The band starts at twice the item height, at least 1 pixel, and doubles each round. For
    // example, an item from y 100 to 190 moving down first searches y 190.5 to 370.5, then a band
    // 360 pixels tall. The nearest row wins, rows within half a pixel count as one, and among them
    // the item whose centre is horizontally closest wins.
    for (qreal reach = std::max<qreal>(frame.height(), 1) * 2;; reach *= 2) {
        const QRectF band = down ? QRectF(0, frame.bottom() + 0.5, contentWidth, reach)
                                 : QRectF(0, frame.top() - 0.5 - reach, contentWidth, reach);
        std::optional<CollectionLayoutAttributes> best;
        for (const auto& candidate : m_layout->attributesInRect(band)) {
            if (candidate.category != CollectionElementCategory::item || candidate.hidden)
                continue;
            if (down ? candidate.frame.top() <= frame.top() : candidate.frame.top() >= frame.top())
                continue;
            const auto rowDistance = [&](const QRectF& r) {
                return down ? r.top() - frame.top() : frame.top() - r.top();
            };
            const auto columnDistance
                = [&](const QRectF& r) { return std::abs(r.center().x() - frame.center().x()); };
            if (!best || rowDistance(candidate.frame) < rowDistance(best->frame) - 0.5
                || (std::abs(rowDistance(candidate.frame) - rowDistance(best->frame)) <= 0.5
                    && columnDistance(candidate.frame) < columnDistance(best->frame)))
                best = candidate;
        }
        if (best)
            return best->indexPath;
        // Stops once the band has passed the end of the content in the direction of travel.
        if (down ? band.bottom() > contentHeight : band.top() < 0)
            return std::nullopt;
    }
}

// Emphasis

void CollectionViewBase::reloadEmphasized()
{
    // The view is emphasized only when it is visible, its window and the application are active,
    // and the focus is on the view or its viewport; focus inside a cell does not count. Only
    // visible item cells are told of a change.
    const QWidget* focus = QApplication::focusWidget();
    const bool emphasized = isVisible() && window()->isActiveWindow()
        && QGuiApplication::applicationState() == Qt::ApplicationActive
        && (focus == this || focus == viewport());
    if (emphasized == m_emphasized)
        return;
    m_emphasized = emphasized;
    for (auto* cell : visibleCells())
        cell->updateEmphasis();
    Q_EMIT emphasisChanged(emphasized);
}

// The scroll bar ranges and possibly the layout width depend on this, so the layout is
// invalidated.
void CollectionViewBase::setHorizontallyScrollable(bool scrollable)
{
    m_horizontallyScrollable = scrollable;
    if (m_layout)
        m_layout->invalidate();
}

// Events

bool CollectionViewBase::event(QEvent* event)
{
    // The base class handles the event first. On show, the layout runs at once instead of waiting
    // for a queued pass, and emphasis is recomputed because it depends on isVisible.
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide: {
        const bool handled = QAbstractScrollArea::event(event);
        if (event->type() == QEvent::Show)
            layoutIfNeeded();
        reloadEmphasized();
        return handled;
    }
    default:
        return QAbstractScrollArea::event(event);
    }
}

bool CollectionViewBase::viewportEvent(QEvent* event)
{
    // The pointer leaving the viewport ends any hover.
    if (event->type() == QEvent::Leave)
        setHoveredCell(nullptr);
    return QAbstractScrollArea::viewportEvent(event);
}

bool CollectionViewBase::eventFilter(QObject* watched, QEvent* event)
{
    auto* cell = qobject_cast<CollectionViewCell*>(watched);
    // Only cells adopted by this view count. A Leave from a cell that is no longer the hovered one
    // changes nothing, so the order of Leave and Enter between two neighbouring cells does not
    // matter.
    if (cell && cell->m_collectionView == this) {
        if (event->type() == QEvent::Enter)
            setHoveredCell(cell);
        else if (event->type() == QEvent::Leave && cell == m_hoveredCell)
            setHoveredCell(nullptr);
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void CollectionViewBase::setHoveredCell(CollectionViewCell* cell)
{
    // Only visible item cells can be hovered; anything else counts as no hover. The signal carries
    // the item's path, or nothing.
    if (cell && (cell->category() != CollectionElementCategory::item || cell->isHidden()))
        cell = nullptr;
    if (cell == m_hoveredCell)
        return;
    if (m_hoveredCell)
        m_hoveredCell->setHovered(false);
    m_hoveredCell = cell;
    if (cell)
        cell->setHovered(true);
    Q_EMIT hoveredItemChanged(cell ? std::optional(cell->indexPath()) : std::nullopt);
}

void CollectionViewBase::updateHoverFromCursor()
{
    // Scrolling under a resting mouse brings another cell under it without any mouse event.
    if (!viewport()->underMouse())
        return;
    // The global cursor position is mapped into the viewport because no mouse event gives the
    // position here.
    const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
    const auto path = indexPathForItemAt(point);
    setHoveredCell(path ? cellForItem(*path) : nullptr);
}

void CollectionViewBase::resizeEvent(QResizeEvent* event)
{
    // The old size is kept only when the layout is valid; an invalid size forces an invalidation
    // below.
    const QSizeF oldSize = m_layout && m_layout->isValid() ? QSizeF(event->oldSize()) : QSizeF();
    QAbstractScrollArea::resizeEvent(event);
    if (!m_layout)
        return;
    // The layout decides whether the new size changes its frames; if not, only the scroll bars
    // follow the new page size. During a layout pass both steps are left to the preparation loop.
    if (!oldSize.isValid()
        || m_layout->shouldInvalidateForSizeChange(oldSize, QSizeF(viewport()->size())))
        m_layout->invalidate();
    else if (!m_inLayout)
        updateScrollBars();
    if (!m_inLayout)
        layoutIfNeeded();
}

namespace {

// Whether a widget paints every pixel of its rectangle, so that nothing under it shows.
bool paintsOpaquely(const QWidget& widget)
{
    // Opaque painting is declared either by the attribute or by auto-filling with an opaque
    // background brush.
    if (widget.testAttribute(Qt::WA_OpaquePaintEvent))
        return true;
    return widget.autoFillBackground() && widget.palette().brush(widget.backgroundRole()).isOpaque();
}

} // namespace

// Scrolling moves the viewport's pixels instead of repainting it, working around widgets that
// float above the view.
void CollectionViewBase::scrollContentsBy(int dx, int dy)
{
    // Moving the viewport's pixels moves the live cells with them; only the cells that come into
    // view need painting. Qt moves no pixels while a sibling floats over the view (a list's sticky
    // header) and repaints the whole viewport instead: such siblings step under the view for the
    // move and back to their places after it, which repaints only their own area.
    struct Floating
    {
        QWidget* widget;
        QWidget* above;
    };
    std::vector<Floating> floating;
    // A parent's children list is in stacking order, so siblings after this view lie above it;
    // only visible ones that overlap the view matter.
    if (QWidget* parent = parentWidget(); parent && !isWindow()) {
        const QList<QObject*>& siblings = parent->children();
        bool aboveThis = false;
        for (qsizetype index = 0; index < siblings.size(); ++index) {
            auto* sibling = qobject_cast<QWidget*>(siblings[index]);
            if (!sibling || sibling->isWindow())
                continue;
            if (sibling == this) {
                aboveThis = true;
                continue;
            }
            if (!aboveThis || !sibling->isVisible() || !sibling->geometry().intersects(geometry()))
                continue;
            // The next widget sibling is remembered so that the floating one can be put back under
            // it; with none, it was topmost and raise restores it.
            QWidget* above = nullptr;
            for (qsizetype next = index + 1; next < siblings.size() && !above; ++next)
                if (auto* candidate = qobject_cast<QWidget*>(siblings[next]); candidate && !candidate->isWindow())
                    above = candidate;
            floating.push_back({ sibling, above });
        }
    }
    // The opaque-band route is tried first; if it declines, the floating siblings step under the
    // view for the move and return afterwards.
    if (!floating.empty() && scrollUnderOpaqueBand(dx, dy, floating.size())) {
        // Done without touching the floating siblings.
    } else {
        for (const Floating& sibling : floating)
            sibling.widget->stackUnder(this);
        viewport()->scroll(dx, dy);
        // The topmost first, so that each finds the sibling it lay under in its place.
        for (auto it = floating.rbegin(); it != floating.rend(); ++it) {
            if (it->above)
                it->widget->stackUnder(it->above);
            else
                it->widget->raise();
        }
    }
    // New cells are placed at once; during a layout pass the pass places them itself.
    if (m_layout && m_layout->isValid() && !m_inLayout)
        layoutVisibleElements();
    // The rubber band's origin is fixed in content coordinates, so scrolling under a still pointer
    // grows it.
    if (m_rubberBandOrigin)
        updateRubberBand(viewport()->mapFromGlobal(QCursor::pos()));
}

// Only vertical scrolling qualifies. Sibling positions are mapped into viewport coordinates to
// find the band. For example, a full-width opaque header covering viewport rows 0 to 39 gives a
// band bottom of 40, and only rows 40 and below scroll.
bool CollectionViewBase::scrollUnderOpaqueBand(int dx, int dy, std::size_t floatingCount)
{
    // A sticky header that paints opaquely across the whole width at the top of the viewport
    // hides the band under it. Then only the pixels below the band move, and the header keeps
    // its pixels: stepping it under the view would repaint it and all its controls on every step.
    QWidget* area = viewport();
    if (dx != 0 || floatingCount == 0)
        return false;
    const QRect viewportRect = area->rect();
    std::vector<std::pair<QWidget*, QRect>> over;
    bool aboveThis = false;
    // Siblings listed before this view lie under it and are skipped.
    for (QObject* object : parentWidget()->children()) {
        auto* sibling = qobject_cast<QWidget*>(object);
        if (sibling == this)
            aboveThis = true;
        if (!aboveThis || !sibling || sibling == this || sibling->isWindow() || !sibling->isVisible())
            continue;
        const QRect rect = QRect(area->mapFrom(parentWidget(), sibling->pos()), sibling->size());
        if (rect.intersects(viewportRect))
            over.emplace_back(sibling, rect);
    }
    int bandBottom = 0;
    for (const auto& [sibling, rect] : over) {
        if (paintsOpaquely(*sibling) && sibling->mask().isEmpty() && rect.top() <= 0 && rect.left() <= 0
            && rect.right() >= viewportRect.right())
            bandBottom = std::max(bandBottom, rect.bottom() + 1);
    }
    // Declines when no band exists, the band fills the whole viewport, or the siblings found here
    // do not match the caller's count.
    if (bandBottom <= 0 || bandBottom >= viewportRect.height() || over.size() != floatingCount)
        return false;
    // Every floating sibling must lie inside the band: one over the moving part would be left
    // with moved pixels over it.
    for (const auto& [sibling, rect] : over) {
        if ((rect & viewportRect).bottom() >= bandBottom)
            return false;
    }
    // The children must move without painting: the pixels below the band have moved already, and
    // under the band nothing shows. A child that paints opaquely would have Qt move its pixels
    // once more, so such children take the usual way.
    std::vector<QWidget*> children;
    for (QObject* object : area->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow())
            continue;
        if (paintsOpaquely(*child) || !child->updatesEnabled())
            return false;
        children.push_back(child);
    }
    // This form of QWidget::scroll moves only the pixels in the rectangle and does not move child
    // widgets, so the children are moved by hand below with updates disabled.
    area->scroll(dx, dy, QRect(0, bandBottom, viewportRect.width(), viewportRect.height() - bandBottom));
    area->setAttribute(Qt::WA_UpdatesDisabled, true);
    for (QWidget* child : children) {
        child->setAttribute(Qt::WA_UpdatesDisabled, true);
        child->move(child->pos() + QPoint(dx, dy));
        child->setAttribute(Qt::WA_UpdatesDisabled, false);
    }
    area->setAttribute(Qt::WA_UpdatesDisabled, false);
    return true;
}

// The viewport is opaque, so Qt does not clear it first; each exposed rectangle is filled with the
// background colour, and cells paint themselves on top.
void CollectionViewBase::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Colors::backgroundColor().resolve());
}

void CollectionViewBase::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        reloadEmphasized();
}

// The delegate may consume the key first. Arrows without a cursor start at the last item for Left
// and Up and at the first item for Right and Down. Shift extends from the anchor, which stays
// where it is; any other move makes the target the new anchor. Keys that select nothing go to the
// base class.
void CollectionViewBase::keyPressEvent(QKeyEvent* event)
{
    if (m_delegate && m_delegate->keyPressed(*this, event)) {
        event->accept();
        return;
    }
    // Neighbour lookups need frames from a current layout.
    layoutIfNeeded();
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier)
        && m_selectionMode == SelectionMode::multiple;
    std::optional<IndexPath> target;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (m_selectionMode == SelectionMode::none)
            break;
        if (!m_cursor)
            target = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up ? lastItem()
                                                                                : firstItem();
        else if (!(target = neighbour(*m_cursor, event->key())))
            target = m_cursor; // at an edge the selection stays where it is
        break;
    case Qt::Key_Home:
        target = firstItem();
        break;
    case Qt::Key_End:
        target = lastItem();
        break;
    case Qt::Key_A:
        if (event->matches(QKeySequence::SelectAll)) {
            selectAll();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    if (!target || m_selectionMode == SelectionMode::none) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (extend && m_anchor) {
        selectRange(*m_anchor, *target);
    } else {
        m_anchor = target;
        applySelection({ *target });
    }
    m_cursor = target;
    scrollToItem(*target);
    event->accept();
}

// Non-left buttons go to the base class. With Control in multiple mode the pressed item is
// toggled, and with Shift it extends from the anchor. A press on an empty spot clears the
// selection unless a modifier is held, and in multiple mode starts a rubber band on top of the
// selection kept as its base. The delegate is told last.
void CollectionViewBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    layoutIfNeeded();
    const QPoint position = event->position().toPoint();
    const auto path = indexPathForItemAt(position);
    const auto modifiers = event->modifiers();
    const bool toggle = modifiers.testFlag(Qt::ControlModifier);
    const bool extend = modifiers.testFlag(Qt::ShiftModifier);
    m_pressPosition = position;
    m_pressedItem = path;
    m_selectOnRelease = false;
    if (path && m_selectionMode != SelectionMode::none) {
        if (toggle && m_selectionMode == SelectionMode::multiple) {
            auto selection = m_selection;
            if (!selection.erase(*path))
                selection.insert(*path);
            applySelection(std::move(selection));
            m_anchor = path;
        } else if (extend && m_anchor && m_selectionMode == SelectionMode::multiple) {
            selectRange(*m_anchor, *path);
        } else if (m_selection.contains(*path)) {
            // A press on a selected item may start dragging the whole selection; the click
            // narrows the selection only when no drag follows.
            m_selectOnRelease = true;
            m_anchor = path;
        } else {
            applySelection({ *path });
            m_anchor = path;
        }
        m_cursor = path;
    } else if (!path) {
        if (!toggle && !extend)
            deselectAll();
        if (m_selectionMode == SelectionMode::multiple) {
            m_rubberBandOrigin = toContent(position);
            m_rubberBandBase = m_selection;
        }
    }
    event->accept();
    if (m_delegate)
        m_delegate->mousePressed(*this, event);
}

// Only moves with the left button held matter. Either the rubber band follows the pointer, or a
// press on a selected item starts dragging once it moves the system drag distance, measured as a
// Manhattan length.
void CollectionViewBase::mouseMoveEvent(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    const QPoint position = event->position().toPoint();
    if (m_rubberBandOrigin) {
        updateRubberBand(position);
    } else if (m_pressedItem && m_selection.contains(*m_pressedItem)
        && (position - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        m_selectOnRelease = false;
        // Clearing the pressed item means each press starts at most one drag.
        m_pressedItem.reset();
        startDrag();
    }
    event->accept();
}

void CollectionViewBase::mouseReleaseEvent(QMouseEvent* event)
{
    // Narrows the selection to the pressed item only when no drag started; the rubber band ends in
    // any case.
    if (m_selectOnRelease && m_pressedItem)
        applySelection({ *m_pressedItem });
    m_selectOnRelease = false;
    m_pressedItem.reset();
    m_rubberBandOrigin.reset();
    if (m_rubberBand)
        m_rubberBand->hide();
    event->accept();
}

void CollectionViewBase::updateRubberBand(const QPoint& viewportPoint)
{
    // The indicator is made on first use and kept, hidden, between bands.
    if (!m_rubberBand) {
        m_rubberBand = new CollectionViewSelectionRectIndicator(viewport());
        m_rubberBand->m_collectionView = this;
    }
    // The band runs from the content-space origin to the current point, so scrolling does not move
    // its start.
    const QRectF band = QRectF(*m_rubberBandOrigin, toContent(viewportPoint)).normalized();
    m_rubberBand->setGeometry(band.translated(-contentOffset()).toAlignedRect());
    m_rubberBand->show();
    m_rubberBand->raise();
    // Recomputed from the base on every move, so items the band leaves drop out of the selection
    // again.
    std::set<IndexPath> selection = m_rubberBandBase;
    for (const auto& attributes : m_layout->attributesInRect(band)) {
        if (attributes.category == CollectionElementCategory::item && !attributes.hidden
            && attributes.frame.intersects(band))
            selection.insert(attributes.indexPath);
    }
    applySelection(std::move(selection));
}

// Drag and drop

void CollectionViewBase::setDragExecutor(DragExecutor executor)
{
    m_dragExecutor = std::move(executor);
}

// Needs a delegate, a selection and mime data from the delegate. The drag image is the anchor's
// live cell, if it has one, with the press point as hot spot; both are in viewport coordinates,
// since cells are viewport children. Without an executor, QDrag::exec runs the drag until it ends,
// offering move or copy with move as default. The paths reported afterwards are those captured
// before the drag.
void CollectionViewBase::startDrag()
{
    const auto paths = selectedIndexPaths();
    if (!m_delegate || paths.empty())
        return;
    QMimeData* data = m_delegate->mimeDataForItems(*this, paths);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (CollectionViewCell* cell = m_anchor ? cellForItem(*m_anchor) : nullptr) {
        drag->setPixmap(cell->grab());
        drag->setHotSpot(cell->mapFromParent(m_pressPosition));
    }
    const Qt::DropAction action = m_dragExecutor
        ? m_dragExecutor(*drag)
        : drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    drag->deleteLater();
    Q_EMIT dragFinished(paths, action);
}

// A point over an item targets that item itself. Otherwise a zero-height line across the full
// width at the pointer finds the item whose centre is horizontally nearest, and the target is the
// gap before it, or after it when the pointer is past its centre. For example, centres at x 60 and
// 188 with the pointer at 200 give the gap before item 188's index plus one. With no item on that
// line, the target is the end of the last section, or (0,0) when there are no sections.
std::optional<CollectionViewDelegate::DropTarget> CollectionViewBase::dropTargetAt(
    const QPoint& viewportPoint) const
{
    using Position = CollectionViewDelegate::DropTarget::Position;
    if (!m_layout || !m_layout->isValid())
        return std::nullopt;
    if (const auto path = indexPathForItemAt(viewportPoint))
        return CollectionViewDelegate::DropTarget { *path, Position::on };
    // Between items: the gap before the nearest item of the row under the pointer, or after it
    // when the pointer is past its centre.
    const QPointF point = toContent(viewportPoint);
    const qreal width = std::max(m_layout->contentSize().width(), viewportContentWidth());
    std::optional<CollectionLayoutAttributes> nearest;
    for (const auto& attributes : m_layout->attributesInRect(QRectF(0, point.y(), width, 0))) {
        if (attributes.category != CollectionElementCategory::item || attributes.hidden)
            continue;
        if (!nearest
            || std::abs(attributes.frame.center().x() - point.x())
                < std::abs(nearest->frame.center().x() - point.x()))
            nearest = attributes;
    }
    if (nearest) {
        IndexPath path = nearest->indexPath;
        if (point.x() > nearest->frame.center().x())
            ++path.item;
        return CollectionViewDelegate::DropTarget { path, Position::before };
    }
    if (numberOfSections() == 0)
        return CollectionViewDelegate::DropTarget { { 0, 0 }, Position::before };
    const int last = numberOfSections() - 1;
    return CollectionViewDelegate::DropTarget { { last, numberOfItems(last) }, Position::before };
}

void CollectionViewBase::setDropTarget(std::optional<CollectionViewDelegate::DropTarget> target)
{
    // Emits only on a real change, so pointer moves within one gap do not repaint the indicator.
    if (target == m_dropTarget)
        return;
    m_dropTarget = target;
    Q_EMIT dropTargetChanged();
}

void CollectionViewBase::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering is validated like a move, so the accept or ignore decision is made at once.
    dragMoveEvent(event);
}

void CollectionViewBase::dragMoveEvent(QDragMoveEvent* event)
{
    // Frames must be current to find the target under the pointer.
    layoutIfNeeded();
    auto target = dropTargetAt(event->position().toPoint());
    const Qt::DropAction action = target && m_delegate
        ? m_delegate->validateDrop(*this, event->mimeData(), *target)
        : Qt::IgnoreAction;
    // With no target, no delegate, or a refusal, the indicator is cleared and the drag is ignored
    // here.
    if (action == Qt::IgnoreAction) {
        setDropTarget(std::nullopt);
        event->ignore();
        return;
    }
    setDropTarget(target);
    event->setDropAction(action);
    event->accept();
}

void CollectionViewBase::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTarget(std::nullopt);
    event->accept();
}

void CollectionViewBase::dropEvent(QDropEvent* event)
{
    layoutIfNeeded();
    auto target = dropTargetAt(event->position().toPoint());
    // The indicator is cleared before the delegate acts on the drop, whether it succeeds or not.
    setDropTarget(std::nullopt);
    if (!target || !m_delegate) {
        event->ignore();
        return;
    }
    // The data may have changed since the last move; the delegate validates it once more.
    const Qt::DropAction action = m_delegate->validateDrop(*this, event->mimeData(), *target);
    // The drop counts only if the delegate both validates it and then accepts it; otherwise the
    // event is ignored.
    if (action == Qt::IgnoreAction
        || !m_delegate->acceptDrop(*this, event->mimeData(), *target, action)) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

} // namespace Moxary
