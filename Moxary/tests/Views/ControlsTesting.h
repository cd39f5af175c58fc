#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPoint>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace Moxary::Testing {

// A parent with a transparent window colour, so that grabs of its children show only what they
// paint themselves; shown when asked, for views that work only while visible.
inline QWidget& transparentHost(bool shown = false)
{
    static auto* widget = [] {
        auto* parent = new QWidget;
        QPalette palette = parent->palette();
        palette.setColor(QPalette::Window, Qt::transparent);
        parent->setPalette(palette);
        parent->resize(100, 100);
        // Once shown it stays up for the rest of the run: keep it away from the places where
        // other tests point, or it would be the window under their pointer.
        parent->move(-2000, -2000);
        return parent;
    }();
    if (shown)
        widget->show();
    return *widget;
}

// The colour of one pixel of a widget as it paints itself, in device-independent pixels.
inline QColor pixelOf(QWidget& widget, QPoint point)
{
    const QImage image = widget.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(point.x() * ratio), int(point.y() * ratio));
}

// Two colours that differ by no more than rounding in any channel, alpha included.
inline ::testing::AssertionResult sameColor(
    const QColor& actual, const QColor& expected, int tolerance = 2)
{
    const QRgb a = actual.rgba();
    const QRgb e = expected.rgba();
    if (std::abs(qRed(a) - qRed(e)) <= tolerance && std::abs(qGreen(a) - qGreen(e)) <= tolerance
        && std::abs(qBlue(a) - qBlue(e)) <= tolerance
        && std::abs(qAlpha(a) - qAlpha(e)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "pixel " << actual.name(QColor::HexArgb).toStdString() << ", expected "
        << expected.name(QColor::HexArgb).toStdString();
}

} // namespace Moxary::Testing
