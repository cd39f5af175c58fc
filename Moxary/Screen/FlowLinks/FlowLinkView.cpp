/*
 * Draws and drives one flow-link tab: a rounded box holding a small picture of a connector, which
 * slides toward the screen while hovered and emits clicked on a completed left click. The
 * constructor fixes the target, the arrow and the tooltip. glyphColor and tabRect feed paintEvent,
 * while the enter, leave and mouse handlers keep the slide and press state that decide repainting
 * and the click.
 */
#include "FlowLinkView.h"

#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <Quendle/Color.h>
#include <Quendle/FlowConnector.h>
#include <Quendle/FlowNode.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace Moxary {

namespace {

// What the tab stands for, for its tooltip and accessibility: the other node's screen, group or
// text.
QString otherNodeName(const Quendle::Flow::Node& node)
{
    // The kinds are tried in order. A screen or group node without a loaded name returns an empty
    // string, which leaves the tooltip unset.
    if (const auto* screenNode = dynamic_cast<const Quendle::Flow::ScreenNode*>(&node)) {
        if (screenNode->screen() && screenNode->screen()->name())
            return QString::fromStdString(*screenNode->screen()->name());
    } else if (const auto* groupNode = dynamic_cast<const Quendle::Flow::VariantGroupNode*>(&node)) {
        if (groupNode->variantGroup() && groupNode->variantGroup()->name())
            return QString::fromStdString(*groupNode->variantGroup()->name());
    } else if (const auto* label = dynamic_cast<const Quendle::Flow::LabelNode*>(&node)) {
        return QString::fromStdString(label->text());
    } else if (const auto* shape = dynamic_cast<const Quendle::Flow::ShapeNode*>(&node)) {
        return QString::fromStdString(shape->text());
    }
    return {};
}

// Alpha is ignored, so a translucent connector in a default grey still counts as default and swaps
// with the appearance.
bool sameInSRGB(const QColor& a, const QColor& b)
{
    return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue();
}

} // namespace

FlowLinkView::FlowLinkView(FlowLinkTarget target, FlowLinksLocation alignment, QWidget* parent)
    : QWidget(parent)
    , m_target(std::move(target))
    , m_alignment(alignment)
{
    setObjectName(QStringLiteral("flowLink"));
    // The view is 30 points wide but the box is tabWidth, 36, so part of the box always lies
    // outside the view; tabRect's offset decides which part shows.
    setFixedSize(ptSize(30, 24));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The arrow is decided once here; a changed connector shows only in a newly made view.
    m_showsArrow = m_target.connector && m_target.node
        && FlowLinkTargets::pointsAtScreen(*m_target.connector, *m_target.node);
    if (m_target.node) {
        // Names come from the service: escaped, so a tooltip never renders them as markup.
        const QString name = otherNodeName(*m_target.node);
        setAccessibleName(name);
        if (!name.isEmpty())
            setToolTip(QStringLiteral("<span>%1</span>").arg(name.toHtmlEscaped()));
    }
    // The glyph's default grey depends on the appearance.
    connect(&Appearance::shared(), &Appearance::changed, this, [this] { update(); });
}

bool FlowLinkView::isDashed() const
{
    return m_target.connector && m_target.connector->kind() == Quendle::Flow::Connector::Kind::dashed;
}

QColor FlowLinkView::lightAppearanceDefaultColor()
{
    return QColor(85, 77, 86);
}

QColor FlowLinkView::darkAppearanceDefaultColor()
{
    return QColor::fromRgbF(0.847f, 0.847f, 0.847f);
}

QColor FlowLinkView::glyphColor() const
{
    QColor color = lightAppearanceDefaultColor();
    if (m_target.connector && m_target.connector->color()) {
        const auto& model = *m_target.connector->color();
        // Channels are clamped to 0–255 and rounded, e.g. 300.4 becomes 255 and 12.6 becomes 13.
        const auto channel = [](double value) { return int(std::lround(std::clamp(value, 0.0, 255.0))); };
        color = QColor(channel(model.red()), channel(model.green()), channel(model.blue()));
        // A non-finite alpha falls back to fully opaque.
        color.setAlphaF(float(std::isfinite(model.alpha()) ? std::clamp(model.alpha(), 0.0, 1.0) : 1.0));
    }
    // The default greys swap with the appearance, so a default connector stays readable.
    if (Appearance::isDark() && sameInSRGB(color, lightAppearanceDefaultColor()))
        return darkAppearanceDefaultColor();
    if (!Appearance::isDark() && sameInSRGB(color, darkAppearanceDefaultColor()))
        return lightAppearanceDefaultColor();
    return color;
}

