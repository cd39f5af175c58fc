#pragma once

#include <Moxary/Views/Kit/ColorRef.h>
#include <Quendle/Geometry.h>
#include <Quendle/Identifier.h>

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Layer;
class TextStyle;
} // namespace Quendle

namespace Moxary {

// One text style of a text layer with the character ranges (UTF-16, as the text views count) that
// use it. Every style but the one covering most characters gets a sample of its text and a colour
// that marks its ranges in the preview.
class RangedTextStyleViewModel
{
public:
    // One model per distinct style, in the order of first use; empty for layers without text.
    static std::vector<RangedTextStyleViewModel> make(const Quendle::Layer& layer);

    const std::shared_ptr<Quendle::TextStyle>& textStyle() const { return m_textStyle; }
    const std::vector<Quendle::Range>& ranges() const { return m_ranges; }
    const std::optional<QString>& title() const { return m_title; }
    const std::optional<ColorRef>& color() const { return m_color; }
    const std::optional<Quendle::Identifier>& sourceIdentifier() const
    {
        return m_sourceIdentifier;
    }

    // The part of a range that lies in a text of the given length; none when nothing does.
    static std::optional<Quendle::Range> clipped(const Quendle::Range& range, qsizetype textLength);

private:
    explicit RangedTextStyleViewModel(std::shared_ptr<Quendle::TextStyle> textStyle);

    std::shared_ptr<Quendle::TextStyle> m_textStyle;
    std::vector<Quendle::Range> m_ranges;
    std::optional<QString> m_title;
    std::optional<ColorRef> m_color;
    std::optional<Quendle::Identifier> m_sourceIdentifier;
};

} // namespace Moxary
