/*
 * A frameless QLineEdit with its own painting and layout of extras. `paintEvent` draws the rounded
 * background and left image below QLineEdit's text, then, when tinted, a caret on top. Every
 * setter that affects the image, margins, alignment or accessory calls `updateTextInsets`, so the
 * text keeps clear of them. The accessory lives in a child container that `resizeEvent` places
 * again. Focus-in and focus-out events drive `setEditing`, which sends `editingChanged` only on a
 * real change.
 */
#include "FocusTextField.h"

#include "FocusFieldStyle.h"

#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QProxyStyle>

#include <cmath>

namespace Moxary {

namespace {

// Qt draws the caret in the text colour; a field with a tint hides Qt's caret and draws its own.
class TintedCaretStyle : public QProxyStyle
{
public:
    int pixelMetric(
        PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // A zero caret width hides Qt's caret; `paintEvent` draws the tinted one.
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

FocusTextField::FocusTextField(QWidget* parent)
    : QLineEdit(parent)
    , m_focusedBackgroundColor(FocusFieldStyle::defaultBackgroundColor())
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // No background of its own: the rounded one is painted in paintEvent.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    FocusFieldStyle::setTextColor(this, Colors::labelColor());
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The accessory is placed through this container, which hides itself when no accessory is set.
    m_rightAccessoryContainer = new QWidget(this);
    m_rightAccessoryContainer->setCursor(Qt::ArrowCursor);
    auto* layout = new QHBoxLayout(m_rightAccessoryContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rightAccessoryContainer->hide();
    updateTextInsets();
}

void FocusTextField::setTextColor(const ColorRef& color)
{
    FocusFieldStyle::setTextColor(this, color);
}

void FocusTextField::setFocused(bool focused)
{
    m_focused = focused;
    update();
}

void FocusTextField::setFocusedBackgroundColor(const ColorRef& color)
{
    m_focusedBackgroundColor = color;
    if (m_focused)
        update();
}

void FocusTextField::setImage(const QString& name)
{
    m_image = name;
    updateTextInsets();
    update();
}

void FocusTextField::setImageColor(std::optional<ColorRef> color)
{
    m_imageColor = std::move(color);
    update();
}

void FocusTextField::setTintColor(std::optional<ColorRef> color)
{
    m_tintColor = std::move(color);
    // The style is installed only once, and the cast prevents stacking proxies on later calls.
    if (m_tintColor && !dynamic_cast<TintedCaretStyle*>(style())) {
        auto* caretStyle = new TintedCaretStyle;
        // A widget does not own the style given to `setStyle`, so the field is made its parent to
        // delete it.
        caretStyle->setParent(this);
        setStyle(caretStyle);
    }
    update();
}

void FocusTextField::setTitleMargin(qreal margin)
{
    m_titleMargin = margin;
    updateTextInsets();
}

void FocusTextField::setRightMargin(qreal margin)
{
    m_rightMargin = margin;
    updateTextInsets();
}

void FocusTextField::setVerticalMargin(qreal margin)
{
    m_verticalMargin = margin;
    updateTextInsets();
}

void FocusTextField::setCenterVertically(bool center)
{
    m_centerVertically = center;
    // The horizontal alignment bits are kept; only the vertical bit switches between centred and
    // top.
    setAlignment(
        (alignment() & Qt::AlignHorizontal_Mask) | (center ? Qt::AlignVCenter : Qt::AlignTop));
    updateTextInsets();
}

void FocusTextField::setRightAccessoryView(QWidget* view)
{
    // The previous accessory is deleted unless it is the same view; the QPointer becomes null if
    // the view is destroyed elsewhere.
    if (m_rightAccessoryView && m_rightAccessoryView != view)
        delete m_rightAccessoryView;
    m_rightAccessoryView = view;
    if (view)
        m_rightAccessoryContainer->layout()->addWidget(view);
    layoutRightAccessoryView();
}

void FocusTextField::layoutRightAccessoryView()
{
    if (!m_rightAccessoryView) {
        m_rightAccessoryContainer->hide();
    } else {
        const QSize size = rightAccessorySize();
        // The container sits `textInset` from the right edge and is centred vertically at its own
        // size.
        m_rightAccessoryContainer->setGeometry(
            width() - ptInt(FocusFieldStyle::textInset) - size.width(),
            (height() - size.height()) / 2, size.width(), size.height());
        m_rightAccessoryContainer->show();
    }
    // Right insets depend on whether there is an accessory and on its width, so they are computed
    // again.
    updateTextInsets();
    update();
}

QMargins FocusTextField::textInsets() const
{
    const qreal inset = FocusFieldStyle::textInset;
    qreal left = m_titleMargin + inset;
    // An image replaces the left inset: its width plus 10 points plus the title margin, without
    // the 3-point inset.
    if (!m_image.isEmpty())
        left = AppImages::naturalSize(m_image).width() + pt(10) + m_titleMargin;
    qreal right = m_rightMargin + inset;
    if (m_rightAccessoryView)
        right += rightAccessorySize().width() + inset;
    // A centred line needs no fixed offset; a top-aligned one sits 3 points down and keeps 3 free
    // below.
    const qreal vertical = (m_centerVertically ? 0 : inset) + m_verticalMargin;
    return { ptInt(left), ptInt(vertical), ptInt(right), ptInt(vertical) };
}

QSize FocusTextField::rightAccessorySize() const
{
    if (!m_rightAccessoryView)
        return {};
    // The size hint is raised to the view's minimum size where that is larger.
    return m_rightAccessoryView->sizeHint().expandedTo(m_rightAccessoryView->minimumSize());
}

void FocusTextField::updateTextInsets()
{
    setTextMargins(textInsets());
}

bool FocusTextField::showsTintedCaret() const
{
    return m_tintColor.has_value();
}

void FocusTextField::setEditing(bool editing)
{
    // Repeated focus events with the same state send nothing.
    if (editing == m_editing)
        return;
    m_editing = editing;
    Q_EMIT editingChanged(editing);
    update();
}

void FocusTextField::focusInEvent(QFocusEvent* event)
{
    // QLineEdit handles focus first, so `editingChanged` comes after the field really has or has
    // lost focus.
    QLineEdit::focusInEvent(event);
    setEditing(true);
}

void FocusTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    setEditing(false);
}

void FocusTextField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    layoutRightAccessoryView();
}

void FocusTextField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // A new font changes the size hint, so layouts are asked to query it again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void FocusTextField::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before QLineEdit's paint event opens its own on the
        // same widget.
        QPainter painter(this);
        // The background is painted when the focused look is forced, or while a writable field is
        // being edited.
        if (m_focused || (m_editing && !isReadOnly()))
            FocusFieldStyle::paintBackground(painter, rect(), m_focusedBackgroundColor);
        if (!m_image.isEmpty()) {
            const QSizeF size = AppImages::naturalSize(m_image);
            const QColor color
                = m_imageColor ? m_imageColor->resolve() : palette().color(QPalette::Text);
            const QPixmap pixmap = AppImages::pixmap(m_image, size, devicePixelRatioF(), color);
            // The image is drawn at its natural size 6 points from the left, centred vertically.
            painter.drawPixmap(QPointF(pt(6), (height() - size.height()) * 0.5), pixmap);
        }
    }
    QLineEdit::paintEvent(event);
    // The custom caret is drawn only while focused and writable with no selection, as Qt's own
    // would be.
    if (showsTintedCaret() && hasFocus() && !isReadOnly() && !hasSelectedText()) {
        QPainter painter(this);
        const QRect caret = cursorRect();
        // Adding 0.5 to the x position puts the 1-pixel pen on a pixel centre, so the line is
        // drawn sharp.
        const qreal x = caret.center().x() + 0.5;
        painter.setPen(QPen(m_tintColor->resolve(), 1));
        painter.drawLine(QPointF(x, caret.top()), QPointF(x, caret.bottom() + 1));
    }
}

QSize FocusTextField::sizeHint() const
{
    // Six pixels are added on each axis, leaving room around the text for the rounded background.
    return QLineEdit::sizeHint()
        + QSize(FocusFieldStyle::sizeHintPadding, FocusFieldStyle::sizeHintPadding);
}

QSize FocusTextField::minimumSizeHint() const
{
    return QLineEdit::minimumSizeHint()
        + QSize(FocusFieldStyle::sizeHintPadding, FocusFieldStyle::sizeHintPadding);
}

} // namespace Moxary
