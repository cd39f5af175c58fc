#pragma once

#include "ContentWindow.h"

namespace Moxary {

// A popover: a transient window next to a view, with an arrow pointing at it, closed by a click
// anywhere outside or by Escape. Body and arrow are painted in one piece in the application's
// background colour, so the arrow always matches the body in either appearance. The content is one
// widget; its size hint gives the body's size.
//
//     auto* popover = new Popover;
//     popover->setContent(controller->view());
//     popover->showFor(button, Qt::BottomEdge);
class Popover : public ContentWindow
{
    Q_OBJECT
public:
    explicit Popover(QWidget* parent = nullptr);

    // Opens on the preferred side of the anchor (the arrow on the opposite side of the popover),
    // centred on it.
    void showFor(QWidget* anchor, Qt::Edge preferredEdge = Qt::BottomEdge);
    Qt::Edge edge() const { return m_edge; }

    static constexpr qreal arrowHeight = 9;
    static constexpr qreal arrowWidth = 18;
    static constexpr qreal cornerRadius = 6;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateMargins();

    Qt::Edge m_edge = Qt::BottomEdge;
};

} // namespace Moxary
