/*
 * Runs a toast's box inside a transparent overlay, moving it between a hidden offset above the
 * area and a shown offset. setBox measures the box and parks it out of sight; show starts the
 * single-shot display timer and slides the box in; the timer's timeout or a call to dismiss slides
 * it out, hides the overlay and deletes it. Every move goes through place, which also reshapes the
 * mask so only the box takes clicks. A new slide stops the one in progress and starts from the
 * current offset.
 */
#include "SlidingNotice.h"

#include "Motion.h"
#include "Points.h"
#include "ViewController.h"

#include <QVariantAnimation>

#include <cmath>

namespace Moxary {

// The overlay starts hidden; the display timer fires once and then dismisses the notice with
// animation.
SlidingNotice::SlidingNotice(const QRect& rect, qreal maxWidth, int displayMs, QWidget* window)
    : QWidget(window)
    , m_maxWidth(maxWidth)
    , m_displayMs(displayMs)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(rect);
    QWidget::hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { dismiss(true); });
}

std::pair<QWidget*, QRect> SlidingNotice::areaOf(const ViewController& controller, qreal verticalOffset)
{
    QWidget* view = controller.viewIfLoaded();
    if (!view || !view->isVisible())
        return { nullptr, {} };
    QWidget* window = view->window();
    // The view's top-left is mapped into the window and moved down by the offset, converted from
    // points, keeping the view's size.
    return { window, QRect(view->mapTo(window, QPoint(0, ptInt(verticalOffset))), view->size()) };
}

void SlidingNotice::setBox(QWidget* box, qreal minimumHeight)
{
    m_box = box;
    m_minimumHeight = minimumHeight;
    layOutBox();
    place(hiddenOffset());
}

void SlidingNotice::layOutBox()
{
    if (!m_box)
        return;
    // At most the maximum width and 12 inside either side, else as wide as the content asks.
    const int widest = int(std::floor(std::min<qreal>(pt(m_maxWidth), width() - 2 * pt(sideMargin))));
    const int wanted = m_box->sizeHint().width();
    // With a maximum of 400, an overlay 300 wide and a margin of 12 (points converting one to
    // one), widest is 276, so a box asking for 320 gets 276.
    const int boxWidth = std::max(0, std::min(widest, wanted));
    const int boxHeight = std::max(ptInt(m_minimumHeight), m_box->hasHeightForWidth() ? m_box->heightForWidth(boxWidth) : m_box->sizeHint().height());
    m_box->resize(boxWidth, boxHeight);
    // Measured after the resize so the text height matches the final width; hiddenOffset depends
    // on it.
    m_textHeight = textHeight();
}

int SlidingNotice::boxOffset() const
{
    return m_box ? m_box->y() : 0;
}

void SlidingNotice::place(qreal offset)
{
    m_offset = offset;
    if (!m_box)
        return;
    m_box->move((width() - m_box->width()) / 2, int(std::lround(offset)));
    // Clicks beside the box go to the window below.
    setMask(m_box->geometry().intersected(rect()).isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(m_box->geometry()));
}

void SlidingNotice::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutBox();
    // Reapplying the current offset centres the box again at the new width.
    place(m_offset);
}

void SlidingNotice::restartDisplayTime()
{
    m_timer.start(Motion::durationMs(m_displayMs));
}

void SlidingNotice::show(bool animated)
{
    raise();
    QWidget::show();
    m_showing = true;
    restartDisplayTime();
    slide(pt(topMargin), animated, {});
}

void SlidingNotice::dismiss(bool animated)
{
    m_timer.stop();
    m_showing = false;
    if (!animated) {
        if (m_animation)
            m_animation->stop();
        place(hiddenOffset());
        QWidget::hide();
        deleteLater();
        return;
    }
    // The QPointer keeps the callback from touching a notice that was already deleted before the
    // slide ended.
    QPointer<SlidingNotice> self(this);
    slide(hiddenOffset(), true, [self] {
        if (self) {
            self->QWidget::hide();
            self->deleteLater();
        }
    });
}

void SlidingNotice::slide(qreal to, bool animated, std::function<void()> done)
{
    if (m_animation)
        m_animation->stop();
    // A zero duration moves the box at once and runs done before returning.
    const int duration = animated ? Motion::durationMs(slideMs) : 0;
    if (duration == 0) {
        place(to);
        if (done)
            done();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    // Starting from the current offset keeps a slide reversed midway continuous.
    animation->setStartValue(m_offset);
    animation->setEndValue(to);
    animation->setDuration(duration);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { place(value.toReal()); });
    connect(animation, &QVariantAnimation::finished, this, [done = std::move(done)] {
        if (done)
            done();
    });
    m_animation = animation;
    // m_animation clears itself when the animation deletes itself, and stopping a slide early
    // leaves its done callback unrun.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace Moxary
