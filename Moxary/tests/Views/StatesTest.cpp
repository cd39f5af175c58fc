/*
 * Exercises the state views: the loading view's skeleton, message and buttons across its Pending,
 * Executing and failure statuses; the badge and text badge drawing; step titles whose asterisk
 * parts are emphasised; the dismissible tip; and the placeholder's dash scaling and template
 * skeletons. The loading tests share a fixture that builds a shown 400 × 300 window holding a
 * LoadingView over a 120-high skeleton, and records each URL the view asks to open instead of
 * opening it. The other tests build their views locally. Each check depends on the calls made
 * before it in the same test.
 */
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/States/BadgeView.h>
#include <Moxary/Views/States/LoadingView.h>
#include <Moxary/Views/States/PlaceholderView.h>
#include <Moxary/Views/States/StepView.h>
#include <Moxary/Views/States/TextBadgeView.h>
#include <Moxary/Views/States/TipView.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Each test gets a fresh window, so a status set in one test never carries into another, and the
// view starts with no status at all.
struct LoadingFixture : ::testing::Test
{
    LoadingFixture()
    {
        skeleton = new QWidget;
        skeleton->setMinimumHeight(120);
        // The window is the view's parent, so the view goes away with the fixture.
        view = new LoadingView(skeleton, &window);
        // Replacing the opener keeps Learn More from reaching the system and lets a test count the
        // URLs it would have opened.
        view->setUrlOpener([this](const QUrl& url) { opened.push_back(url); });
        window.resize(400, 300);
        // The window has no layout, so the view is sized by hand; its 300 height gives the message
        // position checked later.
        view->resize(400, 300);
        window.show();
    }

    LoadingView& loading() { return *view; }
    // isVisibleTo(view) asks whether the widget would show if the view did, so the answer is about
    // the view's own choices rather than the window's mapping.
    bool shown(QWidget* w) { return w->isVisibleTo(view); }

    QWidget window;
    QWidget* skeleton = nullptr;
    LoadingView* view = nullptr;
    std::vector<QUrl> opened;
};

// Builds a failure with a message and a recovery suggestion. The optional article is the only part
// the cases vary, and it decides whether Learn More may appear.
Error connectionError(std::optional<QUrl> article = std::nullopt)
{
    return Error(QStringLiteral("NetworkClient"), 7,
        QStringLiteral("The server could not be reached"),
        QStringLiteral("Check your connection and try again."), std::nullopt, std::move(article));
}

} // namespace

TEST_F(LoadingFixture, ANewViewShowsItsSkeletonUntilTheFirstStatus)
{
    // Before any status is set, the content is fully opaque and no message is shown.
    EXPECT_EQ(loading().contentOpacity(), 1);
    EXPECT_FALSE(shown(loading().messageContainer()));
    EXPECT_EQ(skeleton->geometry(), QRect(0, 0, 400, 120)) << "pinned to the top, its own height";
    // Pending hides the content entirely, and Executing brings it back to full opacity.
    loading().setStatus(LoadingView::Pending {});
    EXPECT_EQ(loading().contentOpacity(), 0);
    loading().setStatus(LoadingView::Executing {});
    EXPECT_EQ(loading().contentOpacity(), 1);
}

