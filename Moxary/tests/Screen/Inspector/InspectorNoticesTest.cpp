/*
 * Checks the inspector's notice and summary widgets. Each test builds a widget directly and gives
 * the shown ones a fixed size, then drives it with QTest mouse clicks and reads emitted signals
 * through QSignalSpy and label text through fullText. Several tests call static helpers instead,
 * such as shapes, lift, fittingCount, height and displayName, to pin down layout and animation
 * arithmetic without a window. Visibility assertions come only after show(), because Qt's
 * isVisible stays false until the widget and its parents are shown. Every test builds its own
 * model objects, so no state passes from one test to the next.
 */
#include <Moxary/Screen/Inspector/InspectorFooterDetailView.h>
#include <Moxary/Screen/Inspector/InspectorInformationView.h>
#include <Moxary/Screen/Inspector/InspectorTagsView.h>
#include <Moxary/Screen/Inspector/InspectorVersionCreatorsView.h>
#include <Moxary/Screen/Inspector/ScreenComponentsEmptyView.h>
#include <Moxary/Screen/Inspector/ScreenComponentsInfoViewController.h>
#include <Moxary/Screen/Inspector/ScreenInspectorLoadingView.h>
#include <Moxary/Screen/Inspector/WarningView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

using namespace Moxary;

// The description label emits textClicked only when the view was built clickable. Passing
// std::nullopt as the icon gives no button, and passing an icon name creates one whose clicks
// become buttonClicked.
TEST(InspectorInformationView, reactsToClicksOnItsTextOnlyWhenClickable)
{
    // A fresh view and spy for each setting keeps each pass's count apart from the other pass.
    for (const bool clickable : { true, false }) {
        InspectorInformationView view(QStringLiteral("Assets of the parent layer"), std::nullopt, clickable);
        view.resize(240, 30);
        view.show();
        EXPECT_EQ(view.button(), nullptr);
        QSignalSpy clicks(&view, &InspectorInformationView::textClicked);
        QTest::mouseClick(view.descriptionLabel(), Qt::LeftButton);
        EXPECT_EQ(clicks.count(), clickable ? 1 : 0);
    }
    // This view is built with clickable false, so a buttonClicked here shows that the button does
    // not depend on the text being clickable.
    InspectorInformationView withButton(QStringLiteral("Text"), QStringLiteral("icRemove"), false);
    ASSERT_NE(withButton.button(), nullptr);
    QSignalSpy buttonClicks(&withButton, &InspectorInformationView::buttonClicked);
    QTest::mouseClick(withButton.button(), Qt::LeftButton);
    EXPECT_EQ(buttonClicks.count(), 1);
}

TEST(WarningView, followsItsKindForTextAndLearnMore)
{
    // With no kind, the learn-more click is swallowed and the description stays empty.
    WarningView view(std::nullopt);
    QSignalSpy learnMore(&view, &WarningView::learnMoreRequested);
    QTest::mouseClick(view.learnMoreButton(), Qt::LeftButton);
    EXPECT_EQ(learnMore.count(), 0) << "without a kind there is nothing to learn";
    EXPECT_TRUE(view.descriptionLabel()->fullText().isEmpty());

    // Setting a kind later both fills the description and makes learn more respond.
    view.setKind(WarningView::Kind::inactiveStyleguide);
    EXPECT_EQ(view.descriptionLabel()->fullText(),
        QStringLiteral("This project can not access the linked styleguide since the styleguide is archived or deleted."));
    QTest::mouseClick(view.learnMoreButton(), Qt::LeftButton);
    ASSERT_EQ(learnMore.count(), 1);
    // The signal carries the kind that was active at click time. Reading it with
    // value<WarningView::Kind>() needs the enum to be known to Qt's meta-type system.
    EXPECT_EQ(learnMore.at(0).at(0).value<WarningView::Kind>(), WarningView::Kind::inactiveStyleguide);
}

