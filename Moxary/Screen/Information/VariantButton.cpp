/*
 * Builds a navigator button whose fill and title colour follow its selected state, and whose title
 * switches to a hint made from focus keys while it is unselected. Both setSelected and
 * setFocusKeys store their state and then call updateTitle. updateTitle reads both to choose
 * between the hint and the stored name.
 */
#include "VariantButton.h"

#include "ScreenInformationRules.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

namespace Moxary {

VariantButton::VariantButton(const QString& title, QWidget* parent)
    : Button(BackgroundStyle::clear(), TitleStyle::standard(), std::nullopt, std::nullopt, parent)
    , m_defaultTitle(title)
{
    // The selection is drawn as a fill; unselected buttons fill with a clear colour.
    setDrawsBackground(true);
    setDrawsBackgroundWhenHighlighted(true);
    setTitleUsesMarkup(false);
    setTitleFont(systemFont(11));
    setTitleElideMode(Qt::ElideRight);
    setCornerRadius(2);
    setHighlightedBackgroundColor(Colors::controlAccent());
    setHighlightedTitleColor(Colors::selectedLabelColor());
    setTitle(title);
    // This call applies the unselected colours and title from the start, since the base is created
    // with a clear background style.
    setSelected(false);
}

void VariantButton::setSelected(bool selected)
{
    m_isSelected = selected;
    if (selected) {
        setBackgroundColor(Colors::controlAccent());
        setTitleColor(Colors::selectedLabelColor());
        // Selecting drops any focus keys, so an earlier hover hint does not come back when the
        // button is unselected later; it returns only once new keys are set.
        m_focusKeys.reset();
    } else {
        setBackgroundColor(ColorRef(QColor(Qt::transparent)));
        setTitleColor(Colors::secondaryLabelColor());
    }
    updateTitle();
}

void VariantButton::setFocusKeys(std::optional<QStringList> keys)
{
    m_focusKeys = std::move(keys);
    updateTitle();
}

void VariantButton::updateTitle()
{
    // The hint shows only while unselected and given a non-empty key list; no list or an empty one
    // shows the stored name.
    if (!m_isSelected && m_focusKeys && !m_focusKeys->isEmpty())
        setTitle(VariantNavigatorRules::hoverTitle(*m_focusKeys));
    else
        setTitle(m_defaultTitle);
}

} // namespace Moxary
