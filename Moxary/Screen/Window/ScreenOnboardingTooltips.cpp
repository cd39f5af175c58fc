/*
 * Decides which onboarding tooltip the screen view shows next and how it is placed. allSteps is
 * the closed set of known step names; geometry gives a step's edge and width, and anchor maps a
 * step plus the current facts to the element it would point at. next walks a sequence in order and
 * returns the first step that is not done and whose anchor both applies and can be found on
 * screen.
 */
#include "ScreenOnboardingTooltips.h"

namespace Moxary::ScreenOnboardingTooltips {

const QStringList& allSteps()
{
    // Names outside this list get no geometry and are skipped by next.
    static const QStringList steps { QStringLiteral("createAnnotation"),
        QStringLiteral("createComment"), QStringLiteral("createFlow"),
        QStringLiteral("createSection"), QStringLiteral("createSubsection"),
        QStringLiteral("downloadAssets"), QStringLiteral("filteredByTag"),
        QStringLiteral("inspectLayer"), QStringLiteral("integrateStorybook"),
        QStringLiteral("inviteUser"), QStringLiteral("taggedScreen"),
        QStringLiteral("toggleNoteKind"), QStringLiteral("viewAnnotation"),
        QStringLiteral("viewComment"), QStringLiteral("viewConnectedComponents"),
        QStringLiteral("viewFlow"), QStringLiteral("viewOldVersion"),
        QStringLiteral("viewOrganizationWorkspace"), QStringLiteral("viewScreen"),
        QStringLiteral("viewScreenVariant"), QStringLiteral("viewVersionDiff") };
    return steps;
}

// Unknown steps yield no value; any known step not named below falls to the left edge at 270. For
// example, "inviteUser" gives the left edge at 220, and "createFlow" gives the default.
std::optional<Geometry> geometry(const QString& step)
{
    if (!allSteps().contains(step))
        return std::nullopt;
    if (step == QLatin1String("createComment") || step == QLatin1String("inspectLayer"))
        return Geometry { Qt::TopEdge, 270 };
    if (step == QLatin1String("toggleNoteKind") || step == QLatin1String("viewConnectedComponents"))
        return Geometry { Qt::TopEdge, 250 };
    if (step == QLatin1String("inviteUser"))
        return Geometry { Qt::LeftEdge, 220 };
    if (step == QLatin1String("viewFlow") || step == QLatin1String("viewOldVersion"))
        return Geometry { Qt::RightEdge, 270 };
    if (step == QLatin1String("viewOrganizationWorkspace") || step == QLatin1String("viewScreenVariant"))
        return Geometry { Qt::BottomEdge, 270 };
    if (step == QLatin1String("viewScreen"))
        return Geometry { Qt::TopEdge, 190 };
    return Geometry { Qt::LeftEdge, 270 };
}

Anchor anchor(const QString& step, const Facts& facts)
{
    // "createAnnotation" needs the creator to be known and to be the signed-in user, and
    // "createComment" needs it known and different; while it is unknown, neither step applies.
    if (step == QLatin1String("createAnnotation"))
        return facts.creatorIsSignedInUser.value_or(false) ? Anchor::addNoteButton : Anchor::none;
    if (step == QLatin1String("createComment"))
        return facts.creatorIsSignedInUser && !*facts.creatorIsSignedInUser ? Anchor::addNoteButton
                                                                             : Anchor::none;
    if (step == QLatin1String("downloadAssets"))
        return facts.snapshotHasAssets && facts.memberMayDownloadAssets ? Anchor::assetsView : Anchor::none;
    if (step == QLatin1String("viewAnnotation"))
        return facts.hasAnnotation ? Anchor::firstAnnotation : Anchor::none;
    if (step == QLatin1String("viewComment"))
        return facts.hasScreenDot ? Anchor::lastScreenDot : Anchor::none;
    if (step == QLatin1String("viewConnectedComponents"))
        return facts.areComponentsHidden && facts.hasComponents && !facts.isNotePopoverOpen
            ? Anchor::highlightComponentsButton
            : Anchor::none;
    if (step == QLatin1String("viewOldVersion"))
        return facts.isVersionsPaneOpen ? Anchor::versionsList : Anchor::none;
    // For example, 2 variants give the navigator and 1 gives none; the version diff below needs at
    // least 2 versions plus developer access.
    if (step == QLatin1String("viewScreenVariant"))
        return facts.variantCount >= 2 ? Anchor::variantsNavigator : Anchor::none;
    if (step == QLatin1String("viewVersionDiff"))
        return facts.versionCount > 1 && facts.hasDeveloperAccess ? Anchor::versionDiffHint : Anchor::none;
    return Anchor::none;
}

std::optional<Choice> next(const QStringList& sequence, const Facts& facts,
    const std::function<bool(const QString& step)>& isDone, const std::function<bool(Anchor)>& locate)
{
    for (const QString& step : sequence) {
        // A missing isDone treats every step as not done.
        if (!allSteps().contains(step) || (isDone && isDone(step)))
            continue;
        const Anchor found = anchor(step, facts);
        if (found == Anchor::none)
            continue;
        // The version diff hint is chosen without asking locate. Every other anchor must be
        // located, so with no locate only that step can be returned; a step whose anchor cannot be
        // found lets a later step in the sequence be chosen.
        if (found == Anchor::versionDiffHint || (locate && locate(found)))
            return Choice { step, found };
    }
    return std::nullopt;
}

} // namespace Moxary::ScreenOnboardingTooltips
