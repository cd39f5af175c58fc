/*
 * Implements colour matching, the lazily made local identifier of a stored colour, and the
 * decoding and encoding of the plain Color. Decoding reads every key in one KeyedMembers pass and
 * drops an empty name. When "_id" is absent, it builds the colour with an empty identifier and
 * marks it pending, so identifier() makes a local one on first call. Encoding writes the source,
 * the name and the four components through the ColorRecord helpers; the colour's own identifier is
 * never written.
 */
#include "Color.h"

#include "Decoder.h"
#include "Encoder.h"
#include "Geometry.h"

#include <cmath>
#include <mutex>

namespace Quendle {

namespace {

// The keys read in one pass over the object's members (see KeyedMembers).
constexpr KeyedMembers::Keys colorKeys { "_id", "sourceId", "name", "r", "g", "b", "a" };
namespace ColorKey {
// Positions into colorKeys, in the same order; if the two lists drift apart, each lookup reads the
// wrong member.
enum : std::size_t {
    id,
    sourceId,
    name,
    r,
    g,
    b,
    a,
};
}

} // namespace

bool ColorRepresenting::isSameOpaque(const ColorRepresenting& other) const
{
    // std::round rounds halves away from zero, so 254.5 and 255 match.
    return std::round(red()) == std::round(other.red())
        && std::round(green()) == std::round(other.green())
        && std::round(blue()) == std::round(other.blue());
}

bool ColorRepresenting::isSame(const ColorRepresenting& other) const
{
    const auto& source = sourceIdentifier();
    const auto& otherSource = other.sourceIdentifier();
    // When only one colour has a source identifier, the components decide, just as when neither
    // has one.
    if (source && otherSource)
        return source->rawValue == otherSource->rawValue;
    return isSameOpaque(other) && isAlmostEqual(alpha(), other.alpha());
}

ColorRecord::ColorRecord(Identifier identifier, std::optional<Identifier> sourceIdentifier,
    double red, double green, double blue, double alpha)
    : m_identifier(identifier.rawValue.empty() ? OutOfLine<Identifier>()
                                               : OutOfLine<Identifier>(std::move(identifier)))
    , m_sourceIdentifier(std::move(sourceIdentifier))
    , m_red(red)
    , m_green(green)
    , m_blue(blue)
    , m_alpha(alpha)
{ }

ColorRecord::ColorRecord(const ColorRecord& other)
    : m_identifier(other.identifier().rawValue.empty() ? OutOfLine<Identifier>()
                                                       : OutOfLine<Identifier>(other.identifier()))
    , m_sourceIdentifier(other.m_sourceIdentifier)
    , m_red(other.m_red)
    , m_green(other.m_green)
    , m_blue(other.m_blue)
    , m_alpha(other.m_alpha)
{ }

ColorRecord& ColorRecord::operator=(const ColorRecord& other)
{
    if (this != &other) {
        // setIdentifier also clears the pending flag, so a target that was waiting for a local
        // identifier takes the source's instead.
        setIdentifier(other.identifier());
        m_sourceIdentifier = other.m_sourceIdentifier;
        m_red = other.m_red;
        m_green = other.m_green;
        m_blue = other.m_blue;
        m_alpha = other.m_alpha;
    }
    return *this;
}

void ColorRecord::makeLocalIdentifier() const
{
    // Readers on several threads may share one colour; the first one makes the identifier.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    // Checked again under the lock, because another thread may have made the identifier between
    // its acquire load in identifier() and taking the lock.
    if (m_identifierPending.load(std::memory_order_relaxed)) {
        m_identifier = Identifier::local();
        // This release store pairs with the acquire load in identifier(), so a reader that sees
        // false also sees the new identifier.
        m_identifierPending.store(false, std::memory_order_release);
    }
}

void ColorRecord::encodeSource(Encoder& encoder) const
{
    if (m_sourceIdentifier && !m_sourceIdentifier->isLocal())
        encoder.encode("sourceId", *m_sourceIdentifier);
}

void ColorRecord::encodeComponents(Encoder& encoder) const
{
    encoder.encode("r", m_red);
    encoder.encode("g", m_green);
    encoder.encode("b", m_blue);
    encoder.encode("a", m_alpha);
}

Color::Color(Identifier identifier, std::optional<Identifier> sourceIdentifier,
    std::optional<std::string> name, double red, double green, double blue, double alpha)
    : ColorRecord(std::move(identifier), std::move(sourceIdentifier), red, green, blue, alpha)
    , m_name(std::move(name))
{ }

std::shared_ptr<Color> Color::decode(const Decoder& decoder)
{
    const KeyedMembers fields(decoder, colorKeys);
    auto identifier = fields.decodeIfPresent<Identifier>(ColorKey::id);
    auto sourceIdentifier = fields.decodeIfPresent<Identifier>(ColorKey::sourceId);
    auto name = fields.decodeIfPresent<std::string>(ColorKey::name);
    // An empty name is kept as no name.
    if (name && name->empty())
        name.reset();
    const double red = fields.decode<double>(ColorKey::r);
    const double green = fields.decode<double>(ColorKey::g);
    const double blue = fields.decode<double>(ColorKey::b);
    const double alpha = fields.decode<double>(ColorKey::a);
    auto color = decoder.makeShared<Color>(identifier ? std::move(*identifier) : Identifier(),
        std::move(sourceIdentifier), std::move(name), red, green, blue, alpha);
    // The colour was built with an empty identifier; marking it pending defers making a local one
    // until identifier() is first called.
    if (!identifier)
        color->identifyLocallyOnFirstUse();
    return color;
}

void Color::encode(Encoder& encoder) const
{
    encodeSource(encoder);
    encoder.encode("name", m_name);
    encodeComponents(encoder);
}

} // namespace Quendle