TEST(ScreenComponentsEmptyView, explainsTheStateAndOffersLinkingOnlyToThoseAllowed)
{
    // showNotLinked takes whether the user may link, which decides the button. showNoComponents
    // switches to a separate state with its own title and no illustration.
    ScreenComponentsEmptyView view;
    view.resize(260, 400);
    view.show();
    view.showNotLinked(true);
    EXPECT_TRUE(view.linkToStyleguideButton()->isVisible());
    QSignalSpy links(&view, &ScreenComponentsEmptyView::linkToStyleguideRequested);
    QTest::mouseClick(view.linkToStyleguideButton(), Qt::LeftButton);
    EXPECT_EQ(links.count(), 1);

    // The same not-linked state for someone who may not link keeps the linking text and
    // illustration but drops the button.
    view.showNotLinked(false);
    EXPECT_FALSE(view.linkToStyleguideButton()->isVisible());
    EXPECT_TRUE(view.descriptionLabel()->fullText().startsWith(QStringLiteral("Once this project is linked")));
    EXPECT_TRUE(view.illustration()->isVisible());

    // Moving from the not-linked state to the no-components state must also hide the illustration
    // that state left visible.
    view.showNoComponents();
    EXPECT_EQ(view.titleLabel()->fullText(), QStringLiteral("No reusable components"));
    EXPECT_FALSE(view.illustration()->isVisible());
    EXPECT_FALSE(view.linkToStyleguideButton()->isVisible());
}

TEST(ScreenComponentsInfoViewController, drawsTheFirstSampleWithoutHighlight)
{
    ScreenComponentsInfoViewController controller;
    auto* view = controller.view();
    view->show();
    // The controller's view is expected to hold exactly five children named highlightSample, so
    // the indices below refer to that fixed order.
    const auto samples = view->findChildren<QWidget*>(QStringLiteral("highlightSample"));
    ASSERT_EQ(samples.size(), 5);
    // Just inside the miniature button's outline: the plain fill, then the component's colour.
    const QImage plain = samples[0]->grab().toImage();
    const QImage highlighted = samples[2]->grab().toImage();
    // grab() returns device pixels, so the logical point 32 left of centre is scaled by the pixel
    // ratio. For a 200 by 100 sample at ratio 2, (68, 50) becomes (136, 100).
    const QPoint edge = QPoint(samples[0]->width() / 2 - 32, samples[0]->height() / 2) * samples[0]->devicePixelRatioF();
    EXPECT_NE(plain.pixelColor(edge), highlighted.pixelColor(edge));
    // Channels are compared rather than an exact colour, so any tint with more blue than red
    // passes.
    EXPECT_GT(highlighted.pixelColor(edge).blue(), highlighted.pixelColor(edge).red());
}

