/*
 * Picks and shows the onboarding tip that is due on the screen view. onboardingFacts gathers what
 * the tip sequence needs about the version, the signed-in user, the barrel and the panes.
 * showNextOnboardingTooltip passes those facts to ScreenOnboardingTooltips::next. It then either
 * inserts a hint view at the top of the view, for the version diff step, or defers by one event
 * loop turn a popover anchored to a visible widget. m_activeOnboardingStep names the step on
 * screen so the hint's buttons can dismiss or act on it, and m_onboardingGeneration lets
 * closeOnboardingTip cancel a deferred show.
 */
#include "ScreenViewController.h"

#include "ScreenHints.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+MemberLookup.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/Inspector/LayerInspectorHintView.h>

#include <Quendle/Barrel.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/User.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/Version.h>

#include <QAbstractButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Moxary {

namespace {

const QString versionDiffStep = QStringLiteral("viewVersionDiff");
const QString connectedComponentsStep = QStringLiteral("viewConnectedComponents");
// Title of the hide button, on both the inserted hint and the popover tip.
const QString gotItTitle = QStringLiteral("OK, Got it!");

// Records that a tip was shown, under the "Onboarding Tips" flow, with the step's title as the
// step name.
void trackViewedGuidance(const QString& title)
{
    Tracker::track(QStringLiteral("Viewed onboarding guidance"),
        { { QStringLiteral("onboardingGuideFlowType"), QStringLiteral("Onboarding Tips") },
            { QStringLiteral("onboardingGuideStepName"), title } });
}

} // namespace

// Fields whose inputs are missing keep their defaults. Without a version creator, the creator flag
// stays as it was initialized; without a variant group or a screen, the counts are 0.
ScreenOnboardingTooltips::Facts ScreenViewController::onboardingFacts() const
{
    ScreenOnboardingTooltips::Facts facts;
    const auto user = signedInUserIdentifier();
    // False when nobody is signed in, even if the version has a creator.
    if (m_version && m_version->creator())
        facts.creatorIsSignedInUser = user && m_version->creator()->identifier == *user;
    const auto snapshot = m_version ? m_version->snapshot() : nullptr;
    facts.snapshotHasAssets = snapshot && snapshot->assets() && !snapshot->assets()->empty();
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    if (barrel && user) {
        const auto found = member(*barrel, *user);
        // A member without a role counts as unable to download; a role other than pawn is
        // required.
        facts.memberMayDownloadAssets
            = found && found->role && *found->role != Quendle::BarrelMember::Role::pawn;
    }
    facts.areComponentsHidden = componentHighlightMode() == ComponentHighlightMode::hideAllComponents;
    facts.hasComponents = !m_components.components.empty();
    // An unset pane query reads as closed.
    facts.isVersionsPaneOpen = m_services.isVersionsPaneOpen && m_services.isVersionsPaneOpen();
    const auto group = m_screen ? m_screen->variantGroup() : nullptr;
    facts.variantCount = group ? static_cast<int>(group->screens.size()) : 0;
    facts.versionCount = m_screen ? static_cast<int>(m_screen->versionCount()) : 0;
    facts.hasDeveloperAccess = hasDeveloperAccess();
    // The notes and their popovers are the notes area's; it answers their anchors.
    facts.hasAnnotation = true;
    facts.hasScreenDot = true;
    return facts;
}

QWidget* ScreenViewController::onboardingAnchor(ScreenOnboardingTooltips::Anchor anchor) const
{
    using Anchor = ScreenOnboardingTooltips::Anchor;
    QWidget* widget = nullptr;
    // The highlight button belongs to this view. Every other anchor is asked of the service, and
    // none is found when the service is unset.
    if (anchor == Anchor::highlightComponentsButton)
        widget = m_highlightButton;
    else if (m_services.onboardingAnchor)
        widget = m_services.onboardingAnchor(anchor);
    // A hidden widget counts as no anchor. As a result, next() skips steps whose anchor is not on
    // screen, and no tip is pointed at an invisible widget.
    return widget && widget->isVisible() ? widget : nullptr;
}

