#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QWidget>

#include <optional>
#include <vector>

class QGraphicsDropShadowEffect;
class QVariantAnimation;

namespace Moxary {

class ColorPickerButton;
class FocusView;

// A small pop-out palette. At rest it is a rounded box the width of one swatch, placed by its owner
// under the owner's own swatch of the current colour; under the pointer it widens to the right
// (leave it room), gains a soft shadow and shows a row of swatches. A click on a swatch of another
// colour selects it and emits `colorSelected`. Open width: 2 × (n − 1) + n × swatch width + 32, so
// seven swatches of 16 open to 156.
//
//     auto* picker = new ColorPicker(palette, Colors::backgroundColor(), std::nullopt, false,
//         22, 22, QSizeF(16, 16), row);
//     picker->setSelectedColor(status.color);
//     connect(picker, &ColorPicker::colorSelected, row, &StatusRow::changeColor);
class ColorPicker : public QWidget
{
    Q_OBJECT
public:
    ColorPicker(std::vector<ColorRef> pickerColors, ColorRef backgroundColor,
        std::optional<ColorRef> buttonBorderColor, bool showsBackgroundBox, qreal pickerButtonWidth,
        qreal pickerHeight, QSizeF buttonSize, QWidget* parent = nullptr);

    // The palettes of the owners: seven colours for version and status rows, five (the first one
    // following the appearance) for flow shapes and connectors.
    static std::vector<ColorRef> sevenColorPalette();
    static std::vector<ColorRef> fiveColorPalette();

    const std::optional<ColorRef>& selectedColor() const { return m_selectedColor; }
    // Turns on the swatch of that colour (all off for none) and takes the hover state again.
    void setSelectedColor(const std::optional<ColorRef>& color);

    // Whether the pointer may open or close the picker; while false it stays as it is.
    bool isExpansionAllowed() const { return m_expansionAllowed; }
    void setExpansionAllowed(bool allowed) { m_expansionAllowed = allowed; }

    const std::vector<ColorRef>& pickerColors() const { return m_pickerColors; }
    const std::vector<ColorPickerButton*>& buttons() const { return m_buttons; }
    FocusView* focusView() const { return m_focusView; }
    qreal focusedWidth() const { return m_focusedWidth; }
    qreal pickerButtonWidth() const { return m_pickerButtonWidth; }
    // Whether the box is filled (while open or moving) and how strong its shadow is, 0 to 1.
    bool isFilled() const { return m_isFilled; }
    qreal shadowOpacity() const { return m_shadowOpacity; }

Q_SIGNALS:
    void colorSelected(const Moxary::ColorRef& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void focusChanged(bool focused);
    void buttonClicked(ColorPickerButton* button);
    void widthAnimationStarted();
    void widthAnimationStopped();
    void setShadowOpacity(qreal opacity);

    std::optional<ColorRef> m_selectedColor;
    std::vector<ColorRef> m_pickerColors;
    std::vector<ColorPickerButton*> m_buttons;
    ColorRef m_backgroundColor;
    QSizeF m_buttonSize;
    qreal m_focusedWidth = 0;
    qreal m_pickerButtonWidth = 0;
    qreal m_pickerHeight = 0;
    bool m_showsBackgroundBox = false;
    bool m_expansionAllowed = true;
    bool m_isFilled = false;
    qreal m_shadowOpacity = 0;
    FocusView* m_focusView = nullptr;
    QVariantAnimation* m_widthAnimation = nullptr;
    QVariantAnimation* m_shadowAnimation = nullptr;
    QGraphicsDropShadowEffect* m_shadow = nullptr;
};

} // namespace Moxary
