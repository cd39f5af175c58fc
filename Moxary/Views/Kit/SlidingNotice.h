#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace Moxary {

class ViewController;

// What toasts share: a transparent overlay of an area of a window holding one box that waits just
// above the area, slides down to 12 below its top when shown, stays for its display time and slides
// back up. Only the box takes clicks; the rest of the area passes them to the window below. The
// box is centred, at least 12 inside either side and at most the maximum width.
class SlidingNotice : public QWidget
{
    Q_OBJECT
public:
    // The box's top relative to the area.
    int boxOffset() const;
    const QTimer& displayTimer() const { return m_timer; }
    bool isShowing() const { return m_showing; }

    // Attaches to the window, starts the display time and slides in (at once when not animated).
    void show(bool animated);
    // Slides out (or goes at once) and deletes itself.
    void dismiss(bool animated);
    // Starts the display time afresh; stop() leaves the notice up until dismissed.
    void restartDisplayTime();
    void stopDisplayTime() { m_timer.stop(); }

    // The notice of a kind that is showing over a window, if any; one on its way out no longer
    // counts.
    template <class Notice> static Notice* showingIn(const QWidget* window)
    {
        if (!window)
            return nullptr;
        for (auto* notice : window->findChildren<Notice*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (notice->isShowing())
                return notice;
        }
        return nullptr;
    }
    // Removes that notice at once.
    template <class Notice> static void dismissShowingIn(const QWidget* window)
    {
        if (auto* notice = showingIn<Notice>(window))
            notice->dismiss(false);
    }

    static constexpr int slideMs = 150;
    static constexpr qreal topMargin = 12;
    static constexpr qreal sideMargin = 12;

protected:
    // The window of a controller's view and the view's area in it, moved down by the offset; no
    // window when the view is not shown in one.
    static std::pair<QWidget*, QRect> areaOf(
        const ViewController& controller, qreal verticalOffset);

    SlidingNotice(const QRect& rect, qreal maxWidth, int displayMs, QWidget* window);

    // The box, made by the subclass, a child of this overlay.
    void setBox(QWidget* box, qreal minimumHeight);
    QWidget* box() const { return m_box; }
    // The height of the laid-out text, which sets how far above the area the box waits.
    virtual qreal textHeight() const = 0;

    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutBox();
    qreal hiddenOffset() const { return -(m_textHeight + topMargin); }
    void place(qreal offset);
    void slide(qreal to, bool animated, std::function<void()> done);

    qreal m_maxWidth;
    qreal m_minimumHeight = 0;
    int m_displayMs;
    QWidget* m_box = nullptr;
    qreal m_textHeight = 0;
    qreal m_offset = 0;
    bool m_showing = false;
    QTimer m_timer;
    QPointer<QVariantAnimation> m_animation;
};

} // namespace Moxary
