#pragma once

#include "BarrelCardLooks.h"

#include <Moxary/Controllers/Barrels/BarrelPinStatus.h>
#include <Moxary/Foundation/StringHelpers.h>
#include <Moxary/Views/Controls/FocusView.h>

#include <memory>
#include <optional>

namespace Quendle {
class Barrel;
}

namespace Moxary {

class Box;
class Button;
class DottedButton;
class Label;

// The face of a project or styleguide card: thumbnail, platform word, date, name, members, the
// workflow-status button and, on hover, the pin, settings and join controls. It draws only; its
// card decides what shows and answers the clicks.
class BarrelItemView : public FocusView
{
    Q_OBJECT
public:
    // `inset` is the margin around the face (project cards keep 12).
    explicit BarrelItemView(int inset, QWidget* parent = nullptr);
    ~BarrelItemView() override;

    void configure(std::shared_ptr<const Quendle::Barrel> barrel, const std::optional<QList<TextRange>>& nameHighlightRanges,
        std::optional<bool> highlightsKind, std::optional<Quendle::Identifier> signedInUser);
    const std::shared_ptr<const Quendle::Barrel>& barrel() const { return m_barrel; }

    void applyAppearanceState(BarrelCardLooks::AppearanceState state);
    BarrelCardLooks::AppearanceState appearanceState() const { return m_appearance; }
    void setPinStatus(const BarrelPinStatus& status);
    const BarrelPinStatus& pinStatus() const { return m_pinStatus; }
    void setPerformsHitTest(bool performs);

    QWidget* containerView() const { return m_container; }
    QWidget* buttonsStackView() const { return m_buttons; }
    Box* pinBox() const { return m_pinBox; }
    Button* pinButton() const { return m_pinButton; }
    Box* settingsBox() const { return m_settingsBox; }
    Button* settingsButton() const { return m_settingsButton; }
    Box* workflowStatusButtonBox() const { return m_workflowBox; }
    DottedButton* workflowStatusButton() const { return m_workflowButton; }
    Button* joinBackgroundButton() const { return m_joinButton; }
    QWidget* usersView() const { return m_users; }
    Label* nameTextField() const { return m_name; }
    Label* kindTextField() const { return m_kind; }
    Label* dateTextField() const { return m_date; }
    Box* contentBox() const { return m_content; }
    Box* borderBox() const { return m_border; }
    Box* selectionBox() const { return m_selection; }

Q_SIGNALS:
    // Offered before the view's own handling; the card answers through `accept`.
    void mousePressed(QMouseEvent* event, bool* handled);
    void contextMenuRequested(QPoint position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyPinLook(bool pointerOverPin);
    void layoutChildren();

    int m_inset;
    std::shared_ptr<const Quendle::Barrel> m_barrel;
    BarrelCardLooks::AppearanceState m_appearance = BarrelCardLooks::AppearanceState::none;
    BarrelPinStatus m_pinStatus;
    bool m_performsHitTest = true;

    QWidget* m_container = nullptr;
    Box* m_content = nullptr;
    Box* m_border = nullptr;
    Box* m_selection = nullptr;
    Box* m_placeholder = nullptr;
    Label* m_name = nullptr;
    Label* m_kind = nullptr;
    Label* m_date = nullptr;
    QWidget* m_users = nullptr;
    QWidget* m_buttons = nullptr;
    FocusView* m_pinFocus = nullptr;
    Box* m_pinBox = nullptr;
    Button* m_pinButton = nullptr;
    Box* m_settingsBox = nullptr;
    Button* m_settingsButton = nullptr;
    Box* m_workflowBox = nullptr;
    DottedButton* m_workflowButton = nullptr;
    Button* m_joinButton = nullptr;
};

} // namespace Moxary