TEST(ScreenInspectorLoadingView, wavesOnlyWhileShownAndSpinsOnlyForAssets)
{
    using Form = ScreenInspectorLoadingView::Shape::Form;
    // The component-usage loader uses seven identical grey circles, while the asset loader mixes
    // forms, ending with a downward triangle.
    const auto grey = ScreenInspectorLoadingView::shapes(ScreenInspectorLoadingView::Kind::componentUsedInScreens);
    ASSERT_EQ(grey.size(), 7u);
    for (const auto& shape : grey)
        EXPECT_EQ(shape, (ScreenInspectorLoadingView::Shape { Form::circle, QColor(237, 236, 237) }));
    const auto assets = ScreenInspectorLoadingView::shapes(ScreenInspectorLoadingView::Kind::assets);
    EXPECT_EQ(assets.back().form, Form::triangleDown);
    EXPECT_EQ(assets[5].form, Form::pentagon);

    // The third shape rises to its top 0.18 s after its start, 0.36 s into the wave, and rests after.
    EXPECT_DOUBLE_EQ(ScreenInspectorLoadingView::lift(2, 0.36 + 0.18), 3);
    // At 0.1 s the third shape has not started, since its start is 0.36 s, so its lift is zero.
    EXPECT_EQ(ScreenInspectorLoadingView::lift(2, 0.1), 0);
    // At 0.86 s, half a second after its start, the rise and fall are over and the shape rests at
    // zero.
    EXPECT_EQ(ScreenInspectorLoadingView::lift(2, 0.36 + 0.5), 0);
    // Adding one wave length of 1.26 s reaches the same peak again, so lift repeats every wave.
    EXPECT_DOUBLE_EQ(ScreenInspectorLoadingView::lift(2, 0.36 + 0.18 + 1.26), 3) << "once per wave";

    // The colour loader never spins. Its animation runs only between show and hide, not from
    // construction.
    ScreenInspectorLoadingView colors(ScreenInspectorLoadingView::Kind::colors);
    EXPECT_EQ(colors.rotation(100), 0);
    EXPECT_FALSE(colors.isAnimating());
    colors.show();
    EXPECT_TRUE(colors.isAnimating());
    colors.hide();
    EXPECT_FALSE(colors.isAnimating());

    ScreenInspectorLoadingView spinning(ScreenInspectorLoadingView::Kind::assets);
    // Only the range of the round count is fixed here, so the timings below are written in terms
    // of it.
    const int rounds = spinning.rotationRoundCount();
    EXPECT_GE(rounds, 1);
    EXPECT_LE(rounds, 5);
    // Spinning begins once the seventh shape, whose start is 6 × 0.18 = 1.08 s, has started in the
    // last of the counted waves. With rounds = 2 that is 1.08 + 1.26 = 2.34 s, so rotation is zero
    // at 2.33 s and positive at 2.52 s.
    const double firstSpin = 6 * 0.18 + 1.26 * (rounds - 1);
    EXPECT_EQ(spinning.rotation(firstSpin - 0.01), 0);
    EXPECT_GT(spinning.rotation(firstSpin + 0.18), 0);
    // After as many waves again the spin recurs, so the pattern repeats every rounds × 1.26 s.
    EXPECT_GT(spinning.rotation(firstSpin + 1.26 * rounds + 0.18), 0) << "again after as many waves";
}

