/*
 * Groups a text layer's ranged text styles into one model per distinct style, each gathering the
 * ranges that use it. The style covering the most characters of the text is the dominant one and
 * stays unmarked. Every other style gets the text of its first range as its title, plus the next
 * mark colour. Ranges are first bounded to the text's UTF-16 length by clipped.
 */
#include "RangedTextStyleViewModel.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Quendle/Layer.h>
#include <Quendle/RangedTextStyle.h>
#include <Quendle/TextStyle.h>

#include <algorithm>
#include <array>

namespace Moxary {

namespace {

// Once these are used up, the remaining styles share the secondary label colour.
constexpr std::array<QRgb, 7> markColors = {
    qRgb(13, 207, 218),
    qRgb(65, 155, 249),
    qRgb(200, 207, 45),
    qRgb(246, 152, 51),
    qRgb(253, 189, 57),
    qRgb(254, 207, 51),
    qRgb(238, 103, 35),
};

} // namespace

RangedTextStyleViewModel::RangedTextStyleViewModel(std::shared_ptr<Quendle::TextStyle> textStyle)
    : m_textStyle(std::move(textStyle))
{ }

std::optional<Quendle::Range> RangedTextStyleViewModel::clipped(
    const Quendle::Range& range, qsizetype textLength)
{
    // A negative start, an empty range or a start at or past the end gives none; with a text of
    // length 10, {8, 5} becomes {8, 2} and {10, 1} gives none.
    if (range.location < 0 || range.length <= 0 || range.location >= textLength)
        return std::nullopt;
    return Quendle::Range { range.location,
        std::min<std::int64_t>(range.length, textLength - range.location) };
}

std::vector<RangedTextStyleViewModel> RangedTextStyleViewModel::make(const Quendle::Layer& layer)
{
    std::vector<RangedTextStyleViewModel> models;
    const auto* text = layer.text();
    if (!text)
        return models;
    for (const auto& ranged : text->rangedTextStyles) {
        if (!ranged || !ranged->textStyle)
            continue;
        // Styles are merged by isSame rather than by pointer, so equal styles from separate
        // entries share one model.
        auto same = std::find_if(models.begin(), models.end(),
            [&](const auto& model) { return model.m_textStyle->isSame(*ranged->textStyle); });
        if (same == models.end())
            same = models.insert(models.end(), RangedTextStyleViewModel(ranged->textStyle));
        same->m_ranges.push_back(ranged->range);
    }
    if (models.empty())
        return models;
    // The layer's source identifier goes to the model only when a single entry styles the text;
    // two ranges of one style get none.
    if (models.size() == 1 && text->rangedTextStyles.size() == 1) {
        if (layer.textStyleSourceIdentifier())
            models.front().m_sourceIdentifier = *layer.textStyleSourceIdentifier();
    }

    const QString content = QString::fromStdString(text->content);
    auto covered = [&](const RangedTextStyleViewModel& model) {
        std::int64_t total = 0;
        for (const auto& range : model.m_ranges) {
            if (const auto inside = clipped(range, content.size()))
                total += inside->length;
        }
        return total;
    };
    std::size_t dominant = 0;
    // Starting below zero lets a style covering no characters still be chosen. The strict
    // comparison keeps the earliest model on a tie, so totals 4, 9, 9 make the second model
    // dominant.
    std::int64_t most = -1;
    for (std::size_t index = 0; index < models.size(); ++index) {
        const auto total = covered(models[index]);
        if (total > most) {
            most = total;
            dominant = index;
        }
    }
    std::size_t nextColor = 0;
    for (std::size_t index = 0; index < models.size(); ++index) {
        if (index == dominant)
            continue;
        auto& model = models[index];
        // A model always holds at least one range, since it is created for one; if that first
        // range lies outside the text, the title stays unset.
        if (const auto first = clipped(model.m_ranges.front(), content.size()))
            model.m_title = content.mid(first->location, first->length);
        // Colours go out in model order, skipping the dominant model; with nine models, the first
        // seven others get the palette and the eighth gets the secondary label colour.
        model.m_color = nextColor < markColors.size() ? ColorRef(QColor(markColors[nextColor]))
                                                      : Colors::secondaryLabelColor();
        ++nextColor;
    }
    return models;
}

} // namespace Moxary
