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
        explicit DecodingTag() = default;
    };

public:
    enum class Alignment : std::uint8_t { left, center, right, justify };
    enum class VerticalAlignment : std::uint8_t { top, center, bottom };
    enum class TextTransform : std::uint8_t { uppercase, lowercase, titlecase };

    // An unset flag is a third state, distinct from false.
    struct TextDecoration
    {
        std::optional<bool> isUnderline;
        std::optional<bool> isStrikethrough;

        static TextDecoration decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;
    };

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
    virtual ~TextStyle();

    static std::shared_ptr<TextStyle> decode(const Decoder& decoder);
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
    const std::optional<double>& letterSpacing() const { return m_letterSpacing.optional(); }
    void setLetterSpacing(std::optional<double> value) { m_letterSpacing = value; }
    const std::optional<double>& listSpacing() const { return m_listSpacing.optional(); }
    void setListSpacing(std::optional<double> value) { m_listSpacing = value; }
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
        return m_fontVariationSettings.optional();
    }
    void setFontVariationSettings(std::optional<std::map<std::string, double>> value)
    {
        m_fontVariationSettings = std::move(value);
    }
    const std::optional<double>& paragraphSpacing() const { return m_paragraphSpacing.optional(); }
    void setParagraphSpacing(std::optional<double> value) { m_paragraphSpacing = value; }
    const std::optional<double>& paragraphIndent() const { return m_paragraphIndent.optional(); }
    void setParagraphIndent(std::optional<double> value) { m_paragraphIndent = value; }
    const std::optional<TextDecoration>& textDecoration() const { return m_textDecoration; }
    void setTextDecoration(std::optional<TextDecoration> value) { m_textDecoration = value; }
    const std::optional<TextTransform>& textTransform() const { return m_textTransform; }
    void setTextTransform(std::optional<TextTransform> value) { m_textTransform = value; }
    const std::optional<std::string>& hyperlink() const { return m_hyperlink.optional(); }
    void setHyperlink(std::optional<std::string> value) { m_hyperlink = std::move(value); }
    const std::optional<std::vector<std::shared_ptr<VariableReference>>>& variableReferences() const
    {
        return m_variableReferences.optional();
    }
    void setVariableReferences(std::optional<std::vector<std::shared_ptr<VariableReference>>> value)
    {
        m_variableReferences = std::move(value);
    }

protected:
    void decodeFields(const Decoder& decoder);
    void encodeFields(Encoder& encoder) const;

private:
    // A document holds a text style for every run of every text; the properties few runs set are
    // kept out of line.
    std::string m_fontName;
    double m_fontSize = 0;
    std::optional<double> m_lineHeight;
    OutOfLine<double> m_letterSpacing;
    OutOfLine<double> m_listSpacing;
    std::shared_ptr<Color> m_color;
    std::optional<Alignment> m_alignment;
    std::optional<VerticalAlignment> m_verticalAlignment;
    OutOfLine<std::map<std::string, double>> m_fontVariationSettings;
    OutOfLine<double> m_paragraphSpacing;
    OutOfLine<double> m_paragraphIndent;
    std::optional<TextDecoration> m_textDecoration;
    std::optional<TextTransform> m_textTransform;
    OutOfLine<std::string> m_hyperlink;
    OutOfLine<std::vector<std::shared_ptr<VariableReference>>> m_variableReferences;
};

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

template <> struct EnumText<TextStyle::VerticalAlignment>
{
    static constexpr std::string_view name = "TextStyle.VerticalAlignment";
    static constexpr std::pair<TextStyle::VerticalAlignment, std::string_view> cases[] = {
        { TextStyle::VerticalAlignment::top, "top" },
        { TextStyle::VerticalAlignment::center, "center" },
        { TextStyle::VerticalAlignment::bottom, "bottom" },
    };
};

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
