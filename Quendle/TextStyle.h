/*
 * Declares the text style. The commonly set attributes are plain members, while seven rarely set
 * ones live together in a Rare record. m_rare holds that record only once one of them is given a
 * value. Getters read through rare(), which falls back to one shared empty record. Setters go
 * through writableRare() only when there is a value to store or a record already exists. The tag
 * constructor and the protected decodeFields let a subclass decode in stages. The EnumText
 * specializations at the end pair each enum case with its text.
 */
#pragma once

#include <Quendle/EnumText.h>
#include <Quendle/OutOfLine.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {

class Color;
class Decoder;
class Encoder;
class VariableReference;

// How a run of text looks. Also the base of the palette text style.
class TextStyle
{
protected:
    // Lets a subclass read the text attributes from its own object after its own keys. Only this
    // class and its subclasses can name the tag.
    struct DecodingTag
    {
        // An explicit default constructor rules out a bare {} argument, so callers must write
        // DecodingTag {} and thus name the protected type.
        explicit DecodingTag() = default;
    };

public:
    // One-byte underlying types keep the optional enum members small.
    enum class Alignment : std::uint8_t { left, center, right, justify };
    enum class VerticalAlignment : std::uint8_t { top, center, bottom };
    enum class TextTransform : std::uint8_t { uppercase, lowercase, titlecase };

    // An unset flag is a third state, distinct from false.
    struct TextDecoration
    {
        // decode leaves a flag unset when its key is missing.
        std::optional<bool> isUnderline;
        std::optional<bool> isStrikethrough;

        static TextDecoration decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;
    };

    // A rare value given as nullopt creates no record; one set rare value is enough to create it.
    TextStyle(std::string fontName, double fontSize, std::optional<double> lineHeight,
        std::optional<double> letterSpacing, std::optional<double> listSpacing,
        std::shared_ptr<Color> color, std::optional<Alignment> alignment,
        std::optional<VerticalAlignment> verticalAlignment,
        std::optional<std::map<std::string, double>> fontVariationSettings,
        std::optional<double> paragraphSpacing, std::optional<double> paragraphIndent,
        std::optional<TextDecoration> textDecoration, std::optional<TextTransform> textTransform,
        std::optional<std::string> hyperlink,
        std::optional<std::vector<std::shared_ptr<VariableReference>>> variableReferences);
    // For decoding only; public so that a decode can place the style in its document's arena.
    explicit TextStyle(DecodingTag);
    // Virtual so that a subclass is destroyed fully through a TextStyle pointer.
    virtual ~TextStyle();

    static std::shared_ptr<TextStyle> decode(const Decoder& decoder);
    // Virtual so a subclass can add its own keys; the base writes its keys through encodeFields.
    virtual void encode(Encoder& encoder) const;

    // Whether two styles are the same style: case-insensitive font names,
    // tolerant numbers, three-state decoration flags. Variable references and
    // subclass fields are not compared.
    bool isSame(const TextStyle& other) const;

