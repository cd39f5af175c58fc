/*
 * Runs the floating section list over the owner's scrolling content. update builds the rows,
 * relayout places a root widget whose left edge moves between minus the width (hidden) and zero,
 * and the owner's scrolling moves the mark to the section at the top. While the list is open, an
 * application-wide event filter closes it on an outside click or on Escape. Row drags and nested
 * drops reported by the list view come back through the lambdas set in loadView and end in
 * delegate calls. attach must give the root a parent, because the layout is computed from that
 * parent's height.
 */
#include "ElevatorViewController.h"

#include "ElevatorDropIndexes.h"
#include "ElevatorListView.h"
#include "SectionRepresenting.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Views/Kit/Motion.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>

namespace Moxary {

namespace {

const QEasingCurve& timingFunction()
{
    // Built once on first use. It is a single cubic Bézier segment from (0,0) to (1,1) with
    // control points (0.25, 0.1) and (0.25, 1.0).
    static const QEasingCurve curve = [] {
        QEasingCurve made(QEasingCurve::BezierSpline);
        made.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1, 1));
        return made;
    }();
    return curve;
}

// The list's own area takes clicks; the empty rest of its strip lets them through to the content.
class ClickThroughView : public QWidget
{
public:
    using QWidget::QWidget;
};

} // namespace

ElevatorViewController::ElevatorViewController(
    QAbstractScrollArea* boundedScrollArea, FramesProvider frames, int boundedHeaderHeight,
    bool allowsDroppingAsSubsection, QObject* parent)
    : ViewController(parent)
    , m_boundedScrollArea(boundedScrollArea)
    , m_frames(std::move(frames))
    , m_boundedHeaderHeight(boundedHeaderHeight)
    , m_allowsDroppingAsSubsection(allowsDroppingAsSubsection)
{
    // Each change of the owner's scroll position re-checks which section sits under its header
    // line.
    if (m_boundedScrollArea)
        connect(m_boundedScrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ElevatorViewController::boundedContentDidScroll);
}

// Removes the application-wide filter if the list was destroyed while open.
ElevatorViewController::~ElevatorViewController() { setMonitoring(false); }

