/*
 * Builds a fixed 200-by-30 row holding one ColorTagControl per colour kind, and marks the swatch
 * whose colour matches the given tag colour. Each swatch's clicked signal runs tagClicked.
 * tagClicked clears every other swatch, so at most the clicked one stays selected, then reports
 * that swatch's colour through didSelect when the callback is set.
 */
#include "ColorTagView.h"

#include <Quendle/Color.h>

#include <QHBoxLayout>

#include <cmath>

namespace Moxary {

namespace {

// Colours compare by their 8-bit components, so a stored tag colour matches its swatch although
// the service keeps it as fractions.
bool isSameColor(const QColor& swatch, const Quendle::Color& tag)
{
    // Each component is clamped to 0..255 and rounded to the nearest integer before comparing; for
    // example 206.6 becomes 207.
    const auto component = [](double value) { return int(std::lround(std::clamp(value, 0.0, 255.0))); };
    return swatch.red() == component(tag.red()) && swatch.green() == component(tag.green())
        && swatch.blue() == component(tag.blue());
}

} // namespace

ColorTagView::ColorTagView(const Quendle::Color* tagColor, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("colorTagView"));
    setFixedSize(200, 30);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(6);
    for (ColorTagControl::ColorKind kind : ColorTagControl::allCases()) {
        auto* control = new ColorTagControl(ColorTagControl::color(kind), this);
        if (tagColor)
            control->setSelected(isSameColor(control->color(), *tagColor));
        // The lambda captures the control pointer, which tells tagClicked which swatch sent the
        // signal.
        connect(control, &ColorTagControl::clicked, this, [this, control] { tagClicked(control); });
        layout->addWidget(control, 0, Qt::AlignVCenter);
        m_controls.push_back(control);
    }
    // The trailing stretch keeps the swatches packed against the left margin.
    layout->addStretch(1);
}

void ColorTagView::tagClicked(ColorTagControl* sender)
{
    for (ColorTagControl* control : m_controls)
        if (control != sender)
            control->setSelected(false);
    if (didSelect)
        didSelect(sender->color());
}

} // namespace Moxary
