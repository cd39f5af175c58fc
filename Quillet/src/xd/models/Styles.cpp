/*
 * Decodes the style records of a node: stroke, shadow, both blurs and the Styles aggregate that
 * holds them. Each record goes through readRecord with its own key list, and the callback switches
 * on the field index, which follows the key order. Enum values are read with readEnumOf against
 * name tables in enum order. Styles keeps fill inline and sends the other members through setters,
 * so its detail record is created only when a decoded member has a value.
 */
#include "Styles.h"

#include "NodeDecoding.h"

#include <Quillet/src/json/Decoder.h>

namespace Quillet::xd::models {

namespace {

// Each name table is in the same order as its enum declaration in Styles.h, so "round" in
// joinNames is StrokeJoinType::Round.
constexpr std::string_view strokeTypeNames[] = { "solid" };
constexpr std::string_view positionNames[] = { "inside", "outside", "center" };
constexpr std::string_view joinNames[] = { "bevel", "round", "miter" };
constexpr std::string_view endCapNames[] = { "none", "square", "round" };

// Keys keep the order of the switch cases in Stroke::decode, with "dashArray" last so that
// allFields(8) leaves it out.
constexpr std::string_view strokeKeys[] = { "enabled", "type", "color", "weight", "position",
    "joins", "endCaps", "miterLimit", "dashArray" };
const json::RecordShape strokeShape { "Stroke", strokeKeys };
constexpr std::string_view shadowKeys[] = { "enabled", "color", "blur", "offset" };
const json::RecordShape shadowShape { "Shadow", shadowKeys };
constexpr std::string_view objectBlurKeys[] = { "enabled", "amount" };
const json::RecordShape objectBlurShape { "ObjectBlur", objectBlurKeys };
constexpr std::string_view backgroundBlurKeys[]
    = { "enabled", "amount", "brighten", "fillOpacity" };
const json::RecordShape backgroundBlurShape { "BackgroundBlur", backgroundBlurKeys };
constexpr std::string_view stylesKeys[]
    = { "fill", "stroke", "shadow", "textStyles", "objectBlur", "backgroundBlur" };
const json::RecordShape stylesShape { "Styles", stylesKeys };

} // namespace

Stroke Stroke::decode(json::Decoder& decoder)
{
    Stroke stroke;
    const auto seen = json::readRecord(decoder, strokeShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            stroke.enabled = decoder.readBoolean();
            break;
        case 1:
            stroke.type = readEnumOf<StrokeType>(decoder, strokeTypeNames);
            break;
        case 2:
            stroke.color = decoder.readU32();
            break;
        case 3:
            stroke.weight = decoder.readNumber();
            break;
        case 4:
            stroke.position = readEnumOf<StrokePosition>(decoder, positionNames);
            break;
        case 5:
            stroke.joins = readEnumOf<StrokeJoinType>(decoder, joinNames);
            break;
        case 6:
            stroke.endCaps = readEnumOf<StrokeEndCapType>(decoder, endCapNames);
            break;
        case 7:
            stroke.miterLimit = decoder.readNumber();
            break;
        case 8:
            stroke.dashArray
                = json::readOptional<std::vector<double>>(decoder, json::readNumberList);
            break;
        }
    });
    // The first eight keys are required and dashArray alone may be missing, in which case it stays
    // an empty optional.
    json::requireFields(strokeShape, seen, json::allFields(8));
    return stroke;
}

Shadow Shadow::decode(json::Decoder& decoder)
{
    Shadow shadow;
    const auto seen = json::readRecord(decoder, shadowShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            shadow.enabled = decoder.readBoolean();
            break;
        case 1:
            shadow.color = decoder.readU32();
            break;
        case 2:
            shadow.blur = decoder.readNumber();
            break;
        case 3:
            shadow.offset
                = json::readPair<double>(decoder, [](json::Decoder& d) { return d.readNumber(); });
            break;
        }
    });
    // All four shadow keys, offset included, must be present.
    json::requireFields(shadowShape, seen, json::allFields(4));
    return shadow;
}

ObjectBlur ObjectBlur::decode(json::Decoder& decoder)
{
    ObjectBlur blur;
    const auto seen = json::readRecord(decoder, objectBlurShape, [&](std::size_t field) {
        if (field == 0)
            blur.enabled = decoder.readBoolean();
        else
            blur.amount = decoder.readNumber();
    });
    // Both keys are required, and any field other than 0 is read as amount.
    json::requireFields(objectBlurShape, seen, json::allFields(2));
    return blur;
}

BackgroundBlur BackgroundBlur::decode(json::Decoder& decoder)
{
    BackgroundBlur blur;
    // Field indices 1 to 3 map to these pointers through field - 1, so "brighten" (field 2) writes
    // numbers[1].
    double* numbers[] = { &blur.amount, &blur.brighten, &blur.fillOpacity };
    const auto seen = json::readRecord(decoder, backgroundBlurShape, [&](std::size_t field) {
        if (field == 0)
            blur.enabled = decoder.readBoolean();
        else
            *numbers[field - 1] = decoder.readNumber();
    });
    json::requireFields(backgroundBlurShape, seen, json::allFields(4));
    return blur;
}

// Copies the detail record itself rather than sharing it, so later setters on either copy do not
// affect the other.
Styles::Styles(const Styles& other)
    : fill(other.fill)
    , m_details(other.m_details ? std::make_unique<Details>(*other.m_details) : nullptr)
{ }

Styles& Styles::operator=(const Styles& other)
{
    // Builds a full copy first and then move-assigns it, so a throwing allocation leaves *this
    // unchanged. The check skips that work on self-assignment.
    if (this != &other)
        *this = Styles(other);
    return *this;
}

Styles::~Styles() = default;

const Styles::Details& Styles::details() const
{
    // One shared empty record stands in when m_details is null, so the getters can always return a
    // reference.
    static const Details none;
    return m_details ? *m_details : none;
}

Styles Styles::decode(json::Decoder& decoder)
{
    Styles styles;
    // Unlike the other records, no key is required, and an empty object gives Styles with nothing
    // set and no detail record.
    json::readRecord(decoder, stylesShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            styles.fill = json::readOptional<Fill>(decoder, Fill::decode);
            break;
        case 1:
            // Passing through the setter means an absent stroke does not allocate the detail
            // record.
            styles.setStroke(json::readOptional<Stroke>(decoder, Stroke::decode));
            break;
        case 2:
            styles.setShadow(json::readOptional<Shadow>(decoder, Shadow::decode));
            break;
        case 3:
            styles.setTextStyles(json::readOptional<TextStyle>(decoder, TextStyle::decode));
            break;
        case 4:
            styles.setObjectBlur(json::readOptional<ObjectBlur>(decoder, ObjectBlur::decode));
            break;
        case 5:
            styles.setBackgroundBlur(
                json::readOptional<BackgroundBlur>(decoder, BackgroundBlur::decode));
            break;
        }
    });
    return styles;
}

} // namespace Quillet::xd::models
