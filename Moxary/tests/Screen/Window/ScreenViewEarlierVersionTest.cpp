/*
 * Checks two things the screen view shows for a version: a label naming an earlier version with
 * its date, placed at the foot of the canvas, and a pop-out button that opens a floating overlay
 * of the snapshot. Versions are built from a small JSON snapshot and a noon-UTC date. The services
 * answer an image request only when the asking context is an overlay window controller: they hand
 * back a red 40×30 picture at once and count the load. Every other request gets no callback and a
 * null task, so the tests can tell exactly when an overlay fetched its picture.
 */
#include <Moxary/Foundation/CancelableTask.h>
#include <Moxary/Screen/Canvas/OverlayWindowController.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Window/ScreenViewController.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace Moxary;
using namespace Moxary::ScreenTesting;
using Quendle::Identifier;

namespace {

// Noon UTC, not midnight, so a date shown in a zone within twelve hours of UTC keeps its calendar
// day, e.g. March 4, 2021 stays March 4.
Quendle::Date at(int year, int month, int day)
{
    return Quendle::Date(std::chrono::milliseconds(
        QDateTime(QDate(year, month, day), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch()));
}

// The snapshot's id is "snap-" plus the identifier, e.g. "v1" gives "snap-v1". It is 400×300 with
// no layers, and only its image address can be changed.
std::shared_ptr<Quendle::Version> version(const std::string& identifier, Quendle::Date created,
    const std::string& url = "https://images.example.com/snap.png")
{
    return Quendle::Version::make(Identifier(identifier),
        decodeSnapshot(R"({"_id":"snap-)" + identifier + R"(","width":400,"height":300,"url":")" + url
            + R"(","layers":[]})"),
        created);
}

// overlayLoads is captured by reference, so it must outlive every controller built with these
// services.
ScreenViewController::Services services(int& overlayLoads)
{
    ScreenViewController::Services made;
    made.loadImage = [&overlayLoads](const QUrl&, QObject* context, std::function<void(const QImage&)> done) {
        // Only an overlay's request is answered, and synchronously, so loads counts overlay
        // pictures and nothing else.
        if (qobject_cast<OverlayWindowController*>(context)) {
            ++overlayLoads;
            QImage image(40, 30, QImage::Format_ARGB32);
            image.fill(Qt::red);
            done(image);
        }
        // A null task: there is nothing for the view to cancel.
        return std::shared_ptr<CancelableTask>();
    };
    return made;
}

TEST(ScreenViewEarlierVersionTest, AnOlderVersionIsNamedWithItsDateAtTheFootOfTheCanvas)
{
    // The screen holds latest and older, with latest first; loose belongs to no screen's list.
    const auto latest = version("v2", at(2021, 5, 10));
    const auto older = version("v1", at(2021, 3, 4));
    const auto loose = version("v0", at(2020, 12, 25));
    const auto screen = Quendle::Screen::make(Identifier("one"), "One", "", latest, std::nullopt, std::nullopt,
        std::vector { latest, older }, std::nullopt, std::nullopt, nullptr, std::nullopt);
    int loads = 0;
    ScreenViewController controller(screen, latest, services(loads));
    controller.view()->resize(900, 700);
    controller.view()->show();
    // Drains events so layout is settled before geometries are compared.
    Testing::drainEvents();

    struct Case
    {
        const char* name;
        std::shared_ptr<Quendle::Version> shown;
        std::optional<QString> label;
    };
    const std::vector<Case> cases {
        { "an older version", older, QStringLiteral("Earlier version from March 4, 2021") },
        { "the latest", latest, std::nullopt },
        // A version its screen does not hold cannot be told to be the latest.
        { "a version of no screen", loose, QStringLiteral("Earlier version from December 25, 2020") },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The same controller is reused for every case, so the label must also hide again when the
        // latest follows an older version.
        controller.setScreen(screen, each.shown);
        auto* label = controller.earlierVersionLabel();
        ASSERT_TRUE(label);
        // The label is visible exactly when a text is expected.
        EXPECT_EQ(label->isVisible(), each.label.has_value());
        if (!each.label)
            continue;
        EXPECT_EQ(label->text(), *each.label);
        // Centred 12 points above the canvas's foot.
        const QRect canvas = controller.canvas()->geometry();
        EXPECT_EQ(label->geometry().bottom(), canvas.bottom() - 12);
        // Within one pixel, because QRect centres use integer division.
        EXPECT_NEAR(label->geometry().center().x(), canvas.center().x(), 1);
        // MOXARY_SCREEN_EARLIER_PNG names a file for a picture of the view with the label.
        if (const QByteArray path = qgetenv("MOXARY_SCREEN_EARLIER_PNG"); !path.isEmpty())
            controller.view()->grab().save(QString::fromLocal8Bit(path));
    }
}

TEST(ScreenViewEarlierVersionTest, ThePopOutButtonOpensOneOverlayPerSnapshot)
{
    const auto latest = version("v2", at(2021, 5, 10));
    const auto screen = Quendle::Screen::make(Identifier("one"), "One", "", latest, std::nullopt, std::nullopt,
        std::vector { latest }, std::nullopt, std::nullopt, nullptr, std::nullopt);
    int loads = 0;
    auto controller = std::make_unique<ScreenViewController>(screen, latest, services(loads));
    controller->view()->resize(900, 700);
    controller->view()->show();
    // No overlay exists before the first click.
    EXPECT_FALSE(controller->overlayWindow());

    QTest::mouseClick(controller->overlayButton(), Qt::LeftButton);
    // A QPointer turns null when the overlay is deleted, which the checks after closing rely on.
    QPointer<OverlayWindowController> overlay = controller->overlayWindow();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    // The overlay loaded its picture once, synchronously, through services.
    EXPECT_EQ(loads, 1);
    // A second click raises the same window; another view of the snapshot finds it too.
    QTest::mouseClick(controller->overlayButton(), Qt::LeftButton);
    EXPECT_EQ(controller->overlayWindow(), overlay);
    // Built without asking for its view, yet it still finds the overlay of the same snapshot; it
    // shares the loads counter.
    ScreenViewController other(screen, latest, services(loads));
    EXPECT_EQ(other.overlayWindow(), overlay);
    EXPECT_EQ(loads, 1);

    // The overlay outlives the view that opened it; closed, the next click opens a new one.
    controller.reset();
    ASSERT_TRUE(overlay);
    overlay->close();
    Testing::drainEvents();
    // Closing deletes the overlay once events are drained, so the guarded pointer is null.
    EXPECT_FALSE(overlay);
    // Creates the other controller's view before it opens an overlay itself.
    other.view();
    other.openOverlay();
    ASSERT_TRUE(other.overlayWindow());
    // The new overlay loads its own picture, taking the count from 1 to 2.
    EXPECT_EQ(loads, 2);
    // Closed and drained so no overlay window outlives this case.
    other.overlayWindow()->close();
    Testing::drainEvents();
}

} // namespace
