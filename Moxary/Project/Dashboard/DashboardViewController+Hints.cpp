// What the dashboard shows above its grid besides the header and tags: the hint card, the box
// that introduces the dashboard, the bar into the project's flows, and the onboarding tooltips.

#include "DashboardViewController.h"

#include "DashboardHintRules.h"
#include "DashboardHintViewController.h"
#include "DashboardHints.h"
#include "DashboardOnboardingHintView.h"
#include "DashboardOnboardingTooltipView.h"
#include "DashboardSectionHeaderView.h"
#include "FlowAccessViewController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Dashboard/Common/WorkspaceEmptyStateHeaderView.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <Quendle/Flow.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>

#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace Moxary {

namespace {

// The one store key for the onboarding hint, so that shouldShowHint and hideHint always refer to
// the same hint.
const QString onboardingHintName = QStringLiteral("dashboardOnboarding");

QString text(const Quendle::Identifier& identifier)
{
    return QString::fromStdString(identifier.rawValue);
}

} // namespace

// Without a hints service, every controller shares the one static DashboardHints. Callers never
// need a null check, but that fallback's state is common to all of them.
DashboardHints& DashboardViewController::hints() const
{
    static DashboardHints none;
    return m_services.hints ? *m_services.hints : none;
}

QWidget* DashboardViewController::onboardingPopover() const
{
    return m_onboardingPopover;
}

// Inserts before `before` when it is in the layout, otherwise directly above the grid. Example: a
// null `before` gives -1, so the collection view's index is used. Does nothing without a vertical
// box layout.
void DashboardViewController::placeAboveGrid(QWidget* view, QWidget* before)
{
    auto* layout = viewIfLoaded() ? qobject_cast<QVBoxLayout*>(viewIfLoaded()->layout()) : nullptr;
    if (!layout)
        return;
    const int index = before ? layout->indexOf(before) : -1;
    layout->insertWidget(index < 0 ? layout->indexOf(m_collectionView) : index, view);
}

// Makes the hint view once, hidden, and then asks DashboardHintRules::onboardingHint whether and
// what to show. A shown hint returns early. A hidden one triggers updateDashboardHint, which reads
// this view's visibility.
void DashboardViewController::updateOnboardingHint()
{
    if (!viewIfLoaded() || !m_project)
        return;
    if (!m_onboardingHintView) {
        m_onboardingHintView = new DashboardOnboardingHintView(viewIfLoaded());
        m_onboardingHintView->hide();
        // If the empty-state view is null or not in the layout, the hint goes just above the grid.
        placeAboveGrid(m_onboardingHintView, m_emptyStateView);
        connect(m_onboardingHintView, &DashboardOnboardingHintView::hideClicked, this, [this] {
            hints().hideHint(onboardingHintName);
            // Dismissed for good, whatever the store answers next.
            m_onboardingHintView->hide();
            // The card choice depends on whether this hint is visible, so it is recomputed now.
            updateDashboardHint();
        });
        connect(m_onboardingHintView, &DashboardOnboardingHintView::linkClicked, this, [this] {
            const QUrl article(QStringLiteral("https://help.moxary.app/publishing/publishing-designs"));
            if (m_services.openURL)
                m_services.openURL(article);
            else
                LinkPolicy::open(article);
        });
    }
    // With no signed-in-user hook, or nobody signed in, both isSignedIn and isEligible are false.
    const auto user = m_services.signedInUser ? m_services.signedInUser() : nullptr;
    DashboardHintRules::OnboardingHintFacts facts;
    facts.isShowable = hints().shouldShowHint(onboardingHintName);
    facts.isSignedIn = user != nullptr;
    facts.isEligible = user && hints().isEligibleForOnboarding(*user);
    // A project with no screens map counts as having no screens.
    facts.hasScreens = m_project->screensByIdentifier() && !m_project->screensByIdentifier()->empty();
    facts.membership = DashboardHintRules::membership(*m_project, user.get());
    if (const auto hint = DashboardHintRules::onboardingHint(facts)) {
        m_onboardingHintView->setContent(hint->title, hint->leading, hint->link, hint->trailing);
        m_onboardingHintView->show();
        return;
    }
    m_onboardingHintView->hide();
    updateDashboardHint();
}

