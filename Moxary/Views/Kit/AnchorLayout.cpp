/*
 * Turns the stored constraint list into widget frames. Each call to resolve starts every view with
 * an empty frame and replays the constraints in insertion order into per-axis edge, centre and
 * length slots; Axis::resolve then fills what is still open from size hints. The same pass places
 * the views in setGeometry and answers frameFor. With a container whose width or height is
 * unknown, it also measures for sizeHint, minimumSize and heightForWidth: it skips the constraints
 * that need that length and adds their insets back afterwards. Views enter the layout as widget
 * items the first time a constraint names them, and the layout owns and deletes those items.
 */
#include "AnchorLayout.h"

#include "Points.h"

#include <QHash>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Moxary {

// Per-axis slots filled by the constraints; a later constraint of the same kind overwrites the
// slot, so the last one added wins.
struct AnchorLayout::Axis
{
    std::optional<qreal> start;
    std::optional<qreal> end;
    std::optional<qreal> center;
    std::optional<qreal> length;
    std::optional<qreal> minimum;
    std::optional<qreal> maximum;
    // What a container-sized pass skips and measuring adds back.
    std::optional<qreal> containerEndInset;
    std::optional<qreal> containerCenterOffset;

    // Start and length, from what the constraints set and the preferred length.
    std::pair<qreal, qreal> resolve(qreal preferred, qreal widgetMinimum, qreal widgetMaximum) const
    {
        // Size comes from the first source present: a fixed length, then the span between both
        // edges, then twice the distance from the centre to the one edge set. Example: centre 50
        // and start 20 give a size of 60.
        qreal size = preferred;
        if (length)
            size = *length;
        else if (start && end)
            size = *end - *start;
        else if (center && (start || end))
            size = 2 * std::abs(start ? *center - *start : *end - *center);
        if (minimum)
            size = std::max(size, *minimum);
        if (maximum)
            size = std::min(size, *maximum);
        // The widget's own minimum and maximum win over the constraint bounds; taking the larger
        // of the two as the upper bound keeps std::clamp's precondition when a widget's maximum is
        // below its minimum.
        size = std::clamp(size, widgetMinimum, std::max(widgetMinimum, widgetMaximum));
        // The position follows the start, else the end, else the centre, else 0. With start 10,
        // end 110 and a fixed length of 50, the frame runs from 10 to 60 and the end is dropped.
        qreal position = 0;
        if (start)
            position = *start;
        else if (end)
            position = *end - size;
        else if (center)
            position = *center - size / 2;
        return { position, size };
    }
};

struct AnchorLayout::Frame
{
    Axis x;
    Axis y;
};

namespace {

bool isHorizontal(AnchorLayout::Edge edge)
{
    return edge == AnchorLayout::Edge::left || edge == AnchorLayout::Edge::right || edge == AnchorLayout::Edge::centerX;
}

qreal edgeOf(const QRectF& rect, AnchorLayout::Edge edge)
{
    switch (edge) {
    case AnchorLayout::Edge::left:
        return rect.left();
    case AnchorLayout::Edge::right:
        return rect.right();
    case AnchorLayout::Edge::top:
        return rect.top();
    case AnchorLayout::Edge::bottom:
        return rect.bottom();
    case AnchorLayout::Edge::centerX:
        return rect.center().x();
    case AnchorLayout::Edge::centerY:
        return rect.center().y();
    }
    // Reached only for a value outside the enum.
    return 0;
}

} // namespace

AnchorLayout::AnchorLayout(QWidget* container)
    : QLayout(container)
{
    // Zero margins by default, so a pinned view lies flush with the container unless margins are
    // set later; every pass removes the margins before resolving.
    setContentsMargins(0, 0, 0, 0);
}

AnchorLayout::~AnchorLayout()
{
    // The layout owns its items, including those ensureItem creates through addWidget.
    qDeleteAll(m_items);
}

void AnchorLayout::ensureItem(QWidget* view)
{
    // A view enters the layout at most once, however many constraints name it.
    if (indexOf(view) < 0)
        addWidget(view);
}

void AnchorLayout::add(Constraint constraint)
{
    // Both the view and any sibling must be items, since resolve ignores constraints whose views
    // have no frame.
    ensureItem(constraint.view);
    if (constraint.sibling)
        ensureItem(constraint.sibling);
    m_constraints.push_back(std::move(constraint));
    // Marks the layout dirty so the next geometry pass replays the longer list.
    invalidate();
}

