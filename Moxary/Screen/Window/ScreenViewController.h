#pragma once

#include "NavigationActivity.h"

#include <Moxary/Controllers/Screens/ModelActionContext.h>
#include <Moxary/Foundation/ScopedTask.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;

namespace Quendle {
class Component;
class Layer;
class Screen;
class Snapshot;
class Version;
} // namespace Quendle

namespace Moxary {

class ScreenCanvasView;

// One screen's version on the zoomable canvas, under a toolbar of zoom and display controls. It
// loads the version's detailed snapshot and its image, and reports the layer selection upward
// through its signals; the screen window forwards them to its panes.
class ScreenViewController : public ViewController
{
    Q_OBJECT
public:
    struct Services
    {
        ModelActionContext context;
        NavigationActivity activity;
        // The file the image cache holds for an image address, none while it is not cached;
        // the default asks the snapshot cache.
        std::function<std::optional<QString>(const QUrl&)> cachedImageFile;
        // Asks the user for the folder an image download goes to; none when cancelled.
        std::function<std::optional<QString>(QWidget* parent)> chooseDownloadFolder;
        // Loads the snapshot image; the default goes through the shared image manager.
        std::function<std::shared_ptr<CancelableTask>(
            const QUrl&, QObject* context, std::function<void(const QImage&)>)>
            loadImage;
    };

    ScreenViewController(std::shared_ptr<Quendle::Screen> screen,
        std::shared_ptr<Quendle::Version> version, Services services, QObject* parent = nullptr);
    ~ScreenViewController() override;

    const std::shared_ptr<Quendle::Screen>& screen() const { return m_screen; }
    const std::shared_ptr<Quendle::Version>& version() const { return m_version; }
    ScreenCanvasView* canvas() const { return m_canvas; }
    bool isLoadingSnapshot() const { return m_isLoadingSnapshot; }

    bool canZoomIn() const;
    bool canZoomOut() const;
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    void zoomToActualSize();
    bool isGridHidden() const { return m_isGridHidden; }
    void setGridHidden(bool hidden);

    // Fetches the version's snapshot document (when it has an address) and shows it.
    void reloadSnapshot();
    // Saves the cached snapshot image into a folder the user picks.
    void downloadImage();

    // The analytics properties of a component panel opened over the canvas; computed here on
    // the GUI thread, where the model lives.
    QVariantMap componentSelectionProperties(
        const std::shared_ptr<Quendle::Component>& component, const QString& popUpOn) const;

Q_SIGNALS:
    void layerSelected(
        const std::shared_ptr<Quendle::Layer>& layer, const std::shared_ptr<Quendle::Snapshot>& snapshot);
    void layerDeselected();
    void snapshotShown();
    void snapshotFailed(const QString& message);
    void imageDownloaded(const QString& path);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void showSnapshot();
    void loadImage();
    void updateZoomControls();
    void trackComponentSelection(
        const std::shared_ptr<Quendle::Component>& component, const QString& popUpOn);

    std::shared_ptr<Quendle::Screen> m_screen;
    std::shared_ptr<Quendle::Version> m_version;
    Services m_services;
    ScreenCanvasView* m_canvas = nullptr;
    QToolButton* m_zoomOutButton = nullptr;
    QToolButton* m_zoomInButton = nullptr;
    QToolButton* m_gridButton = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    ScopedTask m_snapshotTask;
    ScopedTask m_imageTask;
    bool m_isLoadingSnapshot = false;
    bool m_isGridHidden = false;
};

} // namespace Moxary
