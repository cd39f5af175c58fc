#pragma once

#include "InspectorAssetThumbnailView.h"
#include "InspectorAssetsExportView.h"

#include <Moxary/Views/Kit/Popover.h>

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <map>
#include <memory>

class QLineEdit;
class QMenu;
class QPushButton;

namespace Quendle {
class Asset;
class Barrel;
class Layer;
} // namespace Quendle

namespace Moxary {

class Button;
class ClickTextField;
class FocusTextField;
class InspectorAssetsView;
class Label;
class NotificationObserverCollection;

// What the asset section asks its inspector to do; it downloads, renames and processes nothing
// itself.
class InspectorAssetsViewDelegate
{
public:
    virtual ~InspectorAssetsViewDelegate() = default;
    virtual void inspectorAssetsViewDownload(InspectorAssetsView& view,
        const std::shared_ptr<Quendle::Asset>& asset, std::optional<Quendle::AssetContent::Format> format) = 0;
    virtual void inspectorAssetsViewRename(InspectorAssetsView& view, const std::shared_ptr<Quendle::Asset>& asset,
        const QString& name, const std::shared_ptr<Quendle::Barrel>& barrel) = 0;
    virtual void inspectorAssetsViewResetName(InspectorAssetsView& view,
        const std::shared_ptr<Quendle::Asset>& asset, const std::shared_ptr<Quendle::Barrel>& barrel) = 0;
    virtual void inspectorAssetsViewProcess(InspectorAssetsView& view,
        const AssetsExportPanelRules::Contents& contents, const std::shared_ptr<Quendle::Asset>& asset) = 0;
    virtual void inspectorAssetsViewSelectParentLayer(InspectorAssetsView& view, const Quendle::Layer& layer) = 0;
};

// The asset section of the layer and component inspectors for one asset: its thumbnail, its
// export name (edited in place; a local rename shows the name it replaced), its size, and one
// download panel per format the platform offers, with notes on how much smaller a converted
// format is than the original.
class InspectorAssetsView : public QWidget,
                            public InspectorAssetsExportViewDelegate,
                            public InspectorAssetThumbnailViewDelegate
{
    Q_OBJECT

public:
    using Format = Quendle::AssetContent::Format;
    static inline const QString bitmapAssetHint = QStringLiteral("BitmapAsset");

    InspectorAssetsView(std::shared_ptr<Quendle::Asset> asset, std::shared_ptr<Quendle::Layer> parentLayer,
        std::shared_ptr<Quendle::Barrel> barrel, AssetImageController& images, QWidget* parent = nullptr);
    ~InspectorAssetsView() override;

    void setDelegate(InspectorAssetsViewDelegate* delegate) { m_delegate = delegate; }
    void reloadContent();

    // The asset's name in exports: its local rename in the barrel, else its display name.
    QString exportName() const;
    bool hasLocalRename() const;
    void commitNameEdit();
    void cancelNameEdit();

    // The title's settings button: the barrel's asset settings, the naming convention only while
    // the asset has no local rename.
    QMenu* makeSettingsMenu();
    // The note behind the "🧪" button of an auto-exported asset.
    void showAutoExportedNote();
    static QUrl autoExportedAssetsArticle();
    Button* settingsButton() const { return m_settingsButton; }
    // Only for an auto-exported asset.
    Button* autoExportedInformationButton() const { return m_autoExportedInformationButton; }
    Popover* autoExportedNote() const { return m_autoExportedNote; }

    InspectorAssetThumbnailView* thumbnailView() const { return m_thumbnailView; }
    FocusTextField* nameTextField() const { return m_nameTextField; }
    Label* originalNameTextField() const { return m_originalNameTextField; }
    Label* sizeTextField() const { return m_sizeTextField; }
    QWidget* baseKindHintView() const { return m_baseKindHint; }
    QWidget* bitmapAssetHintView() const { return m_bitmapHint; }
    ClickTextField* parentLayerNote() const { return m_parentLayerNote; }
    const std::map<Format, InspectorAssetsExportView*>& assetsExportViews() const { return m_exportViews; }

    void inspectorAssetsExportViewDownload(InspectorAssetsExportView& view, std::optional<Format> format) override;
    void inspectorAssetsExportViewProcess(
        InspectorAssetsExportView& view, const AssetsExportPanelRules::Contents& contents) override;
    void thumbnailViewDidLoadImage(InspectorAssetThumbnailView& view, const QImage& image) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AssetsExportPanelRules::Contents platformContents() const;
    void updateThumbnail();
    void updateNameLayout();
    void updateComparisonNotes(const AssetsExportPanelRules::Contents& contents);

    std::shared_ptr<Quendle::Asset> m_asset;
    std::shared_ptr<Quendle::Layer> m_parentLayer;
    std::shared_ptr<Quendle::Barrel> m_barrel;
    AssetImageController& m_images;
    InspectorAssetsViewDelegate* m_delegate = nullptr;
    InspectorAssetThumbnailView* m_thumbnailView;
    FocusTextField* m_nameTextField;
    QWidget* m_originalNameRow;
    Label* m_originalNameTextField;
    Label* m_sizeTextField;
    QWidget* m_baseKindHint;
    QWidget* m_bitmapHint = nullptr;
    ClickTextField* m_parentLayerNote = nullptr;
    std::map<Format, InspectorAssetsExportView*> m_exportViews;
    Button* m_settingsButton = nullptr;
    Button* m_autoExportedInformationButton = nullptr;
    QPointer<Popover> m_autoExportedNote;
    std::unique_ptr<NotificationObserverCollection> m_observers;
};

} // namespace Moxary
