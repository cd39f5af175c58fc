#include <Moxary/Views/States/LoadingView.h>
#include <Moxary/Views/States/StateLabel.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

struct LoadingFixture : ::testing::Test
{
    LoadingFixture()
    {
        skeleton = new QWidget;
        skeleton->setMinimumHeight(120);
        view = new LoadingView(skeleton, &window);
        view->setUrlOpener([this](const QUrl& url) { opened.push_back(url); });
        window.resize(400, 300);
        view->resize(400, 300);
        window.show();
    }

    LoadingView& loading() { return *view; }
    bool shown(QWidget* w) { return w->isVisibleTo(view); }

    QWidget window;
    QWidget* skeleton = nullptr;
    LoadingView* view = nullptr;
    std::vector<QUrl> opened;
};

} // namespace

namespace {

Error connectionError(std::optional<QUrl> article = std::nullopt)
{
    return Error(QStringLiteral("NetworkClient"), 7, QStringLiteral("The server could not be reached"),
        QStringLiteral("Check your connection and try again."), std::nullopt, std::move(article));
}

} // namespace

TEST_F(LoadingFixture, ANewViewShowsItsSkeletonUntilTheFirstStatus)
{
    EXPECT_EQ(loading().contentOpacity(), 1);
    EXPECT_FALSE(shown(loading().messageContainer()));
    EXPECT_EQ(skeleton->geometry(), QRect(0, 0, 400, 120)) << "pinned to the top, its own height";
    loading().setStatus(LoadingView::Pending {});
    EXPECT_EQ(loading().contentOpacity(), 0);
    loading().setStatus(LoadingView::Executing {});
    EXPECT_EQ(loading().contentOpacity(), 1);
}

TEST_F(LoadingFixture, AnErrorShowsItsInformativeTextRetryAndASafeLearnMore)
{
    int retries = 0;
    loading().setStatus(LoadingView::FailedWithError { connectionError(),
        QStringLiteral("Fetching colors failed"), [&] { ++retries; } });
    EXPECT_EQ(loading().contentOpacity(), 0.5);
    EXPECT_EQ(loading().titleLabel()->text(), QStringLiteral("Fetching colors failed"));
    EXPECT_EQ(loading().descriptionLabel()->text(),
        QStringLiteral("The server could not be reached. Check your connection and try again."));
    EXPECT_EQ(loading().titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(shown(loading().retryButton()));
    EXPECT_FALSE(shown(loading().learnMoreButton()));
    EXPECT_EQ(loading().retryButton()->size(), QSize(72, 24));
    EXPECT_EQ(loading().messageContainer()->y(), 60) << "0.4 × the centre of a 300-high view";

    QTest::mouseClick(loading().retryButton(), Qt::LeftButton);
    EXPECT_EQ(retries, 1);

    struct Case
    {
        QString url;
        bool offered;
    };
    const Case cases[] = {
        { QStringLiteral("https://support.example.com/articles/42"), true },
        { QStringLiteral("mailto:support@example.com"), true },
        { QStringLiteral("file:///etc/passwd"), false },
        { QStringLiteral("javascript:alert(1)"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        opened.clear();
        loading().setStatus(LoadingView::FailedWithError { connectionError(QUrl(c.url)),
            QStringLiteral("Fetching colors failed"), [] { } });
        EXPECT_EQ(shown(loading().learnMoreButton()), c.offered);
        loading().learnMoreButtonClicked();
        EXPECT_EQ(opened.size(), c.offered ? 1u : 0u);
    }

    // "Learn More" then "Retry", 12 apart, centred under the title.
    loading().setStatus(LoadingView::FailedWithError {
        connectionError(QUrl(QStringLiteral("https://support.example.com/a"))), QStringLiteral("T"),
        [] { } });
    const QRect learn = loading().learnMoreButton()->geometry();
    const QRect retry = loading().retryButton()->geometry();
    EXPECT_EQ(retry.left() - learn.right() - 1, 12);
    const int buttonsCentre = loading().learnMoreButton()->parentWidget()->geometry().center().x();
    EXPECT_NEAR(buttonsCentre, loading().titleLabel()->geometry().center().x(), 1);
}

TEST_F(LoadingFixture, RetryThatReplacesTheStatusRunsOnceAndLeavesTheFailure)
{
    int retries = 0;
    loading().setStatus(LoadingView::FailedWithError { std::nullopt,
        QStringLiteral("Fetching flow failed"), [&] {
            ++retries;
            loading().setStatus(LoadingView::Executing {});
        } });
    EXPECT_FALSE(shown(loading().descriptionLabel())) << "no error: only the title and Retry";
    EXPECT_TRUE(shown(loading().retryButton()));
    QTest::mouseClick(loading().retryButton(), Qt::LeftButton);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(loading().contentOpacity(), 1);
    EXPECT_FALSE(shown(loading().messageContainer()));
    loading().retryButtonClicked();
    EXPECT_EQ(retries, 1) << "retry does nothing outside the error state";
}

TEST_F(LoadingFixture, ADecodingFailureShowsNoButtons)
{
    loading().setStatus(LoadingView::FailedWithDescription {
        QStringLiteral("Please contact support."), QStringLiteral("Decoding flow failed") });
    EXPECT_EQ(loading().contentOpacity(), 0.5);
    EXPECT_TRUE(shown(loading().descriptionLabel()));
    EXPECT_FALSE(shown(loading().retryButton()));
    EXPECT_FALSE(shown(loading().learnMoreButton()));
    loading().setStatus(LoadingView::FailedWithDescription { std::nullopt, QStringLiteral("T") });
    EXPECT_FALSE(shown(loading().descriptionLabel()));
}
