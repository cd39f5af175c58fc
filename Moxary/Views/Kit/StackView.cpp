/*
 * Lays out arranged views in a single row or column without a QLayout. Entries record each view,
 * its gravity area and any spacing after it, kept in area order. Setters, removals and child show,
 * hide and layout events all lead to relayout, which sizes views from the current size according
 * to the distribution. sizeHint and minimumSizeHint add up the same per-view sizes, so parents
 * measure the stack the way it lays itself out. When hidden views are detached they drop out of
 * measuring and their frames collapse.
 */
#include "StackView.h"

#include "Points.h"

#include <QChildEvent>
#include <QEvent>

#include <algorithm>
#include <cmath>

namespace Moxary {

namespace {

// An invalid hint such as (-1, 20) becomes (0, 20), and the result is then held between the view's
// minimum and maximum sizes.
QSize preferredSize(const QWidget* view)
{
    QSize hint = view->sizeHint();
    if (!hint.isValid())
        hint = hint.expandedTo(QSize(0, 0));
    return hint.expandedTo(view->minimumSize()).boundedTo(view->maximumSize());
}

// An explicit minimum is used unless both sides are zero, in which case the minimum hint is used;
// the result never exceeds the preferred size.
QSize smallestSize(const QWidget* view)
{
    QSize minimum = view->minimumSize();
    if (minimum.isNull())
        minimum = view->minimumSizeHint().expandedTo(QSize(0, 0));
    return minimum.boundedTo(preferredSize(view));
}

} // namespace

StackView::StackView(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_orientation(orientation)
    , m_alignment(Alignment::leading)
{
    // A row hugs its content: it does not ask for more width than its views need.
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

void StackView::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    relayout();
}

void StackView::setAlignment(Alignment alignment)
{
    m_alignment = alignment;
    relayout();
}

void StackView::setDistribution(Distribution distribution)
{
    m_distribution = distribution;
    relayout();
}

void StackView::setSpacing(qreal spacing)
{
    m_spacing = spacing;
    relayout();
}

void StackView::setEdgeInsets(const QMargins& insets)
{
    m_insets = insets;
    relayout();
}

// A view that is not arranged is ignored.
void StackView::setCustomSpacing(qreal spacing, QWidget* afterView)
{
    for (auto& entry : m_entries) {
        if (entry.view == afterView) {
            entry.customSpacing = spacing;
            entry.hasCustomSpacing = true;
            relayout();
            return;
        }
    }
}

// An unknown view, or one without custom spacing, gets the shared spacing.
qreal StackView::customSpacing(QWidget* afterView) const
{
    for (const auto& entry : m_entries) {
        if (entry.view == afterView)
            return entry.hasCustomSpacing ? entry.customSpacing : m_spacing;
    }
    return m_spacing;
}

void StackView::setDetachesHiddenViews(bool detaches)
{
    m_detachesHiddenViews = detaches;
    relayout();
}

void StackView::addArrangedView(QWidget* view)
{
    addView(view, Gravity::leading);
}

void StackView::addView(QWidget* view, Gravity gravity)
{
    // Appending uses the area's current count as the index.
    insertView(view, views(gravity).size(), gravity);
}

void StackView::insertView(QWidget* view, qsizetype index, Gravity gravity)
{
    if (!view)
        return;
    // Removing first means adding a view again moves it rather than listing it twice.
    removeView(view);
    // Entries stay ordered by area, so the index counts within the area.
    auto position = m_entries.begin();
    qsizetype seen = 0;
    // With entries [leading a, leading b, center c], inserting at index 1 in leading skips a,
    // stops at b and goes between them.
    while (position != m_entries.end() && (position->gravity < gravity || (position->gravity == gravity && seen < index))) {
        if (position->gravity == gravity)
            ++seen;
        ++position;
    }
    m_entries.insert(position, Entry { view, gravity, 0, false });
    if (view->parentWidget() != this)
        view->setParent(this);
    // The filter reports the view's show, hide and layout requests so the stack lays itself out
    // again.
    view->installEventFilter(this);
    // A view explicitly hidden stays hidden; a new view that has simply never been shown is shown.
    if (!view->isHidden() || !view->testAttribute(Qt::WA_WState_ExplicitShowHide))
        view->show();
    relayout();
}

void StackView::removeView(QWidget* view)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [view](const Entry& entry) { return entry.view == view; });
    if (found == m_entries.end())
        return;
    m_entries.erase(found);
    // The view stays a child of the stack with its last geometry; it is only no longer arranged.
    view->removeEventFilter(this);
    relayout();
}

