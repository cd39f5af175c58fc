#include <Moxary/Screen/Window/PanelDragger.h>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Moxary;

namespace {

void drag(QWidget* widget, QPoint from, QPoint by)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(from + by * step / 4),
            QPointF(widget->mapToGlobal(from) + by * step / 4), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, from + by);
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
    EXPECT_EQ(panel->pos(), QPoint(70, 50));
    EXPECT_EQ(clicks, 0);

    // The next gesture starts unmoved: a plain click is a click again.
    QTest::mouseClick(variant, Qt::LeftButton, Qt::NoModifier, variant->rect().center());
    EXPECT_FALSE(dragger.hasMoved());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(panel->pos(), QPoint(70, 50));
}
