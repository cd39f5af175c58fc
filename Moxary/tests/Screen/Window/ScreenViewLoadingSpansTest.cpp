// The screen view times its loading: the navigation to the screen with one span per request.
// Here the version's document is at hand and the member has no developer access, so the snapshot
// image is the only request.

#include <Moxary/Foundation/CancelableTask.h>
#include <Moxary/Screen/Window/ScreenViewController.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingTracing.h>

#include <gtest/gtest.h>

#include <QImage>

using namespace Moxary;
using namespace Moxary::ScreenTesting;
using Quendle::Identifier;

namespace {

// A task that only records that it was cancelled, so a case can tell whether the view dropped an
// image it was waiting for.
struct HeldImage final : CancelableTask
{
    bool cancelled = false;
    void cancel() override { cancelled = true; }
};

class ScreenViewLoadingSpansTest : public ::testing::Test
{
protected:
    // Every version is dated at the epoch, since dates play no part in these spans.
    std::shared_ptr<Quendle::Version> version(const std::string& identifier) const
    {
        return Quendle::Version::make(Identifier(identifier),
            decodeSnapshot(R"({"_id":"snap-)" + identifier
                + R"(","width":400,"height":300,"url":"https://images.example.com/snap.png","layers":[]})"),
            Quendle::Date(std::chrono::milliseconds(0)));
    }

    // The image loader stores each completion in pendingImages and returns a fresh HeldImage. An
    // image therefore arrives only when a case calls the stored callback, and index i of both
    // vectors belongs to the same request. Events are drained so the navigation span has already
    // run when the controller is returned.
    std::unique_ptr<ScreenViewController> show()
    {
        ScreenViewController::Services services;
        // The controller reports its spans to the recorder's transactions.
        services.performance = &performance.transactions;
        // Without developer access no asset or component requests are made, leaving the image as
        // the only span.
        services.hasDeveloperAccess = [] { return false; };
        services.loadImage = [this](const QUrl&, QObject*, std::function<void(const QImage&)> done) {
            pendingImages.push_back(std::move(done));
            heldImages.push_back(std::make_shared<HeldImage>());
            return heldImages.back();
        };
        auto controller = std::make_unique<ScreenViewController>(screen, latest, std::move(services));
        controller->view()->resize(900, 700);
        Testing::drainEvents();
        return controller;
    }

    // Its tracing log gets one "start …" or "finish …" line per span, which the cases compare
    // whole.
    Testing::RecordingPerformance performance { R"(["screenNavigation"])" };
    std::shared_ptr<Quendle::Version> latest = version("v2");
    std::shared_ptr<Quendle::Version> older = version("v1");
    // The screen lists both versions, latest first.
    std::shared_ptr<Quendle::Screen> screen = Quendle::Screen::make(Identifier("screen-1"), "Checkout", "", latest,
        std::nullopt, std::nullopt, std::vector { latest, older }, std::nullopt, std::nullopt, nullptr, std::nullopt);
    std::vector<std::function<void(const QImage&)>> pendingImages;
    std::vector<std::shared_ptr<HeldImage>> heldImages;
};

TEST_F(ScreenViewLoadingSpansTest, TheNavigationEndsOnceTheViewHasNoDataToWaitFor)
{
    auto controller = show();
    const auto& log = performance.tracing->log;
    // The navigation finishes while the image span is still open: it does not wait for the picture
    // itself.
    ASSERT_EQ(log,
        (QStringList { "start user.navigation.screen", "start screen.retrieveImage",
            "finish user.navigation.screen" }));
    const auto& navigation = performance.tracing->transactions.front();
    EXPECT_EQ(navigation->name, QStringLiteral("Screen navigation"));
    EXPECT_EQ(navigation->tags.value(QStringLiteral("screenIdentifier")), QStringLiteral("screen-1"));
    EXPECT_EQ(navigation->data.value(QStringLiteral("screenName")), QVariant(QStringLiteral("Checkout")));
    // The image span hangs under the navigation as its only child.
    ASSERT_EQ(navigation->children.size(), 1u);
    EXPECT_EQ(navigation->children[0]->name, QStringLiteral("Retrieve image"));

    ASSERT_EQ(pendingImages.size(), 1u);
    // Delivering the picture finishes the image span, taking the log from 3 lines to 4.
    pendingImages[0](QImage(4, 3, QImage::Format_ARGB32));
    EXPECT_EQ(log.size(), 4);
    EXPECT_EQ(log.last(), QStringLiteral("finish screen.retrieveImage"));
    // Nothing is left open for the view to end when it goes.
    controller.reset();
    EXPECT_EQ(log.size(), 4);
}

TEST_F(ScreenViewLoadingSpansTest, AnotherVersionIsANewNavigationAndTheViewThatGoesCancelsItsImage)
{
    auto controller = show();
    // Switching to the older version requests a second image and starts a second navigation.
    controller->setScreen(screen, older);
    Testing::drainEvents();
    // The first image is dropped for the other version's.
    ASSERT_EQ(heldImages.size(), 2u);
    // The first request's task is cancelled when the view moves on.
    EXPECT_TRUE(heldImages[0]->cancelled);
    // The dropped image's span finishes before the new navigation starts, so spans of the two
    // navigations never overlap.
    EXPECT_EQ(performance.tracing->log,
        (QStringList { "start user.navigation.screen", "start screen.retrieveImage",
            "finish user.navigation.screen", "finish screen.retrieveImage", "start user.navigation.screen",
            "start screen.retrieveImage", "finish user.navigation.screen" }));

    // Destroying the view cancels the still pending second image, and its span finishes marked
    // "cancelled".
    controller.reset();
    EXPECT_TRUE(heldImages[1]->cancelled);
    EXPECT_EQ(performance.tracing->log.last(), QStringLiteral("finish screen.retrieveImage cancelled"));
    // There are two navigations, and the second still has just its image span.
    ASSERT_EQ(performance.tracing->transactions.size(), 2u);
    EXPECT_EQ(performance.tracing->transactions[1]->children.size(), 1u);
}

} // namespace