void AnchorLayout::pin(QWidget* view, Qt::Edges edges, const QMargins& insets)
{
    if (edges & Qt::LeftEdge)
        attach(view, Edge::left, nullptr, Edge::left, insets.left());
    if (edges & Qt::TopEdge)
        attach(view, Edge::top, nullptr, Edge::top, insets.top());
    // Right and bottom insets are negated because the constant is added to the container's edge: a
    // right inset of 12 in a 200-wide container puts the view's right edge at 188.
    if (edges & Qt::RightEdge)
        attach(view, Edge::right, nullptr, Edge::right, -insets.right());
    if (edges & Qt::BottomEdge)
        attach(view, Edge::bottom, nullptr, Edge::bottom, -insets.bottom());
}

void AnchorLayout::center(QWidget* view, Qt::Orientations orientations, QPointF offset)
{
    if (orientations & Qt::Horizontal)
        attach(view, Edge::centerX, nullptr, Edge::centerX, offset.x());
    if (orientations & Qt::Vertical)
        attach(view, Edge::centerY, nullptr, Edge::centerY, offset.y());
}

void AnchorLayout::attach(QWidget* view, Edge edge, QWidget* sibling, Edge siblingEdge, qreal constant)
{
    // Mismatched axes stop the program rather than writing a horizontal value into the vertical
    // axis.
    if (isHorizontal(edge) != isHorizontal(siblingEdge))
        qFatal("An anchor joins a horizontal edge to a vertical one");
    Constraint constraint { Constraint::Kind::position, view };
    constraint.edge = edge;
    constraint.sibling = sibling;
    constraint.toContainer = sibling == nullptr;
    constraint.siblingEdge = siblingEdge;
    constraint.constant = constant;
    add(std::move(constraint));
}

void AnchorLayout::addLength(Constraint::Kind kind, QWidget* view, Qt::Orientation orientation, qreal constant)
{
    Constraint constraint { kind, view };
    constraint.orientation = orientation;
    constraint.constant = constant;
    add(std::move(constraint));
}

void AnchorLayout::setWidth(QWidget* view, qreal width)
{
    addLength(Constraint::Kind::length, view, Qt::Horizontal, width);
}

void AnchorLayout::setHeight(QWidget* view, qreal height)
{
    addLength(Constraint::Kind::length, view, Qt::Vertical, height);
}

void AnchorLayout::setSize(QWidget* view, QSizeF size)
{
    setWidth(view, size.width());
    setHeight(view, size.height());
}

void AnchorLayout::bound(QWidget* view, Qt::Orientation orientation, std::optional<qreal> minimum, std::optional<qreal> maximum)
{
    if (minimum)
        addLength(Constraint::Kind::minimum, view, orientation, *minimum);
    if (maximum)
        addLength(Constraint::Kind::maximum, view, orientation, *maximum);
    // With no bounds given, the view is still taken into the layout and sized from its hints.
    if (!minimum && !maximum)
        ensureItem(view);
}

void AnchorLayout::matchLength(QWidget* view, Qt::Orientation orientation, QWidget* sibling, qreal multiplier, qreal constant)
{
    Constraint constraint { Constraint::Kind::match, view };
    constraint.orientation = orientation;
    constraint.sibling = sibling;
    constraint.toContainer = sibling == nullptr;
    constraint.multiplier = multiplier;
    constraint.constant = constant;
    add(std::move(constraint));
}

void AnchorLayout::removeConstraints(QWidget* view)
{
    // Constraints of other views that hang from this one stay; resolve skips them only once this
    // view is out of the layout or deleted.
    std::erase_if(m_constraints, [view](const Constraint& constraint) { return constraint.view == view; });
    invalidate();
}

