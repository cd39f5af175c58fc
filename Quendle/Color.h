#pragma once

#include <Quendle/Identifier.h>
#include <Quendle/OutOfLine.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace Quendle {

class Decoder;
class Encoder;

// The role shared by every colour record, so that a palette colour, a colour
// inside a design and an imported candidate can be matched against each other.
class ColorRepresenting
{
public:
    virtual ~ColorRepresenting() = default;

    virtual const std::optional<Identifier>& sourceIdentifier() const = 0;
    virtual double red() const = 0;
    virtual double green() const = 0;
    virtual double blue() const = 0;
    virtual double alpha() const = 0;

    // Equal source identifiers decide when both colours carry one; otherwise the
    // rounded components and a tolerant alpha do.
    bool isSame(const ColorRepresenting& other) const;
    // Compares the rounded red, green and blue components only.
    bool isSameOpaque(const ColorRepresenting& other) const;
};

// The identity and components every stored colour keeps. The kinds differ in
// how they name the colour and in what they insist on when decoding.
class ColorRecord : public ColorRepresenting
{
public:
    // A colour decoded without "_id" gets its local identifier on first use: most are never
    // asked for theirs, and a document holds many colours.
    const Identifier& identifier() const
    {
        if (m_identifierPending.load(std::memory_order_acquire)) [[unlikely]]
            makeLocalIdentifier();
        return m_identifier ? *m_identifier : noIdentifier;
    }
    void setIdentifier(Identifier identifier)
    {
        if (identifier.rawValue.empty())
            m_identifier.reset();
        else
            m_identifier = std::move(identifier);
        m_identifierPending.store(false, std::memory_order_release);
    }
    const std::optional<Identifier>& sourceIdentifier() const override
    {
        return m_sourceIdentifier.optional();
    }
    void setSourceIdentifier(std::optional<Identifier> value)
    {
        m_sourceIdentifier = std::move(value);
    }
    double red() const override { return m_red; }
    void setRed(double value) { m_red = value; }
    double green() const override { return m_green; }
    void setGreen(double value) { m_green = value; }
    double blue() const override { return m_blue; }
    void setBlue(double value) { m_blue = value; }
    double alpha() const override { return m_alpha; }
    void setAlpha(double value) { m_alpha = value; }

protected:
    ColorRecord(Identifier identifier, std::optional<Identifier> sourceIdentifier, double red,
        double green, double blue, double alpha);
    // A copy carries the same identifier as its original, so the original's is made first.
    ColorRecord(const ColorRecord& other);
    ColorRecord& operator=(const ColorRecord& other);

    // Gives the colour a new local identifier when it is first asked for one.
    void identifyLocallyOnFirstUse()
    {
        m_identifier.reset();
        m_identifierPending.store(true, std::memory_order_release);
    }

    // "sourceId", left out while the colour has only a local identifier.
    void encodeSource(Encoder& encoder) const;
    // "r", "g", "b" and "a".
    void encodeComponents(Encoder& encoder) const;

private:
    void makeLocalIdentifier() const;

    static inline const Identifier noIdentifier;
    // Out of line too: most colours of a document have no identifier of their own until asked.
    mutable OutOfLine<Identifier> m_identifier;
    mutable std::atomic<bool> m_identifierPending { false };
    // Few colours carry a source or a name, and a document holds many colours.
    OutOfLine<Identifier> m_sourceIdentifier;
    double m_red;
    double m_green;
    double m_blue;
    double m_alpha;
};

// A colour value held inside other model objects (text styles, shadows, dots,
// flow connectors, ...).
class Color : public ColorRecord
{
public:
    Color(Identifier identifier, std::optional<Identifier> sourceIdentifier,
        std::optional<std::string> name, double red, double green, double blue, double alpha);
    virtual ~Color() = default;

    static std::shared_ptr<Color> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    const std::optional<std::string>& name() const { return m_name.optional(); }
    void setName(std::optional<std::string> name) { m_name = std::move(name); }

private:
    OutOfLine<std::string> m_name;
};

} // namespace Quendle