// Picks a card kind from facts about the project, the user and the API configuration, plus the
// onboarding hint's visibility. With no kind, the card and its holder are torn down and both
// pointers cleared, so the next call builds them afresh. Otherwise the card is built once and
// reconfigured on each call.
void DashboardViewController::updateDashboardHint()
{
    if (!viewIfLoaded() || !m_project)
        return;
    const auto user = m_services.signedInUser ? m_services.signedInUser() : nullptr;
    const auto configuration = APIConfigurationController::shared().configuration();
    auto facts = DashboardHintRules::cardFacts(*m_project, user.get(), configuration.get());
    // Correct only after updateOnboardingHint has set that view's visibility.
    facts.onboardingHintVisible = m_onboardingHintView && !m_onboardingHintView->isHidden();
    facts.onboardingEnabled = hints().isOnboardingEnabled();
    const auto kind
        = DashboardHintRules::chooseCard(facts, [this](const QString& hint) { return hints().shouldShowHint(hint); });
    if (!kind) {
        // The card may be the one reporting its dismissal: it goes once its signal has returned.
        if (m_dashboardHint)
            m_dashboardHint->deleteLater();
        if (m_dashboardHintHolder) {
            m_dashboardHintHolder->hide();
            m_dashboardHintHolder->deleteLater();
        }
        m_dashboardHint = nullptr;
        m_dashboardHintHolder = nullptr;
        return;
    }
    if (!m_dashboardHint) {
        m_dashboardHint = new DashboardHintViewController(DashboardHintViewController::Style::tip, &hints(), this);
        auto* holder = new QWidget(viewIfLoaded());
        holder->setObjectName(QStringLiteral("dashboardHintHolder"));
        auto* layout = new QVBoxLayout(holder);
        // Inset from the dashboard's sides, 12 points under the header and 16 above the tags.
        layout->setContentsMargins(95, 12, 95, 16);
        layout->addWidget(m_dashboardHint->view());
        // The card goes before the tags column, else before the onboarding hint. If neither is in
        // the layout, it goes above the grid.
        placeAboveGrid(holder, m_tagsColumn ? m_tagsColumn : m_onboardingHintView);
        m_dashboardHintHolder = holder;
        // A dismissal reruns the choice, which may show another card or tear the card down.
        connect(m_dashboardHint, &DashboardHintViewController::didHideHint, this,
            [this](const DashboardHintKind&) { updateDashboardHint(); });
        connect(m_dashboardHint, &DashboardHintViewController::actionRequested, this,
            [this](const DashboardHintKind& shown) {
                // The screen variant card opens a post. Any other card opens feedback with
                // "nestedSections" for nested sections and "tagGroups" for everything else, or
                // does nothing without a feedback hook.
                if (shown.value == DashboardHintKind::Case::screenVariant) {
                    const QUrl post(QStringLiteral("https://moxary.app/blog/screen-variants"));
                    if (m_services.openURL)
                        m_services.openURL(post);
                    else
                        LinkPolicy::open(post);
                } else if (m_services.openFeedback) {
                    m_services.openFeedback(shown.value == DashboardHintKind::Case::nestedSections
                            ? QStringLiteral("nestedSections")
                            : QStringLiteral("tagGroups"));
                }
            });
    }
    m_dashboardHint->configure(*kind);
    m_dashboardHintHolder->show();
}

// Shows the bar into the flows while any flow screen node exists, making it once and updating its
// count. A count of 0 removes it. Either way, a tooltip check is then queued.
void DashboardViewController::updateFlowAccessView()
{
    if (!viewIfLoaded() || !m_project)
        return;
    const int count = DashboardHintRules::flowScreenNodeCount(*m_project);
    if (count > 0) {
        if (!m_flowAccess) {
            m_flowAccess = new FlowAccessViewController(nullptr, this);
            placeAboveGrid(m_flowAccess->view(), m_emptyStateView);
            connect(m_flowAccess, &FlowAccessViewController::didClickAccessButton, this, [this] {
                // Always opens the first flow in the list. Nothing happens without flows or
                // without a route hook.
                const auto& flows = m_project->flows();
                const auto first = flows && !flows->empty() ? flows->front() : nullptr;
                if (first && m_services.openRoute)
                    m_services.openRoute(Route::flow(text(m_project->identifier), text(first->identifier())));
            });
        }
        m_flowAccess->numberOfScreensTextField()->setText(DashboardHintRules::flowScreenCountText(count));
    } else if (m_flowAccess) {
        m_flowAccess->deleteLater();
        // Clearing the pointer makes the next tooltip check see no flow access bar.
        m_flowAccess = nullptr;
    }
    QPointer<DashboardViewController> guard(this);
    // Queued, so the tooltip check runs after this update has returned; the guard drops it if the
    // controller is gone by then.
    QMetaObject::invokeMethod(
        this,
        [guard] {
            if (guard)
                guard->showNextOnboardingStepIfNeeded();
        },
        Qt::QueuedConnection);
}

