#pragma once

#include "AssetExportRules.h"
#include "InspectorAssetExportView.h"
#include "InspectorAssetsExportView.h"

#include <Moxary/Foundation/PreviewItem.h>
#include <Moxary/Views/Preview/PreviewWindow.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <QPointer>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMimeData;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace Quendle {
class Version;
}

namespace Moxary {

class AssetImageController;
class Button;

// The assets tab of one screen version: "Download all assets" with a row per format, then a row
// per asset; selected asset rows download together, and a row dragged out carries its files.
// Files for drags live in a folder of this tab's own, removed with the tab.
class ScreenAssetsViewController : public ViewController,
                                   public InspectorAssetExportViewDelegate,
                                   public InspectorAssetsExportViewDelegate
{
    Q_OBJECT

public:
    enum class CellKind { title, assets, asset, separator };
    struct CellType
    {
        CellKind kind = CellKind::separator;
        QString title;
        AssetContentList assetContents;
        std::shared_ptr<Quendle::Asset> asset;
    };
    enum class DisplayState { none, restricted, loading, empty, table };

    // Asks the user for a destination folder; `picked` gets the path, or is not called on cancel.
    using DestinationPicker = std::function<void(
        QWidget* window, QObject* context, std::function<void(const QString&)> picked)>;

    explicit ScreenAssetsViewController(
        std::shared_ptr<Quendle::Version> version, QObject* parent = nullptr);
    ~ScreenAssetsViewController() override;

    std::shared_ptr<Quendle::Version> version() const { return m_version; }
    // The owner sets the version on display and then reloads.
    void setVersion(std::shared_ptr<Quendle::Version> version) { m_version = std::move(version); }
    void reloadAssets();
    // The title's settings button: the barrel's asset settings; none once the barrel is gone.
    QMenu* makeSettingsMenu();
    Button* settingsButton() const { return m_settingsButton; }

    const std::vector<CellType>& cellTypes() const { return m_cellTypes; }
    DisplayState displayState() const { return m_displayState; }
    AssetList selectedAssets() const;
    QString temporaryFolderPath() const { return m_temporaryFolder.path(); }

    void downloadSelectedAssets();
    void downloadAllAssets(Quendle::AssetContent::Format format);
    void exportAssets(const AssetExportRequest& request);

    // The data of a row dragged out: its files are copied into this tab's folder first, so the
    // drag never names a folder still being filled. None for rows without stored files.
    QMimeData* dragData(int row) const;

    // The quick preview of the selection (space): one selected asset pages through its files,
    // several show one file each. Items are local copies in this tab's folder; an item whose copy
    // is still being made shows its title until the copy is there.
    int numberOfPreviewItems() const;
    std::optional<PreviewItem> previewItem(int index);
    // Opens or closes the preview; false when there was nothing to show (the key is not taken).
    bool togglePreview();
    PreviewWindow* previewWindow() const { return m_preview; }

    // The export row of a table row; none for other rows.
    InspectorAssetExportView* assetExportView(int row) const;
    // The download panel of a "Download all assets" row; none for other rows.
    InspectorAssetsExportView* assetsExportView(int row) const;
    void inspectorAssetsExportViewDownload(
        InspectorAssetsExportView& view, std::optional<Quendle::AssetContent::Format> format) override;
    void inspectorAssetsExportViewProcess(
        InspectorAssetsExportView& view, const AssetsExportPanelRules::Contents& contents) override;
    // A row's format was picked: it becomes the barrel's preferred bitmap or vector format.
    void inspectorAssetExportViewDidSelect(InspectorAssetExportView& view,
        Quendle::AssetContent::Format format, const std::shared_ptr<Quendle::Asset>& asset) override;

    void setDestinationPicker(DestinationPicker picker) { m_pickDestination = std::move(picker); }
    void setImageController(AssetImageController& images) { m_images = &images; }
    // Played after an export wrote every file, when the user's preference allows; none by default.
    void setDownloadFinishedSound(std::function<void()> sound)
    {
        m_downloadFinishedSound = std::move(sound);
    }
    const std::function<void()>& downloadFinishedSound() const { return m_downloadFinishedSound; }
    // Optimises contents of one asset of the version; by default through the service, a failure
    // only logged.
    using ProcessHandler = std::function<void(const AssetsExportPanelRules::Contents& contents,
        const std::shared_ptr<Quendle::Asset>& asset, const std::shared_ptr<Quendle::Version>& version)>;
    void setProcessHandler(ProcessHandler handler) { m_processContents = std::move(handler); }
    // A format row's request: the contents go with the first asset of the snapshot that holds the
    // first of them; nothing without one.
    void processContents(const AssetsExportPanelRules::Contents& contents);

Q_SIGNALS:
    void backRequested();
    // After an export wrote every file; the count names each asset once per format.
    void assetsExported(int assetCount);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class RowsModel;

    void selectionChanged();
    std::optional<Quendle::AssetContent::Format> chosenFormat(const Quendle::Asset& asset) const;

    std::shared_ptr<Quendle::Version> m_version;
    std::vector<CellType> m_cellTypes;
    DisplayState m_displayState = DisplayState::none;
    QTemporaryDir m_temporaryFolder;
    DestinationPicker m_pickDestination;
    ProcessHandler m_processContents;
    std::function<void()> m_downloadFinishedSound;
    AssetImageController* m_images = nullptr;

    RowsModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_placeholder = nullptr;
    QPointer<QWidget> m_emptyState;
    QLabel* m_densityWarning = nullptr;
    QPushButton* m_downloadButton = nullptr;
    Button* m_settingsButton = nullptr;
    QPointer<PreviewWindow> m_preview;
    // Preview copies on their way, by destination.
    QSet<QString> m_previewCopies;
    // The selected rows as last handled: rows leaving or joining them hide or show their format
    // control.
    QSet<int> m_previousSelectedRows;
};

} // namespace Moxary
