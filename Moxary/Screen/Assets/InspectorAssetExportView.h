#pragma once

#include "AssetExportRowRules.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Asset;
class AssetContent;
class Barrel;
} // namespace Quendle

namespace Moxary {

class AssetImageController;
class InspectorAssetExportView;
class NotificationObserverCollection;
class Label;
class SegmentedControl;

class InspectorAssetExportViewDelegate
{
public:
    virtual ~InspectorAssetExportViewDelegate() = default;
    virtual void inspectorAssetExportViewDidSelect(InspectorAssetExportView& view,
        Quendle::AssetContent::Format format, const std::shared_ptr<Quendle::Asset>& asset) = 0;
};

// One asset of the assets tab: a 42-point preview on a checkerboard, the export name, the size
// in the platform's unit and, when the tab asks for it, one segment per format the asset is
// offered in. The preview is read from the asset image store off the GUI thread, and read again
// whenever the store announces finished downloads.
class InspectorAssetExportView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 54;

    explicit InspectorAssetExportView(AssetImageController& images, QWidget* parent = nullptr);
    ~InspectorAssetExportView() override;

    void setDelegate(InspectorAssetExportViewDelegate* delegate) { m_delegate = delegate; }

    void configure(const std::shared_ptr<Quendle::Asset>& asset, const std::shared_ptr<Quendle::Barrel>& barrel);
    void updateSegmentedControl(bool isShown, std::optional<Quendle::AssetContent::Format> bitmapFormat,
        std::optional<Quendle::AssetContent::Format> vectorFormat);
    void loadImage();

    const std::shared_ptr<Quendle::Asset>& asset() const { return m_asset; }
    const std::optional<std::vector<Quendle::AssetContent::Format>>& formats() const { return m_formats; }
    // The format of the selected segment, none while no segment is shown or selected.
    std::optional<Quendle::AssetContent::Format> selectedFormat() const;
    const std::shared_ptr<Quendle::AssetContent>& displayedAssetContent() const { return m_displayedContent; }
    const QImage& image() const { return m_image; }
    bool isLight() const { return m_isLight; }
    Label* nameTextField() const { return m_nameTextField; }
    Label* sizeTextField() const { return m_sizeTextField; }
    SegmentedControl* segmentedControl() const { return m_segmentedControl; }
    // Where the preview image is drawn inside its 42-point square; empty without an image.
    QRectF imageRect() const;

    QSize sizeHint() const override { return { 0, rowHeight }; }

Q_SIGNALS:
    // After a read preview was stored (tests wait for it).
    void imageLoaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AssetExportRowRules::Contents platformContents() const;
    void segmentClicked(int index);
    void layoutLabels();

    AssetImageController& m_images;
    InspectorAssetExportViewDelegate* m_delegate = nullptr;
    std::shared_ptr<Quendle::Asset> m_asset;
    std::shared_ptr<Quendle::Barrel> m_barrel;
    std::optional<std::vector<Quendle::AssetContent::Format>> m_formats;
    std::shared_ptr<Quendle::AssetContent> m_displayedContent;
    QImage m_image;
    bool m_isLight = false;
    quint64 m_loadGeneration = 0;
    QString m_requestedImagePath;
    Label* m_nameTextField;
    Label* m_sizeTextField;
    SegmentedControl* m_segmentedControl;
    std::unique_ptr<NotificationObserverCollection> m_observers;
};

} // namespace Moxary
