#pragma once

#include <Moxary/Views/Collection/CollectionViewCell.h>

#include <QStringList>

#include <functional>
#include <optional>

namespace Moxary {

// The view under a section of a sectioned list (the project dashboard's grid, the projects list),
// and a drop target: a dragged section or group of components dropped on the footer of section i
// is handed to the owner with i. While a drag the footer would take is over it, a thin accent line
// at its top marks the place. The footer only decides whether it takes the drag; the owner places
// what was dropped.
class CollectionViewFooterView : public CollectionViewCell
{
    Q_OBJECT

public:
    enum class DraggedItem { section, group };
    // Answers whether the drop was taken.
    using DropHandler = std::function<bool(DraggedItem item, int index)>;

    explicit CollectionViewFooterView(QWidget* parent = nullptr);

    // The private types a dragged screen or workspace section and a dragged component group carry.
    static QStringList sectionPasteboardTypes();
    static QString groupPasteboardType();

    std::optional<int> index() const { return m_index; }
    void setIndex(std::optional<int> index) { m_index = index; }
    // Whether dragged sections are taken as well as groups.
    bool acceptsDraggingSection() const { return m_acceptsDraggingSection; }
    void setAcceptsDraggingSection(bool accepts) { m_acceptsDraggingSection = accepts; }
    // Whether the footer takes any drop at all.
    bool isDraggingEnabled() const { return m_isDraggingEnabled; }
    void setDraggingEnabled(bool enabled) { m_isDraggingEnabled = enabled; }
    void setDropHandler(DropHandler handler) { m_dropHandler = std::move(handler); }
    // The line's insets from the left and right edges, to line up with the cards.
    void setLineInsets(qreal left, qreal right);
    qreal lineLeftInset() const { return m_lineLeft; }
    bool showsLine() const;

    // What a drag with these types would drop as; none when the footer does not take it. A drag
    // carrying a section type and the group type counts as a group.
    std::optional<DraggedItem> draggedItem(const QStringList& formats) const;

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void layoutLine();

    std::optional<int> m_index;
    bool m_acceptsDraggingSection = false;
    bool m_isDraggingEnabled = false;
    DropHandler m_dropHandler;
    qreal m_lineLeft = 0;
    qreal m_lineRight = 0;
    QWidget* m_line;
};

} // namespace Moxary