    const std::string& fontName() const { return m_fontName; }
    void setFontName(std::string value) { m_fontName = std::move(value); }
    double fontSize() const { return m_fontSize; }
    void setFontSize(double value) { m_fontSize = value; }
    const std::optional<double>& lineHeight() const { return m_lineHeight; }
    void setLineHeight(std::optional<double> value) { m_lineHeight = value; }
    // The reference points into the record, or into noRare when there is none. A reference taken
    // before the record exists keeps reading noRare even after a later set creates the record.
    const std::optional<double>& letterSpacing() const { return rare().letterSpacing.optional(); }
    void setLetterSpacing(std::optional<double> value)
    {
        // Setting nullopt without a record does nothing, since rare() already reads unset. With a
        // record, nullopt is stored and the record stays. So setLetterSpacing(nullopt) on a fresh
        // style allocates nothing, while setLetterSpacing(2) creates the record.
        if (value || m_rare)
            writableRare().letterSpacing = value;
    }
    const std::optional<double>& listSpacing() const { return rare().listSpacing.optional(); }
    // Same rule as setLetterSpacing; each of the other rare setters below follows it too.
    void setListSpacing(std::optional<double> value)
    {
        if (value || m_rare)
            writableRare().listSpacing = value;
    }
    const std::shared_ptr<Color>& color() const { return m_color; }
    void setColor(std::shared_ptr<Color> value) { m_color = std::move(value); }
    const std::optional<Alignment>& alignment() const { return m_alignment; }
    void setAlignment(std::optional<Alignment> value) { m_alignment = value; }
    const std::optional<VerticalAlignment>& verticalAlignment() const
    {
        return m_verticalAlignment;
    }
    void setVerticalAlignment(std::optional<VerticalAlignment> value)
    {
        m_verticalAlignment = value;
    }
    const std::optional<std::map<std::string, double>>& fontVariationSettings() const
    {
        return rare().fontVariationSettings.optional();
    }
    void setFontVariationSettings(std::optional<std::map<std::string, double>> value)
    {
        if (value || m_rare)
            writableRare().fontVariationSettings = std::move(value);
    }
    const std::optional<double>& paragraphSpacing() const
    {
        return rare().paragraphSpacing.optional();
    }
    void setParagraphSpacing(std::optional<double> value)
    {
        if (value || m_rare)
            writableRare().paragraphSpacing = value;
    }
    const std::optional<double>& paragraphIndent() const
    {
        return rare().paragraphIndent.optional();
    }
    void setParagraphIndent(std::optional<double> value)
    {
        if (value || m_rare)
            writableRare().paragraphIndent = value;
    }
    const std::optional<TextDecoration>& textDecoration() const { return m_textDecoration; }
    void setTextDecoration(std::optional<TextDecoration> value) { m_textDecoration = value; }
    const std::optional<TextTransform>& textTransform() const { return m_textTransform; }
    void setTextTransform(std::optional<TextTransform> value) { m_textTransform = value; }
    const std::optional<std::string>& hyperlink() const { return rare().hyperlink.optional(); }
    void setHyperlink(std::optional<std::string> value)
    {
        if (value || m_rare)
            writableRare().hyperlink = std::move(value);
    }
    const std::optional<std::vector<std::shared_ptr<VariableReference>>>& variableReferences() const
    {
        return rare().variableReferences.optional();
    }
    void setVariableReferences(std::optional<std::vector<std::shared_ptr<VariableReference>>> value)
    {
        if (value || m_rare)
            writableRare().variableReferences = std::move(value);
    }

protected:
    // Read and write only this class's keys, so a subclass's decode and encode can call them for
    // the shared part of its object.
    void decodeFields(const Decoder& decoder);
    void encodeFields(Encoder& encoder) const;

private:
    // The properties few runs set, in one record made when the first of them is set.
    struct Rare
    {
        OutOfLine<double> letterSpacing;
        OutOfLine<double> listSpacing;
        OutOfLine<std::map<std::string, double>> fontVariationSettings;
        OutOfLine<double> paragraphSpacing;
        OutOfLine<double> paragraphIndent;
        OutOfLine<std::string> hyperlink;
        OutOfLine<std::vector<std::shared_ptr<VariableReference>>> variableReferences;
    };
    // One shared empty record, read by every style that has none. Nothing writes to it, since
    // writableRare only touches m_rare.
    static inline const Rare noRare {};
    const Rare& rare() const { return m_rare ? *m_rare : noRare; }
    // Creates the record on first use; later calls return the same one.
    Rare& writableRare()
    {
        if (!m_rare)
            m_rare.emplace();
        return *m_rare;
    }

    // A document holds a text style for every run of every text, so the fields are ordered to
    // leave no padding.
    std::string m_fontName;
    // Zero until decodeFields or a setter gives it a value.
    double m_fontSize = 0;
    std::optional<double> m_lineHeight;
    std::shared_ptr<Color> m_color;
    // Empty for most styles. Once created, the record is kept even if every field in it is
    // cleared.
    OutOfLine<Rare> m_rare;
    std::optional<Alignment> m_alignment;
    std::optional<VerticalAlignment> m_verticalAlignment;
    std::optional<TextTransform> m_textTransform;
    std::optional<TextDecoration> m_textDecoration;
};

// Pairs each of the four alignments with its text, each listed once.
template <> struct EnumText<TextStyle::Alignment>
{
    static constexpr std::string_view name = "TextStyle.Alignment";
    static constexpr std::pair<TextStyle::Alignment, std::string_view> cases[] = {
        { TextStyle::Alignment::left, "left" },
        { TextStyle::Alignment::center, "center" },
        { TextStyle::Alignment::right, "right" },
        { TextStyle::Alignment::justify, "justify" },
    };
};

// All three vertical alignments appear once, each with its text.
template <> struct EnumText<TextStyle::VerticalAlignment>
{
    static constexpr std::string_view name = "TextStyle.VerticalAlignment";
    static constexpr std::pair<TextStyle::VerticalAlignment, std::string_view> cases[] = {
        { TextStyle::VerticalAlignment::top, "top" },
        { TextStyle::VerticalAlignment::center, "center" },
        { TextStyle::VerticalAlignment::bottom, "bottom" },
    };
};

// All three transforms appear once, each with its text.
template <> struct EnumText<TextStyle::TextTransform>
{
    static constexpr std::string_view name = "TextStyle.TextTransform";
    static constexpr std::pair<TextStyle::TextTransform, std::string_view> cases[] = {
        { TextStyle::TextTransform::uppercase, "uppercase" },
        { TextStyle::TextTransform::lowercase, "lowercase" },
        { TextStyle::TextTransform::titlecase, "titlecase" },
    };
};

} // namespace Quendle