TEST_F(LoadingFixture, AnErrorShowsItsInformativeTextRetryAndASafeLearnMore)
{
    int retries = 0;
    loading().setStatus(LoadingView::FailedWithError {
        connectionError(), QStringLiteral("Fetching colors failed"), [&] { ++retries; } });
    // A failure dims the content to half opacity rather than hiding it, so the skeleton stays
    // faintly visible behind the message.
    EXPECT_EQ(loading().contentOpacity(), 0.5);
    EXPECT_EQ(loading().titleLabel()->text(), QStringLiteral("Fetching colors failed"));
    // The description is the error's message followed by ". " and then its recovery suggestion.
    EXPECT_EQ(loading().descriptionLabel()->text(),
        QStringLiteral("The server could not be reached. Check your connection and try again."));
    // Plain text means a title containing markup is shown literally.
    EXPECT_EQ(loading().titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(shown(loading().retryButton()));
    // No article was given, so Learn More stays hidden.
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
    // Web and mail articles are offered, while file and script schemes are refused. A refused link
    // is neither shown nor opened.
    const Case cases[] = {
        { QStringLiteral("https://support.example.com/articles/42"), true },
        { QStringLiteral("mailto:support@example.com"), true },
        { QStringLiteral("file:///etc/passwd"), false },
        { QStringLiteral("javascript:alert(1)"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // Cleared for each case so the count below reflects only this case's click.
        opened.clear();
        loading().setStatus(LoadingView::FailedWithError {
            connectionError(QUrl(c.url)), QStringLiteral("Fetching colors failed"), [] {} });
        EXPECT_EQ(shown(loading().learnMoreButton()), c.offered);
        // Calling the click handler directly checks that a refused URL is not opened even when the
        // hidden button is bypassed.
        loading().learnMoreButtonClicked();
        EXPECT_EQ(opened.size(), c.offered ? 1u : 0u);
    }

    // "Learn More" then "Retry", 12 apart, centred under the title.
    loading().setStatus(LoadingView::FailedWithError {
        connectionError(QUrl(QStringLiteral("https://support.example.com/a"))), QStringLiteral("T"),
        [] {} });
    const QRect learn = loading().learnMoreButton()->geometry();
    const QRect retry = loading().retryButton()->geometry();
    // right() is inclusive, so the gap is left − right − 1. For example, if Learn More ends at x
    // 100, Retry must start at 113.
    EXPECT_EQ(retry.left() - learn.right() - 1, 12);
    // The buttons share a parent row, and it is that row's centre, not either button's, that lines
    // up with the title to within a pixel of rounding.
    const int buttonsCentre = loading().learnMoreButton()->parentWidget()->geometry().center().x();
    EXPECT_NEAR(buttonsCentre, loading().titleLabel()->geometry().center().x(), 1);
}

TEST_F(LoadingFixture, RetryThatReplacesTheStatusRunsOnceAndLeavesTheFailure)
{
    int retries = 0;
    // The retry closure replaces the status from inside the click, so the view must cope with its
    // failure state ending during its own handler.
    loading().setStatus(
        LoadingView::FailedWithError { std::nullopt, QStringLiteral("Fetching flow failed"), [&] {
                                          ++retries;
                                          loading().setStatus(LoadingView::Executing {});
                                      } });
    EXPECT_FALSE(shown(loading().descriptionLabel())) << "no error: only the title and Retry";
    EXPECT_TRUE(shown(loading().retryButton()));
    QTest::mouseClick(loading().retryButton(), Qt::LeftButton);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(loading().contentOpacity(), 1);
    EXPECT_FALSE(shown(loading().messageContainer()));
    // This is called after the status has left the failure, so the stored closure must not run
    // again.
    loading().retryButtonClicked();
    EXPECT_EQ(retries, 1) << "retry does nothing outside the error state";
}

TEST_F(LoadingFixture, ADecodingFailureShowsNoButtons)
{
    // A described failure has text but nothing to retry and no article to learn from.
    loading().setStatus(LoadingView::FailedWithDescription {
        QStringLiteral("Please contact support."), QStringLiteral("Decoding flow failed") });
    EXPECT_EQ(loading().contentOpacity(), 0.5);
    EXPECT_TRUE(shown(loading().descriptionLabel()));
    EXPECT_FALSE(shown(loading().retryButton()));
    EXPECT_FALSE(shown(loading().learnMoreButton()));
    // A missing description hides its label instead of showing it empty.
    loading().setStatus(LoadingView::FailedWithDescription { std::nullopt, QStringLiteral("T") });
    EXPECT_FALSE(shown(loading().descriptionLabel()));
}

TEST(BadgeView, StylesGiveTheSizeAndTheWhiteCentre)
{
    using Size = BadgeView::Style::Size;
    struct Case
    {
        BadgeView::Style style;
        int side;
        std::optional<QRectF> centre;
    };
    // The sides are 9, 12 and 18. Each white centre is centred in the badge; for the big one, (18
    // − 4.5) / 2 = 6.75 on both axes. A style without the centre flag yields no rectangle.
    const Case cases[] = {
        { { Size::small, false }, 9, std::nullopt },
        { { Size::small, true }, 9, QRectF(3.75, 3.75, 1.5, 1.5) },
        { { Size::medium, true }, 12, QRectF(5, 5, 2, 2) },
        { { Size::big, true }, 18, QRectF(6.75, 6.75, 4.5, 4.5) },
    };
    for (const auto& c : cases) {
        BadgeView badge;
        badge.setStyle(c.style);
        EXPECT_EQ(badge.sizeHint(), QSize(c.side, c.side));
        badge.resize(badge.sizeHint());
        EXPECT_EQ(badge.centreRect(), c.centre);
    }

    BadgeView badge;
    badge.setStyle({ Size::big, true });
    badge.resize(18, 18);
    // Grabbing paints the widget into an image. Point (9, 9) lies inside the white centre, and (9,
    // 3) lies in the coloured ring above it, outside the 6.75 to 11.25 centre band.
    QImage image = badge.grab().toImage();
    EXPECT_EQ(image.pixelColor(9, 9), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(9, 3), BadgeView::defaultColor());
    badge.setShown(false);
    EXPECT_EQ(badge.sizeHint(), QSize(18, 18)) << "a hidden badge keeps its size";
    image = badge.grab().toImage();
    EXPECT_NE(image.pixelColor(9, 3), BadgeView::defaultColor()) << "but draws nothing";
}

TEST(TextBadgeView, EmphasisSwitchesBetweenGreenAndAFaintGrey)
{
    TextBadgeView badge(QStringLiteral("New"));
    // Before emphasis is set, the fill is fully transparent, unlike the faint grey that
    // setEmphasized(false) gives later.
    EXPECT_EQ(badge.fillColor().alpha(), 0);
    EXPECT_EQ(badge.label()->font().pixelSize(), 11);
    badge.setEmphasized(true);
    EXPECT_EQ(badge.fillColor(), QColor(36, 179, 107));
    EXPECT_EQ(badge.label()->textColor(), Colors::selectedLabelColor());
    badge.setEmphasized(false);
    // The grey is the secondary label colour at 15% alpha, resolved to a concrete colour so it
    // compares equal.
    EXPECT_EQ(badge.fillColor(), Colors::secondaryLabelColor().withAlpha(0.15).resolve());
    EXPECT_EQ(badge.label()->textColor(), Colors::secondaryLabelColor());
    badge.adjustSize();
    // adjustSize gives the label's width plus 8 of padding.
    EXPECT_EQ(badge.width(), badge.label()->sizeHint().width() + 8);
}

TEST(StepView, AsteriskPartsAreEmphasisedAndEverythingIsEscaped)
{
    struct Case
    {
        QString markup;
        QString shown;
        qsizetype emphasisStart; // the part in medium weight; -1 for none
        qsizetype emphasisLength;
    };
    // Position 20 is where "Extensions" starts once its asterisks are gone, and 10 is its length.
    // A lone asterisk with no partner emphasises nothing. Tags and ampersands survive as visible
    // text.
    const Case cases[] = {
        { QStringLiteral("Activate panel from *Extensions* menu:"),
            QStringLiteral("Activate panel from Extensions menu:"), 20, 10 },
        { QStringLiteral("<b>*a&b*</b>"), QStringLiteral("<b>a&b</b>"), 3, 3 },
        { QStringLiteral("2 * 3"), QStringLiteral("2 * 3"), -1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup.toStdString());
        StepView step(StepView::Step::first, c.markup, true);
        ASSERT_EQ(step.titleLabel()->textFormat(), Qt::RichText);
        QTextDocument document;
        // Reading the label's HTML back through a document gives both the text a user sees and the
        // weight of each character.
        document.setHtml(step.titleLabel()->text());
        EXPECT_EQ(document.toPlainText(), c.shown) << "markup of the text is shown, not applied";
        for (qsizetype i = 0; i < c.shown.size(); ++i) {
            QTextCursor cursor(&document);
            // A cursor's char format describes the character before its position, so position i +
            // 1 reports character i.
            cursor.setPosition(int(i) + 1);
            const bool medium = cursor.charFormat().fontWeight() == QFont::Medium;
            const bool inEmphasis = i >= c.emphasisStart && i < c.emphasisStart + c.emphasisLength;
            EXPECT_EQ(medium, inEmphasis) << i;
        }
    }
}

TEST(StepView, TitleSitsBesideTheBulletAndThePictureBelowIt)
{
    QWidget window;
    auto* picture = new QWidget;
    picture->setFixedSize(200, 80);
    // The picture is shifted right of the title's x by the left margin 4. Its top margin of 6 adds
    // to a fixed 24 between the title and the picture.
    auto* step = new StepView(StepView::Step::second, QStringLiteral("Open *Sketch*"), false,
        picture, QMargins(4, 6, 0, 10), &window);
    auto* bare
        = new StepView(std::nullopt, QStringLiteral("No bullet"), true, nullptr, {}, &window);
    step->setGeometry(0, 0, 400, 200);
    bare->setGeometry(0, 200, 400, 40);
    window.show();
    EXPECT_FALSE(step->bulletView()->pixmap().isNull());
    const int bulletRight = step->bulletView()->geometry().right() + 1;
    EXPECT_EQ(step->titleLabel()->x(), bulletRight + 12);
    EXPECT_EQ(step->titleLabel()->y(), 2);
    EXPECT_EQ(picture->x(), step->titleLabel()->x() + 4);
    // Worked: the picture's top is the title's bottom + 1, plus the top margin 6, plus the fixed
    // 24.
    EXPECT_EQ(picture->y(), step->titleLabel()->geometry().bottom() + 1 + 6 + 24);
    EXPECT_TRUE(bare->bulletView()->pixmap().isNull());
    EXPECT_EQ(bare->titleLabel()->x(), bare->bulletView()->geometry().right() + 1 + 12);
    EXPECT_FALSE(bare->titleLabel()->wordWrap());
}

TEST(TipView, GotItHidesTheTipAndTellsTheOwner)
{
    TipView tip(QStringLiteral("Drag screens to reorder them"));
    tip.resize(400, tip.sizeHint().height());
    tip.show();
    EXPECT_EQ(tip.height(), 30);
    // The spy is attached before the click because QSignalSpy records only emissions made after it
    // exists.
    QSignalSpy dismissed(&tip, &TipView::dismissed);
    QTest::mouseClick(tip.hideButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_FALSE(tip.isVisible());
}

TEST(PlaceholderView, DashesGrowAsTheBoardZoomsOut)
{
    struct Case
    {
        qreal magnification;
        qreal dash;
        qreal gap;
    };
    // Dash and gap keep a 2 : 3 ratio from a base of 16 and 24, where c = 1 / magnification. At c
    // = 0.25 and 0.2 both are tripled, at 0.1 they are quadrupled, and at 0.05 they are multiplied
    // by eight. c = 1/3, c = 1 and a negative magnification all keep the base.
    const Case cases[] = {
        { 1, 16, 24 },
        { 5, 48, 72 }, // c = 0.2
        { 20, 128, 192 }, // c = 0.05
        { 10, 64, 96 }, // c = 0.1 exactly: the larger factor
        { 4, 48, 72 }, // c = 0.25 exactly
        { 3, 16, 24 },
        { -2, 16, 24 },
    };
    for (const auto& c : cases) {
        const auto d = PlaceholderView::dashes(c.magnification);
        EXPECT_EQ(d.dash, c.dash) << c.magnification;
        EXPECT_EQ(d.gap, c.gap) << c.magnification;
    }
    EXPECT_EQ(PlaceholderView::dashes(20).lineWidth, 40);
}

TEST(PlaceholderView, TemplatesBuildTheirSkeletonsAndBasicLeavesOnlyTheCard)
{
    using Kind = PlaceholderTemplateView::PlaceholderKind;
    using Template = PlaceholderTemplateView::Template;
    PlaceholderView view(Kind::desktop, Template::list);
    view.resize(1440, 1024);
    view.show();
    // Boxes are sorted by their y in the window, so index 0 is the topmost skeleton whatever order
    // the boxes were created in.
    const auto boxes = [&] {
        auto found = view.templateView()->findChildren<QWidget*>(QStringLiteral("skeletonBox"));
        std::sort(found.begin(), found.end(), [](QWidget* a, QWidget* b) {
            return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
        });
        return found;
    };
    auto desktopList = boxes();
    ASSERT_EQ(desktopList.size(), 8); // the header and seven rows
    // Worked: a 192 side margin on the 1440 width leaves 1056 for each row. The 480 × 24 header
    // sits at (192, 64), and the first row starts 64 below it, at 152.
    EXPECT_EQ(desktopList.front()->size(), QSize(480, 24));
    EXPECT_EQ(desktopList.front()->pos(), QPoint(192, 64));
    EXPECT_EQ(desktopList[1]->y(), 64 + 24 + 64);
    EXPECT_EQ(desktopList.back()->height(), 8);
    EXPECT_EQ(desktopList[1]->width(), 1440 - 2 * 192);

    // reload rebuilds the boxes for the new kind. The mobile list has one box fewer and uses a 32
    // side margin.
    view.templateView()->setPlaceholderKind(Kind::mobile);
    view.templateView()->reload();
    auto mobileList = boxes();
    ASSERT_EQ(mobileList.size(), 7);
    EXPECT_EQ(mobileList.back()->height(), 96);
    EXPECT_TRUE(mobileList.back()->isVisible()) << "a skeleton rebuilt on screen shows";
    EXPECT_EQ(mobileList.back()->width(), 1440 - 2 * 32);

    view.templateView()->setPageTemplate(Template::basic);
    view.templateView()->reload();
    // The basic template leaves the template view with no child widgets, and the card's fill shows
    // at the view's centre.
    EXPECT_TRUE(view.templateView()->findChildren<QWidget*>().isEmpty());
    const QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(720, 512), PlaceholderView::defaultFillColor().resolve());

    // This covers every template for both kinds: only basic builds no skeleton boxes.
    for (const auto pageTemplate : Quendle::Flow::PlaceholderNode::allTemplates()) {
        for (const auto kind : { Kind::desktop, Kind::mobile }) {
            view.templateView()->setPlaceholderKind(kind);
            view.templateView()->setPageTemplate(pageTemplate);
            view.templateView()->reload();
            EXPECT_EQ(pageTemplate == Template::basic, boxes().isEmpty());
        }
    }
}
