#include "DashboardRestrictedMemberHintView.h"

#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Moxary {

DashboardRestrictedMemberHintView::DashboardRestrictedMemberHintView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("restrictedMemberHint"));
    auto* box = makeBox(Box::Style { Colors::secondaryBackgroundColor(), {}, false, 0, 8, 1 }, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 0);
    outer->addWidget(box);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(10);
    auto* emoji = new QLabel(QStringLiteral("☝️"), box);
    emoji->setTextFormat(Qt::PlainText);
    QFont font = systemFont(16);
    // The colour emoji font where the system has one; the pointing hand is a plain glyph otherwise.
    if (QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji")))
        font.setFamilies({ QStringLiteral("Noto Color Emoji"), font.family() });
    emoji->setFont(font);
    layout->addWidget(emoji, 0, Qt::AlignVCenter);
    m_description = new QLabel(box);
    // The role's title comes from the service's records: never read as markup.
    m_description->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);
    m_description->setFont(systemFont(13));
    layout->addWidget(m_description, 1, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void DashboardRestrictedMemberHintView::setText(const QString& text)
{
    m_description->setText(text);
}

} // namespace Moxary
