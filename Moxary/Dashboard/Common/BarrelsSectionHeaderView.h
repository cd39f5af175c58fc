#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QMimeData;

namespace Moxary {

class BarrelsSectionHeaderViewDelegate
{
public:
    virtual ~BarrelsSectionHeaderViewDelegate() = default;
    // The index of the section being dragged, if a section drag is running.
    virtual std::optional<int> draggingSectionIndex() const = 0;
    virtual void clearDraggingSectionIndex() = 0;
    virtual bool moveDraggedBarrels(int toSection) = 0;
    virtual void restoreCollapseStateOfDraggedSection() = 0;
    virtual void reloadSection(int index) = 0;
    virtual bool moveSection(int from, int to) = 0;
};

// The header of one section of the workspace's lists: a large title, a description, and a drop
// target showing where dragged projects or a dragged section will land.
class BarrelsSectionHeaderView : public QWidget
{
    Q_OBJECT
public:
    enum class State { normal, normalSingleLine, shortTitle };
    enum class DraggedItem { section, item };

    explicit BarrelsSectionHeaderView(QWidget* parent = nullptr);

    void setDelegate(BarrelsSectionHeaderViewDelegate* delegate) { m_delegate = delegate; }
    // Without an index every drop is refused.
    void setIndex(std::optional<int> index) { m_index = index; }
    std::optional<int> index() const { return m_index; }

    void configure(const QString& title, const QString& description, State state);
    // Lines the header up with the list's content margin; `configure` resets it.
    void setHorizontalMargin(int margin);

    QLabel* titleTextField() const { return m_title; }
    QLabel* descriptionTextField() const { return m_description; }
    QWidget* topLineBox() const { return m_topLine; }
    QWidget* bottomLineBox() const { return m_bottomLine; }

    static QString sectionPasteboardType();
    // What a drag carries that the header takes; projects win over a section.
    static std::optional<DraggedItem> draggedItem(const QMimeData* data);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showLineFor(std::optional<DraggedItem> item);
    void layoutLines();

    BarrelsSectionHeaderViewDelegate* m_delegate = nullptr;
    std::optional<int> m_index;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    QWidget* m_stack = nullptr;
    QWidget* m_topLine = nullptr;
    QWidget* m_bottomLine = nullptr;
    int m_lineInset = 0;
};

} // namespace Moxary
