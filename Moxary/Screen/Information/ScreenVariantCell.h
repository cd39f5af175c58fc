#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QMimeData;

namespace Moxary {

class Button;
class DragView;
class FocusTextField;

// One row of the variant-management list: a drag handle, the variant's name in an editable field
// and a remove button. The cell owns no model object; it asks the list through its handlers, by
// the row the list says it stands on.
class ScreenVariantCell : public QWidget
{
    Q_OBJECT

public:
    struct Handlers
    {
        // The cell's row in the list, none (-1) when it is not in one.
        std::function<int(const ScreenVariantCell&)> row;
        std::function<void(int row, const QString& name)> rename;
        std::function<void(int row)> remove;
        // Tab: editing moves to the next row.
        std::function<void(const ScreenVariantCell&)> editNext;
        // Escape: the keyboard focus goes back to the list.
        std::function<void()> returnFocusToList;
        // The row being dragged, or none when a drag ended.
        std::function<void(std::optional<int>)> setDraggingRow;
    };

    explicit ScreenVariantCell(QWidget* parent = nullptr);

    // A drag carries only this type: the list knows the row from the drag's start.
    static QString pasteboardType();

    void setHandlers(Handlers handlers) { m_handlers = std::move(handlers); }
    const QString& variantName() const { return m_variantName; }
    void setVariantName(const QString& name);

    FocusTextField* nameTextField() const { return m_nameTextField; }
    Button* removeButton() const { return m_removeButton; }
    DragView* dragView() const { return m_dragView; }

    // Ending an edit: a changed, non-blank name is asked for as typed; anything else puts the stored
    // name back.
    void endEditing();
    // The data of a drag of this row: the type alone, no bytes.
    QMimeData* dragData() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startDrag();
    int row() const;

    Handlers m_handlers;
    QString m_variantName;
    // The name last asked for, so that Return and the focus leaving ask once.
    std::optional<QString> m_requestedName;
    DragView* m_dragView;
    FocusTextField* m_nameTextField;
    Button* m_removeButton;
};

} // namespace Moxary
