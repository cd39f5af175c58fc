/*
 * Lays out a navigator row as two layers in one grid cell: a background box and, over it, a
 * horizontal stack of icon, title and badge. The selected flag drives applyAppearance, which
 * re-tints the stored icon and recolours the title and background. The left margin drives
 * applyContentInsets, which sets the stack's margins from contentInsets. Palette and style changes
 * rerun applyAppearance so the tinted colours follow the current appearance.
 */
#include "NavigatorItemView.h"

#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Image+Helpers.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/States/BadgeView.h>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace Moxary {

namespace {

constexpr qreal defaultLeftInset = 12;
constexpr qreal rightInset = 18;
constexpr qreal iconSide = 18;

} // namespace

NavigatorItemView::NavigatorItemView(const QString& title, const QIcon& image, QWidget* parent)
    : QWidget(parent)
    , m_image(image)
{
    m_backgroundBox = makeBox({ Qt::transparent, Qt::transparent, false, 0, 0, 1 }, this);

    m_iconView = new QLabel(this);
    m_iconView->setFixedSize(ptSize(iconSide, iconSide));

    m_titleTextField = makeLabel(this);
    m_titleTextField->setTextInteractionFlags(Qt::NoTextInteraction);
    m_titleTextField->setFont(systemFont(13, QFont::Medium));
    // The ignored horizontal size policy lets a long title shrink with the row instead of widening
    // it.
    m_titleTextField->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_titleTextField->setPlainText(title);

    m_badgeView = new BadgeView(this);
    m_badgeView->setStyle({ BadgeView::Style::Size::medium, true });
    m_badgeView->hide();

    // The background fills the whole row under the content.
    auto* layers = new QGridLayout(this);
    // Background and stack share cell 0,0, so the stack's insets move the content but never the
    // background.
    layers->setContentsMargins(0, 0, 0, 0);
    layers->addWidget(m_backgroundBox, 0, 0);
    m_stack = new QHBoxLayout;
    m_stack->setSpacing(int(pt(6)));
    m_stack->addWidget(m_iconView);
    m_stack->addWidget(m_titleTextField, 1);
    m_stack->addWidget(m_badgeView);
    layers->addLayout(m_stack, 0, 0);

    // Both run once here because the setters only reapply on a change; without these calls the
    // icon label would have no pixmap and the stack no margins.
    applyAppearance();
    applyContentInsets();
}

void NavigatorItemView::setSelected(bool selected)
{
    m_selected = selected;
    applyAppearance();
}

void NavigatorItemView::setLeftMargin(qreal margin)
{
    m_leftMargin = margin;
    applyContentInsets();
}

QMarginsF NavigatorItemView::contentInsets() const
{
    // With leftMargin 16 this gives 28, 0, 18, 0, which applyContentInsets converts with pt().
    return { defaultLeftInset + m_leftMargin, 0, rightInset, 0 };
}

void NavigatorItemView::applyAppearance()
{
    const ColorRef iconTint
        = m_selected ? Colors::secondarySelectedLabelColor() : Colors::secondaryLabelColor();
    // Tints from m_image, which is never replaced, so each call starts from the original icon
    // rather than an already tinted one.
    m_iconView->setPixmap(tinted(m_image, iconTint).pixmap(ptSize(iconSide, iconSide)));
    m_titleTextField->setTextColor(m_selected ? Colors::selectedLabelColor() : Colors::labelColor());
    m_backgroundBox->setFillColor(m_selected ? Colors::controlAccent() : ColorRef(Qt::transparent));
}

void NavigatorItemView::applyContentInsets()
{
    const QMarginsF insets = contentInsets();
    m_stack->setContentsMargins(
        int(pt(insets.left())), int(pt(insets.top())), int(pt(insets.right())), int(pt(insets.bottom())));
}

void NavigatorItemView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The icon is a tinted pixmap: it follows the appearance by being tinted again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyAppearance();
}

} // namespace Moxary
