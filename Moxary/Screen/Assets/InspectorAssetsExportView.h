#pragma once

#include "AssetsExportPanelRules.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace Quendle {
class Barrel;
}

namespace Moxary {

class AssetImageController;
class Button;
class ClickTextField;
class InspectorAssetsExportView;
class Label;
class NotificationObserverCollection;
class ProgressIndicator;

class InspectorAssetsExportViewDelegate
{
public:
    virtual ~InspectorAssetsExportViewDelegate() = default;
    virtual void inspectorAssetsExportViewDownload(
        InspectorAssetsExportView& view, std::optional<Quendle::AssetContent::Format> format) = 0;
    // The files whose optimisation failed, to be processed again.
    virtual void inspectorAssetsExportViewProcess(
        InspectorAssetsExportView& view, const AssetsExportPanelRules::Contents& contents) = 0;
};

// The download panel of one format: a badge ("PNG"), how many files it holds, their densities,
// optimisation progress, errors (click to retry) or size saving, and a download button that
// gives way to a spinner while files are optimised or fetched. It fetches missing image files
// through the asset image store and leaves downloading and exporting to its delegate.
class InspectorAssetsExportView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelHeight = 42;
    using Format = Quendle::AssetContent::Format;

    InspectorAssetsExportView(std::shared_ptr<Quendle::Barrel> barrel, bool isScaleDescriptionPrioritized,
        AssetImageController& images, QWidget* parent = nullptr);
    ~InspectorAssetsExportView() override;

    void setDelegate(InspectorAssetsExportViewDelegate* delegate) { m_delegate = delegate; }

    void setUnfilteredAssetContents(std::optional<AssetsExportPanelRules::Contents> contents)
    {
        m_unfilteredContents = std::move(contents);
    }
    void setExternalComparisonRateDescription(std::optional<QString> text) { m_externalComparison = std::move(text); }
    void updateContent();
    void updateDescription();

    void exportButtonClicked();
    void descriptionTextFieldClicked();

    std::optional<Format> format() const { return m_format; }
    const AssetsExportPanelRules::Contents& assetContents() const { return m_contents; }
    Label* formatTextField() const { return m_formatTextField; }
    Label* countTextField() const { return m_countTextField; }
    ClickTextField* descriptionTextField() const { return m_descriptionTextField; }
    Button* exportButton() const { return m_exportButton; }
    ProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    bool isBusy() const;

    QSize sizeHint() const override { return { 0, panelHeight }; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool hasAllFiles() const;
    void setBusy(bool busy);
    std::optional<QString> ownComparisonRateDescription() const;
    void layoutParts();

    std::shared_ptr<Quendle::Barrel> m_barrel;
    bool m_isScaleDescriptionPrioritized;
    AssetImageController& m_images;
    InspectorAssetsExportViewDelegate* m_delegate = nullptr;
    std::optional<AssetsExportPanelRules::Contents> m_unfilteredContents;
    AssetsExportPanelRules::Contents m_contents;
    // The last contents whose files were all in the store.
    mutable std::optional<AssetsExportPanelRules::Contents> m_completeContents;
    std::optional<Format> m_format;
    std::optional<QString> m_externalComparison;
    QWidget* m_badge;
    Label* m_formatTextField;
    Label* m_countTextField;
    ClickTextField* m_descriptionTextField;
    Button* m_exportButton;
    ProgressIndicator* m_progressIndicator;
    std::unique_ptr<NotificationObserverCollection> m_observers;
};

} // namespace Moxary
