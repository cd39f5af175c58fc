/*
 * Shows a box as wide as one swatch that widens into a row of ColorPickerButtons held by a
 * FocusView child. Each swatch is placed to the right of the closed width, so at rest it lies
 * outside the visible area. FocusView::focusChanged drives focusChanged, which animates the fixed
 * width and a drop shadow between the closed and open states. widthAnimationStarted and
 * widthAnimationStopped keep m_isFilled, and paintEvent reads it to draw or skip the rounded
 * background. A swatch click goes through buttonClicked to setSelectedColor and colorSelected.
 */
#include "ColorPicker.h"

#include "ColorPickerButton.h"
#include "FocusView.h"

#include <Moxary/Views/Kit/Motion.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace Moxary {

namespace {
// Both durations pass through Motion::durationMs; when it returns 0, focusChanged jumps straight
// to the end state.
constexpr int widthAnimationMs = 300;
constexpr int shadowInMs = 125;
} // namespace

ColorPicker::ColorPicker(std::vector<ColorRef> pickerColors, ColorRef backgroundColor,
    std::optional<ColorRef> buttonBorderColor, bool showsBackgroundBox, qreal pickerButtonWidth,
    qreal pickerHeight, QSizeF buttonSize, QWidget* parent)
    : QWidget(parent)
    , m_pickerColors(std::move(pickerColors))
    , m_backgroundColor(std::move(backgroundColor))
    , m_buttonSize(buttonSize)
    , m_pickerButtonWidth(pickerButtonWidth)
    , m_pickerHeight(pickerHeight)
    , m_showsBackgroundBox(showsBackgroundBox)
{
    const auto n = qreal(m_pickerColors.size());
    // The open width is n swatches with 2 between each pair, plus 32. Seven swatches of 16 give
    // 2×6 + 7×16 + 32 = 156.
    m_focusedWidth = 2 * (n - 1) + n * buttonSize.width() + 32;

    m_focusView = new FocusView(this);
    m_focusView->setCatchesFocusWhenBehind(true);
    for (std::size_t i = 0; i < m_pickerColors.size(); ++i) {
        auto* button = new ColorPickerButton(m_pickerColors[i], buttonBorderColor, 1, m_focusView);
        // x = (swatch width + 2) × i + closed width + 5, so with 16 and 22 swatch 0 sits at 27 and
        // swatch 1 at 45. y centres the swatch vertically: (22 − 16) / 2 = 3.
        button->setGeometry(QRectF(pt((buttonSize.width() + 2) * qreal(i) + pickerButtonWidth + 5),
            pt((pickerHeight - buttonSize.height()) / 2), pt(buttonSize.width()),
            pt(buttonSize.height()))
                                .toRect());
        connect(
            button, &ColorPickerButton::clicked, this, [this, button] { buttonClicked(button); });
        m_buttons.push_back(button);
    }

    // The shadow stays installed but invisible until the picker opens.
    m_shadow = new QGraphicsDropShadowEffect(this);
    m_shadow->setOffset(0, pt(1));
    m_shadow->setBlurRadius(pt(1));
    m_shadow->setEnabled(false);
    setGraphicsEffect(m_shadow);

    m_widthAnimation = new QVariantAnimation(this);
    m_widthAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_widthAnimation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setFixedWidth(int(std::lround(value.toReal()))); });
    connect(
        m_widthAnimation, &QVariantAnimation::finished, this, &ColorPicker::widthAnimationStopped);
    m_shadowAnimation = new QVariantAnimation(this);
    connect(m_shadowAnimation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setShadowOpacity(value.toReal()); });

    // Starts closed; focusChanged changes only the width after this.
    setFixedSize(ptSize(pickerButtonWidth, pickerHeight));
    connect(m_focusView, &FocusView::focusChanged, this, &ColorPicker::focusChanged);
}

std::vector<ColorRef> ColorPicker::sevenColorPalette()
{
    std::vector<ColorRef> colors;
    for (const QColor& color : Colors::paletteColors())
        colors.emplace_back(color);
    return colors;
}

std::vector<ColorRef> ColorPicker::fiveColorPalette()
{
    std::vector<ColorRef> colors;
    for (const ColorRef& color : Colors::flowElementColors())
        colors.emplace_back(color);
    return colors;
}

