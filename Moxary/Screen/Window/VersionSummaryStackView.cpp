/*
 * Lays out one horizontal row: name, comma, description and date, then a divider, an icon, the
 * "Highlight changes" label and the "New" badge, with a stretch closing the row. setTexts fills
 * the text labels and hides the comma, description and date when they have nothing to show.
 * updateHighlightChanges shows or hides the four trailing widgets together, and
 * isShowingHighlightChanges reads that state back from the label. The constructor starts with
 * those widgets hidden until a version count above one arrives.
 */
#include "VersionSummaryStackView.h"

#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/States/TextBadgeView.h>

#include <QHBoxLayout>
#include <QLabel>

namespace Moxary {

namespace {

// A truncating read-only label; the size policy decides which one gives up its room first.
Label* makeSummaryLabel(const ColorRef& color, QSizePolicy::Policy policy, QWidget* parent)
{
    auto* label = makeLabel(systemFont(12), color, parent);
        // Only the horizontal policy varies. Fixed labels keep their hint, Minimum lets the
        // description grow but never shrink below its text, and Preferred lets the name shrink, so
        // under pressure the name is cut first.
        label->setSizePolicy(policy, QSizePolicy::Preferred);
    return label;
}

} // namespace

VersionSummaryStackView::VersionSummaryStackView(std::function<bool()> isBadgeHintDue, QWidget* parent)
    : QWidget(parent)
    , m_name(makeSummaryLabel(Colors::labelColor(), QSizePolicy::Preferred, this))
    , m_comma(makeSummaryLabel(Colors::labelColor(), QSizePolicy::Fixed, this))
    , m_description(makeSummaryLabel(Colors::labelColor(), QSizePolicy::Minimum, this))
    , m_date(makeSummaryLabel(Colors::secondaryLabelColor(), QSizePolicy::Fixed, this))
    , m_divider(new QWidget(this))
    , m_icon(new QLabel(this))
    , m_highlightChanges(makeSummaryLabel(Colors::labelColor(), QSizePolicy::Fixed, this))
    , m_newBadge(new TextBadgeView(tr("New"), this))
{
    m_comma->setPlainText(QStringLiteral(", "));
    m_highlightChanges->setPlainText(tr("Highlight changes"));
    m_divider->setFixedSize(1, 14);
    // A plain QWidget paints no background, so without auto-fill the palette colour below would
    // not appear and the divider would be invisible.
    m_divider->setAutoFillBackground(true);
    QPalette palette = m_divider->palette();
    palette.setColor(QPalette::Window, QColor(193, 190, 193));
    m_divider->setPalette(palette);
    // The pixmap is rendered once, at the pixel ratio the widget has at construction, and tinted
    // with the label colour.
    m_icon->setPixmap(AppImages::pixmap(QStringLiteral("icHighlightVersionChanges"), QSizeF(16, 16),
        devicePixelRatioF(), Colors::labelColor()));
    // The name is the first to be cut short; it stays as wide as its text while there is room.
    m_name->setMinimumWidth(0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    // Spacing is zero so every gap is an explicit spacing below. The comma carries its own space,
    // and setTexts prefixes the date with one.
    layout->setSpacing(0);
    layout->addWidget(m_name);
    layout->addWidget(m_comma);
    layout->addWidget(m_description);
    layout->addWidget(m_date);
    layout->addSpacing(8);
    layout->addWidget(m_divider);
    layout->addSpacing(8);
    layout->addWidget(m_icon);
    layout->addSpacing(6);
    layout->addWidget(m_highlightChanges);
    layout->addSpacing(6);
    layout->addWidget(m_newBadge);
    // The trailing stretch keeps the row packed to the left instead of spreading the widgets
    // across the width.
    layout->addStretch(1);

    // The emphasis is decided once, here. An empty function leaves the badge unemphasised.
    m_newBadge->setEmphasized(isBadgeHintDue && isBadgeHintDue());
    // Starts with the highlight-changes widgets hidden.
    updateHighlightChanges(std::nullopt);
}

void VersionSummaryStackView::setTexts(const QString& name, const QString& description, const QString& date)
{
    m_name->setPlainText(name);
    m_name->setToolTip(name);
    m_description->setPlainText(description);
    m_description->setVisible(!description.isEmpty());
    // The comma appears only between a non-empty name and a non-empty description. With name
    // "Draft" and an empty description, both the comma and the description are hidden, and the
    // date follows the name after its leading space.
    m_comma->setVisible(!description.isEmpty() && !name.isEmpty());
    m_date->setPlainText(date.isEmpty() ? QString() : QStringLiteral(" ") + date);
    m_date->setVisible(!date.isEmpty());
}

void VersionSummaryStackView::updateHighlightChanges(std::optional<int> versionCount)
{
    // nullopt or a count of 1 hides the widgets; 2 or more shows them.
    const bool shows = versionCount && *versionCount > 1;
    for (QWidget* widget :
        std::initializer_list<QWidget*> { m_divider, m_icon, m_highlightChanges, m_newBadge })
        widget->setVisible(shows);
}

bool VersionSummaryStackView::isShowingHighlightChanges() const
{
    // isHidden reflects the explicit setVisible state even while the window itself is not yet
    // shown, which isVisible would not.
    return !m_highlightChanges->isHidden();
}

} // namespace Moxary