QWidget* ElevatorViewController::loadView()
{
    // The root fills the strip the list may occupy. relayout masks the root down to the scroll
    // view, so the rest of the strip passes clicks through to the content.
    auto* root = new ClickThroughView;
    root->setObjectName(QStringLiteral("elevator"));
    m_scrollView = new QScrollArea(root);
    m_scrollView->setObjectName(QStringLiteral("elevatorScrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setWidgetResizable(true);
    auto* shadow = new QGraphicsDropShadowEffect(m_scrollView);
    shadow->setColor(QColor(0, 0, 0, int(0.3 * 255)));
    shadow->setBlurRadius(1);
    shadow->setOffset(0, 1);
    m_scrollView->setGraphicsEffect(shadow);
    m_list = new ElevatorListView;
    m_scrollView->setWidget(m_list);
    connect(m_list, &ElevatorListView::rowClicked, this, &ElevatorViewController::didClickRow);
    m_list->setDragging(
        [this](int row) -> std::optional<QString> {
            // A drag starts only while sorted by sections with updates allowed, and only on a
            // draggable section row. A refusal returns nothing, and the list view then starts no
            // drag.
            if (!allowsDragging() || row < 0 || std::size_t(row) >= m_rows.size())
                return std::nullopt;
            const ElevatorRow& dragged = m_rows[std::size_t(row)];
            if (dragged.kind != ElevatorRow::Kind::section || !dragged.section || !dragged.section->isDraggable())
                return std::nullopt;
            // Records the dragged section before the drag runs, so the validate and drop lambdas
            // below can see it.
            beginSectionDrag(*dragged.section);
            return dragged.section->name();
        },
        [this](int row) { return ElevatorDropIndexes::isValidTableDrop(m_rows, row) && m_draggingSectionIndex; },
        [this](int row) { return acceptTableDrop(row); }, [this] { endSectionDrag(); });
    // Without this call the list view has no cell-drop callbacks.
    if (m_allowsDroppingAsSubsection)
        m_list->setCellDropping(
            [this](int row, int proposedLevel, bool) {
                const SectionRepresenting* target = m_rows[std::size_t(row)].section;
                const std::optional<int> level = m_draggingSection && target
                    ? ElevatorDropIndexes::cellDropLevel(*m_draggingSection, *target, proposedLevel)
                    : std::nullopt;
                // A target that takes no nesting also clears any parent highlight left from a
                // previous row.
                if (!level) {
                    clearDropParent();
                    return false;
                }
                updateDropParent(*target, *level);
                return true;
            },
            [this](int row, bool isBelow) {
                const SectionRepresenting* target = m_rows[std::size_t(row)].section;
                // Dropping a section onto its own row does nothing.
                if (!m_draggingSection || !target || target->identifier() == m_draggingSection->identifier())
                    return false;
                dropSection(*target, isBelow);
                return true;
            });
    // Only a list opened beside a header closes when the pointer leaves it.
    connect(m_list, &ElevatorListView::pointerLeft, this, [this] {
        if (m_isShownForSection)
            hide();
    });
    // The root starts hidden and stays so until one of the show overloads runs.
    root->hide();
    reloadRows();
    return root;
}

void ElevatorViewController::attach(QWidget* ownerView)
{
    // The owner's view becomes the parent, and its Resize events reach eventFilter, which relays
    // the list out.
    view()->setParent(ownerView);
    ownerView->installEventFilter(this);
    view()->hide();
    relayout();
}

std::optional<int> ElevatorViewController::superviewHeight() const
{
    // Without a loaded root or a parent there is no height to fit the list into.
    if (!viewIfLoaded() || !viewIfLoaded()->parentWidget())
        return std::nullopt;
    return viewIfLoaded()->parentWidget()->height();
}

bool ElevatorViewController::isOpen() const { return viewIfLoaded() && !viewIfLoaded()->isHidden(); }

void ElevatorViewController::relayout()
{
    QWidget* root = viewIfLoaded();
    if (!root)
        return;
    // When there is no parent, the root keeps its own height.
    const int height = superviewHeight().value_or(root->height());
    // The root is m_width wide and sits at m_left, so a value of -m_width puts it just off the
    // left edge.
    root->setGeometry(m_left, ElevatorGeometry::verticalInset, m_width, std::max(0, height - 2 * ElevatorGeometry::verticalInset));
    // The scroll view is inset m_scrollLeft from the root's left and 2 points from its right.
    const QRect list(m_scrollLeft, m_scrollTop, std::max(0, m_width - 2 - m_scrollLeft), std::max(0, m_scrollHeight));
    m_scrollView->setGeometry(list);
    // Only the list itself takes the pointer.
    root->setMask(list.isEmpty() ? QRegion(0, 0, 1, 1) : QRegion(list));
}

void ElevatorViewController::update(std::vector<const SectionRepresenting*> sections,
    std::optional<HeaderViewController::SortingKind> sortingKind, bool shouldPerformUpdateSections)
{
    // Compared before the new sorting is stored.
    const bool sortingChanged = sortingKind != m_sortingKind;
    m_sections = std::move(sections);
    m_sortingKind = std::move(sortingKind);
    m_shouldPerformUpdateSections = shouldPerformUpdateSections;
    // A mark belongs to one sorting, so it is dropped when the sorting changes or while the list
    // is opened beside a header.
    if (sortingChanged || m_isShownForSection)
        m_scrolledRow.reset();
    m_width = ElevatorGeometry::width(m_sortingKind);
    // A list that is off the left edge or sliding is moved to exactly its new width's off-edge
    // position, so a narrower width stays hidden. For example, switching to name sorting gives
    // -132.
    if (m_left < 0)
        m_left = -m_width;
    m_rows = makeElevatorRows(m_sections, m_sortingKind);
    // A section that is gone cannot stay marked.
    if (m_scrolledRow && std::find(m_rows.begin(), m_rows.end(), *m_scrolledRow) == m_rows.end())
        m_scrolledRow.reset();
    reloadRows();
    // Opened from the button, the height follows the rows. Beside a header, the height set by
    // show(topOffset, leftOffset) is kept.
    if (!m_isShownForSection)
        m_scrollHeight = totalHeight(m_rows) - ElevatorGeometry::scrollViewTop;
    relayout();
}

void ElevatorViewController::reloadRows()
{
    if (!m_list)
        return;
    std::optional<int> marked;
    // Opened beside a header, the list shows no mark.
    if (m_scrolledRow && !m_isShownForSection) {
        const auto found = std::find(m_rows.begin(), m_rows.end(), *m_scrolledRow);
        if (found != m_rows.end())
            marked = int(found - m_rows.begin());
    }
    m_list->setRows(m_rows, marked);
    std::optional<int> parentRow;
    // The highlighted parent is found by identifier, because the section objects may be new ones
    // after an update.
    if (m_toSectionParentIdentifier)
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].section && m_rows[i].section->identifier() == *m_toSectionParentIdentifier) {
                parentRow = int(i);
                break;
            }
    m_list->setParentHighlightRow(parentRow);
}

