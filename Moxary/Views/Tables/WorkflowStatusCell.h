#pragma once

#include "TableViewCell.h"

#include <QWidget>

#include <memory>

namespace Quendle {
class WorkflowStatus;
}

class QHBoxLayout;

namespace Moxary {

class Box;
class Button;
class ColorPicker;
class ColorPickerButton;
class FocusTextField;
class Label;

// One row of a workspace's workflow statuses: a colour swatch with the palette that changes it,
// the status name in an editable field (limited to the service's length for status names), the
// number of screens that carry the status and a remove button that the owner shows on hover.
// What editing, choosing a colour and removing do is the owner's: it listens to the parts.
class WorkflowStatusCell : public QWidget, public TableViewCell
{
    Q_OBJECT

public:
    explicit WorkflowStatusCell(
        std::shared_ptr<const Quendle::WorkflowStatus> workflowStatus, QWidget* parent = nullptr);

    const std::shared_ptr<const Quendle::WorkflowStatus>& workflowStatus() const { return m_workflowStatus; }

    bool isClicked() const override { return m_clicked; }
    // Shows the pressed look.
    void setClicked(bool clicked) override;
    bool isFocused() const override { return m_focused; }
    void setFocused(bool focused) override { m_focused = focused; }
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing) { m_editing = editing; }

    Box* clickedBackgroundView() const { return m_clickedBackgroundView; }
    ColorPickerButton* colorPickerButton() const { return m_colorPickerButton; }
    ColorPicker* colorPicker() const { return m_colorPicker; }
    FocusTextField* nameTextField() const { return m_nameTextField; }
    Label* countTextField() const { return m_countTextField; }
    Button* removeButton() const { return m_removeButton; }

private:
    std::shared_ptr<const Quendle::WorkflowStatus> m_workflowStatus;
    bool m_clicked = false;
    bool m_focused = false;
    bool m_editing = false;
    Box* m_clickedBackgroundView = nullptr;
    ColorPickerButton* m_colorPickerButton = nullptr;
    ColorPicker* m_colorPicker = nullptr;
    FocusTextField* m_nameTextField = nullptr;
    Label* m_countTextField = nullptr;
    Button* m_removeButton = nullptr;
};

} // namespace Moxary