void ColorPicker::setSelectedColor(const std::optional<ColorRef>& color)
{
    m_selectedColor = color;
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setOn(color && *color == m_pickerColors[i]);
    m_focusView->updateTrackingAreas();
}

void ColorPicker::buttonClicked(ColorPickerButton* button)
{
    // Clicking the swatch that is already chosen keeps it on and emits nothing.
    if (m_selectedColor && *m_selectedColor == button->color()) {
        button->setOn(true);
        return;
    }
    const ColorRef color = button->color();
    setSelectedColor(color);
    Q_EMIT colorSelected(color);
}

void ColorPicker::focusChanged(bool focused)
{
    // While expansion is not allowed, focus changes are ignored, and the picker keeps whatever
    // width it had.
    if (!m_expansionAllowed)
        return;
    const qreal target = focused ? m_focusedWidth : m_pickerButtonWidth;
    const int duration = Motion::durationMs(widthAnimationMs);
    m_widthAnimation->stop();
    m_shadowAnimation->stop();
    // Fills the box before the width changes, so the background shows during the movement.
    widthAnimationStarted();
    if (duration == 0) {
        // With no animation, the end state is set at once. widthAnimationStopped is then called by
        // hand because no finished signal will come.
        setFixedWidth(ptInt(target));
        setShadowOpacity(focused ? 1 : 0);
        widthAnimationStopped();
        return;
    }
    // A change during an animation starts the opposite one from where the box is now.
    m_widthAnimation->setDuration(duration);
    m_widthAnimation->setStartValue(qreal(width()));
    // The start value is already in pixels from width(); the target is in points and is converted
    // here.
    m_widthAnimation->setEndValue(pt(target));
    m_widthAnimation->start();

    const qreal current = m_shadowOpacity;
    // Clears key values left by an earlier closing, which would otherwise override the start and
    // end values set below.
    m_shadowAnimation->setKeyValues({});
    if (focused) {
        m_shadowAnimation->setDuration(Motion::durationMs(shadowInMs));
        m_shadowAnimation->setEasingCurve(QEasingCurve::InOutQuad);
        m_shadowAnimation->setStartValue(current);
        m_shadowAnimation->setEndValue(1.0);
    } else {
        // The shadow stays while the box shrinks and fades during the last 125 ms.
        m_shadowAnimation->setDuration(duration);
        m_shadowAnimation->setEasingCurve(QEasingCurve::Linear);
        // At 0.5833… of the 300 ms base duration (175 ms), the shadow holds, leaving the last 125
        // ms for the fade.
        m_shadowAnimation->setKeyValues(
            { { 0.0, current }, { 0.5833333333333333, current }, { 1.0, 0.0 } });
    }
    m_shadowAnimation->start();
}

void ColorPicker::widthAnimationStarted()
{
    m_isFilled = true;
    update();
}

void ColorPicker::widthAnimationStopped()
{
    // An interrupted closing leaves the box filled: only the closed width clears it.
    m_isFilled = width() != ptInt(m_pickerButtonWidth);
    update();
}

void ColorPicker::setShadowOpacity(qreal opacity)
{
    m_shadowOpacity = opacity;
    // Full opacity gives a shadow colour at half alpha.
    m_shadow->setColor(Colors::shadowColor().withAlpha(0.5 * opacity).resolve());
    // At 0 the effect is switched off instead of drawing a fully transparent shadow.
    m_shadow->setEnabled(opacity > 0);
}

void ColorPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the focus view covering the whole picker, so hover tracking and the clipping of
    // swatches follow the animated width.
    m_focusView->setGeometry(rect());
}

void ColorPicker::paintEvent(QPaintEvent*)
{
    // Closed and at rest, nothing is painted.
    if (!m_isFilled)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A radius of half the height gives fully round ends.
    const qreal radius = pt(m_pickerHeight / 2);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, m_backgroundColor.resolve());
    // Drawn on top of the background colour, not instead of it.
    if (m_showsBackgroundBox)
        painter.fillPath(shape, Colors::controlBackgroundColor().resolve());
}

} // namespace Moxary
