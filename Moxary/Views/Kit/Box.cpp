#include "Box.h"

#include "Points.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Moxary {

Box::Box(QWidget* parent)
    : QWidget(parent)
    , m_contentView(new QWidget(this))
{
    m_contentView->setObjectName(QStringLiteral("contentView"));
    // The content view fills the box, and the box asks for what its content asks for.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_contentView);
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
        layout()->addWidget(view);
        view->show();
    }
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