// Does nothing while a popover is open, a step is active or the store forbids tooltips. Otherwise
// it points at the first step that is not done and has something on screen to anchor to.
void DashboardViewController::showNextOnboardingStepIfNeeded()
{
    if (!viewIfLoaded() || !m_project || m_onboardingPopover || m_activeOnboardingStep
        || !hints().mayShowDashboardTooltip())
        return;
    const auto sequence = hints().dashboardOnboardingSequence();
    if (sequence.empty())
        return;
    const auto user = m_services.signedInUser ? m_services.signedInUser() : nullptr;
    DashboardHintRules::StepFacts facts;
    facts.role = DashboardHintRules::membership(*m_project, user.get()).role;
    facts.flowScreenNodes = DashboardHintRules::flowScreenNodeCount(*m_project);
    facts.screenCount = m_project->screensByIdentifier() ? int(m_project->screensByIdentifier()->size()) : 0;
    facts.memberCount = int(m_project->members().size());
    facts.hasFlowAccessBar = m_flowAccess != nullptr;
    facts.isInSplitView = m_services.inspectorShareButton && m_services.inspectorShareButton();
    facts.hasNavigation = m_services.navigationBackButton && m_services.navigationBackButton();
    // The first visible section that is saved, expanded and not "No Section" takes the tooltips
    // about sections.
    std::optional<int> target;
    const auto& visible = visibleSections();
    // The loop stops at the first section that is neither default nor collapsed. When that section
    // is not actionable, there is no target, even if a later section would qualify.
    for (int index = 0; index < int(visible.size()); ++index) {
        const auto& section = *visible[index];
        if (section.isDefault() || section.isCollapsed)
            continue;
        if (section.actionableSectionIdentifier())
            target = visibleSectionIndex(section);
        break;
    }
    facts.hasTargetSection = target.has_value();
    // Counted over all sections, hidden ones included. A section qualifies at 10 or more screens.
    facts.hasSectionWithTenScreens = std::any_of(
        m_sections.cbegin(), m_sections.cend(), [](const auto& section) { return section->screens.size() >= 10; });

    // Steps with no anchor count as done for this call only, so nextStep moves on to the next one.
    // Nothing is stored, and the loop ends when nextStep returns nothing.
    std::set<DashboardOnboardingStep> passedOver;
    const auto isDone = [&](DashboardOnboardingStep step) { return passedOver.contains(step) || hints().isStepDone(step); };
    while (const auto step = DashboardHintRules::nextStep(sequence, isDone, facts)) {
        QWidget* anchor = nullptr;
        switch (*step) {
        case DashboardOnboardingStep::createFlow:
        case DashboardOnboardingStep::createSubsection:
            // The header's settings menu holds both the flow entries and "Add Subsection".
            if (auto* header = target ? sectionHeaderView(*target) : nullptr)
                anchor = header->sectionHeaderView()->settingsButton();
            break;
        // This step shows its own hint instead of a tooltip. It still becomes the active step,
        // which blocks further tooltips until that step is cleared.
        case DashboardOnboardingStep::integrateStorybook:
            if (m_services.showStorybookHint)
                m_services.showStorybookHint();
            m_activeOnboardingStep = *step;
            return;
        case DashboardOnboardingStep::inviteUser:
            anchor = m_services.inspectorShareButton ? m_services.inspectorShareButton() : nullptr;
            break;
        case DashboardOnboardingStep::viewFlow:
            anchor = m_flowAccess ? m_flowAccess->accessButton() : nullptr;
            break;
        case DashboardOnboardingStep::viewOrganizationWorkspace:
            anchor = m_services.navigationBackButton ? m_services.navigationBackButton() : nullptr;
            break;
        // Any other step has no anchor and is passed over.
        default:
            break;
        }
        if (!anchor) {
            passedOver.insert(*step);
            continue;
        }
        showOnboardingTooltip(*step, anchor);
        return;
    }
}

