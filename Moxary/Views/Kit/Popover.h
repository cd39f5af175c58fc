#pragma once

#include <QPointer>
#include <QWidget>

namespace Moxary {

// A popover: a transient window next to a view, with an arrow pointing at it, closed by a click
// anywhere outside or by Escape. Body and arrow are painted in one piece in the application's
// background colour, so the arrow always matches the body in either appearance. The content is one
// widget; its size hint gives the body's size.
//
//     auto* popover = new Popover;
//     popover->setContent(controller->view());
//     popover->showFor(button, Qt::BottomEdge);
class Popover : public QWidget
{
    Q_OBJECT
public:
    explicit Popover(QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Opens on the preferred side of the anchor (the arrow on the opposite side of the popover),
    // centred on it.
    void showFor(QWidget* anchor, Qt::Edge preferredEdge = Qt::BottomEdge);
    Qt::Edge edge() const { return m_edge; }
    // Closes without telling anyone (the presenter's dismissal).
    void dismiss();

    static constexpr qreal arrowHeight = 9;
    static constexpr qreal arrowWidth = 18;
    static constexpr qreal cornerRadius = 6;

Q_SIGNALS:
    // The user closed it (a click outside, Escape).
    void closedByUser();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateMargins();

    QPointer<QWidget> m_content;
    Qt::Edge m_edge = Qt::BottomEdge;
    bool m_dismissing = false;
};

} // namespace Moxary
