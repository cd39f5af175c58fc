#pragma once

#include <Moxary/Controllers/Organizations/Snapshot+Queries.h>

#include "InspectorColorMatch.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;

namespace Quendle {
class Barrel;
class BarrelColor;
class Color;
} // namespace Quendle

namespace Moxary {

class BarrelController;
class Button;
class NotificationObserverCollection;
class Label;
class VariableButton;

// One colour of the inspectors: a swatch, the value in the representation chosen for the barrel, and
// the matching colour of the barrel or its styleguides, which an editor may rename in place. The
// row changes nothing itself: additions, removals, renames and navigation go out as signals.
class InspectorColorView : public QWidget
{
    Q_OBJECT

public:
    // variable: the design variable the colour is bound to; its button stands in for the name.
    explicit InspectorColorView(
        bool drawsColor = true, const std::optional<BoundVariable>& variable = std::nullopt, QWidget* parent = nullptr);
    ~InspectorColorView() override;

    // restriction: when set, styleguide changes are refused and the button explains why.
    void configure(std::shared_ptr<Quendle::Color> color, std::shared_ptr<Quendle::Barrel> barrel, bool isEditable,
        const std::optional<QString>& restriction = std::nullopt);
    // Searches the barrel's colours and its loaded styleguides' again.
    void updateStyleguideColor();

    void setBarrelController(const BarrelController* controller) { m_barrelController = controller; }

    // A container under the pointer (a text style box) keeps the row active, so that it offers
    // its button.
    void setFocused(bool focused);
    // Active while the pointer is over the row or its container, or while the name of its
    // styleguide colour is edited: only then does the row offer its styleguide button.
    bool isActive() const { return m_isActive; }

    const std::shared_ptr<Quendle::Color>& color() const { return m_color; }
    const BarrelColorMatch& exactMatch() const { return m_exact; }
    const BarrelColorMatch& opaqueMatch() const { return m_opaque; }
    QLineEdit* nameField() const { return m_nameField; }
    Label* valueLabel() const { return m_valueLabel; }
    Button* styleguideButton() const { return m_styleguideButton; }
    Button* navigateButton() const { return m_navigateButton; }
    VariableButton* variableButton() const { return m_variableButton; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void activeChanged(bool active);
    void addColorRequested(const std::shared_ptr<Quendle::Color>& color, const std::shared_ptr<Quendle::Barrel>& barrel);
    void removeColorRequested(
        const std::shared_ptr<Quendle::BarrelColor>& color, const std::shared_ptr<Quendle::Barrel>& barrel);
    void renameColorRequested(const std::shared_ptr<Quendle::BarrelColor>& color, const QString& name,
        const std::shared_ptr<Quendle::Barrel>& barrel);
    void showColorRequested(
        const std::shared_ptr<Quendle::BarrelColor>& color, const std::shared_ptr<Quendle::Barrel>& barrel);
    // The refusal to explain when a user without the right clicks the styleguide button.
    void restrictionExplained(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void observe();
    void updateFocusState();
    // Over the button of a matched colour, the look says what a click does: remove.
    void updateButtonLook(bool pointerInside);
    void updateNameToolTip();
    void styleguideButtonClicked();
    void navigateButtonClicked();
    void finishRenaming();
    QString currentName() const;

    bool m_drawsColor;
    bool m_isEditable = true;
    std::optional<QString> m_restriction;
    std::shared_ptr<Quendle::Color> m_color;
    std::shared_ptr<Quendle::Barrel> m_barrel;
    const BarrelController* m_barrelController = nullptr;
    BarrelColorMatch m_exact;
    BarrelColorMatch m_opaque;
    QLineEdit* m_nameField;
    Label* m_valueLabel;
    Button* m_styleguideButton;
    Button* m_navigateButton;
    VariableButton* m_variableButton = nullptr;
    bool m_isFocused = false;
    bool m_isActive = false;
    std::unique_ptr<NotificationObserverCollection> m_observers;
};

} // namespace Moxary
