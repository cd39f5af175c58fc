/*
 * Builds the macOS option as a pressable Button filling the view, with a row of title and detail
 * labels stacked above it. The labels show on the button while clicks pass through to it. A click
 * calls the didSelect callback, if one is set, with the view's kind. Selection is applied from
 * outside through setSelected, which recolours the button and both labels. setOptionEnabled passes
 * the enabled state only to the button.
 */
#include "BarrelSecondaryKindView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/OverlayTextField.h>

#include <QHBoxLayout>
#include <QStackedLayout>

namespace Moxary {

namespace {

// Resolves the ColorRef at call time and sets it on WindowText, the palette role QLabel draws its
// text with. A later colour change needs another call.
void setColor(QLabel* label, const ColorRef& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.resolve());
    label->setPalette(palette);
}

} // namespace

BarrelSecondaryKindView::BarrelSecondaryKindView(Quendle::Barrel::Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
    // qFatal aborts the program, so any kind other than macOS stops before the view is built.
    if (kind != Quendle::Barrel::Kind::macOS)
        qFatal("Initializing BarrelSecondaryKindView failed with unsupported kind");
    setObjectName(QStringLiteral("barrelSecondaryKind"));
    setFixedHeight(39);
    m_button = new Button;
    m_button->setCornerRadius(3);
    m_title = new OverlayTextField(QStringLiteral("macOS"));
    m_title->setFont(systemFont(13, QFont::Medium));
    m_detail = new OverlayTextField(QStringLiteral("Dimensions in pt, Objective-C/Swift export, PNG and PDF assets."));
    m_detail->setFont(systemFont(12));
    m_detail->setWordWrap(true);
    for (QLabel* label : { m_title, m_detail }) {
        label->setTextFormat(Qt::PlainText);
        // Both labels ignore the mouse, so presses reach the button underneath them.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The title keeps its natural width, while the detail label, with stretch 1, takes the rest of
    // the row and wraps.
    m_title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* stack = new QStackedLayout(this);
    // StackAll shows every page at once instead of one at a time. The button was reparented last
    // and would sit on top, so the texts are raised afterwards.
    stack->setStackingMode(QStackedLayout::StackAll);
    auto* texts = new QWidget;
    texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(texts);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(6);
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    row->addWidget(m_detail, 1, Qt::AlignVCenter);
    stack->addWidget(texts);
    stack->addWidget(m_button);
    texts->raise();

    connect(m_button, &Button::clicked, this, [this] {
        // didSelect is an empty std::function until a caller sets it, and calling an empty one
        // throws bad_function_call.
        if (didSelect)
            didSelect(m_kind);
    });
    // Sets the unselected colours before the first paint.
    applyColors();
}

void BarrelSecondaryKindView::setSelected(bool selected)
{
    m_isSelected = selected;
    applyColors();
}

void BarrelSecondaryKindView::setOptionEnabled(bool enabled)
{
    m_isEnabled = enabled;
    m_button->setEnabled(enabled);
}

void BarrelSecondaryKindView::applyColors()
{
    const ColorRef background = m_isSelected ? Colors::controlAccent() : Colors::controlBackgroundColor();
    m_button->setBackgroundColor(background);
    // The pressed look is derived from whichever background applies, so a selected option darkens
    // its accent rather than the plain background.
    m_button->setHighlightedBackgroundColor(background.pressed());
    m_button->setDrawsBackground(true);
    setColor(m_title, m_isSelected ? Colors::selectedLabelColor() : Colors::labelColor());
    setColor(m_detail, m_isSelected ? Colors::secondarySelectedLabelColor() : Colors::secondaryLabelColor());
}

} // namespace Moxary
