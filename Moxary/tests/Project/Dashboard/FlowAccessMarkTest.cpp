#include <Moxary/Project/Dashboard/FlowAccessViewController.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace Moxary;

// The flows bar's mark has no artwork in the catalogue: it is drawn, not left as an empty box.
TEST(FlowAccessMarkTest, TheFlowsBarShowsADrawnMarkInsideItsRoom)
{
    FlowAccessViewController controller(nullptr);
    QWidget* view = controller.view();
    view->resize(400, 66);
    view->show();
    auto* mark = view->findChild<QLabel*>(QStringLiteral("flowMark"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->size(), QSize(16, 16));
    const QPixmap pixmap = mark->pixmap();
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(16, 16));
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 64;
    }
    // Outlines, not a filled square and not nothing.
    const int area = image.width() * image.height();
    EXPECT_GT(inked, area / 10);
    EXPECT_LT(inked, area / 2);
    // The middle of the first screen's outline is empty.
    const QPointF inside = QPointF(3.6, 8) * pixmap.devicePixelRatio();
    EXPECT_LT(qAlpha(image.pixel(inside.toPoint())), 64);
    if (const char* folder = std::getenv("MOXARY_GRAB_FOLDER"))
        view->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/flow-access.png"));
}