void ElevatorViewController::animateLeft(int to, int milliseconds, std::function<void()> done)
{
    const int duration = Motion::durationMs(milliseconds);
    // When Motion gives a duration of zero or less, the end state and `done` are applied at once.
    if (duration <= 0) {
        m_left = to;
        relayout();
        done();
        return;
    }
    // The previous animation was started with DeleteWhenStopped, so stopping it also deletes it.
    if (m_animation)
        m_animation->stop();
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(m_left);
    m_animation->setEndValue(to);
    m_animation->setDuration(duration);
    m_animation->setEasingCurve(timingFunction());
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_left = value.toInt();
        relayout();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this, to, done = std::move(done)] {
        // The end value is set again so the last step lands exactly on `to`.
        m_left = to;
        relayout();
        done();
    });
    m_animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ElevatorViewController::show()
{
    // A slide already running is left alone, and this call does nothing.
    if (m_isAnimating)
        return;
    loadViewIfNeeded();
    m_scrollLeft = 0;
    view()->show();
    view()->raise();
    setMonitoring(true);
    m_isShownForSection = false;
    reloadRows();
    m_isAnimating = true;
    // Slides the left edge from its current value to zero over a base of 300 ms.
    animateLeft(0, 300, [this] { m_isAnimating = false; });
}

void ElevatorViewController::show(int topOffset, int leftOffset)
{
    const std::optional<int> height = superviewHeight();
    if (!height)
        return;
    m_isShownForSection = true;
    // Together with m_scrollLeft 2, this puts the scroll view at exactly leftOffset.
    m_left = leftOffset - 2;
    m_scrollLeft = 2;
    const ElevatorGeometry::SectionPlacement placement
        = ElevatorGeometry::placementBesideHeader(topOffset, *height, totalHeight(m_rows));
    m_scrollTop = placement.scrollViewTop;
    m_scrollHeight = placement.scrollViewHeight;
    reloadRows();
    relayout();
    const auto reveal = [this, scroll = placement.tableScroll] {
        m_scrollView->verticalScrollBar()->setValue(scroll);
        view()->show();
        view()->raise();
        setMonitoring(true);
    };
    // Above the top, the scroll is set from a zero-delay timer, so it runs only after control
    // returns to the event loop.
    if (topOffset > 0)
        reveal();
    else
        QTimer::singleShot(0, this, reveal);
}

void ElevatorViewController::hide()
{
    QWidget* root = viewIfLoaded();
    // Does nothing while a slide runs or when the list is already hidden.
    if (m_isAnimating || !root || root->isHidden())
        return;
    setMonitoring(false);
    // Opened from the button, the list slides out over 350 ms and hides at the end. Beside a
    // header, it is moved off the edge and hidden at once.
    if (!m_isShownForSection) {
        m_isAnimating = true;
        animateLeft(-m_width, 350, [this] {
            m_isAnimating = false;
            if (viewIfLoaded())
                viewIfLoaded()->hide();
        });
        return;
    }
    m_left = -m_width;
    relayout();
    root->hide();
}

void ElevatorViewController::updatePosition(int topOffset)
{
    const std::optional<int> height = superviewHeight();
    // Skipped while sliding, so a position change cannot fight the animation.
    if (m_isAnimating || !height)
        return;
    const int total = totalHeight(m_rows);
    m_scrollHeight = ElevatorGeometry::fittingListHeight(height, total).fitting;
    m_scrollTop = ElevatorGeometry::topForButton(topOffset, *height, total, !m_rows.empty());
    relayout();
}

void ElevatorViewController::boundedContentDidScroll()
{
    if (!m_boundedScrollArea || !m_frames)
        return;
    const std::optional<std::vector<SectionFrames>> frames = m_frames();
    if (!frames)
        return;
    // The content line just under the owner's header: the scroll value plus the header height.
    const qreal y = m_boundedScrollArea->verticalScrollBar()->value() + m_boundedHeaderHeight;
    const std::optional<int> index = ElevatorGeometry::sectionIndexAt(y, *frames, int(m_sections.size()));
    // While a row click scrolls the owner, the mark the click set is kept.
    if (!index || m_isScrollInProgress)
        return;
    // Opened from the button, the list closes when the owner scrolls. Opened beside a header, it
    // stays.
    if (!m_isShownForSection)
        hide();
    if (!m_isAnimating)
        markScrolledSection(m_sections[std::size_t(*index)]);
}

void ElevatorViewController::markScrolledSection(const SectionRepresenting* section)
{
    std::optional<ElevatorRow> marked;
    for (const ElevatorRow& row : m_rows) {
        // Rows are matched by pointer. A section without a row leaves the mark empty.
        if (row.kind == ElevatorRow::Kind::section && row.section == section) {
            marked = row;
            break;
        }
    }
    // Most scroll steps stay within one section: the list is reloaded only when its mark moves.
    if (marked == m_scrolledRow)
        return;
    m_scrolledRow = std::move(marked);
    reloadRows();
}