QRect FlowLinkView::tabRect() const
{
    // Worked numbers in a 30-point view: the left tab spans −12…24 at rest and −6…30 slid out, the
    // right tab 6…42 at rest and 0…36 slid out. Either way 24 points show at rest and all 30 when
    // hovered, with the extra 6 on the side facing the screen.
    const int offset = m_alignment == FlowLinksLocation::left
        ? -(m_isSlidOut ? hoveredOffset : restOffset)
        : (m_isSlidOut ? 0 : hoveredOffset);
    return QRect(ptInt(offset), 0, ptInt(tabWidth), height());
}

void FlowLinkView::setSlidOut(bool slidOut)
{
    if (m_isSlidOut == slidOut)
        return;
    m_isSlidOut = slidOut;
    update();
}

void FlowLinkView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-point inset puts the 1-wide border on pixel centres, so antialiasing keeps it
    // sharp.
    const QRectF box = QRectF(tabRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Colors::separatorColor().resolve(), 1));
    painter.setBrush(Colors::secondaryBackgroundColor().resolve());
    painter.drawRoundedRect(box, pt(4), pt(4));

    // The glyph runs from the outer side toward the screen, in the tab's coordinates.
    const bool left = m_alignment == FlowLinksLocation::left;
    const QPointF origin = tabRect().topLeft();
    const qreal y = origin.y() + height() / 2.0;
    // Left column: outer at tab x + 4, inner at + 24; right column: outer at + 30, inner at + 10.
    // Both are measured from the tab's origin, so the glyph slides with the box.
    const QPointF outer(origin.x() + pt(left ? 0 + 4 : 34 - 4), y);
    const QPointF inner(origin.x() + pt(left ? 24 : 10), y);
    const QColor color = glyphColor();
    QPen line(color, pt(2));
    line.setJoinStyle(Qt::RoundJoin);
    if (isDashed())
        line.setDashPattern({ 2.0, 1.0 }); // 4 on, 2 off at a width of 2
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    const qreal direction = left ? 1 : -1;
    const qreal arrow = pt(6);
    // With an arrow, the line stops half an arrow length short of the tip, so its end is hidden
    // inside the head rather than reaching past the point.
    painter.drawLine(outer, m_showsArrow ? inner - QPointF(direction * arrow / 2, 0) : inner);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    if (m_showsArrow) {
        QPainterPath head;
        head.moveTo(inner);
        // A triangle with its tip at inner, its base 6 points back toward the outer side, and 6
        // points tall.
        head.lineTo(inner + QPointF(-direction * arrow, -arrow / 2));
        head.lineTo(inner + QPointF(-direction * arrow, arrow / 2));
        head.closeSubpath();
        painter.drawPath(head);
    } else {
        // Without an arrow, a 2-point-radius dot marks the screen's end of the connector.
        painter.drawEllipse(inner, pt(2), pt(2));
    }
}

void FlowLinkView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Entering clears any earlier press state, so only a press that starts after the pointer came
    // in can end in a click.
    m_isMouseDown = false;
    setSlidOut(true);
}

void FlowLinkView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setSlidOut(false);
}

void FlowLinkView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_isMouseDown = true;
}

void FlowLinkView::mouseReleaseEvent(QMouseEvent* event)
{
    // Reading and clearing in one step means every release ends the press, whether or not it
    // emits.
    const bool wasDown = std::exchange(m_isMouseDown, false);
    // A press that ends outside the tab opens nothing.
    if (event->button() != Qt::LeftButton || !wasDown || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    Q_EMIT clicked(m_target);
}

} // namespace Moxary
