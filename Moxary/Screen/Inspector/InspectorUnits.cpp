/*
 * Formats lengths for the layer inspector. make fills the density factor, platform unit and
 * optional rem root once, and the formatting methods only read them.
 */
#include "InspectorUnits.h"

#include <Moxary/Controllers/Organizations/Snapshot+Queries.h>

#include <Moxary/Foundation/NumberFormat.h>
#include <Moxary/Screen/Canvas/Measurement.h>

#include <cmath>

namespace Moxary {

InspectorUnits InspectorUnits::make(std::optional<Quendle::Barrel::Kind> viewingKind,
    std::optional<double> densityScale, bool remForMeasurements, std::optional<double> remFontSize)
{
    InspectorUnits units;
    // The factor is the reciprocal of the scale: with a scale of 2, a value of 100 shows as 50.
    if (const auto scale = Measurements::usableDensityScale(densityScale))
        units.densityFactor = 1 / *scale;
    units.platformUnit = platformUnitFor(viewingKind);
    // The rem root must be positive and finite; otherwise positions and sizes stay in the platform
    // unit.
    if (remForMeasurements && remFontSize && *remFontSize > 0 && std::isfinite(*remFontSize))
        units.remRootSize = remFontSize;
    return units;
}

QString InspectorUnits::platformUnitFor(std::optional<Quendle::Barrel::Kind> kind)
{
    return measurementUnit(kind);
}

QString InspectorUnits::measured(double value) const
{
    // Example: 20 at scale 2 with a root of 16 gives 10 / 16 = 0.625, followed by " rem" with a
    // space. The platform unit, by contrast, follows the number directly.
    const double scaled = value * densityFactor;
    if (remRootSize)
        return NumberFormatting::format(scaled / *remRootSize, NumberFormat::upToThreeDecimals)
            + QStringLiteral(" rem");
    return NumberFormatting::format(scaled, NumberFormat::upToOneDecimal) + platformUnit;
}

QString InspectorUnits::measuredUnit() const
{
    return remRootSize ? QStringLiteral("rem") : platformUnit;
}

QString InspectorUnits::length(double value) const
{
    return lengthNumber(value) + platformUnit;
}

QString InspectorUnits::lengthNumber(double value) const
{
    return NumberFormatting::format(value * densityFactor, NumberFormat::upToTwoDecimals);
}

} // namespace Moxary
