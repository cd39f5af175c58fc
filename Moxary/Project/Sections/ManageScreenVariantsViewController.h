#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace Quendle {
class VariantGroupScreen;
}

namespace Moxary {

class Button;
class NotificationCenter;
class FocusTextField;

// The popover that lists the variants of one variant group: rows are reordered by dragging,
// renamed in place and removed. It changes nothing itself: the owner sends the change and hands
// the popover the group's new list.
class ManageScreenVariantsViewController : public QWidget
{
    Q_OBJECT

public:
    using Variants = std::vector<std::shared_ptr<Quendle::VariantGroupScreen>>;

    explicit ManageScreenVariantsViewController(Variants variants, QWidget* parent = nullptr);
    ~ManageScreenVariantsViewController() override;

    const Variants& variants() const { return m_variants; }
    void setVariants(Variants variants);
    // The presenting window's height bounds the popover; 500 without one.
    void setHeightLimit(std::optional<int> limit);
    // Where renames of the listed variants made elsewhere are announced; the process-wide center
    // unless set. Such a rename refreshes its row alone.
    void setNotificationCenter(NotificationCenter& center);

    static QString pasteboardType();
    // Where a row dragged from `source` lands when dropped into gap `gap` (the gap before row
    // `gap`); none when it is dropped back at its own place.
    static std::optional<int> moveDestination(int source, int gap);
    // The gap a drop at `y` (in the list) goes into: only near a boundary between rows; none in
    // the middle of a row, where a drop would land on the row rather than between two.
    static std::optional<int> dropGap(int y, int rowCount);
    static int contentHeight(std::size_t variantCount, std::optional<int> limit);
    // The row Tab moves to, wrapping; none in an empty list.
    static std::optional<int> nextRow(int row, int rowCount);

    FocusTextField* nameField(int row) const;
    Button* removeButton(int row) const;
    Button* doneButton() const { return m_doneButton; }

    // A drop of the dragged row into a gap; false when no row drag is under way.
    bool dropRow(int gap);
    void beginDraggingRow(int row) { m_draggingRow = row; }
    void endDraggingRow() { m_draggingRow.reset(); }

Q_SIGNALS:
    void moveVariant(int from, int to);
    void removeVariant(int row);
    void renameVariant(int row, const QString& name);
    void willClose();
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void reload();
    std::optional<int> gapAt(const QPoint& position) const;
    void variantDidChange(const void* variant);
    int rowOf(const QObject* child) const;

    Variants m_variants;
    std::optional<int> m_heightLimit;
    std::optional<int> m_draggingRow;
    NotificationCenter* m_center = nullptr;
    std::uint64_t m_observer = 0;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    std::vector<QWidget*> m_rows;
    Button* m_doneButton = nullptr;
};

} // namespace Moxary
