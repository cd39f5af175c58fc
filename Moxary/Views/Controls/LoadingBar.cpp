/*
 * Drives the loading bar with a repeating timer and one animation per band. Each tick while
 * animating appends a band of the next colour, which an eased animation grows from zero to full
 * width. When that animation finishes, its colour becomes the background and the oldest band is
 * dropped. Once m_animating is cleared, by setAnimating(false) or by losing the parent widget, the
 * next tick runs the closing animation and deletes the timer. When Motion::durationMs returns 0,
 * bands and closing take effect at once without animations.
 */
#include "LoadingBar.h"

#include <Moxary/Views/Kit/Motion.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

namespace Moxary {

namespace {

// The timer interval, and also the base passed to Motion::durationMs for every band and closing
// animation.
constexpr int periodMs = 1100;

// Fast start, long soft finish; shared by every band and closing.
const QEasingCurve& bandEasing()
{
    static const QEasingCurve curve = [] {
        QEasingCurve easing(QEasingCurve::BezierSpline);
        easing.addCubicBezierSegment(QPointF(0.165, 0.84), QPointF(0.44, 1.0), QPointF(1, 1));
        return easing;
    }();
    return curve;
}

} // namespace

LoadingBar::LoadingBar(QWidget* parent)
    : QWidget(parent)
    , m_colors(defaultColors())
{ }

QList<ColorRef> LoadingBar::defaultColors()
{
    return { Colors::brightYellow(), Colors::lightOrange(), Colors::deepOrange() };
}

bool LoadingBar::isTimerRunning() const
{
    return m_timer != nullptr;
}

void LoadingBar::startAnimating(const QList<ColorRef>& colors)
{
    if (m_animating)
        return;
    // An empty list falls back to the defaults, which keeps the size used for the modulo in
    // timerTicked above zero.
    m_colors = colors.isEmpty() ? defaultColors() : colors;
    m_animating = true;
    // A timer that still exists means a stop is waiting for its tick. That tick now finds
    // m_animating set again and keeps adding bands from the current index, which is not reset.
    if (m_timer)
        return;
    m_index = 0;
    // The period is the cadence of the bands, not an animation: it stays as it is in tests, which
    // tick by hand.
    m_timer = new QTimer(this);
    m_timer->setInterval(periodMs);
    connect(m_timer, &QTimer::timeout, this, &LoadingBar::timerTicked);
    m_timer->start();
    // Ticking once by hand puts up the first band without waiting a whole period.
    timerTicked();
}

void LoadingBar::timerTicked()
{
    if (m_animating) {
        addBand(m_colors.at(m_index % m_colors.size()));
        // With three colours and index 2, this tick adds the third colour's band and wraps the
        // index back to 0.
        m_index = (m_index + 1) % int(m_colors.size());
        return;
    }
    finishAnimating();
    if (m_timer) {
        // The timer is removed with deleteLater because this may be running inside that timer's
        // own timeout signal.
        m_timer->deleteLater();
        m_timer = nullptr;
    }
}

QVariantAnimation* LoadingBar::makeAnimation(qreal from, qreal to)
{
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(bandEasing());
    animation->setDuration(Motion::durationMs(periodMs));
    return animation;
}

void LoadingBar::addBand(const ColorRef& color)
{
    m_bands.append({ color, 0 });
    auto finished = [this, color] {
        m_background = color;
        if (!m_bands.isEmpty())
            m_bands.removeFirst();
        update();
    };
    if (Motion::durationMs(periodMs) == 0) {
        finished();
        return;
    }
    auto* animation = makeAnimation(0, 1);
    const auto band = m_bands.size() - 1;
    connect(animation, &QVariantAnimation::valueChanged, this, [this, band](const QVariant& value) {
        // Bands finish in the order they started, so a band's position only moves down.
        const auto at = std::min(band, m_bands.size() - 1);
        // The check skips the write when every band has already been removed.
        if (at >= 0)
            m_bands[at].scale = value.toReal();
        update();
    });
    connect(animation, &QVariantAnimation::finished, this, finished);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void LoadingBar::finishAnimating()
{
    auto finished = [this] {
        m_background.reset();
        m_closing.reset();
        update();
    };
    // Setting the optional, even to 0, is what makes paintEvent clip; at 0 the halves still cover
    // the whole bar.
    m_closing = 0;
    if (Motion::durationMs(periodMs) == 0) {
        finished();
        return;
    }
    auto* animation = makeAnimation(0, 1);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (m_closing)
            m_closing = value.toReal();
        update();
    });
    connect(animation, &QVariantAnimation::finished, this, finished);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void LoadingBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Taken out of its parent while animating, the bar only marks the stop; the closing still
    // waits for the next tick.
    if (event->type() == QEvent::ParentChange && !parentWidget() && m_animating)
        m_animating = false;
}

void LoadingBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    if (m_closing) {
        // Two halves shrinking towards the ends: the bar opens from the middle.
        const qreal half = bounds.width() / 2 * (1 - *m_closing);
        QRegion visible(QRectF(0, 0, half, bounds.height()).toAlignedRect());
        visible += QRectF(bounds.width() - half, 0, half, bounds.height()).toAlignedRect();
        painter.setClipRegion(visible);
    }
    if (m_background)
        painter.fillRect(bounds, m_background->resolve());
    // Bands are painted oldest first, so each newer, narrower band lies on top, centred over the
    // older ones.
    for (const auto& band : m_bands) {
        const qreal width = bounds.width() * band.scale;
        painter.fillRect(QRectF(bounds.center().x() - width / 2, 0, width, bounds.height()),
            band.color.resolve());
    }
}

} // namespace Moxary
