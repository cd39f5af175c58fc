#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>


namespace Moxary {

// Lets the user drag a panel floating over the canvas by any point of it. Each gesture has its
// own moved flag, set at its first move and cleared when the next press begins, so a press that
// did not move is delivered as an ordinary click to the child under it, also right after a drag.
class PanelDragger : public QObject
{
    Q_OBJECT
public:
    // Watches the panel and the children it has now.
    explicit PanelDragger(QWidget* panel);

    QWidget* panel() const { return m_panel; }
    bool hasMoved() const { return m_hasMoved; }

    // Where a dragged panel of `size` goes when the pointer asks for `wanted`: it keeps 12
    // points from every edge of `bounds`; along an axis where it would come closer it stays at
    // `current`, so a panel can never be dragged out of reach.
    static constexpr int edgeMargin = 12;
    static QPoint placedOrigin(
        const QRect& bounds, const QPoint& wanted, const QSize& size, const QPoint& current);

Q_SIGNALS:
    // The panel's new top-left corner in its parent, after it moved.
    void panelMoved(const QPoint& topLeft);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* widget);
    void forwardClick(QWidget* target, const QPoint& globalPosition);

    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_pressTarget;
    QPoint m_pressGlobal;
    QPoint m_panelStart;
    bool m_isPressed = false;
    bool m_hasMoved = false;
    bool m_isForwarding = false;
};

} // namespace Moxary
