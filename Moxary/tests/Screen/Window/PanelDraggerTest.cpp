/*
 * Checks that PanelDragger moves a panel when a press on one of its buttons is dragged, and
 * swallows the click that would end that drag. A synthetic gesture sends a press, four left-button
 * moves in screen coordinates and a release. The next plain click reaches the button again,
 * because the moved state resets per gesture.
 */
#include <Moxary/Screen/Window/PanelDragger.h>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Moxary;

namespace {

void drag(QWidget* widget, QPoint from, QPoint by)
{
    // The pointer's path on the screen; the widget moves under it.
    const QPoint start = widget->mapToGlobal(from);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step) {
        // Each step covers a quarter of the offset, so by (60, 40) goes through (15, 10), (30,
        // 20), (45, 30) and (60, 40) from the start. Local positions are recomputed each time
        // because the widget moves under the pointer.
        const QPoint global = start + by * step / 4;
        QMouseEvent move(QEvent::MouseMove, QPointF(widget->mapFromGlobal(global)),
            QPointF(global), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, widget->mapFromGlobal(start + by));
}

} // namespace

TEST(PanelDraggerTest, ClicksReachThePanelAfterADrag)
{
    QWidget canvas;
    canvas.resize(600, 400);
    auto* panel = new QWidget(&canvas);
    panel->setGeometry(10, 10, 200, 120);
    auto* layout = new QVBoxLayout(panel);
    auto* variant = new QPushButton(QStringLiteral("Hover"), panel);
    layout->addWidget(variant);
    PanelDragger dragger(panel);
    canvas.show();
    int clicks = 0;
    QObject::connect(variant, &QPushButton::clicked, [&] { ++clicks; });

    drag(variant, variant->rect().center(), QPoint(60, 40));
    EXPECT_TRUE(dragger.hasMoved());
    // The panel started at (10, 10), so a drag by (60, 40) leaves it at (70, 50).
    EXPECT_EQ(panel->pos(), QPoint(70, 50));
    // The release that ends a drag must not count as a button click.
    EXPECT_EQ(clicks, 0);

    // The next gesture starts unmoved: a plain click is a click again.
    QTest::mouseClick(variant, Qt::LeftButton, Qt::NoModifier, variant->rect().center());
    EXPECT_FALSE(dragger.hasMoved());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(panel->pos(), QPoint(70, 50));
}
