#pragma once

#include <QLayout>
#include <QPointer>

#include <optional>
#include <vector>

namespace Moxary {

// Places views by a list of constraints applied in the order they were added: edges pinned to the
// container or to a sibling's edge, centring, fixed widths and heights and their bounds. There is no
// solver: each constraint sets one edge, centre or length of one view, and a constraint that names a
// sibling reads the sibling's frame as the constraints before it made it, so list a view's
// constraints after those of the siblings it hangs from, as the designs do. What is left open comes
// from the view's size hint: a view pinned on one side only keeps its preferred length, a view pinned
// on both sides stretches between them (the leading edge wins over a fixed length).
//
//     auto* layout = new AnchorLayout(container);
//     layout->pin(icon, Qt::LeftEdge | Qt::TopEdge, ptInsets(8, 12, 0, 0));
//     layout->setSize(icon, ptSizeF(16, 16));
//     layout->attach(title, AnchorLayout::Edge::left, icon, AnchorLayout::Edge::right, pt(6));
//     layout->attach(title, AnchorLayout::Edge::centerY, icon, AnchorLayout::Edge::centerY);
//     layout->pin(title, Qt::RightEdge, ptInsets(0, 0, 0, 12));
class AnchorLayout : public QLayout
{
    Q_OBJECT
public:
    enum class Edge { left, right, top, bottom, centerX, centerY };

    explicit AnchorLayout(QWidget* container = nullptr);
    ~AnchorLayout() override;

    // The view's edges to the container's edges (its contents rectangle), inset inward by the insets
    // of those edges.
    void pin(QWidget* view, Qt::Edges edges, const QMargins& insets = {});
    // The view's centre on the container's centre, moved by the offset.
    void center(QWidget* view, Qt::Orientations orientations, QPointF offset = {});
    // view.edge = sibling.siblingEdge + constant (in points, growing right and down). A null sibling
    // is the container.
    void attach(QWidget* view, Edge edge, QWidget* sibling, Edge siblingEdge, qreal constant = 0);
    void setWidth(QWidget* view, qreal width);
    void setHeight(QWidget* view, qreal height);
    void setSize(QWidget* view, QSizeF size);
    // Bounds of a length that the other constraints or the size hint leave open; none is unbounded.
    void bound(QWidget* view, Qt::Orientation orientation, std::optional<qreal> minimum,
        std::optional<qreal> maximum);
    // view.length = sibling.length × multiplier + constant.
    void matchLength(QWidget* view, Qt::Orientation orientation, QWidget* sibling,
        qreal multiplier = 1, qreal constant = 0);
    // Drops every constraint of the view; the view stays in the layout.
    void removeConstraints(QWidget* view);

    // The frames the constraints give for a container rectangle, without moving anything.
    QRect frameFor(QWidget* view, const QRect& container) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    // Wrapping text under the constraints makes the height follow the width.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

private:
    struct Constraint
    {
        enum class Kind { position, length, minimum, maximum, match };
        Kind kind;
        QPointer<QWidget> view;
        Edge edge = Edge::left; // position
        QPointer<QWidget> sibling = {}; // position, match; none is the container
        bool toContainer = true;
        Edge siblingEdge = Edge::left;
        Qt::Orientation orientation = Qt::Horizontal; // length, minimum, maximum, match
        qreal constant = 0;
        qreal multiplier = 1;
    };
    struct Axis;
    struct Frame;
    // Which lengths of the container are being measured rather than given, and from which hints.
    struct Pass
    {
        bool measureWidth = false;
        bool measureHeight = false;
        bool minimum = false;
    };

    void add(Constraint constraint);
    void addLength(Constraint::Kind kind, QWidget* view, Qt::Orientation orientation, qreal constant);
    void ensureItem(QWidget* view);
    std::vector<std::pair<QWidget*, QRect>> resolve(const QRect& container, Pass pass) const;
    QSize measure(Pass pass) const;

    QList<QLayoutItem*> m_items;
    std::vector<Constraint> m_constraints;
};

} // namespace Moxary
