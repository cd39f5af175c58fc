#pragma once

#include <Quendle/Barrel.h>

#include <QString>

#include <optional>

namespace Moxary {

// How the layer inspector turns lengths of a design into text: every length is scaled by the
// density of the barrel that holds the design and shown in the unit of the barrel in which it is
// viewed; position and size may be shown in rem instead.
struct InspectorUnits
{
    double densityFactor = 1;
    QString platformUnit = QStringLiteral("px");
    // The rem root size for position and size; none when they use the platform unit.
    std::optional<double> remRootSize;

    // densityScale: the design's barrel's; a scale of 0 or below, or not finite, counts as absent.
    // remForMeasurements: whether the viewing barrel's (own or inherited) preferences ask for rem.
    static InspectorUnits make(std::optional<Quendle::Barrel::Kind> viewingKind,
        std::optional<double> densityScale, bool remForMeasurements, std::optional<double> remFontSize);

    // android "dp", iOS and macOS "pt", everything else "px".
    static QString platformUnitFor(std::optional<Quendle::Barrel::Kind> kind);

    // A position or size: "12.5pt" or "0.641 rem".
    QString measured(double value) const;
    // The suffix `measured` appends: the platform unit or "rem".
    QString measuredUnit() const;
    // A radius, thickness, shadow value or blur radius: at most two fraction digits and the platform
    // unit, never rem.
    QString length(double value) const;
    // The same without the unit, for rows that show the unit once.
    QString lengthNumber(double value) const;
};

} // namespace Moxary