void ElevatorViewController::didClickRow(int index)
{
    // Clicks on spacers, separators or out-of-range rows are ignored.
    if (index < 0 || std::size_t(index) >= m_rows.size() || m_rows[std::size_t(index)].kind != ElevatorRow::Kind::section)
        return;
    const ElevatorRow row = m_rows[std::size_t(index)];
    m_scrolledRow = row;
    reloadRows();
    // The flag stays set during the delegate's scroll, so boundedContentDidScroll ignores the
    // scroll notifications that arrive synchronously.
    m_isScrollInProgress = true;
    if (m_delegate && row.section)
        m_delegate->elevatorViewControllerDidSelectSection(*row.section);
    m_isScrollInProgress = false;
    hide();
    // After the slide-out starts, updatePosition returns at once. It therefore only repositions a
    // list that was hidden at once beside a header.
    updatePosition(0);
}

QString ElevatorViewController::pasteboardType()
{
    // A MIME type built from the application's bundle identifier, so the type is specific to this
    // application.
    return QStringLiteral("application/x-") + ApplicationIdentity::bundleIdentifier() + QStringLiteral(".elevator.section");
}

bool ElevatorViewController::allowsDragging() const
{
    return m_shouldPerformUpdateSections && m_sortingKind
        && m_sortingKind->kind() == HeaderViewController::SortingKind::Kind::sections;
}

void ElevatorViewController::beginSectionDrag(const SectionRepresenting& section)
{
    m_draggingSection = &section;
    m_draggingSectionIndex.reset();
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        if (m_sections[i] && m_sections[i]->identifier() == section.identifier()) {
            m_draggingSectionIndex = int(i);
            break;
        }
}

void ElevatorViewController::endSectionDrag()
{
    m_draggingSection = nullptr;
    m_draggingSectionIndex.reset();
    clearDropParent();
}

bool ElevatorViewController::acceptTableDrop(int row)
{
    if (!m_delegate || !m_draggingSectionIndex)
        return false;
    const auto move = ElevatorDropIndexes::tableMove(m_sections, m_rows, *m_draggingSectionIndex, row);
    // A drop that moves nothing still counts as taken.
    if (!move)
        return true;
    return m_delegate->elevatorViewControllerMoveSection(move->from, move->to);
}

void ElevatorViewController::updateDropParent(const SectionRepresenting& target, int level)
{
    if (!m_allowsDroppingAsSubsection)
        return;
    const std::optional<Quendle::Identifier> parent = ElevatorDropIndexes::dropParent(target, level);
    // The list is reloaded only when the highlighted parent changes.
    if (parent == m_toSectionParentIdentifier)
        return;
    m_toSectionParentIdentifier = parent;
    reloadRows();
}

void ElevatorViewController::clearDropParent()
{
    if (!m_toSectionParentIdentifier)
        return;
    m_toSectionParentIdentifier.reset();
    reloadRows();
}

void ElevatorViewController::dropSection(const SectionRepresenting& target, bool isBelow)
{
    if (!m_draggingSection || !m_delegate || !m_allowsDroppingAsSubsection)
        return;
    const std::optional<int> index = ElevatorDropIndexes::cellDropIndex(
        m_sections, *m_draggingSection, target, m_toSectionParentIdentifier, isBelow);
    // An empty index means no move. A delegate without nesting ignores the three-argument
    // overload.
    if (index)
        m_delegate->elevatorViewControllerMoveSection(*m_draggingSection, *index, m_toSectionParentIdentifier);
}

void ElevatorViewController::setMonitoring(bool monitoring)
{
    // Skipped when the state is unchanged or when no application object exists.
    if (monitoring == m_monitoring || !qApp)
        return;
    m_monitoring = monitoring;
    if (monitoring)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool ElevatorViewController::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* root = viewIfLoaded();
    // Parent resizes are handled even while the list is closed, so its size stays correct for the
    // next opening.
    if (root && watched == root->parentWidget() && event->type() == QEvent::Resize)
        relayout();
    if (!m_monitoring || !root || root->isHidden())
        return ViewController::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* target = qobject_cast<QWidget*>(watched);
        // A press in the same window outside the scroll view closes the list. The press is not
        // consumed, so it still reaches its target.
        if (target && target->window() == root->window() && target != m_scrollView && !m_scrollView->isAncestorOf(target))
            hide();
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        // Escape is consumed after closing the list.
        return true;
    }
    return ViewController::eventFilter(watched, event);
}

} // namespace Moxary
