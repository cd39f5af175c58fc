#pragma once

#include "SnapshotLayersOptions.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace Quendle {
class Layout;
class LayerConstraints;
} // namespace Quendle

namespace Moxary {

struct SnapshotLayersGeometry;

// One distance drawn over a snapshot: a signed value in snapshot points, the extent a percentage
// is taken of, and the two ends of its line in view coordinates.
struct Measurement
{
    enum class Axis {
        horizontal,
        vertical,
    };

    double value = 0;
    Axis axis = Axis::horizontal;
    double extent = 0;
    QPointF start;
    QPointF end;

    bool operator==(const Measurement&) const = default;
};

// What the distances of a selected layer are measured against. Rectangles are in snapshot points.
struct MeasurementInputs
{
    QRectF selected;
    std::optional<QRectF> hovered;
    std::optional<MouseLocation> mouseLocation;
    QSizeF snapshotSize;
    QSizeF containerSize;
};

namespace Measurements {

// From the selected layer to the frame its resizing constraints pin it to.
std::vector<Measurement> constraints(const Quendle::LayerConstraints& constraints,
    const QRectF& selected, const QRectF& related, const QSizeF& containerSize,
    const SnapshotLayersGeometry& geometry);
// To the hovered rectangle (nested, or the gap between them), or to the snapshot's edge on the
// margin side the pointer rests in.
std::vector<Measurement> distances(
    const MeasurementInputs& inputs, const SnapshotLayersGeometry& geometry);

// The padding of an auto-layout container: the inner rectangle and one measurement per padded
// side (top, bottom, left, right). Padding is mapped into the view like the layer itself.
struct Padding
{
    QRectF inner;
    std::vector<Measurement> measurements;
};
Padding padding(
    const Quendle::Layout& layout, const QRectF& viewRect, const SnapshotLayersGeometry& geometry);

// The bands between consecutive children (frames relative to the container), sorted along the
// layout's direction; overlapping children leave no band.
struct Gaps
{
    std::vector<QRectF> bands;
    std::vector<Measurement> measurements;
};
Gaps gaps(const Quendle::Layout& layout, const std::vector<QRectF>& childFrames,
    const QRectF& viewRect, const SnapshotLayersGeometry& geometry);

// The dashed centre guides of a centred layout, as lines in view coordinates.
std::vector<QLineF> centreGuides(const Quendle::Layout& layout, const QRectF& viewRect);

// The band across the canvas a spacing token's distance gets.
QRectF spacingTokenBand(const Measurement& measurement, const SnapshotLayersGeometry& geometry);

// A label's text. Percentages ignore units and density; rem divides by the root font size.
struct LabelFormat
{
    bool percentage = false;
    QString unit = QStringLiteral("px");
    std::optional<double> densityScale;
    std::optional<double> remFontSize;
};
QString labelText(double value, double extent, const LabelFormat& format);

// The density scale a measurement is divided by: absent unless positive and finite.
std::optional<double> usableDensityScale(std::optional<double> scale);

} // namespace Measurements

} // namespace Moxary
