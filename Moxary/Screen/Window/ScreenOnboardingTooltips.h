#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Moxary {

// Which onboarding tip the screen view shows next and where it points. One tip at a time: the
// first step of the screen's sequence that is neither done nor dismissed and has something on
// screen to point at.
namespace ScreenOnboardingTooltips {

// What a step's tip points at.
enum class Anchor {
    none,
    addNoteButton,
    assetsView,
    firstAnnotation,
    lastScreenDot,
    highlightComponentsButton,
    versionsList,
    variantsNavigator,
    // Not a popover: the hint box above the toolbar.
    versionDiffHint,
};

// The side of the anchor the tip prefers and its width in points.
struct Geometry
{
    Qt::Edge edge = Qt::LeftEdge;
    int width = 270;
};

// What the screen view knows when it chooses.
struct Facts
{
    // Whether the shown version's creator is the signed-in user; none without a creator.
    std::optional<bool> creatorIsSignedInUser;
    bool snapshotHasAssets = false;
    // A signed-in member with a role that may download (anyone but a pawn).
    bool memberMayDownloadAssets = false;
    bool hasAnnotation = false;
    bool hasScreenDot = false;
    bool areComponentsHidden = true;
    bool hasComponents = false;
    bool isNotePopoverOpen = false;
    bool isVersionsPaneOpen = false;
    int variantCount = 0;
    int versionCount = 0;
    bool hasDeveloperAccess = false;
};

// The known steps in their order; a name outside it is never shown.
const QStringList& allSteps();
std::optional<Geometry> geometry(const QString& step);
Anchor anchor(const QString& step, const Facts& facts);

struct Choice
{
    QString step;
    Anchor anchor = Anchor::none;
};

// The first step of the sequence that is not done and finds its anchor (`locate` answers whether
// the anchor is on screen). The version-diff hint counts as found whenever its facts hold.
std::optional<Choice> next(const QStringList& sequence, const Facts& facts,
    const std::function<bool(const QString& step)>& isDone,
    const std::function<bool(Anchor)>& locate);

} // namespace ScreenOnboardingTooltips

} // namespace Moxary
