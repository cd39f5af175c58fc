/*
 * Tests how ImageView fetches pictures, and how UserImageView chooses, remembers and draws a
 * user's picture. FakeImages replaces the image retriever. Each fetch is stored with its
 * completion and a task that records cancellation, and the test then completes a chosen request by
 * index with an 8×8 solid image or a failure. The ImageView tests check that fetching starts only
 * while shown, that hiding, a new address or destruction cancels it, and that a cancelled fetch
 * delivers nothing. The UserImageView tests cover the source picked from a user, fallback emoji,
 * results shared across views, drawing and clicks.
 */
#include "ControlsTesting.h"

#include <Moxary/Foundation/CancelableTask.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/ImageView.h>
#include <Moxary/Views/Controls/UserImageView.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::pixelOf;
using Moxary::Testing::sameColor;
using Moxary::Testing::transparentHost;

namespace {

// Image fetches that the test answers by hand.
struct FakeImages
{
    // cancel only sets a flag, so tests can check afterwards whether the view called off a fetch.
    struct Task : CancelableTask
    {
        void cancel() override { cancelled = true; }
        bool cancelled = false;
    };
    struct Request
    {
        QUrl url;
        ImageManager::Completion completion;
        std::shared_ptr<Task> task;
    };

    // Each retriever call appends a request and returns its task, so request indices follow call
    // order. The lambda captures this, so the FakeImages must outlive any view using the
    // retriever.
    ImageView::Retriever retriever()
    {
        return [this](const QUrl& url, const ImageManager::Options&,
                   ImageManager::Completion completion) {
            requests.push_back({ url, std::move(completion), std::make_shared<Task>() });
            return requests.back().task;
        };
    }

    // Completes request index with an 8×8 image of colour tagged with the request's URL. at()
    // throws for an index not yet requested. Tests also call this on cancelled requests to check
    // that late answers are ignored.
    void succeed(std::size_t index, const QColor& colour)
    {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(colour);
        requests.at(index).completion(ImageManager::Image { image, requests.at(index).url });
    }
    // Completes request index with a requestFailed failure.
    void fail(std::size_t index)
    {
        requests.at(index).completion(
            ImageManager::Failure { ImageManager::Failure::requestFailed, "offline" });
    }

    std::vector<Request> requests;
};

// Default picture address; userWithPicture stores it in avatarURL as a std::string.
const QUrl picture(QStringLiteral("https://images.example/avatar.png"));

Quendle::User userWithPicture(const char* identifier, const QUrl& url = picture)
{
    Quendle::User user { Quendle::Identifier(identifier) };
    user.avatarURL = url.toString().toStdString();
    return user;
}

} // namespace

TEST(ImageView, FetchesOnlyWhileShownAndCancelsWhenHiddenOrDestroyed)
{
    FakeImages images;
    QWidget window;
    auto* view = new ImageView(&window);
    view->setRetriever(images.retriever());
    // The view is not visible yet, so load only records the address and nothing is fetched.
    view->load(picture);
    EXPECT_TRUE(images.requests.empty()) << "nothing is fetched out of sight";

    window.show();
    ASSERT_EQ(images.requests.size(), 1u);
    EXPECT_TRUE(view->isFetching());
    // Hiding the window cancels request 0; the success delivered after that must leave the view
    // still loading.
    window.hide();
    EXPECT_TRUE(images.requests.at(0).task->cancelled);
    images.succeed(0, Qt::red);
    EXPECT_EQ(view->state(), ImageView::State::loading) << "a called-off fetch delivers nothing";

    // Showing again starts request 1, and its success emits loaded exactly once and ends fetching.
    window.show();
    ASSERT_EQ(images.requests.size(), 2u) << "showing again fetches again";
    QSignalSpy loaded(view, &ImageView::loaded);
    images.succeed(1, Qt::red);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(view->state(), ImageView::State::loaded);
    EXPECT_FALSE(view->isFetching());

    // A new address while shown starts request 2; deleting the view must cancel it, and the
    // failure delivered afterwards must not reach freed memory.
    view->load(QUrl(QStringLiteral("https://images.example/other.png")));
    ASSERT_EQ(images.requests.size(), 3u);
    delete view;
    EXPECT_TRUE(images.requests.at(2).task->cancelled);
    images.fail(2); // must not reach the destroyed view
}

