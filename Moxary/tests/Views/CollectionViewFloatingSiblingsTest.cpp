#include <Moxary/Views/Collection/CollectionFlowLayout.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewCell.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// A cell that shows its own item, so that pixels left behind by a scroll would show.
class NumberCell : public CollectionViewCell
{
public:
    int item = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromHsv(item * 37 % 360, 160, 220));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(item));
    }
};

class NumberSource : public CollectionViewDataSource
{
public:
    int numberOfItems(const CollectionViewBase&, int) const override { return 300; }
    CollectionViewCell* cellForItem(CollectionViewBase& view, const IndexPath& path) override
    {
        auto* cell = static_cast<NumberCell*>(view.dequeueCell(QStringLiteral("number"), path));
        cell->item = path.item;
        cell->update();
        return cell;
    }
};

QWidget* floating(QWidget* parent, const QRect& geometry, const QColor& color)
{
    auto* widget = new QWidget(parent);
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

// Siblings lying over a collection view (a sticky header, a badge) step under it while its pixels
// move and come back in their places: the stacking order stays, and what the window shows after
// scrolling either way is what a fresh render shows.
TEST(CollectionViewFloatingSiblings, ScrollingKeepsTheirOrderAndLeavesNoStalePixels)
{
    QWidget window;
    window.resize(400, 400);
    NumberSource source;
    auto* view = new CollectionViewBase(&window);
    view->registerCell(QStringLiteral("number"), [] { return new NumberCell; });
    auto layout = std::make_unique<CollectionFlowLayout>();
    layout->setItemSize({ 100, 70 });
    view->setCollectionLayout(std::move(layout));
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setDataSource(&source);
    view->setGeometry(0, 0, 400, 320);
    floating(&window, QRect(0, 0, 400, 40), Qt::white);
    floating(&window, QRect(0, 340, 400, 60), Qt::darkGray);
    floating(&window, QRect(300, 260, 80, 40), Qt::red);
    auto* hidden = floating(&window, QRect(0, 100, 400, 40), Qt::blue);
    hidden->hide();
    window.show();
    QCoreApplication::processEvents();
    // Children are kept in stacking order, bottom first.
    const QList<QObject*> order = window.children();

    QScrollBar* bar = view->verticalScrollBar();
    for (const int step : { 90, 90, 90, 90, -90, -90, -60, 200, -35 }) {
        bar->setValue(bar->value() + step);
        QCoreApplication::processEvents();
    }

    EXPECT_EQ(window.children(), order);
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), fresh.size());
    int stale = 0;
    for (int y = 0; y < fresh.height(); ++y)
        for (int x = 0; x < fresh.width(); ++x)
            stale += shown.pixel(x, y) != fresh.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(stale, 0);
}

namespace {

// An opaque header that counts its paints.
class CountingHeader : public QWidget
{
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), QColor(250, 250, 250));
    }
};

} // namespace

// A header that paints opaquely across the whole width at the top of the view keeps its pixels
// while the cards move under it, in either direction and across pages; what the window shows is
// still what a fresh render shows. A translucent sibling over the cards falls back to repainting.
TEST(CollectionViewFloatingSiblings, OpaqueTopHeaderIsNotRepaintedWhileCardsMoveUnderIt)
{
    for (const bool withTranslucentBadge : { false, true }) {
        QWidget window;
        window.resize(400, 400);
        NumberSource source;
        auto* view = new CollectionViewBase(&window);
        view->registerCell(QStringLiteral("number"), [] { return new NumberCell; });
        auto layout = std::make_unique<CollectionFlowLayout>();
        layout->setItemSize({ 100, 70 });
        view->setCollectionLayout(std::move(layout));
        view->setDataSource(&source);
        view->setGeometry(0, 0, 400, 400);
        auto* header = new CountingHeader(&window);
        header->setAttribute(Qt::WA_OpaquePaintEvent);
        if (withTranslucentBadge)
            floating(&window, QRect(20, 200, 60, 30), Qt::red)->setAutoFillBackground(false);
        window.show();
        QCoreApplication::processEvents();
        // Up to the scroll bar, which stays uncovered.
        header->setGeometry(0, 0, view->viewport()->mapTo(&window, QPoint(view->viewport()->width(), 0)).x(), 50);
        QCoreApplication::processEvents();
        header->paints = 0;

        QScrollBar* bar = view->verticalScrollBar();
        for (const int step : { 90, 90, 300, -45, -90, 600, -240 }) {
            bar->setValue(bar->value() + step);
            QCoreApplication::processEvents();
        }

        EXPECT_EQ(header->paints > 0, withTranslucentBadge);
        const QImage shown = QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), fresh.size());
        int stale = 0;
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x)
                stale += shown.pixel(x, y) != fresh.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(stale, 0) << (withTranslucentBadge ? "with a translucent badge" : "header only");
    }
}