QList<QWidget*> StackView::arrangedViews() const
{
    QList<QWidget*> result;
    for (const auto& entry : m_entries) {
        if (entry.view)
            result.append(entry.view);
    }
    return result;
}

QList<QWidget*> StackView::views(Gravity gravity) const
{
    QList<QWidget*> result;
    for (const auto& entry : m_entries) {
        if (entry.view && entry.gravity == gravity)
            result.append(entry.view);
    }
    return result;
}

std::vector<const StackView::Entry*> StackView::attached(Gravity gravity) const
{
    std::vector<const Entry*> result;
    for (const auto& entry : m_entries) {
        // A hidden view is left out only while hidden views are detached.
        if (entry.view && entry.gravity == gravity && !(m_detachesHiddenViews && entry.view->isHidden()))
            result.push_back(&entry);
    }
    return result;
}

std::vector<const StackView::Entry*> StackView::attached() const
{
    std::vector<const Entry*> result;
    // Areas are concatenated in leading, center, trailing order, matching the order of the
    // entries.
    for (auto gravity : { Gravity::leading, Gravity::center, Gravity::trailing }) {
        const auto area = attached(gravity);
        result.insert(result.end(), area.begin(), area.end());
    }
    return result;
}

int StackView::along(const QSize& size) const
{
    return m_orientation == Qt::Horizontal ? size.width() : size.height();
}

int StackView::across(const QSize& size) const
{
    return m_orientation == Qt::Horizontal ? size.height() : size.width();
}

qreal StackView::spacingAfter(const Entry& entry) const
{
    return entry.hasCustomSpacing ? entry.customSpacing : m_spacing;
}

// Spacing is added after every view but the last: views of 50 and 30 with spacing converting to 8
// give 88.
int StackView::preferredLength(const std::vector<const Entry*>& entries) const
{
    qreal length = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        length += along(preferredSize(entries[i]->view));
        if (i + 1 < entries.size())
            length += pt(spacingAfter(*entries[i]));
    }
    return int(std::lround(length));
}

QSize StackView::sizeHint() const
{
    const auto entries = attached();
    int length = 0;
    // Every view counts at the longest preferred length: 40, 60 and 50 with spacing of 10 give 60
    // times 3 plus 20, which is 200.
    if (m_distribution == Distribution::fillEqually && !entries.empty()) {
        int longest = 0;
        qreal spacing = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            longest = std::max(longest, along(preferredSize(entries[i]->view)));
            if (i + 1 < entries.size())
                spacing += pt(spacingAfter(*entries[i]));
        }
        length = longest * int(entries.size()) + int(std::lround(spacing));
    } else {
        length = preferredLength(entries);
    }
    int thickness = 0;
    for (const auto* entry : entries)
        thickness = std::max(thickness, across(preferredSize(entry->view)));
    // The insets are plain pixels, while spacing goes through the point conversion.
    const int insetsAlong = m_orientation == Qt::Horizontal ? m_insets.left() + m_insets.right() : m_insets.top() + m_insets.bottom();
    const int insetsAcross = m_orientation == Qt::Horizontal ? m_insets.top() + m_insets.bottom() : m_insets.left() + m_insets.right();
    return m_orientation == Qt::Horizontal ? QSize(length + insetsAlong, thickness + insetsAcross)
                                           : QSize(thickness + insetsAcross, length + insetsAlong);
}

