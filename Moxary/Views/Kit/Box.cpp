#include "Box.h"

#include "Points.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QEvent>
#include <QPainterPath>

namespace Moxary {

Box::Box(QWidget* parent)
    : QWidget(parent)
    , m_contentView(new QWidget(this))
{
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_contentView->installEventFilter(this);
}

void Box::setFillColor(const ColorRef& color)
{
    m_fillColor = color;
    update();
}

void Box::setBorderColor(const ColorRef& color)
{
    m_borderColor = color;
    update();
}

void Box::setBorderWidth(qreal width)
{
    m_borderWidth = width;
    update();
}

void Box::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void Box::setAlphaValue(qreal alpha)
{
    m_alphaValue = qBound(0.0, alpha, 1.0);
    if (m_alphaValue < 1) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(m_alphaValue);
    } else if (graphicsEffect()) {
        setGraphicsEffect(nullptr);
    }
}

void Box::setContentView(QWidget* view)
{
    if (view == m_contentView)
        return;
    delete m_contentView;
    m_contentView = view;
    if (view) {
        view->setParent(this);
        view->setGeometry(contentsRect());
        view->installEventFilter(this);
        view->show();
    }
    updateGeometry();
}

// The box asks for what its content asks for. It keeps no layout of its own: a layout above asks a
// widget's layout for heights directly, past the box's own width limit, while it asks a widget
// without one through `heightForWidth`, where the limit applies.
QSize Box::sizeHint() const
{
    if (!m_contentView)
        return QWidget::sizeHint();
    const QMargins margins = contentsMargins();
    const int width = std::min(m_contentView->sizeHint().width() + margins.left() + margins.right(), maximumWidth());
    return { width, hasHeightForWidth() ? heightForWidth(width) : m_contentView->sizeHint().height() + margins.top() + margins.bottom() };
}

QSize Box::minimumSizeHint() const
{
    if (!m_contentView)
        return QWidget::minimumSizeHint();
    return m_contentView->minimumSizeHint().grownBy(contentsMargins());
}

bool Box::hasHeightForWidth() const
{
    return m_contentView && m_contentView->hasHeightForWidth();
}

int Box::heightForWidth(int width) const
{
    if (!m_contentView)
        return QWidget::heightForWidth(width);
    const QMargins margins = contentsMargins();
    const int inner = std::min(width, maximumWidth()) - margins.left() - margins.right();
    return m_contentView->heightForWidth(inner) + margins.top() + margins.bottom();
}

void Box::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_contentView)
        m_contentView->setGeometry(contentsRect());
}

bool Box::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_contentView && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

void Box::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, m_cornerRadius > 0);
    const qreal inset = m_borderWidth / 2;
    const QRectF frame = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(frame, pt(m_cornerRadius), pt(m_cornerRadius));
    painter.fillPath(path, m_fillColor.resolve());
    if (m_borderWidth > 0)
        painter.strokePath(path, QPen(m_borderColor.resolve(), pt(m_borderWidth)));
}


} // namespace Moxary
