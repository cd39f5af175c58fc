/*
 * Builds the onboarding box: a padded rounded box holding a title, a wrapping description and an
 * icon close button. Its only link click and the close click become signals; setContent switches
 * the description between plain and rich text.
 */
#include "DashboardOnboardingHintView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Moxary {

DashboardOnboardingHintView::DashboardOnboardingHintView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardOnboardingHint"));
    auto* box = makeBox(Box::Style { Colors::secondaryBackgroundColor(), {}, false, 0, 8, 1 }, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(36, 12, 36, 12);
    outer->addWidget(box);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(16, 12, 12, 12);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    m_title = new QLabel(box);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(systemFont(13, QFont::Medium));
    m_description = new QLabel(box);
    m_description->setWordWrap(true);
    m_description->setFont(systemFont(13));
    // Links react to mouse and keyboard, but the text cannot be selected.
    m_description->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The one link is ours; its address is decided by the owner, not by the text.
    m_description->setOpenExternalLinks(false);
    // The link's address is dropped; the owner learns only that the link was clicked.
    connect(m_description, &QLabel::linkActivated, this, [this] { Q_EMIT linkClicked(); });
    column->addWidget(m_title);
    column->addWidget(m_description);
    column->addStretch();
    layout->addLayout(column, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_hideButton = Button::makeIconButton(box);
    m_hideButton->setImage(QStringLiteral("icRemove"));
    m_hideButton->setToolTip(tr("Hide"));
    layout->addWidget(m_hideButton, 0, Qt::AlignTop);
    connect(m_hideButton, &Button::clicked, this, &DashboardOnboardingHintView::hideClicked);
}

void DashboardOnboardingHintView::setContent(
    const QString& title, const QString& leading, const QString& link, const QString& trailing)
{
    m_title->setText(title);
    // With no link the parts are joined as plain text, so no escaping is needed.
    if (link.isEmpty()) {
        m_description->setTextFormat(Qt::PlainText);
        m_description->setText(leading + trailing);
        return;
    }
    m_description->setTextFormat(Qt::RichText);
    // Each part is escaped on its own; leading "Install the ", link "plugins" and trailing "
    // first." give "Install the <a href="plugins">plugins</a> first.".
    m_description->setText(leading.toHtmlEscaped() + QStringLiteral("<a href=\"plugins\">") + link.toHtmlEscaped()
        + QStringLiteral("</a>") + trailing.toHtmlEscaped());
}

} // namespace Moxary