// The smallest lengths are summed whatever the distribution.
QSize StackView::minimumSizeHint() const
{
    const auto entries = attached();
    qreal length = 0;
    int thickness = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        length += along(smallestSize(entries[i]->view));
        if (i + 1 < entries.size())
            length += pt(spacingAfter(*entries[i]));
        thickness = std::max(thickness, across(smallestSize(entries[i]->view)));
    }
    const QSize inner = m_orientation == Qt::Horizontal ? QSize(int(std::lround(length)), thickness)
                                                        : QSize(thickness, int(std::lround(length)));
    return inner + QSize(m_insets.left() + m_insets.right(), m_insets.top() + m_insets.bottom());
}

// Position and length run along the axis inside the insets; this method picks the thickness across
// and the offset from the alignment.
void StackView::place(QWidget* view, int position, int length, int crossAvailable)
{
    QSize preferred = preferredSize(view);
    // A view whose height follows its width (wrapping text) is as tall as its width makes it.
    if (m_orientation == Qt::Horizontal && view->hasHeightForWidth())
        preferred.setHeight(view->heightForWidth(length));
    const QSizePolicy policy = view->sizePolicy();
    const bool expandsAcross = (m_orientation == Qt::Horizontal ? policy.verticalPolicy() : policy.horizontalPolicy()) & QSizePolicy::ExpandFlag;
    // Fill alignment or an expanding policy across takes the whole available thickness, otherwise
    // the preferred thickness up to what is available; either way the maximum size caps it.
    int thickness = m_alignment == Alignment::fill || expandsAcross ? crossAvailable : std::min(crossAvailable, across(preferred));
    const int maximumAcross = across(view->maximumSize());
    thickness = std::min(thickness, maximumAcross);
    int offset = 0;
    switch (m_alignment) {
    case Alignment::leading:
    case Alignment::fill:
        break;
    case Alignment::center:
        // With 40 available across and a thickness of 20, centring offsets the view by 10.
        offset = (crossAvailable - thickness) / 2;
        break;
    case Alignment::trailing:
        offset = crossAvailable - thickness;
        break;
    }
    if (m_orientation == Qt::Horizontal)
        view->setGeometry(m_insets.left() + position, m_insets.top() + offset, length, thickness);
    else
        view->setGeometry(m_insets.left() + offset, m_insets.top() + position, thickness, length);
}