TEST(ImageView, NewAddressCallsOffTheFetchOfTheOldOne)
{
    FakeImages images;
    ImageView view;
    view.setRetriever(images.retriever());
    view.show();
    // The second load cancels request 0; its late success is ignored, and only request 1's failure
    // moves the view to failed.
    view.load(picture);
    view.load(QUrl(QStringLiteral("https://images.example/second.png")));
    ASSERT_EQ(images.requests.size(), 2u);
    EXPECT_TRUE(images.requests.at(0).task->cancelled);
    images.succeed(0, Qt::red);
    EXPECT_EQ(view.state(), ImageView::State::loading);
    images.fail(1);
    EXPECT_EQ(view.state(), ImageView::State::failed);
}

TEST(UserImageView, SourceFollowsTheUser)
{
    UserImageView view(false);
    ASSERT_TRUE(std::holds_alternative<UserImageView::Emoji>(view.source()));
    EXPECT_EQ(std::get<UserImageView::Emoji>(view.source()).emoji, QStringLiteral("\U0001F573"))
        << "no user: the hole";

    // This user has both an emotar and a picture address; the emotar's emoji is chosen and the
    // picture is ignored.
    Quendle::User withEmotar = userWithPicture("u1");
    withEmotar.emotar = Quendle::User::Emotar::frog;
    view.setUser(withEmotar);
    ASSERT_TRUE(std::holds_alternative<UserImageView::Emoji>(view.source()))
        << "the emotar wins over a picture";
    EXPECT_EQ(std::get<UserImageView::Emoji>(view.source()).emoji,
        QString::fromUtf8(Quendle::emoji(Quendle::User::Emotar::frog)));

    // With a picture and no emotar, the source is the URL plus a fallback emoji derived from the
    // identifier, the same one FallbackEmojiComesFromTheDigestOfTheIdentifier expects for this
    // identifier.
    view.setUser(userWithPicture("5a1b2c3d4e5f"));
    ASSERT_TRUE(std::holds_alternative<UserImageView::ImageURLWithEmojiFallback>(view.source()));
    const auto& source = std::get<UserImageView::ImageURLWithEmojiFallback>(view.source());
    EXPECT_EQ(source.url, picture);
    EXPECT_EQ(source.emoji, QStringLiteral("🤖"));

    // A user with no avatarURL leaves the previous source in place, so it is still the URL
    // variant.
    Quendle::User noPicture { Quendle::Identifier("u2") };
    view.setUser(noPicture);
    EXPECT_TRUE(std::holds_alternative<UserImageView::ImageURLWithEmojiFallback>(view.source()))
        << "a user without any picture address leaves the source as it was";
}

TEST(UserImageView, FallbackEmojiComesFromTheDigestOfTheIdentifier)
{
    const std::pair<const char*, const char*> cases[]
        = { { "5a1b2c3d4e5f", "🤖" }, { "user-42", "🎾" } };
    // Each identifier is asked twice, and both calls must give the same emoji.
    for (const auto& [identifier, emoji] : cases) {
        EXPECT_EQ(UserImageView::fallbackEmoji(Quendle::Identifier(identifier)),
            QString::fromUtf8(emoji));
        EXPECT_EQ(
            UserImageView::fallbackEmoji(Quendle::Identifier(identifier)), QString::fromUtf8(emoji))
            << "the same emoji again, from the cache";
    }
}

