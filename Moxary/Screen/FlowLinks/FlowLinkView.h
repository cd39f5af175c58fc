#pragma once

#include "FlowLinkTargets.h"

#include <QColor>
#include <QWidget>

namespace Moxary {

// One tab of a flow-links column: a miniature of the connector, solid or dashed in its colour,
// running from the column's outer side toward the screen, with an arrow when the connector runs
// from the other node into the screen. Hovering slides it out toward the screen; a press and a
// release inside it open the other node's screen (`clicked`).
class FlowLinkView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int tabWidth = 36;
    static constexpr int restOffset = 12;
    static constexpr int hoveredOffset = 6;

    FlowLinkView(FlowLinkTarget target, FlowLinksLocation alignment, QWidget* parent = nullptr);

    const FlowLinkTarget& target() const { return m_target; }
    FlowLinksLocation alignment() const { return m_alignment; }
    bool showsArrow() const { return m_showsArrow; }
    bool isDashed() const;
    bool isSlidOut() const { return m_isSlidOut; }
    // The glyph's colour in the current appearance: the connector's, or the default connector
    // grey of the appearance.
    QColor glyphColor() const;
    // The tab box in the view's coordinates; it reaches past the view's outer side.
    QRect tabRect() const;

    static QColor lightAppearanceDefaultColor();
    static QColor darkAppearanceDefaultColor();

Q_SIGNALS:
    void clicked(const Moxary::FlowLinkTarget& target);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setSlidOut(bool slidOut);

    FlowLinkTarget m_target;
    FlowLinksLocation m_alignment;
    bool m_showsArrow = false;
    bool m_isSlidOut = false;
    bool m_isMouseDown = false;
};

} // namespace Moxary
