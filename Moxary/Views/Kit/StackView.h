#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace Moxary {

// A row or column of views. Views go into one of three gravity areas (leading, centre, trailing),
// each packed against its place; or, with another distribution, the views share the length. Between
// two views lies the spacing, or the custom spacing set after the first. Hidden views are detached:
// they take neither room nor spacing until shown again. Insets are kept around everything.
//
//     auto* stack = new StackView(Qt::Horizontal, parent);
//     stack->addArrangedView(icon);
//     stack->addArrangedView(title);
//     stack->setCustomSpacing(pt(6), icon);
class StackView : public QWidget
{
    Q_OBJECT
public:
    enum class Gravity { leading, center, trailing };
    enum class Distribution {
        gravityAreas, // each area packed against its place
        fill, // views at their preferred length; views that expand along the axis share what is left
        fillEqually, // every view the same length
        equalSpacing, // views at their preferred length, the room left shared out between them
    };
    // Across the axis: leading is the top of a row and the left of a column.
    enum class Alignment { leading, center, trailing, fill };

    // A row gets alignment leading (its views at the top) and hugs its content horizontally; a column
    // aligns its views on the left. Both fill equally, without spacing.
    explicit StackView(Qt::Orientation orientation, QWidget* parent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }
    void setOrientation(Qt::Orientation orientation);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    Distribution distribution() const { return m_distribution; }
    void setDistribution(Distribution distribution);
    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    // Written top, left, bottom, right, as every inset.
    QMargins edgeInsets() const { return m_insets; }
    void setEdgeInsets(const QMargins& insets);
    // Spacing after one view instead of the stack's own; negative values overlap.
    void setCustomSpacing(qreal spacing, QWidget* afterView);
    qreal customSpacing(QWidget* afterView) const;
    bool detachesHiddenViews() const { return m_detachesHiddenViews; }
    void setDetachesHiddenViews(bool detaches);

    // Appends to the leading area (the only area of the other distributions).
    void addArrangedView(QWidget* view);
    void addView(QWidget* view, Gravity gravity);
    void insertView(QWidget* view, qsizetype index, Gravity gravity);
    // The view is taken out of the stack and left to its caller, still a child of the stack.
    void removeView(QWidget* view);
    // Every arranged view in order: leading, centre, then trailing area; hidden ones too.
    QList<QWidget*> arrangedViews() const;
    QList<QWidget*> views(Gravity gravity) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    struct Entry
    {
        QPointer<QWidget> view;
        Gravity gravity;
        qreal customSpacing;
        bool hasCustomSpacing;
    };

    void relayout();
    std::vector<const Entry*> attached(Gravity gravity) const;
    std::vector<const Entry*> attached() const;
    int along(const QSize& size) const;
    int across(const QSize& size) const;
    qreal spacingAfter(const Entry& entry) const;
    int preferredLength(const std::vector<const Entry*>& entries) const;
    void place(QWidget* view, int position, int length, int crossAvailable);

    Qt::Orientation m_orientation;
    Alignment m_alignment;
    Distribution m_distribution = Distribution::fillEqually;
    qreal m_spacing = 0;
    QMargins m_insets;
    bool m_detachesHiddenViews = true;
    std::vector<Entry> m_entries;
};

} // namespace Moxary