std::vector<std::pair<QWidget*, QRect>> AnchorLayout::resolve(const QRect& container, Pass pass) const
{
    // Every widget item starts with an empty frame; order keeps the item order for the result.
    QHash<QWidget*, Frame> frames;
    std::vector<QWidget*> order;
    for (auto* item : m_items) {
        if (auto* widget = item->widget()) {
            frames.insert(widget, {});
            order.push_back(widget);
        }
    }
    const auto preferredOf = [pass](QWidget* view) {
        // A minimum pass measures from minimum size hints; expandedTo turns the -1 of an invalid
        // hint into 0.
        QSize hint = pass.minimum ? view->minimumSizeHint() : view->sizeHint();
        return hint.expandedTo(QSize(0, 0));
    };
    // Resolves a view's frame from the slots filled so far, so a sibling read mid-loop reflects
    // only the constraints listed before this one.
    const auto frameOf = [&](QWidget* view) {
        const Frame& frame = frames[view];
        const QSize preferred = preferredOf(view);
        const auto [x, width] = frame.x.resolve(pt(preferred.width()), view->minimumWidth(), view->maximumWidth());
        // Wrapping text is as tall as the width it was given makes it.
        // While the container's width is itself being measured the widths are only preferred
        // ones, and a height for them would mislead.
        const bool widthIsGiven = !pass.measureWidth;
        const qreal preferredHeight = widthIsGiven && view->hasHeightForWidth() ? view->heightForWidth(int(std::lround(width))) : preferred.height();
        const auto [y, height] = frame.y.resolve(pt(preferredHeight), view->minimumHeight(), view->maximumHeight());
        return QRectF(x, y, width, height);
    };
    // Edges of a QRectF are exact: right() is left + width.
    const QRectF bounds(container);

    for (const auto& constraint : m_constraints) {
        QWidget* view = constraint.view;
        // Constraints of deleted, removed or hidden views are ignored, so a hidden view keeps its
        // hint size at the origin.
        if (!view || !frames.contains(view) || view->isHidden())
            continue;
        // A constraint whose sibling was deleted or taken out of the layout is dropped rather than
        // anchored to the container.
        if (!constraint.toContainer && (!constraint.sibling || !frames.contains(constraint.sibling)))
            continue;
        Frame& frame = frames[view];
        switch (constraint.kind) {
        case Constraint::Kind::position: {
            Axis& axis = isHorizontal(constraint.edge) ? frame.x : frame.y;
            // While the container's length on this axis is being measured, its end and centre are
            // unknown; such constraints are recorded for the extent computed below instead of
            // applied.
            const bool measuring = constraint.toContainer && (isHorizontal(constraint.edge) ? pass.measureWidth : pass.measureHeight);
            const Edge target = constraint.siblingEdge;
            if (measuring && (target == Edge::right || target == Edge::bottom)) {
                // Only a view end pinned to the container's end records an inset; any other edge
                // tied to that end is skipped outright. A pin with a right inset of 12 stores its
                // constant negated back to a positive inset.
                if (constraint.edge == Edge::right || constraint.edge == Edge::bottom)
                    axis.containerEndInset = -pt(constraint.constant);
                break;
            }
            if (measuring && (target == Edge::centerX || target == Edge::centerY)) {
                axis.containerCenterOffset = pt(constraint.constant);
                break;
            }
            // Everything else anchors either to the container rectangle, whose left and top are 0
            // while measuring, or to the sibling's frame as resolved at this point.
            const QRectF anchor = constraint.toContainer ? bounds : frameOf(constraint.sibling);
            const qreal value = edgeOf(anchor, target) + pt(constraint.constant);
            switch (constraint.edge) {
            case Edge::left:
            case Edge::top:
                axis.start = value;
                break;
            case Edge::right:
            case Edge::bottom:
                axis.end = value;
                break;
            case Edge::centerX:
            case Edge::centerY:
                axis.center = value;
                break;
            }
            break;
        }
        case Constraint::Kind::length:
        case Constraint::Kind::minimum:
        case Constraint::Kind::maximum: {
            Axis& axis = constraint.orientation == Qt::Horizontal ? frame.x : frame.y;
            auto& slot = constraint.kind == Constraint::Kind::length ? axis.length
                : constraint.kind == Constraint::Kind::minimum       ? axis.minimum
                                                                     : axis.maximum;
            // A repeated setWidth overwrites the earlier value.
            slot = pt(constraint.constant);
            break;
        }
        case Constraint::Kind::match: {
            // Matching the container's length is skipped while that length is being measured,
            // which leaves the hint in charge.
            if (constraint.toContainer && (constraint.orientation == Qt::Horizontal ? pass.measureWidth : pass.measureHeight))
                break;
            const QRectF anchor = constraint.toContainer ? bounds : frameOf(constraint.sibling);
            const qreal length = (constraint.orientation == Qt::Horizontal ? anchor.width() : anchor.height());
            Axis& axis = constraint.orientation == Qt::Horizontal ? frame.x : frame.y;
            // Example: a multiplier of 0.5 against an 80-wide sibling gives 40, plus the constant
            // passed through pt.
            axis.length = length * constraint.multiplier + pt(constraint.constant);
            break;
        }
        }
    }

    std::vector<std::pair<QWidget*, QRect>> result;
    for (auto* view : order) {
        const QRectF frame = frameOf(view);
        // Edges are rounded one by one and the size is taken as their difference, so views sharing
        // an edge neither overlap nor leave a gap. Example: left 10.4 and right 20.6 give x 10 and
        // width 11.
        const int left = int(std::lround(frame.left()));
        const int top = int(std::lround(frame.top()));
        result.emplace_back(view, QRect(left, top, int(std::lround(frame.right())) - left, int(std::lround(frame.bottom())) - top));
    }
    if (pass.measureWidth || pass.measureHeight) {
        // Measuring: the container must hold each view with what was skipped added back.
        QSize needed(0, 0);
        for (const auto& [view, rect] : result) {
            if (view->isHidden())
                continue;
            const Frame& frame = frames[view];
            const auto extent = [](const Axis& axis, int start, int length) {
                // A view centred with offset 5 needs 2×5 beyond its length to stay inside on both
                // sides, so a 40-wide view needs 50.
                if (axis.containerCenterOffset)
                    return int(std::ceil(length + 2 * std::abs(*axis.containerCenterOffset)));
                // Otherwise the extent is the far edge plus the recorded end inset: start 8, width
                // 100 and right inset 12 need 120.
                return int(std::ceil(start + length + axis.containerEndInset.value_or(0)));
            };
            needed = needed.expandedTo(QSize(extent(frame.x, rect.left(), rect.width()), extent(frame.y, rect.top(), rect.height())));
        }
        // The measuring result is a single entry with no widget holding the needed size, which
        // measure and heightForWidth read through front().
        result.clear();
        result.emplace_back(nullptr, QRect(QPoint(0, 0), needed));
    }
    return result;
}

