#pragma once

#include "CanvasScrollView.h"

#include <memory>

namespace Quendle {
class Barrel;
class Snapshot;
} // namespace Quendle

namespace Moxary {

class ScreenDocumentLayer;
class ScreenGridLayer;
class SnapshotImageLayer;
class SnapshotLayersView;

// The screen viewer's canvas: the snapshot 80 points inside its document, its image, its layout
// grid and the layers view, in that order from the bottom; further layers (links, notes) go
// above. The layers view follows the canvas's magnification, and a click beside the document
// clears the selection and the component highlight.
class ScreenCanvasView : public CanvasScrollView
{
    Q_OBJECT

public:
    static constexpr double documentMargin = 80;
    enum ZOrder {
        documentZ = 0,
        imageZ = 10,
        gridZ = 20,
        layersZ = 30,
        linksZ = 40,
        notesZ = 50,
    };

    explicit ScreenCanvasView(QWidget* parent = nullptr);
    ~ScreenCanvasView() override;

    void setSnapshot(
        std::shared_ptr<Quendle::Snapshot> snapshot, std::shared_ptr<Quendle::Barrel> barrel);
    const std::shared_ptr<Quendle::Snapshot>& snapshot() const { return m_snapshot; }
    // The snapshot's rectangle in the document.
    QRectF snapshotRect() const;

    SnapshotImageLayer* imageLayer() const { return m_imageLayer; }
    ScreenGridLayer* gridLayer() const { return m_gridLayer; }
    SnapshotLayersView* layersView() const { return m_layersView; }

private:
    std::shared_ptr<Quendle::Snapshot> m_snapshot;
    ScreenDocumentLayer* m_documentLayer;
    SnapshotImageLayer* m_imageLayer;
    ScreenGridLayer* m_gridLayer;
    SnapshotLayersView* m_layersView;
};

} // namespace Moxary
