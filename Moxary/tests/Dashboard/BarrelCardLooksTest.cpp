/*
 * Table and example tests for the pure BarrelCardLooks functions. These map selection flags,
 * barrel status, platform kind, workflow status, pin state and hover onto appearance values:
 * colours, labels, icon names, visibility flags and menu points. No widget is built; each case
 * compares returned values directly.
 */
#include <Moxary/Dashboard/Common/BarrelCardLooks.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <Quendle/Color.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/WorkflowStatus.h>

#include <QPoint>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::BarrelCardLooks;
using Status = Quendle::Barrel::Status;
using Pin = BarrelPinStatus::AvailabilityState;

TEST(BarrelCardLooks, SelectionLooks)
{
    // One row of the selection table: three flags in and the state expected back.
    struct Case
    {
        bool selected, highlighted, emphasized;
        AppearanceState state;
    };
    // When emphasized is false, any selection or highlight becomes unemphasized; when both flags
    // are set and emphasized is true, selected wins over highlighted.
    const Case states[] = {
        { false, false, true, AppearanceState::none },
        { true, true, true, AppearanceState::selected },
        { false, true, true, AppearanceState::highlighted },
        { true, false, false, AppearanceState::unemphasized },
        { false, true, false, AppearanceState::unemphasized },
        { false, false, false, AppearanceState::none },
    };
    for (const Case& c : states)
        EXPECT_EQ(appearanceState(c.selected, c.highlighted, c.emphasized), c.state);

    // The grey is resolved once and reused for every selected card that is not active.
    const QColor grey = Colors::unemphasizedSelectedContentBackgroundColor().resolve();
    EXPECT_EQ(selectionColor(Status::active, AppearanceState::selected)->resolve(), Colors::controlAccent().resolve());
    // An archived card never takes the accent colour, and is not highlighted at all.
    EXPECT_EQ(selectionColor(Status::archived, AppearanceState::selected)->resolve(), grey);
    // A card with no status is treated like an archived one and gets the grey.
    EXPECT_EQ(selectionColor(std::nullopt, AppearanceState::selected)->resolve(), grey);
    // A highlighted active card gets a fixed RGB colour rather than a named one, and a none state
    // returns no colour at all.
    EXPECT_EQ(selectionColor(Status::active, AppearanceState::highlighted)->resolve(), QColor(254, 207, 51));
    EXPECT_FALSE(selectionColor(Status::archived, AppearanceState::highlighted));
    EXPECT_FALSE(selectionColor(Status::active, AppearanceState::none));
}

TEST(BarrelCardLooks, WordsStatusesPinsAndHover)
{
    // Android and web labels are upper-case, iOS keeps its own casing, and no kind gives an empty
    // string.
    EXPECT_EQ(platformLabel(Quendle::Barrel::Kind::android), "ANDROID");
    EXPECT_EQ(platformLabel(Quendle::Barrel::Kind::iOS), "iOS");
    EXPECT_EQ(platformLabel(Quendle::Barrel::Kind::web), "WEB");
    EXPECT_EQ(platformLabel(std::nullopt), "");

    // An archived project with no workflow status shows "No status", is hidden until hover, has
    // alpha 0.5 and is disabled even when the second argument is true.
    Quendle::Project project;
    project.status = Status::archived;
    auto look = workflowStatusLook(project, true);
    EXPECT_EQ(look.title, "No status");
    EXPECT_FALSE(look.isShownWithoutHover);
    EXPECT_EQ(look.alpha, 0.5);
    EXPECT_FALSE(look.isEnabled);
    project.status = Status::active;
    project.workflowStatus = std::make_shared<Quendle::WorkflowStatus>(Quendle::Identifier("w"), "In Review",
        std::make_shared<Quendle::Color>(Quendle::Identifier("c"), std::nullopt, std::nullopt, 65, 155, 249, 1));
    look = workflowStatusLook(project, true);
    EXPECT_EQ(look.title, "In Review");
    EXPECT_EQ(look.dotColor, QColor(65, 155, 249));
    EXPECT_TRUE(look.isEnabled);
    // Passing false as the second argument disables the status even on an active project that has
    // one.
    EXPECT_FALSE(workflowStatusLook(project, false).isEnabled);
    Quendle::Project sample;
    // An onboarding project is titled "Sample Project" whatever its status.
    sample.projectKind = Quendle::Project::ProjectKind::onboarding;
    EXPECT_EQ(workflowStatusLook(sample, false).title, "Sample Project");

    // A pinned card shows the selected pin icon, but when the second argument is true it offers
    // unpin instead; an unavailable status shows no box.
    EXPECT_EQ(pinLook(BarrelPinStatus::available(Pin::pinned), false).image, "icPinSelected");
    EXPECT_TRUE(pinLook(BarrelPinStatus::available(Pin::pinned), false).isBoxShown);
    EXPECT_EQ(pinLook(BarrelPinStatus::available(Pin::pinned), true).image, "icUnpin");
    EXPECT_EQ(pinLook(BarrelPinStatus::available(Pin::disabled), false).image, "icPinDisabled");
    EXPECT_FALSE(pinLook(BarrelPinStatus::unavailable(), false).isBoxShown);

    Quendle::Project plain;
    plain.status = Status::active;
    const auto pinnable = BarrelPinStatus::available(Pin::canPin);
    // pinShown has three values: true when shown, false when pinning is possible but not shown,
    // and nullopt when pinning is unavailable.
    auto hover = hoverLook(plain, true, true, true, pinnable, false);
    EXPECT_TRUE(hover.settingsShown);
    EXPECT_TRUE(hover.workflowStatusShown);
    EXPECT_EQ(hover.pinShown, true);
    EXPECT_TRUE(hover.joinShown);
    EXPECT_FALSE(hover.membersShown);
    hover = hoverLook(plain, false, true, true, pinnable, false);
    EXPECT_FALSE(hover.settingsShown || hover.workflowStatusShown || hover.joinShown);
    EXPECT_EQ(hover.pinShown, false);
    EXPECT_EQ(hoverLook(plain, true, false, false, BarrelPinStatus::unavailable(), true).pinShown, std::nullopt);
    EXPECT_FALSE(hoverLook(plain, true, false, false, pinnable, true).settingsShown);
    EXPECT_FALSE(hoverLook(plain, true, false, false, pinnable, true).joinShown);

    // The menu point depends on the pin state: (48, 60) for the first case and (36, 12) for the
    // second.
    EXPECT_EQ(settingsMenuLocation(true, pinnable), QPoint(48, 60));
    EXPECT_EQ(settingsMenuLocation(false, BarrelPinStatus::unavailable()), QPoint(36, 12));
}

// A styleguide never shows the workflow status button, whether it is hovered or not.
TEST(BarrelCardLooks, StyleguideWithWorkflowStatusShowsNoStatusButton)
{
    Quendle::Styleguide styleguide;
    styleguide.status = Status::active;
    styleguide.workflowStatus = std::make_shared<Quendle::WorkflowStatus>(Quendle::Identifier("w"), "Done", nullptr);
    const auto pinnable = BarrelPinStatus::available(Pin::canPin);
    for (bool hovered : { false, true })
        EXPECT_FALSE(hoverLook(styleguide, hovered, true, true, pinnable, true).workflowStatusShown) << hovered;
}