QSize AnchorLayout::measure(Pass pass) const
{
    // An empty container, whose width and height are the lengths being measured and so are never
    // read.
    const auto measured = resolve(QRect(), pass);
    const QMargins margins = contentsMargins();
    return measured.front().second.size().grownBy(margins);
}

QSize AnchorLayout::sizeHint() const
{
    // Measures both axes from size hints; minimumSize does the same from minimum size hints.
    return measure({ true, true, false });
}

QSize AnchorLayout::minimumSize() const
{
    return measure({ true, true, true });
}

bool AnchorLayout::hasHeightForWidth() const
{
    // Any widget item with height-for-width makes the whole layout height-for-width.
    for (auto* item : m_items) {
        if (item->widget() && item->widget()->hasHeightForWidth())
            return true;
    }
    return false;
}

int AnchorLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // The width is given, minus the horizontal margins, so wrapping views get their heightForWidth
    // while only the height is measured.
    const QRect container(0, 0, width - margins.left() - margins.right(), 0);
    return resolve(container, { false, true, false }).front().second.height() + margins.top() + margins.bottom();
}

QRect AnchorLayout::frameFor(QWidget* view, const QRect& container) const
{
    // Replays the full placement for the container and picks one frame; a view not in the layout
    // gives an empty rectangle.
    for (const auto& [widget, frame] : resolve(container.marginsRemoved(contentsMargins()), Pass {})) {
        if (widget == view)
            return frame;
    }
    return {};
}

void AnchorLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Every widget item is moved, hidden ones included.
    for (const auto& [widget, frame] : resolve(rect.marginsRemoved(contentsMargins()), Pass {}))
        widget->setGeometry(frame);
}

void AnchorLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* AnchorLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem* AnchorLayout::takeAt(int index)
{
    // Out-of-range indices return nullptr, as QLayout requires.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    // The view's constraints go with it, and the caller now owns the item.
    if (auto* widget = item->widget())
        removeConstraints(widget);
    invalidate();
    return item;
}

int AnchorLayout::count() const
{
    return int(m_items.size());
}

} // namespace Moxary
