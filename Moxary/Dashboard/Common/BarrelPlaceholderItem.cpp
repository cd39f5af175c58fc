#include "BarrelPlaceholderItem.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QVBoxLayout>

namespace Moxary {

namespace {
constexpr int faceInset = 12;
}

LoadingBarrelItem::LoadingBarrelItem(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loadingBarrelItem"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(faceInset, faceInset, faceInset, faceInset);
    // Only the background colour is given here; the second ColorRef is default-constructed.
    layout->addWidget(makeBox({ Colors::secondaryBackgroundColor(), ColorRef() }));
}

BarrelPlaceholderItem::BarrelPlaceholderItem(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("barrelPlaceholderItem"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(faceInset, faceInset, faceInset, faceInset);
    // Unlike the loading box, this face also gets a border in the separator colour.
    auto* face = makeBox({ Colors::secondaryBackgroundColor(), Colors::separatorColor(), false, 0.5, 3, 1 });
    outer->addWidget(face);

    auto* info = makeLabel(systemFont(13), Colors::labelColor());
    info->setAlignment(Qt::AlignCenter);
    m_info = info;
    m_action = new Button;
    m_action->setObjectName(QStringLiteral("placeholderActionButton"));
    m_action->applyStyle(Button::BackgroundStyle::none(), Button::TitleStyle::standard());
    m_action->setTitleColor(Colors::controlAccent());
    m_action->setHighlightedTitleColor(Colors::controlAccent().pressed());
    m_action->setTitleFont(systemFont(13, QFont::Medium));
    m_action->setTitleMarginLeft(0);
    m_action->setTitleMarginRight(0);
    // The dismiss button is 60 high and expands horizontally, so it spans the full width of the
    // card's foot.
    m_dismiss = Button::makePlainButton(3);
    m_dismiss->setObjectName(QStringLiteral("placeholderDismissButton"));
    m_dismiss->setDrawsBackgroundWhenDisabled(false);
    m_dismiss->setImage(QStringLiteral("icRemove"));
    m_dismiss->setCentered(true);
    m_dismiss->setFixedHeight(60);
    m_dismiss->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* layout = new QVBoxLayout(face);
    // The 60-pixel top margin pushes the info text down, and the stretch added below it pushes the
    // dismiss button to the bottom edge.
    layout->setContentsMargins(0, 60, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_info);
    layout->addWidget(m_action, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    layout->addSpacing(0);
    auto* foot = new QVBoxLayout;
    foot->setSpacing(0);
    foot->addWidget(m_dismiss);
    layout->addLayout(foot);

    // Each click is connected signal-to-signal, so the placeholder re-emits it with no handler of
    // its own.
    connect(m_action, &Button::clicked, this, &BarrelPlaceholderItem::actionClicked);
    connect(m_dismiss, &Button::clicked, this, &BarrelPlaceholderItem::dismissClicked);
}

void BarrelPlaceholderItem::configure(const QString& info, const QString& actionTitle, const QString& dismissTitle)
{
    // If m_info is not a Label, the cast yields null and the info text is left unchanged.
    if (auto* label = qobject_cast<Label*>(m_info))
        label->setPlainText(info);
    m_action->setTitle(actionTitle);
    m_dismiss->setTitle(dismissTitle);
}

} // namespace Moxary