void ScreenViewController::closeOnboardingTip()
{
    // Bumping the generation turns any show queued by showNextOnboardingTooltip into a no-op.
    ++m_onboardingGeneration;
    if (m_onboardingPopover) {
        // Closed by the view, not by the user: the step stays until the caller decides.
        m_onboardingPopover->disconnect(this);
        m_onboardingPopover->close();
    }
    m_onboardingPopover = nullptr;
    // The version diff hint is only hidden here; showVersionDiffHint deletes the old one before
    // inserting a new one.
    if (m_versionDiffHint)
        m_versionDiffHint->hide();
    m_activeOnboardingStep.reset();
}

void ScreenViewController::showNextOnboardingTooltip()
{
    const auto hints = m_services.hints;
    // With no hints service, no view, or the hints refusing a screen tooltip now, any tip on
    // screen is taken down.
    if (!hints || !isViewLoaded() || !hints->canShowScreenTooltip()) {
        closeOnboardingTip();
        return;
    }
    // A step is skipped when it is completed or dismissed, or when its anchor is not visible.
    // choice is empty when nothing in the sequence is left.
    const auto choice = ScreenOnboardingTooltips::next(
        hints->screenOnboardingSequence(), onboardingFacts(),
        [hints](const QString& step) { return hints->isStepCompleted(step) || hints->isStepDismissed(step); },
        [this](ScreenOnboardingTooltips::Anchor anchor) { return onboardingAnchor(anchor) != nullptr; });
    // The tip on screen is the one due: it stays, and is not counted as seen twice.
    const bool isShowing = (m_onboardingPopover && m_onboardingPopover->isVisible())
        || (m_versionDiffHint && m_versionDiffHint->isVisible());
    if (choice && isShowing && m_activeOnboardingStep == choice->step)
        return;
    // Any other tip goes first, also when nothing is due.
    closeOnboardingTip();
    if (!choice)
        return;
    // The version diff hint lives in the view's layout rather than in a popover, so it is shown at
    // once.
    if (choice->anchor == ScreenOnboardingTooltips::Anchor::versionDiffHint) {
        showVersionDiffHint(choice->step);
        return;
    }
    // Held weakly: if the anchor is deleted before the deferred call runs, showOnboardingTooltip
    // gets null and presentHintPopover shows nothing.
    QPointer<QWidget> anchor = onboardingAnchor(choice->anchor);
    // The queued call shows the tip only if no close or later choice bumped the generation
    // meanwhile. For example, generation 4 is captured, a closeOnboardingTip makes it 5, and the
    // call then returns.
    const int generation = m_onboardingGeneration;
    QTimer::singleShot(0, this, [this, step = choice->step, anchor, generation] {
        if (generation == m_onboardingGeneration)
            showOnboardingTooltip(step, anchor);
    });
}

void ScreenViewController::showVersionDiffHint(const QString& step)
{
    // Needs the view's top layout to be a QVBoxLayout, as loadView builds it; otherwise nothing is
    // shown and the active step stays cleared.
    QWidget* view = viewIfLoaded();
    auto* layout = view ? qobject_cast<QVBoxLayout*>(view->layout()) : nullptr;
    if (!layout)
        return;
    // Deleting through the QPointer is a no-op when there is no earlier hint.
    delete m_versionDiffHint.data();
    LayerInspectorHintView::Content content;
    // m_services.hints is used unchecked here; showNextOnboardingTooltip has checked it before
    // calling.
    content.description = m_services.hints->stepMessage(step);
    content.showsLearnMore = true;
    content.hideTitle = gotItTitle;
    auto* hint = new LayerInspectorHintView(content, view);
    hint->setObjectName(QStringLiteral("versionDiffHint"));
    // The dismiss and learn-more buttons are wired only if the hint view made them.
    if (hint->hideButton())
        connect(hint->hideButton(), &QAbstractButton::clicked, this, &ScreenViewController::dismissOnboardingTip);
    if (hint->learnMoreButton())
        connect(hint->learnMoreButton(), &QAbstractButton::clicked, this,
            &ScreenViewController::performOnboardingTipAction);
    // Index 0 puts the hint above the toolbar, at the very top of the view.
    layout->insertWidget(0, hint);
    m_versionDiffHint = hint;
    m_activeOnboardingStep = step;
    trackViewedGuidance(m_services.hints->stepTitle(step));
}

