#pragma once

#include <Moxary/Views/Kit/NamedColors.h>

class QPainter;
class QWidget;
class QRectF;

namespace Moxary {

// The look the focus fields share: a rounded background (radius 3) painted while the field is
// being edited or asked to look focused, and the text inset of 3 points around it.
struct FocusFieldStyle
{
    static constexpr qreal cornerRadius = 3;
    static constexpr qreal textInset = 3;
    // What intrinsic sizes add to Qt's own size hint on each axis.
    static constexpr int sizeHintPadding = 6;

    static ColorRef defaultBackgroundColor() { return Colors::controlBackgroundColor(); }
    static void paintBackground(QPainter& painter, const QRectF& bounds, const ColorRef& color);
    // Gives a field's text (and its placeholder) colours that follow the appearance; a later
    // call replaces the earlier one.
    static void setTextColor(QWidget* field, const ColorRef& text,
        const ColorRef& placeholder = Colors::tertiaryLabelColor());
};

} // namespace Moxary
