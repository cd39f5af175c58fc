#pragma once

#include "RangedTextStyleViewModel.h"

#include <Moxary/Controllers/Styles/TextStyle+Descriptions.h>

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;

namespace Quendle {
class Barrel;
class BarrelTextStyle;
class TextStyle;
} // namespace Quendle

namespace Moxary {

class BarrelController;
class Button;
class InspectorPropertyView;
class NotificationObserverCollection;

// The second row of a text style box: the barrel's text style that the layer's style stands for
// (its name, renamed in place when allowed, and its font beneath) with buttons to remove it and to
// open it, or the layer's font with a button to add the style. The add or remove button shows
// only while the box is hovered or the name is being edited, and only when the row is editable.
// The row follows text style changes of the barrel and its loaded styleguides.
class ScreenTextStyleStyleguideView : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenTextStyleStyleguideView(QWidget* parent = nullptr);
    ~ScreenTextStyleStyleguideView() override;

    // restriction: when set, the user may not add or remove text styles; "%@" names the action.
    void configure(RangedTextStyleViewModel model, std::shared_ptr<Quendle::Barrel> barrel,
        std::shared_ptr<Quendle::Barrel> textStyleBarrel, bool isEditable,
        const std::optional<QString>& restriction, const BarrelController* controller = nullptr);

    // Looks for the matching style again: by source identifier in the barrel, then in its loaded
    // styleguides, else by value.
    void updateConformingTextStyle();
    // Set by the box while the pointer is over it.
    void setFocused(bool focused);

    const TextStyleMatch& conformingTextStyle() const { return m_match; }
    QLineEdit* nameField() const { return m_nameField; }
    InspectorPropertyView* fontNameView() const { return m_fontNameView; }
    Button* button() const { return m_button; }
    Button* navigateButton() const { return m_navigateButton; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void addTextStyleRequested(const std::shared_ptr<Quendle::TextStyle>& style);
    void removeTextStyleRequested(const std::shared_ptr<Quendle::BarrelTextStyle>& style);
    void renameTextStyleRequested(const std::shared_ptr<Quendle::BarrelTextStyle>& style, const QString& name);
    void showTextStyleRequested(
        const std::shared_ptr<Quendle::BarrelTextStyle>& style, const std::shared_ptr<Quendle::Barrel>& barrel);
    // Why the button does nothing for this user or this style.
    void restrictionExplained(const QString& explanation);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void observe();
    void updateFocusState();
    void updateButtonLook(bool pointerInside);
    void buttonClicked();
    void finishRenaming();
    QString currentName() const;
    const BarrelController& controller() const;

    std::optional<RangedTextStyleViewModel> m_model;
    std::shared_ptr<Quendle::Barrel> m_barrel;
    std::shared_ptr<Quendle::Barrel> m_textStyleBarrel;
    bool m_isEditable = true;
    bool m_isFocused = false;
    std::optional<QString> m_restriction;
    const BarrelController* m_controller = nullptr;
    TextStyleMatch m_match;
    QLineEdit* m_nameField;
    InspectorPropertyView* m_fontNameView;
    Button* m_button;
    Button* m_navigateButton;
    std::unique_ptr<NotificationObserverCollection> m_observers;
};

} // namespace Moxary
