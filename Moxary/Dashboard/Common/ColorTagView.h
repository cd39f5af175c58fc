#pragma once

#include "ColorTagControl.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace Quendle {
class Color;
}

namespace Moxary {

// The row of colour swatches in a status tag's menu; reports the colour the user picks.
class ColorTagView : public QWidget
{
    Q_OBJECT
public:
    // `tagColor` is the tag's current colour, if any: its swatch is marked.
    explicit ColorTagView(const Quendle::Color* tagColor, QWidget* parent = nullptr);

    std::function<void(const QColor&)> didSelect;

    const std::vector<ColorTagControl*>& controls() const { return m_controls; }

private:
    void tagClicked(ColorTagControl* sender);

    std::vector<ColorTagControl*> m_controls;
};

} // namespace Moxary