// Any popover already open is closed first. Because its destroyed signal arrives only after
// m_onboardingPopover points at the new popover, onboardingPopoverDidClose leaves the new step in
// place.
void DashboardViewController::showOnboardingTooltip(DashboardOnboardingStep step, QWidget* anchor)
{
    const auto placement = tooltipPlacement(step);
    if (m_onboardingPopover)
        m_onboardingPopover->close();
    m_onboardingPopover = nullptr;
    if (anchor && anchor->isVisible()) {
        auto* popover = new Popover(anchor->window());
        // Deleted when closed, so destroyed fires and onboardingPopoverDidClose clears the step.
        popover->setAttribute(Qt::WA_DeleteOnClose);
        auto* content = new DashboardOnboardingTooltipView(hints().guidance(step), placement.width);
        connect(content->hideButton(), &Button::clicked, this, &DashboardViewController::onboardingTooltipHideButtonClicked);
        popover->setContent(content);
        connect(popover, &QObject::destroyed, this, [this, popover] { onboardingPopoverDidClose(popover); });
        popover->showFor(anchor, placement.preferredEdge);
        m_onboardingPopover = popover;
    }
    // Recorded and reported also when there was nothing on screen to point at.
    m_activeOnboardingStep = step;
    Tracker::track(QStringLiteral("Viewed onboarding guidance"),
        { { QStringLiteral("Guide Flow Type"), QStringLiteral("Onboarding Tips") },
            { QStringLiteral("Guide Step Name"), hints().stepTitle(step) } });
}

// Only an active step is marked dismissed and tracked. Closing the popover then ends the step
// through onboardingPopoverDidClose.
void DashboardViewController::onboardingTooltipHideButtonClicked()
{
    if (const auto step = m_activeOnboardingStep) {
        hints().markStepDismissed(*step);
        hints().recordDashboardTooltipSeen();
        Tracker::track(QStringLiteral("Dismissed onboarding guidance"),
            { { QStringLiteral("Guide Flow Type"), QStringLiteral("Onboarding Tips") },
                { QStringLiteral("Guide Step Name"), hints().stepTitle(*step) } });
    }
    if (m_onboardingPopover)
        m_onboardingPopover->close();
}

// An action completes only the step now active; actions for other steps are ignored.
void DashboardViewController::onboardingActionDidHappen(DashboardOnboardingStep step)
{
    if (m_activeOnboardingStep != step)
        return;
    hints().markStepCompleted(step);
    if (m_onboardingPopover)
        m_onboardingPopover->close();
}

// The export guide shows only when the screens map exists and is empty and no preview is showing.
// Unlike the onboarding hint, a missing map here does not count as empty. The guide is made once,
// and the grid is hidden while the guide is visible.
void DashboardViewController::updateExportHintView(bool showsPreview)
{
    const auto& screens = m_project ? m_project->screensByIdentifier() : std::nullopt;
    const bool shows = screens && screens->empty() && !showsPreview;
    if (shows && !m_exportHintView) {
        DashboardHintView::Environment environment;
        const auto user = m_services.signedInUser ? m_services.signedInUser() : nullptr;
        // Each design tool of the user maps to the view's matching value. Without a user or a
        // tool, the environment's default stays.
        if (user && user->primaryDesignTool) {
            switch (*user->primaryDesignTool) {
            case Quendle::User::DesignTool::sketch:
                environment.primaryDesignTool = DashboardHintView::DesignTool::sketch;
                break;
            case Quendle::User::DesignTool::figma:
                environment.primaryDesignTool = DashboardHintView::DesignTool::figma;
                break;
            case Quendle::User::DesignTool::adobeXD:
                environment.primaryDesignTool = DashboardHintView::DesignTool::adobeXD;
                break;
            case Quendle::User::DesignTool::adobePhotoshop:
                environment.primaryDesignTool = DashboardHintView::DesignTool::adobePhotoshop;
                break;
            }
        }
        environment.isInstalled = m_services.isDesignToolInstalled;
        environment.isAppleSilicon = DashboardHintView::isAppleSiliconMachine();
        environment.hints = &hints();
        environment.openURL = m_services.openURL;
        m_exportHintView = new DashboardHintView(std::move(environment), viewIfLoaded());
        // A stretch of 1 lets the guide take the layout's spare height.
        if (auto* layout = qobject_cast<QVBoxLayout*>(viewIfLoaded()->layout()))
            layout->insertWidget(layout->indexOf(m_collectionView), m_exportHintView, 1);
    }
    if (m_exportHintView)
        m_exportHintView->setVisible(shows);
    m_collectionView->setVisible(!shows);
}

void DashboardViewController::onboardingPopoverDidClose(QWidget* popover)
{
    // Only the onboarding popover's closing ends its step; a newer one may have replaced it.
    if (m_onboardingPopover && m_onboardingPopover != popover)
        return;
    // With both cleared, the next showNextOnboardingStepIfNeeded may pick a new step.
    m_onboardingPopover = nullptr;
    m_activeOnboardingStep = std::nullopt;
}

} // namespace Moxary