void ScreenViewController::showOnboardingTooltip(const QString& step, QWidget* anchor)
{
    // A step without popover geometry shows nothing and leaves the active step as it was.
    const auto geometry = ScreenOnboardingTooltips::geometry(step);
    if (!geometry)
        return;
    closeOnboardingTip();
    LayerInspectorHintView::Content content;
    // Without hints the tip has no text but is still shown.
    content.description = m_services.hints ? m_services.hints->stepMessage(step) : QString();
    content.hideTitle = gotItTitle;
    // Only the connected components step gets an action button, titled "Learn more".
    if (step == connectedComponentsStep)
        content.actionTitle = QStringLiteral("Learn more");
    // Created without a parent: the popover takes it, or it is deleted below when no popover
    // appears.
    auto* hint = new LayerInspectorHintView(content);
    hint->setObjectName(QStringLiteral("onboardingTip"));
    if (hint->hideButton())
        connect(hint->hideButton(), &QAbstractButton::clicked, this, &ScreenViewController::dismissOnboardingTip);
    if (hint->actionButton())
        connect(hint->actionButton(), &QAbstractButton::clicked, this,
            &ScreenViewController::performOnboardingTipAction);
    // Null when the anchor has gone or been hidden by now.
    m_onboardingPopover = presentHintPopover(hint, anchor, geometry->edge, geometry->width);
    if (m_onboardingPopover) {
        m_onboardingPopover->setObjectName(QStringLiteral("onboardingPopover"));
        // A click outside closes the tip; the step is no longer shown.
        connect(m_onboardingPopover, &Popover::closedByUser, this, [this] {
            m_onboardingPopover = nullptr;
            m_activeOnboardingStep.reset();
        });
    } else {
        delete hint;
    }
    // Also without a popover (its anchor went away meanwhile) the step counts as shown.
    m_activeOnboardingStep = step;
    trackViewedGuidance(m_services.hints ? m_services.hints->stepTitle(step) : step);
    // True only when the step shown is createAnnotation; any other tip shown here clears it.
    m_recentlyDisplayedAnnotationTooltip = step == QLatin1String("createAnnotation");
}

// Shows the note kind tip beside the given anchor, outside the screen tip sequence. It appears
// only when onboarding is enabled, the step is neither completed nor dismissed, and the signed-in
// user created this version.
void ScreenViewController::showToggleNoteKindTooltipIfNeeded(QWidget* anchor)
{
    const QString step = QStringLiteral("toggleNoteKind");
    const auto& hints = m_services.hints;
    if (!hints || !anchor || !hints->isOnboardingEnabled() || hints->isStepCompleted(step)
        || hints->isStepDismissed(step))
        return;
    const auto user = signedInUserIdentifier();
    if (!m_version || !m_version->creator() || !user || m_version->creator()->identifier != *user)
        return;
    showOnboardingTooltip(step, anchor);
}

Popover* ScreenViewController::presentHintPopover(QWidget* content, QWidget* anchor, Qt::Edge edge, int width)
{
    // Returns null and leaves content to the caller when there is no content or no visible anchor.
    if (!anchor || !anchor->isVisible() || !content)
        return nullptr;
    content->setFixedWidth(width);
    // The popover is parented to the anchor's window and deleted on close.
    auto* popover = new Popover(anchor->window());
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setContent(content);
    popover->showFor(anchor, edge);
    return popover;
}

} // namespace Moxary