TEST(UserImageView, PictureShowsOnceLoadedAndAFailedAddressIsNotAskedAgain)
{
    // Clears the image results shared by all UserImageView instances, so outcomes from earlier
    // tests cannot decide whether a fetch starts here.
    UserImageView::forgetImageResults();
    FakeImages images;
    UserImageView first(false, &transparentHost(true));
    first.imageView()->setRetriever(images.retriever());
    first.resize(48, 48);
    first.show();
    first.setUser(userWithPicture("user-42"));
    ASSERT_EQ(images.requests.size(), 1u);
    // In a 48×48 view, (24, 4) lies inside the top of the disc and shows the control background
    // while loading; (1, 1) lies outside the round clip and stays transparent.
    EXPECT_TRUE(sameColor(pixelOf(first, { 24, 4 }), Colors::controlBackgroundColor().resolve()))
        << "the disc alone while loading";
    EXPECT_EQ(pixelOf(first, { 1, 1 }).alpha(), 0) << "round";
    // The failure is remembered for this address, so the second view below starts no fetch for it.
    images.fail(0);

    UserImageView second(false, &transparentHost(true));
    second.imageView()->setRetriever(images.retriever());
    second.show();
    second.setUser(userWithPicture("user-42"));
    EXPECT_EQ(images.requests.size(), 1u) << "a failed address is remembered";
    EXPECT_FALSE(second.imageView()->isFetching());

    const QUrl good(QStringLiteral("https://images.example/good.png"));
    // The new address on the first view becomes request 1; its red image then fills the centre
    // (24, 24).
    first.setUser(userWithPicture("someone", good));
    ASSERT_EQ(images.requests.size(), 2u);
    images.succeed(1, Qt::red);
    EXPECT_TRUE(sameColor(pixelOf(first, { 24, 24 }), Qt::red));
    // The second view, resized to 24×24 and given the same good address, starts no new request and
    // draws the remembered red picture at its centre (12, 12).
    second.resize(24, 24);
    second.setUser(userWithPicture("someone-else", good));
    EXPECT_EQ(images.requests.size(), 2u);
    EXPECT_TRUE(sameColor(pixelOf(second, { 12, 12 }), Qt::red))
        << "the same picture at half the size";
}

TEST(UserImageView, ImageFallbackStandsInForAFailedPicture)
{
    UserImageView::forgetImageResults();
    FakeImages images;
    UserImageView view(false, &transparentHost(true));
    view.imageView()->setRetriever(images.retriever());
    view.resize(48, 48);
    view.show();
    QImage fallback(4, 4, QImage::Format_ARGB32);
    fallback.fill(Qt::green);
    // reloadImage starts request 0 for the URL; after its failure, the green fallback image is
    // drawn at the centre.
    view.setSource(UserImageView::ImageURLWithImageFallback { picture, fallback });
    view.reloadImage();
    images.fail(0);
    EXPECT_TRUE(sameColor(pixelOf(view, { 24, 24 }), Qt::green));
}

TEST(UserImageView, EmojiIsDrawnOverTheSilhouette)
{
    UserImageView view(false, &transparentHost(true));
    view.resize(48, 48);
    // With no user, the view shows its default emoji over a silhouette.
    view.setUser(std::nullopt);
    const QImage image = view.grab().toImage();
    // The silhouette fills the bottom middle; the face sits in the middle.
    const QColor fill = Colors::controlBackgroundColor().resolve();
    // (24, 45) near the bottom middle must differ from the plain fill by more than tolerance 6,
    // which shows the silhouette is drawn.
    EXPECT_FALSE(sameColor(image.pixelColor(24, 45), fill, 6));
    int marked = 0;
    // Counts the pixels of the central 24×24 square that differ from the fill; more than 20 shows
    // that the emoji left marks.
    for (int y = 12; y < 36; ++y)
        for (int x = 12; x < 36; ++x)
            marked += sameColor(image.pixelColor(x, y), fill, 6) ? 0 : 1;
    EXPECT_GT(marked, 20) << "the emoji drew something";

    UserImageView empty(false, &transparentHost(true));
    // A zero-width view exercises the path that must draw nothing without failing.
    empty.resize(0, 48);
    empty.grab(); // a view of no width draws nothing, and does not fail
}

TEST(UserImageView, ClickReportsOnlyAShownUser)
{
    // true makes the view create a button, and false makes none, as the last check shows; only a
    // set user makes a click emit userClicked.
    UserImageView view(true);
    view.resize(48, 48);
    view.show();
    ASSERT_NE(view.button(), nullptr);
    QSignalSpy clicks(&view, &UserImageView::userClicked);
    QTest::mouseClick(view.button(), Qt::LeftButton, {}, QPoint(24, 24));
    EXPECT_EQ(clicks.count(), 0) << "no user";
    Quendle::User user { Quendle::Identifier("u3") };
    user.emotar = Quendle::User::Emotar::dog;
    view.setUser(user);
    QTest::mouseClick(view.button(), Qt::LeftButton, {}, QPoint(24, 24));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(UserImageView(false).button(), nullptr);
}
