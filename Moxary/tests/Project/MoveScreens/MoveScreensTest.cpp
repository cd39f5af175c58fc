/*
 * Tests the helpers that build the move-screens rows and the popover built on top of them.
 * isEligibleMoveTarget judges a single project. moveScreensGroups collects eligible projects into
 * a personal group and workspace groups. moveScreensCellTypes turns the groups into an ordered row
 * list with texts, emphasis and shading, and moveScreensPopoverHeight sizes the popover from those
 * rows. The popover tests then drive chooseTarget, the recorded alerts, pointer hover and the
 * arrow and Return keys.
 */
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Project/MoveScreens/MoveScreensRows.h>
#include <Moxary/Project/MoveScreens/MoveScreensViewController.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/User.h>

#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Kind = Quendle::Barrel::Kind;
using Role = Quendle::BarrelMember::Role;

namespace {

// The signed-in user; helper projects name this identifier as owner unless member is false.
const Quendle::Identifier me("u1");

// The defaults give an active iOS project at density 2 owned by me; density may be empty, and
// member false leaves the member list unset.
std::shared_ptr<Quendle::Project> project(const char* identifier, const char* name, std::optional<Kind> kind = Kind::iOS,
    std::optional<double> density = 2, bool member = true)
{
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Quendle::Identifier(identifier);
    project->name = name;
    project->kind = kind;
    project->densityScale = density;
    project->status = Quendle::Barrel::Status::active;
    if (member)
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(std::make_shared<Quendle::User>(me), Role::owner, std::nullopt, std::nullopt) });
    return project;
}

// Project names in list order, used to check filtering and sorting.
std::vector<std::string> names(const MoveScreensProjects& projects)
{
    std::vector<std::string> result;
    for (const auto& project : projects)
        result.push_back(project->name);
    return result;
}

} // namespace

