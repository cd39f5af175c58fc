/*
 * Lays out a step in a grid. The bullet image spans both rows of column 0, the title sits in row 0
 * of column 1, and an optional accessory sits below the title in row 1. The title text comes from
 * titleText(), so the label and any caller build the same markup.
 */
#include "StepView.h"

#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QGridLayout>

namespace Moxary {

namespace {

constexpr qreal bulletToTitle = 12;
constexpr qreal titleTop = 2;
constexpr qreal titleRightInset = 12;
constexpr qreal titleToAccessory = 24;

// An unknown step value gives an empty name.
QString bulletName(StepView::Step step)
{
    switch (step) {
    case StepView::Step::first:
        return QStringLiteral("bullet1");
    case StepView::Step::second:
        return QStringLiteral("bullet2");
    case StepView::Step::third:
        return QStringLiteral("bullet3");
    }
    return {};
}

} // namespace

AttributedString StepView::titleText(const QString& asteriskMarkup)
{
    // The text outside asterisks keeps the regular system font 13, and the marked parts are set in
    // medium weight.
    return AttributedString::fromAsteriskMarkup(asteriskMarkup, systemFont(13), {}, QFont::Medium);
}

StepView::StepView(std::optional<Step> step, const QString& title, bool usesSingleLineMode,
    QWidget* accessoryView, QMargins accessoryInsets, QWidget* parent)
    : QWidget(parent)
    , m_bullet(new QLabel(this))
    , m_title(makeLabel(systemFont(13), Colors::labelColor(), this))
    , m_accessory(accessoryView)
{
    m_title->setWordWrap(!usesSingleLineMode);
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_title->setAttributedText(titleText(title));
    // An Ignored width lets the one-line title be narrower than its text instead of widening the
    // step.
    if (usesSingleLineMode)
        m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_bullet->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (step) {
        const QString name = bulletName(*step);
        m_bullet->setPixmap(
            AppImages::pixmap(name, AppImages::naturalSize(name), devicePixelRatioF()));
    }

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(ptInt(bulletToTitle));
    grid->setVerticalSpacing(0);
    // The bullet spans rows 0 and 1, so the accessory lines up under the title and not under the
    // bullet.
    grid->addWidget(m_bullet, 0, 0, 2, 1, Qt::AlignTop);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, ptInt(titleTop), ptInt(titleRightInset), 0);
    titleRow->addWidget(m_title, 1);
    grid->addLayout(titleRow, 0, 1);
    if (accessoryView) {
        auto* accessoryRow = new QHBoxLayout;
        // The caller's top inset is added to the 24-point gap below the title.
        accessoryRow->setContentsMargins(accessoryInsets.left(),
            accessoryInsets.top() + ptInt(titleToAccessory), accessoryInsets.right(),
            accessoryInsets.bottom());
        accessoryRow->addWidget(accessoryView, 0, Qt::AlignLeft);
        accessoryRow->addStretch();
        grid->addLayout(accessoryRow, 1, 1);
    }
    // Column 1 takes all spare width, so the bullet column stays at the bullet's width.
    grid->setColumnStretch(1, 1);
}

} // namespace Moxary
