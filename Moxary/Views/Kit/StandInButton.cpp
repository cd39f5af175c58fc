/*
 * Draws a fixed-size button from colour references: an optional rounded fill, a tinted image and a
 * title, each darkened while the button is down and drawn at half opacity while it is disabled.
 * Setters store a look, then call update when only the painting changes or updateGeometry when the
 * size hint changes too. A key equivalent works through an event filter on the top-level window,
 * which watchWindow moves whenever the parent changes or the button is shown. sizeHint and
 * paintEvent lay out the same row: the image between its two margins, then the title between its
 * own margins.
 */
#include "StandInButton.h"

#include "AppImages.h"
#include "NamedColors.h"
#include "Points.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace Moxary {

namespace {

// darker(125) divides the colour's value by 1.25, so a value of 200 becomes 160.
QColor pressedLook(QColor color)
{
    return color.darker(125);
}

} // namespace

StandInButton::StandInButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
    , m_titleColor(Colors::labelColor())
{
    setText(title);
    // A click never takes keyboard focus from the focused control; the keyboard reaches the button
    // only through its key equivalent.
    setFocusPolicy(Qt::NoFocus);
    // A fixed policy makes layouts give the button exactly its sizeHint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StandInButton::setTitleColor(const ColorRef& color)
{
    m_titleColor = color;
    update();
}

void StandInButton::setBackgroundColor(std::optional<ColorRef> color)
{
    m_backgroundColor = std::move(color);
    update();
}

void StandInButton::setImage(const QString& name, QSizeF size, const ColorRef& color)
{
    m_imageName = name;
    m_imageSize = size;
    m_imageColor = color;
    // The image's width is part of sizeHint, so the layout must ask again.
    updateGeometry();
    update();
}

void StandInButton::setTitleMargins(qreal left, qreal right)
{
    m_titleMarginLeft = left;
    m_titleMarginRight = right;
    updateGeometry();
}

void StandInButton::setImageMargin(qreal horizontal)
{
    m_imageMargin = horizontal;
    updateGeometry();
}

void StandInButton::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void StandInButton::setMinimumContentWidth(qreal width)
{
    m_minimumWidth = width;
    updateGeometry();
}

void StandInButton::setFixedContentHeight(qreal height)
{
    m_height = height;
    updateGeometry();
}

void StandInButton::setKeyEquivalent(Qt::Key key)
{
    m_key = key;
    watchWindow();
}

void StandInButton::watchWindow()
{
    QWidget* window = this->window();
    // Watching the same window again would install the filter a second time.
    if (window == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    // A button without a parent is its own window and gets no filter, as does one without a key;
    // it is watched again after being parented or shown.
    m_watchedWindow = m_key != Qt::Key_unknown && window != this ? window : nullptr;
    if (m_watchedWindow)
        m_watchedWindow->installEventFilter(this);
}

void StandInButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        watchWindow();
}

bool StandInButton::event(QEvent* event)
{
    // The window may have changed above the button's own parent: look again when shown.
    if (event->type() == QEvent::Show)
        watchWindow();
    return QAbstractButton::event(event);
}

bool StandInButton::eventFilter(QObject* watched, QEvent* event)
{
    // The window's key, unless a focused control takes it first (a key reaching the window was
    // not taken).
    if (watched == m_watchedWindow && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // With Return set, the keypad's Enter clicks as well.
        const bool matches = key->key() == m_key || (m_key == Qt::Key_Return && key->key() == Qt::Key_Enter);
        // Any modifier, such as Shift+Return, leaves the key to others.
        if (matches && key->modifiers() == Qt::NoModifier && isVisible() && isEnabled()) {
            // ShortcutOverride is only claimed, so no shortcut takes the key; the click comes on
            // KeyPress alone, once per press.
            if (event->type() == QEvent::KeyPress)
                click();
            event->accept();
            return true;
        }
    }
    return QAbstractButton::eventFilter(watched, event);
}

QSize StandInButton::sizeHint() const
{
    // With the values already through pt, an image 16 wide with margin 4 and a title advancing 40
    // with margins 12 and 12 give 16 + 8 + 40 + 24 = 88, then at least the minimum width, rounded
    // up.
    qreal width = 0;
    if (!m_imageName.isEmpty())
        width += m_imageSize.width() + 2 * pt(m_imageMargin);
    if (!text().isEmpty())
        width += fontMetrics().horizontalAdvance(text()) + pt(m_titleMarginLeft) + pt(m_titleMarginRight);
    width = std::max(width, pt(m_minimumWidth));
    // The height comes from m_height alone, whatever the content.
    return { int(std::ceil(width)), ptInt(m_height) };
}

void StandInButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Opacity applies to everything painted afterwards, fill, image and title alike.
    if (!isEnabled())
        painter.setOpacity(0.5);
    const bool down = isDown();
    if (m_backgroundColor) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), pt(m_cornerRadius), pt(m_cornerRadius));
        const QColor fill = m_backgroundColor->resolve();
        painter.fillPath(path, down ? pressedLook(fill) : fill);
    }
    qreal x = 0;
    if (!m_imageName.isEmpty()) {
        const QColor tint = m_imageColor.resolve();
        const QPixmap image = AppImages::pixmap(m_imageName, m_imageSize, devicePixelRatioF(), ColorRef(down ? pressedLook(tint) : tint));
        const qreal imageWidth = m_imageSize.width() + 2 * pt(m_imageMargin);
        // With no title, the image block is centred: a width of 60 and a block of 24 give left 18.
        const qreal left = text().isEmpty() ? (width() - imageWidth) / 2 : 0;
        painter.drawPixmap(QPointF(left + pt(m_imageMargin), (height() - m_imageSize.height()) / 2), image);
        // The title's area starts after the image block.
        x = left + imageWidth;
    }
    if (!text().isEmpty()) {
        const QColor title = m_titleColor.resolve();
        painter.setPen(down ? pressedLook(title) : title);
        // The title is centred between its two margins in whatever width the button got.
        const QRectF area(x + pt(m_titleMarginLeft), 0, width() - x - pt(m_titleMarginLeft) - pt(m_titleMarginRight), height());
        painter.drawText(area, Qt::AlignCenter, text());
    }
}

} // namespace Moxary
