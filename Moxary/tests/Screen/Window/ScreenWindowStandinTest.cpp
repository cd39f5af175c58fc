// The whole screen window against the stand-in's demo workspace: the "Checkout Summary" screen of
// the "Checkout Flow" project with its detailed snapshot, the window's commands and an onboarding
// tip. MOXARY_SCREEN_WINDOW_PNG names a file that receives a picture of the window with its
// commands menu and the tip.

#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotImageLayer.h>
#include <Moxary/Screen/Window/ScreenHints.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/Screen/Window/ScreenTitleView.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/tests/Controllers/Notes/ActionStandinTest.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>

#include <gtest/gtest.h>

#include <QMenu>
#include <QPainter>
#include <QToolButton>

using namespace Moxary;
using Moxary::Testing::waitUntil;

namespace {

// Identifiers of the seeded project, screen and version; the version is read from the server by
// the last of these, while the cart below uses an identifier of its own and has no version.
const QString checkoutProject = QStringLiteral("5f1a00000000000000000c02");
const QString checkoutScreen = QStringLiteral("5f1a00000000000000000d41");
const QString detailedVersion = QStringLiteral("5f1a00000000000000000e42");

// Offers one tip, the versions list's, whenever asked.
class VersionsTipHints : public ScreenHints
{
public:
    // No general hint is ever due; only the onboarding sequence below offers a tip.
    bool shouldShowHint(const QString&) const override { return false; }
    void incrementDisplayCount(const QString&) override { }
    void hideHint(const QString&) override { }
    // Completing or dismissing a step records nothing, so the one step stays on offer however
    // often it is shown.
    void markStepCompleted(const QString&, bool) override { }
    void markStepDismissed(const QString&) override { }
    void markScreenTooltipSeen() override { }
    // A one-step sequence whose step name the test later expects as the active onboarding step.
    QStringList screenOnboardingSequence() const override { return { QStringLiteral("viewOldVersion") }; }
    bool canShowScreenTooltip() const override { return true; }
    QString stepMessage(const QString&) const override
    {
        return QStringLiteral("Every version of the screen is here: pick one to see it on the canvas.");
    }
};

// Reuses ActionStandinTest's server, client and notification center, which the services below hand
// to the screen view.
class ScreenWindowStandinTest : public Testing::Notes::ActionStandinTest
{
};

TEST_F(ScreenWindowStandinTest, TheWindowShowsTheSeededScreenWithItsCommandsAndTip)
{
    // Reads the stored JSON of the seeded version and decodes it; the ASSERT stops the test if
    // decoding gives no version.
    const QByteArray json = server.record(QStringLiteral("version"), detailedVersion);
    const auto version = Quendle::decodeJson<std::shared_ptr<Quendle::Version>>(
        std::string_view(json.constData(), static_cast<std::size_t>(json.size())));
    ASSERT_TRUE(version);
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Quendle::Identifier(checkoutProject.toStdString());
    auto summary = Quendle::Screen::make(Quendle::Identifier(checkoutScreen.toStdString()), "Checkout Summary", "",
        version, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    auto cart = Quendle::Screen::make(Quendle::Identifier("5f1a00000000000000000d03"), "Cart", "", nullptr,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    for (const auto& screen : { summary, cart })
        screen->setBarrel(project);
    // Both screens must be in the project map for the window to resolve them, even though the cart
    // has no version to load.
    project->setScreensByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> {
        { summary->identifier(), summary }, { cart->identifier(), cart } });

    ScreenSplitViewController::Services services;
    // Handing over the fixture's client and center lets the screen view load the snapshot from the
    // seeded workspace.
    services.screenView.context.client = client.get();
    services.screenView.context.center = &center;
    services.screenView.componentCandidates = [] { return ComponentCandidates {}; };
    services.screenView.hasDeveloperAccess = [] { return true; };
    services.screenView.hints = std::make_shared<VersionsTipHints>();
    // Summary is last in the order Cart, Summary, so previous is available and next is not.
    ScreenSplitViewController window(project, ScreenList { cart, summary }, summary->identifier(),
        std::make_shared<ScreenStack>(), std::move(services));
    window.view()->resize(1280, 760);
    window.view()->show();

    auto* screenView = window.screenViewController();
    // Polls until loading ends and the snapshot has at least one flattened layer; the command
    // checks below depend on a loaded snapshot.
    ASSERT_TRUE(waitUntil([&] {
        const auto snapshot = screenView->canvas()->snapshot();
        return !screenView->isLoadingSnapshot() && snapshot && snapshot->flattenedLayers()
            && !snapshot->flattenedLayers()->empty();
    }));
    EXPECT_EQ(window.titleView()->title(), "Checkout Summary");
    EXPECT_TRUE(window.canShowPrevious());
    EXPECT_FALSE(window.canShowNext());
    EXPECT_TRUE(window.validateCommand(ScreenSplitViewController::Command::zoomToFit));
    // Unlike the single-shape snapshots elsewhere, this snapshot enables the screenGrid command.
    EXPECT_TRUE(window.validateCommand(ScreenSplitViewController::Command::screenGrid));
    EXPECT_FALSE(window.validateCommand(ScreenSplitViewController::Command::zoomToSelection));

    // The versions tip waits for the pane; opening it brings the tip to its edge.
    EXPECT_EQ(screenView->onboardingPopover(), nullptr);
    // The versions button shows while the pane is collapsed; performing the versions command opens
    // the pane and hides the button.
    ASSERT_TRUE(screenView->versionsButton()->isVisible());
    window.performCommand(ScreenSplitViewController::Command::versions);
    EXPECT_FALSE(screenView->versionsButton()->isVisible());
    // The tip is asked for only after the pane opens, and its popover appears asynchronously,
    // anchored at the right edge.
    screenView->showNextOnboardingTooltip();
    ASSERT_TRUE(waitUntil([&] { return screenView->onboardingPopover() != nullptr; }));
    EXPECT_EQ(screenView->onboardingPopover()->edge(), Qt::RightEdge);
    EXPECT_EQ(screenView->activeOnboardingStep(), QStringLiteral("viewOldVersion"));

    if (const QByteArray path = qgetenv("MOXARY_SCREEN_WINDOW_PNG"); !path.isEmpty()) {
        // The image comes from the stand-in's files; the picture waits for it when it can.
        waitUntil([&] { return !screenView->canvas()->imageLayer()->displayedImage().isNull(); }, 5'000);
        screenView->zoomToFit();
        Testing::drainEvents();
        QImage picture = window.view()->grab().toImage();
        // The tip and the menu are separate windows that the view's grab leaves out, so both are
        // painted onto the picture by hand.
        QPainter painter(&picture);
        Popover* tip = screenView->onboardingPopover();
        // The tip's global position is mapped into the view's coordinates to place its grab.
        painter.drawPixmap(window.view()->mapFromGlobal(tip->pos()), tip->grab());
        QMenu* menu = window.commandsMenu();
        // The menu's parent widget is taken as the button it drops from.
        QWidget* button = menu->parentWidget();
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        Testing::drainEvents();
        // Drawn under its button, wherever the small offscreen desktop put it.
        const QPoint below = button->mapTo(window.view(), QPoint(button->width(), button->height()));
        // The button's bottom-right corner minus the menu's width lines the menu's right edge up
        // with the button's.
        painter.drawPixmap(below - QPoint(menu->width(), 0), menu->grab());
        menu->hide();
        // The painter must end before the image is saved.
        painter.end();
        picture.save(QString::fromLocal8Bit(path));
    }
}

} // namespace
