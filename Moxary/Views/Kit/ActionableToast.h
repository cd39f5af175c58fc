#pragma once

#include "SlidingNotice.h"

#include <functional>

class QAbstractButton;

namespace Moxary {

class Label;
class ViewController;

// A pale yellow notice with a message, an action button and "Close", sliding down from the top of
// an area of a window like a `Toast`; it stays 10 seconds, and not at all while the pointer rests
// on it (leaving starts a full 10 seconds again). The action runs on its button and leaves the
// notice up; "Close" slides it out. A window shows at most one, and a new one removes a plain toast.
class ActionableToast : public SlidingNotice
{
    Q_OBJECT
public:
    ActionableToast(const QString& message, const QString& actionTitle, std::function<void()> action,
        const QRect& rect, qreal maxWidth, QWidget* window);

    // The window-level presenter: replaces the actionable toast showing (the new one then appears
    // at once, else it slides in) and removes a plain toast.
    static void showIn(QWidget* window, const QString& message, const QString& actionTitle,
        std::function<void()> action, const QRect& rect, qreal maxWidth);
    // Over the controller's view; nothing when the view is not in a shown window.
    static void showFrom(ViewController& controller, const QString& message, const QString& actionTitle,
        qreal maxWidth, std::function<void()> action);
    static ActionableToast* of(const QWidget* window);
    static void dismissIn(QWidget* window);

    QAbstractButton* actionButton() const { return m_actionButton; }
    QAbstractButton* closeButton() const { return m_closeButton; }

    static constexpr int displayMs = 10000;

protected:
    qreal textHeight() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Label* m_message;
    QAbstractButton* m_actionButton;
    QAbstractButton* m_closeButton;
    std::function<void()> m_action;
};

} // namespace Moxary
