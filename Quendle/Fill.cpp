/*
 * Reads and writes a fill as one keyed object in which "fillType" chooses which payload key,
 * "color" or "gradient", holds the paint. Decoding reads every member in a single pass through
 * KeyedMembers over fillKeys, and the FillKey indices name positions in that list. Encoding writes
 * the same keys back, and it writes no "fillType" or payload at all while kind is empty.
 */
#include "Fill.h"

#include "Color.h"
#include "Decoder.h"
#include "Encoder.h"
#include "Gradient.h"
#include "VariableReference.h"

namespace Quendle {

namespace {

// The keys read in one pass over the object's members (see KeyedMembers).
constexpr KeyedMembers::Keys fillKeys { "fillType", "color", "gradient", "opacity", "blendMode",
    "variableReferences" };
namespace FillKey {
// Each FillKey value is a position in fillKeys. For example, FillKey::gradient is 2, which is the
// position of "gradient". A new key has to go in at the same position in both lists, or decode
// reads the wrong member.
enum : std::size_t {
    fillType,
    color,
    gradient,
    opacity,
    blendMode,
    variableReferences,
};
}

} // namespace

Fill::Fill(std::optional<Kind> kind, std::optional<double> opacity,
    std::optional<BlendMode> blendMode,
    std::optional<std::vector<std::shared_ptr<VariableReference>>> variableReferences)
    : kind(std::move(kind))
    , opacity(opacity)
    , blendMode(blendMode)
    , variableReferences(std::move(variableReferences))
{ }

std::shared_ptr<Fill> Fill::decode(const Decoder& decoder)
{
    const KeyedMembers fields(decoder, fillKeys);
    auto fill = decoder.makeShared<Fill>();
    // Only the payload that the type names is read. A "gradient" member beside fillType "color" is
    // never looked at.
    if (const auto key = fields.decodeLenient<KindKey>(FillKey::fillType)) {
        switch (*key) {
        case KindKey::color:
            // The strict decode makes the whole fill fail when the named payload is missing or
            // does not read.
            fill->kind = Kind(fields.decode<std::shared_ptr<Color>>(FillKey::color));
            break;
        case KindKey::gradient:
            fill->kind = Kind(fields.decode<std::shared_ptr<Gradient>>(FillKey::gradient));
            break;
        }
    }
    // When "opacity" is absent, it stays empty rather than taking a default.
    fill->opacity = fields.decodeIfPresent<double>(FillKey::opacity);
    fill->blendMode = fields.decodeLenient<BlendMode>(FillKey::blendMode);
    fill->variableReferences
        = fields.decodeIfPresent<std::vector<std::shared_ptr<VariableReference>>>(
            FillKey::variableReferences);
    return fill;
}

void Fill::encode(Encoder& encoder) const
{
    if (kind) {
        // The "fillType" written always matches the alternative the variant holds, so decode reads
        // back the same payload key.
        if (const auto* color = std::get_if<std::shared_ptr<Color>>(&*kind)) {
            encoder.encode("fillType", KindKey::color);
            encoder.encode("color", *color);
        } else if (const auto* gradient = std::get_if<std::shared_ptr<Gradient>>(&*kind)) {
            encoder.encode("fillType", KindKey::gradient);
            encoder.encode("gradient", *gradient);
        }
    }
    encoder.encode("opacity", opacity);
    encoder.encode("blendMode", blendMode);
    encoder.encode("variableReferences", variableReferences);
}

} // namespace Quendle
