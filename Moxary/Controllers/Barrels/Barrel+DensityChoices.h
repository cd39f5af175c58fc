#pragma once

#include <Quendle/Barrel.h>

#include <QString>

#include <optional>
#include <vector>

namespace Moxary {

// One density a barrel of some platform can be given, as the density sheets offer it.
struct DensityChoice
{
    double scale = 1;
    QString title; // "xhdpi", "2x"
    QString description; // typical artboard widths; empty where there are none
};

// The densities of a platform, in the order they are offered. A barrel without platform (or one
// the service left unknown) gets the base scales, so the sheet always has something to choose.
std::vector<DensityChoice> densityChoices(std::optional<Quendle::Barrel::Kind> kind);

// The scale a density sheet starts with: the barrel's own, or 1 when it has none.
double initialDensityScale(const Quendle::Barrel& barrel);

} // namespace Moxary
