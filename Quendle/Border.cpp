/*
 * Decodes and encodes layer borders, with per-side thickness and dash patterns as small nested
 * value types. The border's keys and its fill's keys share one object. decode hands the same
 * decoder to Fill::decode, and encode lets the fill write into the same encoder. Because both may
 * use "variableReferences", the order of writes in encode matters.
 */
#include "Border.h"

#include "Decoder.h"
#include "Encoder.h"
#include "Fill.h"
#include "VariableReference.h"

namespace Quendle {

// All four sides are required. The braces follow the member order top, right, bottom, left.
Border::IndividualThickness Border::IndividualThickness::decode(const Decoder& decoder)
{
    return IndividualThickness { decoder.decode<double>("top"), decoder.decode<double>("right"),
        decoder.decode<double>("bottom"), decoder.decode<double>("left") };
}

void Border::IndividualThickness::encode(Encoder& encoder) const
{
    encoder.encode("top", top);
    encoder.encode("right", right);
    encoder.encode("bottom", bottom);
    encoder.encode("left", left);
}

// Both "dash" and "gap" are required; neither has a default.
Border::DashPattern Border::DashPattern::decode(const Decoder& decoder)
{
    return DashPattern { decoder.decode<double>("dash"), decoder.decode<double>("gap") };
}

void Border::DashPattern::encode(Encoder& encoder) const
{
    encoder.encode("dash", dash);
    encoder.encode("gap", gap);
}

Border::Border(std::optional<Position> position, double thickness,
    std::optional<IndividualThickness> individualThickness, std::shared_ptr<Fill> fill,
    std::optional<DashPattern> dashPattern,
    std::optional<std::vector<std::shared_ptr<VariableReference>>> variableReferences)
    : position(position)
    , thickness(thickness)
    , individualThickness(individualThickness)
    , fill(std::move(fill))
    , dashPattern(dashPattern)
    , variableReferences(std::move(variableReferences))
{ }

std::shared_ptr<Border> Border::decode(const Decoder& decoder)
{
    // Lenient: an unknown position gives none, while a missing "thickness" fails the decode.
    const auto position = decoder.decodeLenient<Position>("position");
    const auto thickness = decoder.decode<double>("thickness");
    // Absent unless the border sets each side separately.
    const auto individualThickness
        = decoder.decodeIfPresent<IndividualThickness>("individualThickness");
    // The fill's keys sit in the border's own object.
    auto fill = Fill::decode(decoder);
    const auto dashPattern = decoder.decodeIfPresent<DashPattern>("dashPattern");
    auto variableReferences
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<VariableReference>>>(
            "variableReferences");
    return decoder.makeShared<Border>(position, thickness, individualThickness, std::move(fill),
        dashPattern, std::move(variableReferences));
}

void Border::encode(Encoder& encoder) const
{
    encoder.encode("position", position);
    encoder.encode("thickness", thickness);
    encoder.encode("individualThickness", individualThickness);
    // A null fill writes no fill keys at all.
    if (fill)
        fill->encode(encoder);
    // The fill must be written before this line and the next, so the border's own keys come last
    // in the shared object.
    encoder.encode("dashPattern", dashPattern);
    // Replaces the fill's list under the same key when the border has its own.
    encoder.encode("variableReferences", variableReferences);
}

} // namespace Quendle
