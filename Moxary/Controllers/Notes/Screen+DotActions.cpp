/*
 * Sends a screen's dot changes to the service and mirrors them in the loaded model. Every action
 * first resolves a path under "projects/…/screens/…" from the screen's project and identifiers,
 * and returns no request when the screen, the dot or that project is missing. Creation, color,
 * status and deletion pass the screen, dot and path to the DotActionSupport templates, with
 * ScreenUpdates as the model side. Moving is done here: the new position goes into the model
 * before anything is sent, and the old coordinates are kept for an undo closure.
 */
#include "DotActionSupport.h"
#include "Screen+DotActions.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>

namespace Moxary {

namespace {

// Only static forwards to ScreenDots under fixed names, for use as the DotActionSupport template
// argument; it holds no state.
struct ScreenUpdates
{
    static void insert(Quendle::Screen& screen, const std::shared_ptr<Quendle::Dot>& dot,
        std::size_t at, NotificationCenter& center)
    {
        ScreenDots::insert(screen, dot, at, center);
    }
    static std::optional<std::size_t> remove(Quendle::Screen& screen,
        const std::shared_ptr<Quendle::Dot>& dot, NotificationCenter& center)
    {
        return ScreenDots::remove(screen, dot, center);
    }
    static bool updateColor(const Quendle::Screen& screen, Quendle::Dot& dot,
        std::shared_ptr<Quendle::Color> color, NotificationCenter& center)
    {
        return ScreenDots::updateColor(screen, dot, std::move(color), center);
    }
    static bool updateStatus(
        const Quendle::Screen& screen, Quendle::Dot& dot, bool resolved, NotificationCenter& center)
    {
        return ScreenDots::updateStatus(screen, dot, resolved, center);
    }
};

// The start of the screen's dot paths, or nothing when its project is gone: a view may still hold
// a screen after the barrel caches were reset (sign-out, a network outage), and that must not
// stop the program.
std::optional<QString> screenPath(const Quendle::Screen& screen)
{
    // A failed cast covers both a missing barrel and a barrel that is not a Project, and both end
    // in the logged nullopt.
    const auto project = std::dynamic_pointer_cast<Quendle::Project>(screen.barrel());
    if (!project) {
        Logger::log(
            Logger::Level::error, QStringLiteral("Retrieving project data from screen failed"));
        return std::nullopt;
    }
    // Gives "projects/<project id>/screens/<screen id>", with each identifier passed through
    // segment(); the dot paths and the creation path are built on this.
    return QStringLiteral("projects/") + segment(project->identifier.rawValue)
        + QStringLiteral("/screens/") + segment(screen.identifier().rawValue);
}

QString dotPath(const QString& screenPath, const Quendle::Dot& dot)
{
    return screenPath + QStringLiteral("/dots/") + segment(dot.identifier().rawValue);
}

// The dot's path, or nothing without a screen, a dot or the screen's project.
std::optional<QString> dotPathOn(const Quendle::Screen* screen, const Quendle::Dot* dot)
{
    // Both pointers are checked first because screenPath and dotPath take references.
    if (!screen || !dot)
        return std::nullopt;
    const auto path = screenPath(*screen);
    if (!path)
        return std::nullopt;
    return dotPath(*path, *dot);
}

} // namespace

ActionRequest createDot(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Dot>& dot, ActionCallback completion,
    const ActionEnvironment& environment)
{
    if (!screen)
        return std::nullopt;
    const auto path = screenPath(*screen);
    if (!path)
        return std::nullopt;
    // Creation posts to the screen's dot collection under a "v2/" prefix, while the other actions
    // use the unprefixed path of the single dot.
    return DotActionSupport::create<ScreenUpdates>(screen, dot,
        QStringLiteral("v2/") + *path + QStringLiteral("/dots"), std::move(completion),
        environment);
}

ActionRequest updateDotColor(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Dot>& dot, std::shared_ptr<Quendle::Color> color,
    ActionCallback completion, const ActionEnvironment& environment)
{
    const auto path = dotPathOn(screen.get(), dot.get());
    if (!path)
        return std::nullopt;
    return DotActionSupport::updateColor<ScreenUpdates>(
        screen, dot, std::move(color), *path, std::move(completion), environment);
}

ActionRequest moveDot(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Dot>& dot, double x, double y, ActionCallback completion,
    const ActionEnvironment& environment)
{
    // Dots with a local identifier are refused, as are NaN or infinite coordinates, all before the
    // model is touched.
    if (!dot || dot->identifier().isLocal() || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    const auto path = dotPathOn(screen.get(), dot.get());
    if (!path)
        return std::nullopt;
    // The undo closure keeps this as a raw pointer, so the environment's notification center must
    // still exist when that closure runs.
    NotificationCenter* center = &environment.notifications();
    // Read before updatePosition so the undo can restore them: moving from (10, 20) to (30, 40)
    // keeps 10 and 20, and the undo puts the dot back there.
    const double oldX = dot->x();
    const double oldY = dot->y();
    // The model changes before anything is sent; when updatePosition reports false, nothing is
    // sent and no undo is created.
    if (!ScreenDots::updatePosition(*screen, *dot, x, y, true, *center))
        return std::nullopt;
    // Weak, so a pending request does not keep the screen alive; the closure holds the dot itself
    // strongly.
    std::weak_ptr<Quendle::Screen> weakScreen = screen;
    return sendChange(
        environment,
        { .method = "PUT",
            .path = *path,
            .parameters = QVariantMap { { QStringLiteral("x"), x }, { QStringLiteral("y"), y } } },
        [weakScreen, dot, oldX, oldY, center] {
            // Restores the old position only while the screen is still loaded; once the screen is
            // released, the closure does nothing.
            if (const auto stillLoaded = weakScreen.lock())
                ScreenDots::updatePosition(*stillLoaded, *dot, oldX, oldY, true, *center);
        },
        std::move(completion));
}

ActionRequest updateDotStatus(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Dot>& dot, bool resolved, ActionCallback completion,
    const ActionEnvironment& environment)
{
    const auto path = dotPathOn(screen.get(), dot.get());
    if (!path)
        return std::nullopt;
    return DotActionSupport::updateStatus<ScreenUpdates>(
        screen, dot, resolved, *path, std::move(completion), environment);
}

ActionRequest deleteDot(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Dot>& dot, ActionCallback completion,
    const ActionEnvironment& environment)
{
    const auto path = dotPathOn(screen.get(), dot.get());
    if (!path)
        return std::nullopt;
    return DotActionSupport::remove<ScreenUpdates>(
        screen, dot, *path, std::move(completion), environment);
}

} // namespace Moxary