TEST(MoveScreensRows, OnlySamePlatformAndDensityActiveProjectsAreTargets)
{
    const auto source = project("s", "Source");
    auto archived = project("a", "Archived");
    archived->status = Quendle::Barrel::Status::archived;
    auto statusless = project("n", "No status");
    statusless->status.reset();
    // A project with no density yet is eligible, while 3x, web, the source itself, archived and
    // statusless projects are not; a project without me as a member passes only when membership is
    // not required.
    const struct {
        std::shared_ptr<Quendle::Project> candidate;
        bool needsMembership;
        bool expected;
    } cases[] = {
        { project("p", "Same"), true, true },
        { project("d", "No density", Kind::iOS, std::nullopt), true, true },
        { project("x", "Other density", Kind::iOS, 3), false, false },
        { project("w", "Web", Kind::web), false, false },
        { project("s", "Itself"), false, false },
        { archived, false, false },
        { statusless, false, false },
        { project("m", "Not a member", Kind::iOS, 2, false), true, false },
        { project("m", "Personal, not a member", Kind::iOS, 2, false), false, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isEligibleMoveTarget(*c.candidate, *source, me, c.needsMembership), c.expected) << c.candidate->name;
    // With no signed-in user, even a matching project fails when membership is required.
    EXPECT_FALSE(isEligibleMoveTarget(*project("p", "Same"), *source, std::nullopt, true));
}

TEST(MoveScreensRows, GroupsFollowTheSourceAndTheUsersRoles)
{
    MoveScreensCandidates candidates;
    candidates.signedInUser = me;
    candidates.personalProjects = MoveScreensProjects { project("p2", "beta"), project("p1", "Alpha"), project("p3", "web", Kind::web) };
    candidates.workspaces = std::vector<MoveScreensCandidates::Workspace> {
        { Quendle::Identifier("w1"), QStringLiteral("Zeta"), Role::rook, MoveScreensProjects { project("z1", "Z one") } },
        { Quendle::Identifier("w2"), QStringLiteral("Acme"), Role::queen, MoveScreensProjects {} },
        { Quendle::Identifier("w3"), QStringLiteral("Beta"), Role::knight, MoveScreensProjects { project("b1", "B one") } },
        { Quendle::Identifier("w4"), QStringLiteral("Gamma"), Role::king, std::nullopt },
    };
    const auto personal = project("s", "Source");
    const auto groups = moveScreensGroups(*personal, candidates);
    ASSERT_EQ(groups.size(), 3u); // personal, Acme, Zeta: developers and unloaded lists give none
    EXPECT_TRUE(groups[0].source.isPersonal());
    // Personal projects are sorted by name and the web project is filtered out.
    EXPECT_EQ(names(groups[0].projects), (std::vector<std::string> { "Alpha", "beta" }));
    // Workspace groups follow the personal one ordered by name, Acme before Zeta, and Acme gets a
    // group even though its list is empty.
    EXPECT_EQ(groups[1].source, BarrelSource::organization(Quendle::Identifier("w2")));
    EXPECT_EQ(names(groups[2].projects), (std::vector<std::string> { "Z one" }));

    // A workspace project lists only its own workspace.
    candidates.sourceOfProject = BarrelSource::organization(Quendle::Identifier("w1"));
    const auto inZeta = project("s", "Source");
    inZeta->organization = std::make_shared<Quendle::Organization>();
    inZeta->organization->identifier = Quendle::Identifier("w1");
    const auto own = moveScreensGroups(*inZeta, candidates);
    ASSERT_EQ(own.size(), 1u);
    // With sourceOfProject and the project's organization both w1, only the Zeta group is
    // returned.
    EXPECT_EQ(own[0].source, BarrelSource::organization(Quendle::Identifier("w1")));

    // The last argument is the screen count used in the information text.
    const auto rows = moveScreensCellTypes(*personal, groups, *candidates.workspaces, 1);
    using Cell = MoveScreensCellType::Kind;
    std::vector<Cell> kinds;
    for (const auto& row : rows)
        kinds.push_back(row.kind);
    // After the information row, each group gives a header and a create row followed by its
    // projects; Acme has no projects, so its create row is followed directly by the Zeta header.
    EXPECT_EQ(kinds, (std::vector<Cell> { Cell::information, Cell::header, Cell::create, Cell::project, Cell::project, Cell::header,
                         Cell::create, Cell::header, Cell::create, Cell::project }));
    EXPECT_EQ(rows[0].text, "To keep asset sizes and measurements consistent, only iOS projects with 2x density are listed. "
                            "Select one or create a new one to move 1 screens:");
    EXPECT_EQ(rows[1].text, "Personal Projects (iOS, 2x)");
    EXPECT_EQ(rows[5].text, "Acme's Projects (iOS, 2x)");
    // Project rows alternate shading within a group and start dark, so Z one, the first project in
    // its group, is dark again.
    EXPECT_TRUE(rows[3].isDark);
    EXPECT_FALSE(rows[4].isDark);
    EXPECT_TRUE(rows[9].isDark);
    EXPECT_EQ(moveScreensPopoverHeight(rows), 557);

    // An Android density without a name gives no rows at all.
    const auto odd = project("o", "Odd", Kind::android, 2.5);
    EXPECT_TRUE(moveScreensCellTypes(*odd, groups, {}, 2).empty());
    // An empty row list still gives a height of 12.
    EXPECT_EQ(moveScreensPopoverHeight({}), 12);

    // The count picks singular or plural; a project row names the target, and a create row says a
    // new project.
    EXPECT_EQ(moveScreensQuestion(1, QStringLiteral("Source"), rows[3]), "Move selected screen from “Source” to “Alpha”?");
    EXPECT_EQ(moveScreensQuestion(2, QStringLiteral("Source"), rows[2]), "Move selected screens from “Source” to a new project?");
}

TEST(MoveScreensViewController, KeepChangesNothingAndAnUnknownPlatformCannotGetANewProject)
{
    NotificationCenter center;
    BarrelController barrels(&center);
    RecordingDialogs dialogs;
    MoveScreensCandidates candidates;
    candidates.signedInUser = me;
    // Neither the only candidate nor the source has a platform kind.
    candidates.personalProjects = MoveScreensProjects { project("p1", "Alpha", std::nullopt) };
    const auto source = project("s", "Source", std::nullopt, 2);
    const auto screen = Quendle::Screen::make(Quendle::Identifier("sc1"), "Home", {}, nullptr, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    MoveScreensViewController popover(source, { screen }, candidates, barrels);
    // The rows are information, header, create and Alpha, so row 2 is the create row.
    ASSERT_EQ(popover.cellTypes().size(), 4u);
    Testing::grabForALook(popover, "move-screens");
    bool dismissed = false;
    QObject::connect(&popover, &MoveScreensViewController::dismissRequested, [&] { dismissed = true; });

    popover.chooseTarget(1); // a header: nothing to confirm
    EXPECT_TRUE(dialogs.shown.empty());
    popover.chooseTarget(2);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // Keep closes the alert without starting a move or dismissing the popover.
    dialogs.answer(1); // Keep
    EXPECT_FALSE(popover.isMoving());
    EXPECT_FALSE(dismissed);

    popover.chooseTarget(2);
    dialogs.answer(0); // Move
    // A confirmed create starts the move and dismisses, then a third alert explains that no
    // project can be made without a known platform.
    EXPECT_TRUE(popover.isMoving());
    EXPECT_TRUE(dismissed);
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown.back().alert.messageText, "Cannot move screens");
    EXPECT_EQ(dialogs.shown.back().alert.informativeText, "Project type isn't recognized. Please update your app and try again.");
    // Once a move has run, further choices are ignored.
    popover.chooseTarget(3);
    EXPECT_EQ(dialogs.shown.size(), 3u);
}

TEST(MoveScreensRows, TheExplanationStressesPlatformDensityAndCount)
{
    // Each case lists the substrings the information row's emphasis ranges must cover, in order;
    // the Android 1.5 density is named hdpi.
    const struct {
        std::optional<Kind> kind;
        double density;
        int screens;
        QStringList stressed;
    } cases[] = {
        { Kind::iOS, 2, 1, { QStringLiteral("iOS"), QStringLiteral("2x"), QStringLiteral("1") } },
        { Kind::android, 1.5, 12, { QStringLiteral("Android"), QStringLiteral("hdpi"), QStringLiteral("12") } },
    };
    for (const auto& c : cases) {
        const auto source = project("s", "Source", c.kind, c.density);
        // Without groups, only the information row is built.
        const auto rows = moveScreensCellTypes(*source, {}, {}, c.screens);
        ASSERT_EQ(rows.size(), 1u);
        QStringList stressed;
        // Each range gives a location and a length inside the row text.
        for (const TextRange& range : rows[0].emphasis)
            stressed.append(rows[0].text.mid(range.location, range.length));
        EXPECT_EQ(stressed, c.stressed) << rows[0].text.toStdString();
    }
}

TEST(MoveScreensViewController, ThePointerAndTheArrowsSelectOnlyTargetsAndReturnChoosesTheSelectedOne)
{
    NotificationCenter center;
    BarrelController barrels(&center);
    RecordingDialogs dialogs;
    MoveScreensCandidates candidates;
    candidates.signedInUser = me;
    candidates.personalProjects = MoveScreensProjects { project("p1", "Alpha"), project("p2", "Beta") };
    const auto source = project("s", "Source");
    // A window where something else has the keys when the popover opens.
    QWidget window;
    auto* elsewhere = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    elsewhere->setFocus();
    ASSERT_TRUE(elsewhere->hasFocus());
    // The window is the Qt parent and deletes the popover; the reference only keeps the calls
    // below short.
    auto* placed = new MoveScreensViewController(source, {}, candidates, barrels, &window);
    MoveScreensViewController& popover = *placed;
    popover.show();
    // The list has the keys without a click.
    EXPECT_TRUE(popover.hasFocus());
    // information, header, create, Alpha, Beta
    ASSERT_EQ(popover.cellTypes().size(), 5u);
    // Sends the row's view an enter event at 5,5, the way the pointer entering the row would.
    const auto hover = [&](int row) {
        QWidget* view = popover.rowViews()[row];
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(view, &enter);
    };
    hover(3);
    EXPECT_EQ(popover.selectedRow(), 3);
    hover(1); // a header is never selected
    EXPECT_EQ(popover.selectedRow(), 3);
    auto* alpha = popover.rowViews()[3]->findChild<Label*>(QStringLiteral("projectName"));
    ASSERT_NE(alpha, nullptr);
    // The selected project row draws its name in the selected label colour.
    EXPECT_EQ(alpha->textColor(), std::optional(Colors::selectedLabelColor()));

    QTest::keyClick(&popover, Qt::Key_Up);
    EXPECT_EQ(popover.selectedRow(), 2); // the create row
    QTest::keyClick(&popover, Qt::Key_Up);
    EXPECT_EQ(popover.selectedRow(), 2); // nothing above it to select
    QTest::keyClick(&popover, Qt::Key_Down);
    QTest::keyClick(&popover, Qt::Key_Down);
    // Two steps down from the create row pass Alpha and reach Beta, and Alpha goes back to the
    // normal label colour.
    EXPECT_EQ(popover.selectedRow(), 4);
    EXPECT_EQ(alpha->textColor(), std::optional(Colors::labelColor()));
    Testing::grabForALook(popover, "move-screens-selected");

    // Return chooses the selected row, so the confirmation names Beta.
    QTest::keyClick(&popover, Qt::Key_Return);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown.back().alert.messageText, "Move selected screen from “Source” to “Beta”?");
}
