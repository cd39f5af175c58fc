#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QTimer;

namespace Moxary {

// The hover detector. A plain widget that knows whether the pointer is on it, keeps the answer in
// `isFocused` and emits `focusChanged` whenever the answer changes. Views that react to hovering
// pin one to their edges and put their content inside it (or derive from it), and do their
// highlighting in a slot connected to `focusChanged`.
//
// Like a tracking area, it follows the pointer geometrically: a move anywhere in its window is
// checked against its rectangle, then, unless `catchesFocusWhenBehind`, the widget under the
// pointer must be this view, lie inside it or contain it (so a sibling stacked on top takes the
// focus away). With a focus delay, focus arrives only once the pointer has rested inside for that
// long (through `Motion`, so the rest is zero in tests, though still a turn of the event loop).
//
//     auto* hover = new FocusView(row);
//     connect(hover, &FocusView::focusChanged, row, [row](bool on) { row->setHighlighted(on); });
class FocusView : public QWidget
{
    Q_OBJECT
public:
    explicit FocusView(QWidget* parent = nullptr);
    ~FocusView() override;

    bool isFocused() const { return m_isFocused; }
    // Stores the value and, when it differs, emits `focusChanged`. Owners may force it; subclasses
    // override it to react before or after their slots do.
    virtual void setFocused(bool focused);

    bool catchesFocusWhenBehind() const { return m_catchesFocusWhenBehind; }
    void setCatchesFocusWhenBehind(bool catches) { m_catchesFocusWhenBehind = catches; }
    bool shouldUpdateTrackingAreasOnResize() const { return m_updatesOnResize; }
    void setShouldUpdateTrackingAreasOnResize(bool updates) { m_updatesOnResize = updates; }
    // The rest before focus arrives, in milliseconds; empty for focus on the first move.
    std::optional<int> focusDelay() const { return m_focusDelay; }
    void setFocusDelay(std::optional<int> milliseconds) { m_focusDelay = milliseconds; }

    // Takes the hover state again from the pointer's last position; owners call it after they
    // changed what lies under the pointer.
    void updateTrackingAreas();

    // Whether a timer for the delayed focus is pending.
    bool isFocusPending() const;

    void setVisible(bool visible) override;

Q_SIGNALS:
    void focusChanged(bool focused);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class FocusTracking;
    void pointerMoved(QPoint globalPosition, QWidget* window);
    void pointerLeftWindow(QWidget* window);
    void scheduleFocus();
    void cancelFocus();
    bool contains(QPoint globalPosition) const;

    bool m_isFocused = false;
    bool m_catchesFocusWhenBehind = false;
    bool m_updatesOnResize = false;
    bool m_pointerInside = false;
    std::optional<int> m_focusDelay;
    QTimer* m_timer = nullptr;
};

} // namespace Moxary
