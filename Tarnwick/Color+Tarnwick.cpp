/*
 * Turns a document colour into a shared model colour, scaling the components to 0...255 and
 * choosing the source identifier and the name.
 */
#include "Color+Tarnwick.h"
#include "Color.h"
#include "TestableValues.h"

#include <Quendle/Color.h>

#include <algorithm>
#include <cmath>

namespace Tarnwick {

namespace {

double roundedToThousandths(double value)
{
    // For example, 127.4999 becomes 127.5.
    return std::round(value * 1000) / 1000;
}

double component(double value, SketchAdapterOptions options)
{
    // NaN gives 0 instead of propagating. For example, 0.5 scales to 127.5, which roundColors
    // turns into 128 because std::round rounds halves away from zero; otherwise it stays 127.5.
    double scaled = std::isnan(value) ? 0 : std::clamp(value * 255, 0.0, 255.0);
    return options.contains(SketchAdapterOptions::roundColors) ? std::round(scaled)
                                                               : roundedToThousandths(scaled);
}

const std::optional<std::string>& firstNonEmpty(
    const std::optional<std::string>& given, const std::optional<std::string>& own)
{
    // An empty given name falls back to the colour's own name, which may itself be empty or
    // absent.
    return given && !given->empty() ? given : own;
}

} // namespace

std::shared_ptr<Quendle::Color> makeColor(const std::optional<std::string>& sourceIdentifier,
    const std::optional<std::string>& name, const Color& color, SketchAdapterOptions options)
{
    // A given source identifier wins even when empty (and then leaves none); a name only when it
    // has text.
    const std::optional<std::string>& source
        = sourceIdentifier ? sourceIdentifier : color.sourceIdentifier;
    std::optional<Quendle::Identifier> modelSource;
    // An empty identifier leaves the model colour with no source.
    if (source && !source->empty())
        modelSource = Quendle::Identifier(*source);
    std::optional<std::string> modelName;
    if (const auto& chosen = firstNonEmpty(name, color.name); chosen && !chosen->empty())
        modelName = *chosen;
    // Alpha is clamped and rounded but never scaled, so 0.12345 becomes 0.123.
    const double alpha = std::isnan(color.alpha) ? 0 : std::clamp(color.alpha, 0.0, 1.0);
    return std::make_shared<Quendle::Color>(
        options.contains(SketchAdapterOptions::useFixedIdentifiersAndDates)
            ? testableIdentifier()
            : Quendle::Identifier::local(),
        std::move(modelSource), std::move(modelName), component(color.red, options),
        component(color.green, options), component(color.blue, options),
        roundedToThousandths(alpha));
}

} // namespace Tarnwick
