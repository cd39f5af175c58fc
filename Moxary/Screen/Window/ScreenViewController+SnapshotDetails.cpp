/*
 * Loads the data around the snapshot that the screen view shows, and keeps the canvas position per
 * project. fetchAssetsURL leads to fetchAssets, while fetchVirtualComponents runs alongside. Each
 * fetch first drops its earlier request and marks its loading step stopped, then marks the step
 * running only once a new request exists, so the navigation's timing ends when no step runs.
 * Completions capture a QPointer to the view because replies can arrive after it is gone, and they
 * treat a cancelled error as already accounted for. The scroll position is saved on disappearing
 * and restored on appearing.
 */
#include "ScreenViewController.h"

#include <Moxary/Controllers/Components/Project+ComponentStatisticsActions.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Screens/Version+Assets.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>

#include <Quendle/Asset.h>
#include <Quendle/Layer.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>

#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QUrl>

namespace Moxary {

namespace {

// Begins the loading bar and gives back its one end: later calls of the end do nothing, so a
// request that reports twice (or a view that ends it for a request that never went) keeps the
// count right.
std::function<void()> beginActivity(const NavigationActivity& activity)
{
    // The loading bar starts at once, before any request is made.
    if (activity.begin)
        activity.begin();
    // One flag is shared by every copy of the returned function. fetchAssets, for one, holds
    // copies in the network callback and in its early returns; whichever runs first ends the
    // activity, and later calls do nothing.
    auto ended = std::make_shared<bool>(false);
    return [end = activity.end, ended] {
        if (*ended)
            return;
        *ended = true;
        if (end)
            end();
    };
}

// Null when there is no screen or when its barrel is not a Project.
std::shared_ptr<Quendle::Project> projectOf(const std::shared_ptr<Quendle::Screen>& screen)
{
    return screen ? std::dynamic_pointer_cast<Quendle::Project>(screen->barrel()) : nullptr;
}

using Assets = std::vector<std::shared_ptr<Quendle::Asset>>;

} // namespace

void ScreenViewController::fetchVirtualComponents()
{
    // Drops the earlier request, whose completion then sees a cancelled error and leaves the step
    // timing alone.
    m_virtualComponentsTask = ScopedTask();
    // Marked stopped before the checks, so an early return leaves no step running.
    loadingDidChange(PerformanceTransactions::ScreenStep::virtualComponents, false);
    const auto project = projectOf(m_screen);
    // Only a version the service holds the design document of has virtual components there.
    if (!project || project->identifier.rawValue.empty() || !m_version || !m_version->snapshotURL())
        return;
    // The activity begins only once the checks pass. The completion or the missing-task branch
    // below ends it.
    const auto end = beginActivity(m_services.activity);
    const ModelActionEnvironment environment { m_services.context.network(), m_services.context.notifications(), nullptr };
    const QPointer<ScreenViewController> guard(this);
    auto task = ComponentStatisticsActions::fetchVirtualComponents(project, m_screen->identifier(),
        m_version->identifier(), environment, [end, guard](const std::optional<Error>& error) {
            // Ends the activity on every reply, cancelled ones included.
            end();
            // A cancelled request was replaced or dropped by the view, which timed that itself.
            if (guard && !(error && error->isCancelled()))
                guard->loadingDidChange(PerformanceTransactions::ScreenStep::virtualComponents, false);
            if (error && !error->isCancelled())
                Logger::log(Logger::Level::error, QStringLiteral("Fetching virtual components failed"), *error);
        });
    if (!task) {
        // No request was made, so the activity ends here; a later call of end from the completion
        // would do nothing.
        end();
        return;
    }
    m_virtualComponentsTask = ScopedTask(std::move(task));
    loadingDidChange(PerformanceTransactions::ScreenStep::virtualComponents, true);
}

void ScreenViewController::fetchAssetsURL()
{
    m_assetsURLTask = ScopedTask();
    loadingDidChange(PerformanceTransactions::ScreenStep::assetsURL, false);
    // Assets are fetched only for users with developer access, and only when there is a version to
    // fetch them for.
    if (!m_version || !hasDeveloperAccess())
        return;
    // A version that already has its address skips the request and goes straight to the assets.
    if (m_version->assetsURLString) {
        fetchAssets();
        return;
    }
    const QPointer<ScreenViewController> guard(this);
    // run gives no request when nothing was started; the step is then never marked running.
    const auto request = m_services.activity.run(
        [version = m_version, context = m_services.context](ActionCompletion completion) {
            return Moxary::fetchAssetsURL(version, std::move(completion), context);
        },
        [guard](const std::optional<Error>& error) {
            if (!guard)
                return;
            if (error) {
                // A failed request stops the step and is logged. A cancelled one was already
                // accounted for by whoever replaced it.
                if (!error->isCancelled()) {
                    guard->loadingDidChange(PerformanceTransactions::ScreenStep::assetsURL, false);
                    Logger::log(Logger::Level::error, QStringLiteral("Fetching screen assets URL failed"), *error);
                }
                return;
            }
            // The assets request starts before this step stops, so the navigation runs on through
            // it.
            guard->fetchAssets();
            guard->loadingDidChange(PerformanceTransactions::ScreenStep::assetsURL, false);
        });
    if (request) {
        m_assetsURLTask = ScopedTask(*request);
        loadingDidChange(PerformanceTransactions::ScreenStep::assetsURL, true);
    }
}

void ScreenViewController::fetchAssets()
{
    m_assetsTask = ScopedTask();
    loadingDidChange(PerformanceTransactions::ScreenStep::assets, false);
    // Nothing is asked for once the version holds its optimized assets.
    if (!m_version || m_version->areOptimizedAssetsFetched)
        return;
    const auto end = beginActivity(m_services.activity);
    const auto& stored = m_version->assetsURLString;
    // Without an address there is nothing to fetch, and the activity begun above ends at once.
    if (!stored) {
        end();
        return;
    }
    const QString text = QString::fromStdString(*stored);
    const QUrl address(text, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    // Only a web address is asked for; an empty one means the version has no assets, any other
    // is tried again on the next load.
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        if (text.isEmpty())
            m_version->areOptimizedAssetsFetched = true;
        end();
        return;
    }
    // Held weakly, so the pending request does not keep the version alive; handleAssetsResponse
    // receives it in that form.
    const std::weak_ptr<Quendle::Version> version = m_version;
    const auto context = m_services.context;
    const QPointer<ScreenViewController> guard(this);
    // The full address, percent-encoded, is sent as the request path.
    NetworkClient::RequestDescription description { .path = address.toString(QUrl::FullyEncoded) };
    auto request = context.network().send<Assets>(description, modelValueDecoder<Assets>(QStringLiteral("Assets")),
        nullptr, [version, context, end, guard](NetworkResult<Assets> result) {
            // The network result, an error or an asset list, becomes the outcome that
            // handleAssetsResponse takes.
            AssetsOutcome outcome = std::holds_alternative<Error>(result) ? AssetsOutcome(std::get<Error>(result))
                                                                          : AssetsOutcome(std::get<Assets>(result));
            handleAssetsResponse(
                outcome, version,
                [end, guard](const std::optional<Error>& error) {
                    end();
                    // A cancelled request was replaced or dropped by the view, which timed that itself.
                    if (guard && !(error && error->isCancelled()))
                        guard->loadingDidChange(PerformanceTransactions::ScreenStep::assets, false);
                    if (error && !error->isCancelled())
                        Logger::log(Logger::Level::error, QStringLiteral("Fetching screen assets failed"), *error);
                },
                context);
        });
    // Kept in m_assetsTask so that the next call of this method drops it.
    m_assetsTask = ScopedTask(std::move(request));
    loadingDidChange(PerformanceTransactions::ScreenStep::assets, true);
}

void ScreenViewController::fetchComponentStatistics(const std::shared_ptr<Quendle::Layer>& layer)
{
    const auto project = projectOf(m_screen);
    // Only for a layer of a screen whose barrel is a Project.
    if (!layer || !project)
        return;
    const auto* instance = m_components.componentLayersByLayerIdentifier.find(layer->identifier);
    // A layer that is not an instance of a screen component needs no statistics.
    if (!instance)
        return;
    const ModelActionEnvironment environment { m_services.context.network(), m_services.context.notifications(), this };
    // A real component is asked for as itself, a virtual one by its identifier; a virtual
    // component without an identifier is skipped.
    if (const auto& component = instance->componentKind.component()) {
        ComponentStatisticsActions::fetchComponentStatistics(project, { component }, component, environment,
            [](const std::optional<Error>& error) {
                // Results are not awaited here; only failures other than cancellation are logged.
                if (error && !error->isCancelled())
                    Logger::log(Logger::Level::error, QStringLiteral("Fetching component statistics failed"), *error);
            });
        return;
    }
    const auto* virtualComponent = instance->componentKind.virtualComponent();
    if (!virtualComponent || !virtualComponent->identifier)
        return;
    ComponentStatisticsActions::fetchVirtualComponentStatistics(project, { *virtualComponent->identifier },
        virtualComponent->identifier, environment, [](const std::optional<Error>& error) {
            if (error && !error->isCancelled())
                Logger::log(Logger::Level::error, QStringLiteral("Fetching virtual component statistics failed"), *error);
        });
}

QHash<QString, QRectF>& ScreenViewController::visibleRectByProjectIdentifier()
{
    // One map for the whole process, shared by every screen view and keyed by project identifier,
    // so all screens of a project share one stored position.
    static QHash<QString, QRectF> rects;
    return rects;
}

void ScreenViewController::viewDidAppear()
{
    const auto project = projectOf(m_screen);
    if (!project || !m_canvas)
        return;
    const QString identifier = QString::fromStdString(project->identifier.rawValue);
    // The viewport takes its size with the layout that follows the showing.
    QMetaObject::invokeMethod(
        this,
        [this, identifier] {
            // Looked up when the queued call runs, which is dropped if this view is destroyed
            // first. A project with no stored entry leaves the canvas where it is.
            const auto stored = visibleRectByProjectIdentifier().constFind(identifier);
            if (m_canvas && stored != visibleRectByProjectIdentifier().constEnd())
                m_canvas->scrollToDocumentPoint(stored->topLeft());
        },
        Qt::QueuedConnection);
}

void ScreenViewController::viewDidDisappear()
{
    const auto project = projectOf(m_screen);
    if (!project || !m_canvas)
        return;
    // An invalid rectangle is not stored, leaving the project's earlier entry in place. Otherwise
    // the last screen of the project to disappear sets the position at which all its screens
    // reopen.
    const QRectF visible = m_canvas->visibleDocumentRect();
    if (visible.isValid())
        visibleRectByProjectIdentifier().insert(QString::fromStdString(project->identifier.rawValue), visible);
}

// Announces a layer picked from a component's variants without selecting it on the canvas. The
// earlier selection and highlight are cleared and their listeners told first. The layer is then
// remembered only by its design-tool identifier, so the next showSnapshot selects the matching
// layer.
void ScreenViewController::selectLayerFromComponentVariant(
    const std::shared_ptr<Quendle::Layer>& layer, const std::shared_ptr<Quendle::Component>& component)
{
    if (!m_canvas || !layer)
        return;
    auto* layers = m_canvas->layersView();
    layers->setSelectedLayer(nullptr);
    m_selectedLayerSourceIdentifier.reset();
    layers->highlightComponentLayers(std::nullopt);
    Q_EMIT componentSelectionCleared();
    m_selectedLayerSourceIdentifier = layer->sourceIdentifier;
    Q_EMIT componentLayerSelected(layer, m_canvas->snapshot(), component);
}

} // namespace Moxary
