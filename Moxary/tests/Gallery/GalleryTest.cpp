#include <Moxary/Gallery/GallerySection.h>
#include <Moxary/Gallery/GalleryWindow.h>
#include <Moxary/Views/Kit/Appearance.h>

#include <QDir>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Distinct colours of a grab, sampled on a grid: a page that drew only its background has one or two.
int distinctColours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

} // namespace

// Every page of the gallery renders something other than its background, in both appearances. The
// grabs land in the test's working folder (gallery/) for a person to look at.
TEST(Gallery, EveryPageDrawsInBothAppearances)
{
    Gallery::GalleryWindow window;
    window.show();
    ASSERT_GT(window.pageCount(), 0);
    QDir().mkpath(QStringLiteral("gallery"));
    for (const auto mode : { Appearance::Mode::light, Appearance::Mode::dark }) {
        Appearance::shared().setMode(mode);
        const QString suffix = mode == Appearance::Mode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (int index = 0; index < window.pageCount(); ++index) {
            SCOPED_TRACE(window.pageTitle(index).toStdString() + " " + suffix.toStdString());
            window.showPage(index);
            const QImage grab = window.grab().toImage();
            grab.save(QStringLiteral("gallery/%1-%2.png").arg(index, 2, 10, QLatin1Char('0')).arg(suffix));
            const QImage page = window.page(index)->grab().toImage();
            EXPECT_GT(distinctColours(page), 3) << "the page looks blank";
        }
    }
    Appearance::shared().setMode(Appearance::Mode::light);
}
