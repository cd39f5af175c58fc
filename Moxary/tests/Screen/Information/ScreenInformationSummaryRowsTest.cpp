/*
 * Builds a minimal project with one screen, one owner and a signed-in user, then gives the
 * information column three components, one of them connected. It then resizes the column through
 * four widths and checks two things at each: the summary detail label is never shorter than its
 * wrapped text needs, and it never reaches past the row's content area. Settings and the shared
 * signed-in user are reset at the end so they do not carry into other tests.
 */
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Screen/Information/ScreenInformationViewController.h>
#include <Moxary/Screen/Inspector/InspectorFooterDetailView.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Snapshot.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// The detail of a summary row wraps in a narrow column and the row grows with it, at every width
// the column takes: no line of it is cut off.
TEST(ScreenInformationSummaryRows, aWrappedDetailIsShownWhole)
{
    // Starts from cleared settings, and clears them again at the end, so stored values pass
    // neither into nor out of this test.
    Testing::clearSettings();
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Identifier("p1");
    auto snapshot = Quendle::Snapshot::make(Identifier("snap"), {}, std::nullopt, std::nullopt, {},
        {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    auto version = Quendle::Version::make(Identifier("v1"), snapshot, {});
    auto screen = Quendle::Screen::make(Identifier("s1"), "Welcome", "", version, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    screen->setBarrel(project);
    project->setMembers({ std::make_shared<Quendle::BarrelMember>(
        std::make_shared<Quendle::User>(Identifier("ada")), Quendle::BarrelMember::Role::owner,
        std::nullopt, std::nullopt) });
    UserController::shared().setUser(
        std::make_shared<Quendle::SignedInUser>(Quendle::User(Identifier("ada")), std::nullopt));

    ScreenInformationViewController information(screen, version, {});
    ScreenComponent plain;
    ScreenComponent connected;
    // A null entry is enough here: a component with a non-empty connectedComponents list counts as
    // connected, as the expected "1 of them" shows.
    connected.connectedComponents.push_back(nullptr);
    information.setComponents({ plain, connected, plain });
    information.view()->show();
    InspectorFooterDetailView* row = information.reusableComponentsView();
    Label* detail = row->descriptionLabel();
    ASSERT_EQ(detail->fullText(), "Using 3 components in this screen, 1 of them connected to code.");

    // Widths shrink from 420 to 160; at 200 and below the detail must take more than one line, so
    // the row's height has to grow with it.
    for (const int width : { 420, 280, 200, 160 }) {
        SCOPED_TRACE(width);
        information.view()->resize(width, 700);
        // Lets the layout run after the resize before any geometry is read.
        QCoreApplication::processEvents();
        // The height the label's wrapped text needs at its current width; a smaller actual height
        // would cut off lines.
        const int needed = detail->heightForWidth(detail->width());
        EXPECT_GE(detail->height(), needed);
        EXPECT_LE(detail->geometry().bottom(), row->contentsRect().bottom());
        if (width <= 200) {
            EXPECT_GT(needed, detail->fontMetrics().height()) << "the detail wraps";
        }
    }
    UserController::shared().setUser(nullptr);
    Testing::clearSettings();
}

} // namespace
