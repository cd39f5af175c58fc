#pragma once

#include <QWidget>

namespace Moxary {

// A thin strip along the edge of a collapsed side pane that acts as its divider: dragging it
// reports where the pointer is, so the pane can be dragged open again.
class ScreenPaneGrabStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int stripWidth = 10;

    explicit ScreenPaneGrabStrip(QWidget* parent = nullptr);

    bool isDragging() const { return m_isDragging; }

Q_SIGNALS:
    // The pointer's position in the parent's coordinates while the strip is dragged; `finished`
    // with the button's release.
    void dragged(int x, bool finished);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_isDragging = false;
};

} // namespace Moxary
