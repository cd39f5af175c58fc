#pragma once

#include "CanvasLayer.h"

namespace Moxary {

// The ground under the snapshot: the application background inside a one-point separator
// outline, the document's margin left to the canvas behind it.
class ScreenDocumentLayer : public CanvasLayer
{
    Q_OBJECT

public:
    explicit ScreenDocumentLayer(double margin, QObject* parent = nullptr);

    void paintStatic(QPainter& painter, const CanvasPaintContext& context) override;

private:
    double m_margin;
};

} // namespace Moxary
