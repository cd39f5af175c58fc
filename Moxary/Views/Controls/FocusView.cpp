#include "FocusView.h"

#include <Moxary/Views/Kit/Motion.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace Moxary {

// One application-wide filter watches pointer moves for every focus view: Qt delivers a move only
// to the widget under the pointer and its tracking ancestors, while a hover area must also learn
// of moves over widgets stacked on top of it.
class FocusTracking : public QObject
{
public:
    // Kept for the life of the process, so that a focus view destroyed after the application
    // object still finds it.
    static FocusTracking& shared()
    {
        static auto* tracking = new FocusTracking;
        return *tracking;
    }

    void add(FocusView* view)
    {
        if (m_application != QCoreApplication::instance()) {
            m_application = QCoreApplication::instance();
            if (m_application)
                m_application->installEventFilter(this);
        }
        m_views.push_back(view);
    }
    void remove(FocusView* view) { std::erase(m_views, view); }

    // The pointer's last known position, as the window system reported it with a move.
    std::optional<QPoint> lastPosition() const { return m_lastPosition; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            // A move is offered once per widget of its propagation chain; one check per position
            // and window is enough.
            if (m_lastPosition == global && m_lastWindow == widget->window())
                return false;
            m_lastPosition = global;
            m_lastWindow = widget->window();
            forEachView([&](FocusView* view) { view->pointerMoved(global, widget->window()); });
        } else if (event->type() == QEvent::Leave && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            auto* window = static_cast<QWidget*>(watched);
            m_lastPosition.reset();
            m_lastWindow = nullptr;
            forEachView([&](FocusView* view) { view->pointerLeftWindow(window); });
        }
        return false;
    }

private:
    FocusTracking() = default;

    template <typename F> void forEachView(F&& apply)
    {
        // A slot may create or destroy focus views; walk a guarded copy.
        std::vector<QPointer<FocusView>> views(m_views.begin(), m_views.end());
        for (const auto& view : views)
            if (view)
                apply(view.data());
    }

    QPointer<QCoreApplication> m_application;
    std::vector<FocusView*> m_views;
    std::optional<QPoint> m_lastPosition;
    QPointer<QWidget> m_lastWindow;
};

FocusView::FocusView(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    FocusTracking::shared().add(this);
}

FocusView::~FocusView()
{
    FocusTracking::shared().remove(this);
}

void FocusView::setFocused(bool focused)
{
    if (m_isFocused == focused)
        return;
    m_isFocused = focused;
    Q_EMIT focusChanged(focused);
}

bool FocusView::isFocusPending() const
{
    return m_timer && m_timer->isActive();
}

bool FocusView::contains(QPoint globalPosition) const
{
    return isVisible() && rect().contains(mapFromGlobal(globalPosition));
}

void FocusView::scheduleFocus()
{
    if (!m_timer) {
        // A child timer dies with the view, so a pending rest never outlives it.
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, [this] { setFocused(true); });
    }
    m_timer->start(Motion::durationMs(m_focusDelay.value_or(0)));
}

void FocusView::cancelFocus()
{
    if (m_timer)
        m_timer->stop();
}

void FocusView::updateTrackingAreas()
{
    cancelFocus();
    const auto position = FocusTracking::shared().lastPosition();
    const bool inside = window() && position && contains(*position);
    m_pointerInside = inside;
    if (m_isFocused && !inside)
        setFocused(false);
    else if (!m_isFocused && inside) {
        if (m_focusDelay)
            scheduleFocus();
        else
            setFocused(true);
    }
}

void FocusView::pointerMoved(QPoint globalPosition, QWidget* window)
{
    if (window != this->window())
        return;
    const bool inside = contains(globalPosition);
    if (!inside) {
        if (m_pointerInside) {
            m_pointerInside = false;
            cancelFocus();
            setFocused(false);
        }
        return;
    }
    m_pointerInside = true;
    if (m_focusDelay && !m_isFocused) {
        // Every move restarts the rest.
        scheduleFocus();
        return;
    }
    if (m_catchesFocusWhenBehind) {
        setFocused(true);
        return;
    }
    const QPoint local = window->mapFromGlobal(globalPosition);
    QWidget* hit = window->childAt(local);
    if (!hit && window->rect().contains(local))
        hit = window;
    setFocused(hit && (hit == this || hit->isAncestorOf(this) || isAncestorOf(hit)));
}

void FocusView::pointerLeftWindow(QWidget* window)
{
    if (window != this->window() || !m_pointerInside)
        return;
    m_pointerInside = false;
    cancelFocus();
    setFocused(false);
}

void FocusView::setVisible(bool visible)
{
    const bool wasHidden = isHidden();
    QWidget::setVisible(visible);
    if (isHidden() != wasHidden)
        updateTrackingAreas();
}

void FocusView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_updatesOnResize)
        updateTrackingAreas();
}

} // namespace Moxary
