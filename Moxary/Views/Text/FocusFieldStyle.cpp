/*
 * Shared drawing helpers for the focus fields: a rounded, antialiased fill, and text colours that
 * are set again on each appearance change.
 */
#include "FocusFieldStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace Moxary {

void FocusFieldStyle::paintBackground(
    QPainter& painter, const QRectF& bounds, const ColorRef& color)
{
    // Save and restore keep the pen, brush and hints of the caller's painter unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color.resolve());
    painter.drawRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.restore();
}

void FocusFieldStyle::setTextColor(
    QWidget* field, const ColorRef& text, const ColorRef& placeholder)
{
    static const QString followerName = QStringLiteral("moxaryTextColorFollower");
    // Deleting the previous follower also drops its connection, so only the latest colours are
    // applied on appearance changes.
    delete field->findChild<QObject*>(followerName, Qt::FindDirectChildrenOnly);
    // The colour references are captured and resolved on each call, so the palette follows the
    // current appearance.
    auto apply = [field, text, placeholder] {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, text.resolve());
        palette.setColor(QPalette::WindowText, text.resolve());
        palette.setColor(QPalette::PlaceholderText, placeholder.resolve());
        field->setPalette(palette);
    };
    apply();
    // The follower is a child of the field, so the connection ends when the field is destroyed.
    auto* follower = new QObject(field);
    follower->setObjectName(followerName);
    QObject::connect(&Appearance::shared(), &Appearance::changed, follower, apply);
}

} // namespace Moxary
