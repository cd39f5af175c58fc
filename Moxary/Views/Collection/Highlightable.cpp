/*
 * Flashes an accent tint over a widget by adding a mouse-transparent overlay child that follows
 * the widget's size. An opacity effect on the overlay is held at full strength for a pause and
 * then animated to zero by a sequential animation group. The overlay owns the effect and the
 * group, so the overlay's deletion when the group finishes tears all of them down.
 */
#include "Highlightable.h"

#include <Moxary/Views/Kit/Motion.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace Moxary {

namespace {

constexpr int holdMs = 1000;
constexpr int fadeMs = 1500;

// The tint: pinned to its parent's rectangle, transparent for the mouse.
class HighlightOverlay : public QWidget
{
public:
    explicit HighlightOverlay(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("highlightOverlay"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent->rect());
        // Watching the parent's resizes keeps the tint covering the view if it changes size during
        // a flash.
        parent->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // Returning false lets the parent still receive every event.
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Colors::controlAccent().withAlpha(0.15).resolve());
    }
};

} // namespace

void highlight(QWidget* view)
{
    auto* overlay = new HighlightOverlay(view);
    auto* effect = new QGraphicsOpacityEffect(overlay);
    effect->setOpacity(1);
    overlay->setGraphicsEffect(effect);
    overlay->show();
    overlay->raise();

    // The group is the overlay's child, so it ends with the overlay and never outlives the view.
    auto* flash = new QSequentialAnimationGroup(overlay);
    flash->addAnimation(new QPauseAnimation(Motion::durationMs(holdMs), flash));
    auto* fade = new QPropertyAnimation(effect, "opacity", flash);
    fade->setDuration(Motion::durationMs(fadeMs));
    // With no start value, the fade begins from the effect's opacity at that moment, which is 1.
    fade->setEndValue(0.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    flash->addAnimation(fade);
    // The overlay is deleted only after the fade ends.
    QObject::connect(flash, &QAbstractAnimation::finished, overlay, &QObject::deleteLater);
    flash->start();
}

} // namespace Moxary