TEST(InspectorVersionCreatorsView, listsEachPersonOnceAndOnlyNamedPeopleReactToClicks)
{
    using namespace std::chrono;
    // The first user has a full name and the second has only an email, so the rows test both a
    // named person and an anonymous one.
    auto ada = std::make_shared<Quendle::User>(Quendle::Identifier("ada"), "ada@example.com");
    ada->username = "ada";
    ada->fullName = "Ada Lovelace";
    auto bob = std::make_shared<Quendle::User>(Quendle::Identifier("bob"), "bob@example.com");
    // Version dates are whole days after Quendle::Date's epoch, so v1, v2 and v3 fall one day
    // apart.
    auto version = [](const char* id, int day, std::shared_ptr<Quendle::User> creator) {
        return Quendle::Version::make(Quendle::Identifier(id), nullptr, Quendle::Date(hours(24 * day)), nullptr, std::move(creator));
    };
    auto v1 = version("v1", 1, ada);
    auto v2 = version("v2", 2, bob);
    auto v3 = version("v3", 3, ada);
    // v3 is both the latest version and part of the list, so the view must not count it twice.
    auto screen = Quendle::Screen::make(Quendle::Identifier("s"), "S", "", v3, std::nullopt, std::nullopt,
        std::vector { v1, v2, v3 }, std::nullopt, std::nullopt, nullptr, std::nullopt);
    std::unique_ptr<InspectorVersionCreatorsView> view(InspectorVersionCreatorsView::make(*screen));
    ASSERT_TRUE(view);
    view->resize(300, 100);
    view->show();
    const auto rows = view->findChildren<QWidget*>(QStringLiteral("creatorRow"));
    // Three versions by two users collapse into one row per creator.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->findChild<Label*>(QStringLiteral("name"))->fullText(), QStringLiteral("Ada Lovelace"));
    // The count text starts with ", " and is singular or plural by number: "2 Versions" here, "1
    // Version" below.
    EXPECT_EQ(rows[0]->findChild<Label*>(QStringLiteral("versions"))->fullText(), QStringLiteral(", 2 Versions"));
    // A creator with neither a username nor a full name is shown as Anonymous.
    EXPECT_EQ(rows[1]->findChild<Label*>(QStringLiteral("name"))->fullText(), QStringLiteral("Anonymous"));
    EXPECT_EQ(rows[1]->findChild<Label*>(QStringLiteral("versions"))->fullText(), QStringLiteral(", 1 Version"));

    QSignalSpy details(view.get(), &InspectorVersionCreatorsView::memberDetailsRequested);
    // Clicking an anonymous row emits nothing, since there is no member to show.
    QTest::mouseClick(rows[1]->findChild<Label*>(QStringLiteral("name")), Qt::LeftButton);
    EXPECT_EQ(details.count(), 0);
    QTest::mouseClick(rows[0]->findChild<Label*>(QStringLiteral("name")), Qt::LeftButton);
    ASSERT_EQ(details.count(), 1);
    // The signal carries the same shared_ptr that created the versions, compared by pointer.
    EXPECT_EQ(details.at(0).at(0).value<std::shared_ptr<Quendle::User>>(), ada);

    // One person with one version shows no count; nobody named gives no view.
    auto single = Quendle::Screen::make(Quendle::Identifier("one"), "One", "", version("v", 1, ada), std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    // A screen with only a latest version and no version list still yields one row, whose count
    // label stays empty.
    std::unique_ptr<InspectorVersionCreatorsView> alone(InspectorVersionCreatorsView::make(*single));
    ASSERT_TRUE(alone);
    EXPECT_TRUE(alone->findChild<Label*>(QStringLiteral("versions"))->fullText().isEmpty());
    auto nobody = Quendle::Screen::make(Quendle::Identifier("none"), "None", "", version("n", 1, nullptr), std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    // When no version has a creator, make returns null, so callers must check before using the
    // view.
    EXPECT_EQ(InspectorVersionCreatorsView::make(*nobody), nullptr);
}

TEST(InspectorFooterDetailView, reportsEachClickAndCountsEveryWrappedLineInItsHeight)
{
    InspectorFooterDetailView row(QStringLiteral("Assets"), QStringLiteral("Download the assets of this screen"));
    row.resize(240, 60);
    row.show();
    QSignalSpy clicks(&row, &InspectorFooterDetailView::clicked);
    // The first click lands on the description label and the second on the row's own area at (5,
    // 5). Both must reach clicked.
    QTest::mouseClick(row.descriptionLabel(), Qt::LeftButton);
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 2) << "the labels let clicks through to the row";

    // height is static and takes the width, so callers can size rows before any widget exists.
    const int oneLine = InspectorFooterDetailView::height(QStringLiteral("Assets"), QStringLiteral("Few"), 240);
    const int threeLines = InspectorFooterDetailView::height(QStringLiteral("Assets"),
        QStringLiteral("A description long enough to need three lines of text at this width"), 116);
    const int lineHeight = QFontMetrics(row.descriptionLabel()->font()).lineSpacing();
    // At 116 wide the long text wraps to three lines, so it must be at least two line spacings
    // taller than the one-line case. The 2-pixel slack absorbs rounding.
    EXPECT_GE(threeLines - oneLine, 2 * lineHeight - 2);
}

TEST(InspectorTagsView, fitsWhatTheLineHoldsAndKeepsRoomForTheMoreLink)
{
    // Ten points a character.
    const auto measure = [](const QString& text) { return 10.0 * text.size(); };
    // Each case gives the tag names, the available width and the expected number of tags that fit.
    struct Case
    {
        const char* name;
        QStringList names;
        qreal width;
        int fitting;
    };
    // Widths include the ", " separator. "Done" plus ", Ada" needs 40 + 50 = 90, so 90 fits both
    // tags. At 89 only "Done" fits, and the first tag is kept even when it cannot fit, as in the
    // width-10 case.
    const Case cases[] = {
        { "nothing", {}, 500, 0 },
        { "the first always shows", { QStringLiteral("A very long tag") }, 10, 1 },
        { "all fit", { QStringLiteral("Done"), QStringLiteral("Ada") }, 90, 2 },
        // "Done" 40, then ", Ada" 50 and ", 1 more" 80 would need 130 of the 60 left.
        { "room for more", { QStringLiteral("Done"), QStringLiteral("Ada"), QStringLiteral("Bo") }, 100, 1 },
        { "the last needs no more link", { QStringLiteral("Done"), QStringLiteral("Ada") }, 89, 1 },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // SCOPED_TRACE names the failing case in gtest's output.
        EXPECT_EQ(InspectorTagsView::fittingCount(test.names, test.width, measure), test.fitting);
    }
}

TEST(InspectorTagsView, putsStatusesFirstNamesMembersAndReportsClickedTags)
{
    auto project = std::make_shared<Quendle::Project>();
    auto ada = std::make_shared<Quendle::User>(Quendle::Identifier("ada"));
    ada->fullName = "Ada Lindqvist";
    // The project's only member is the first user, so the "@bob" tag has no match.
    project->setMembers({ std::make_shared<Quendle::BarrelMember>(ada, std::nullopt, std::nullopt, std::nullopt) });
    auto plain = std::make_shared<Quendle::Tag>(Quendle::Identifier("t1"), "Login", std::nullopt, nullptr);
    auto member = std::make_shared<Quendle::Tag>(Quendle::Identifier("t2"), "@ada", std::nullopt, nullptr);
    auto gone = std::make_shared<Quendle::Tag>(Quendle::Identifier("t3"), "@bob", std::nullopt, nullptr);
    auto status = std::make_shared<Quendle::Tag>(Quendle::Identifier("t4"), "Done", std::nullopt, nullptr);
    auto members = std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g1"), "People", Quendle::TagGroup::Kind::member,
        "", std::nullopt, std::vector<Quendle::Identifier> {}, Quendle::TagGroup::TagsOrderBy::none);
    auto statuses = std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g2"), "Status", Quendle::TagGroup::Kind::status,
        "", std::nullopt, std::vector<Quendle::Identifier> {}, Quendle::TagGroup::TagsOrderBy::none);
    // Only the member group gets the project. displayName reaches the member list through tag,
    // then group, then project.
    members->setProject(project);
    member->setTagGroup(members);
    gone->setTagGroup(members);
    status->setTagGroup(statuses);

    EXPECT_EQ(InspectorTagsView::displayName(*member), QStringLiteral("Ada Lindqvist"));
    EXPECT_EQ(InspectorTagsView::displayName(*gone), QStringLiteral("Anonymous"));
    EXPECT_EQ(InspectorTagsView::displayName(*plain), QStringLiteral("Login"));

    // Built with false, the manage button stays hidden even before the row is shown.
    InspectorTagsView row({ plain, member, gone, status }, false);
    // Status tags move to the front, and the other tags keep their given order: plain, member,
    // gone.
    EXPECT_EQ(row.tags().front(), status);
    EXPECT_FALSE(row.manageButton()->isVisibleTo(&row));
    row.resize(600, 30);
    row.show();
    ASSERT_EQ(row.tagLabels().size(), 4);
    // At 600 wide all four labels fit, so no "more" label is created.
    EXPECT_EQ(row.moreLabel(), nullptr);
    QSignalSpy clicks(&row, &InspectorTagsView::tagClicked);
    // Following tags(), index 2 is the member tag, and the click reports that tag object itself.
    QTest::mouseClick(row.tagLabels()[2], Qt::LeftButton);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<std::shared_ptr<Quendle::Tag>>(), member);

    // Resizing alone re-lays the row. Tags that no longer fit leave tagLabels, and the "more"
    // label counts them.
    row.resize(140, 30);
    EXPECT_LT(row.tagLabels().size(), 4);
    ASSERT_NE(row.moreLabel(), nullptr);
    EXPECT_EQ(row.moreLabel()->fullText(),
        QStringLiteral(", ") + QString::number(row.unfittingTags().size()) + QStringLiteral(" more"));
}