void StackView::relayout()
{
    // Tells the parent the hints may have changed before the views are placed.
    updateGeometry();
    // Insets larger than the stack would give a negative size, so it is clamped to zero.
    const QSize inner = size().shrunkBy(m_insets).expandedTo(QSize(0, 0));
    const int available = along(inner);
    const int crossAvailable = across(inner);

    // Views that are detached keep their frames out of sight.
    for (const auto& entry : m_entries) {
        if (entry.view && m_detachesHiddenViews && entry.view->isHidden())
            entry.view->setGeometry(QRect());
    }

    // A gap of zero or more is a fixed distance between views; a negative one uses each view's own
    // spacing.
    const auto placeRun = [&](const std::vector<const Entry*>& run, qreal start, const std::vector<int>& lengths, qreal gap) {
        qreal position = start;
        for (size_t i = 0; i < run.size(); ++i) {
            place(run[i]->view, int(std::lround(position)), lengths[i], crossAvailable);
            position += lengths[i] + (gap >= 0 ? gap : pt(spacingAfter(*run[i])));
        }
    };
    const auto preferredLengths = [&](const std::vector<const Entry*>& run) {
        std::vector<int> lengths;
        for (const auto* entry : run)
            lengths.push_back(along(preferredSize(entry->view)));
        return lengths;
    };

    const auto entries = attached();
    // With nothing attached there is nothing left to place; detached frames were already collapsed
    // above.
    if (entries.empty())
        return;
    switch (m_distribution) {
    case Distribution::gravityAreas: {
        const auto leading = attached(Gravity::leading);
        const auto center = attached(Gravity::center);
        const auto trailing = attached(Gravity::trailing);
        placeRun(leading, 0, preferredLengths(leading), -1);
        // The center area is centred in the whole available length; the trailing area ends at the
        // far edge.
        placeRun(center, (available - preferredLength(center)) / 2.0, preferredLengths(center), -1);
        placeRun(trailing, available - preferredLength(trailing), preferredLengths(trailing), -1);
        break;
    }
    case Distribution::fill: {
        auto lengths = preferredLengths(entries);
        int extra = available - preferredLength(entries);
        std::vector<size_t> growing;
        for (size_t i = 0; i < entries.size(); ++i) {
            const QSizePolicy policy = entries[i]->view->sizePolicy();
            if ((m_orientation == Qt::Horizontal ? policy.horizontalPolicy() : policy.verticalPolicy()) & QSizePolicy::ExpandFlag)
                growing.push_back(i);
        }
        if (extra > 0 && !growing.empty()) {
            for (size_t k = 0; k < growing.size(); ++k)
                lengths[growing[k]] += extra / int(growing.size()) + (int(k) < extra % int(growing.size()) ? 1 : 0);
        } else if (extra < 0) {
            // Too long: views that may shrink give up what they can above their smallest length
            // first (a wrapping label before the buttons beside it), last ones first; then the rest.
            for (const bool shrinkable : { true, false }) {
                for (size_t i = entries.size(); i-- > 0 && extra < 0;) {
                    const QSizePolicy policy = entries[i]->view->sizePolicy();
                    const auto along = m_orientation == Qt::Horizontal ? policy.horizontalPolicy() : policy.verticalPolicy();
                    if (bool(along & QSizePolicy::ShrinkFlag) != shrinkable)
                        continue;
                    // A view gives only what it has above its smallest length; what is still
                    // missing after both passes is left over.
                    const int give = std::min(-extra, lengths[i] - this->along(smallestSize(entries[i]->view)));
                    if (give > 0) {
                        lengths[i] -= give;
                        extra += give;
                    }
                }
            }
        }
        placeRun(entries, 0, lengths, -1);
        break;
    }
    case Distribution::fillEqually: {
        qreal spacing = 0;
        for (size_t i = 0; i + 1 < entries.size(); ++i)
            spacing += pt(spacingAfter(*entries[i]));
        // With 300 available, three views and spacing of 10, each is 93.33; the rounded edges give
        // lengths 93, 94 and 93, and the last ends at 300.
        const qreal each = std::max(0.0, (available - spacing) / qreal(entries.size()));
        // Round the edges, not the lengths, so the views end exactly at the far edge.
        qreal position = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            const int start = int(std::lround(position));
            const int end = int(std::lround(position + each));
            place(entries[i]->view, start, end - start, crossAvailable);
            position += each + (i + 1 < entries.size() ? pt(spacingAfter(*entries[i])) : 0);
        }
        break;
    }
    case Distribution::equalSpacing: {
        const auto lengths = preferredLengths(entries);
        int total = 0;
        for (int length : lengths)
            total += length;
        // The gap is never below the shared spacing: three views of 50 in 300 get gaps of 75, and
        // a single view needs none.
        const qreal gap = entries.size() > 1 ? std::max<qreal>(pt(m_spacing), (available - total) / qreal(entries.size() - 1)) : 0;
        placeRun(entries, 0, lengths, gap);
        break;
    }
    }
}

void StackView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool StackView::event(QEvent* event)
{
    // Layout requests posted to the stack itself also lead to a new layout.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

bool StackView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::LayoutRequest:
        // The parent check ignores views that still carry the filter after moving to another
        // parent.
        if (watched->parent() == this)
            relayout();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void StackView::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->type() == QEvent::ChildRemoved) {
        // Entries without a view are dropped along with the removed child's.
        const auto gone = std::remove_if(m_entries.begin(), m_entries.end(),
            [removed = event->child()](const Entry& entry) { return !entry.view || entry.view == removed; });
        if (gone != m_entries.end()) {
            m_entries.erase(gone, m_entries.end());
            relayout();
        }
    }
}

} // namespace Moxary
