/*
 * Builds the Jira connection line. The top row holds a "J" badge in the accent colour, a wrapped
 * plain-text message naming the site, and a hide button. Under it is an "Attach an issue" plain
 * button, indented to line up with the message. Both buttons forward clicked to attachClicked and
 * hideClicked. Editability changes only the attach title's colour, not whether the view emits.
 */
#include "JiraReminderView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Moxary {

JiraReminderView::JiraReminderView(const QString& workspaceName, bool isEditable, QWidget* parent)
    : QWidget(parent)
    , m_editable(isEditable)
{
    setObjectName(QStringLiteral("jiraReminderView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 8, 6);
    layout->setSpacing(2);

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    auto* logo = new QLabel(QStringLiteral("J"));
    logo->setObjectName(QStringLiteral("jiraReminderLogo"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setFixedSize(18, 18);
    QFont logoFont;
    logoFont.setPixelSize(12);
    logoFont.setWeight(QFont::Bold);
    logo->setFont(logoFont);
    setFollowingPaletteColor(logo, QPalette::WindowText, Colors::controlAccent());
    top->addWidget(logo);

    m_text = new QLabel;
    m_text->setObjectName(QStringLiteral("jiraReminderText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    m_text->setWordWrap(true);
    // The site's name comes from the service: plain text only.
    m_text->setText(workspaceName.isEmpty() ? tr("Connected to Jira") : tr("Connected to %1's Jira").arg(workspaceName));
    QFont font;
    font.setPixelSize(13);
    m_text->setFont(font);
    setFollowingPaletteColor(m_text, QPalette::WindowText, Colors::secondaryLabelColor());
    top->addWidget(m_text, 1);

    m_hide = Button::makeIconButton();
    m_hide->setObjectName(QStringLiteral("jiraReminderHide"));
    m_hide->setTitle(QStringLiteral("\u00D7"));
    m_hide->setFixedSize(20, 20);
    top->addWidget(m_hide, 0, Qt::AlignTop);
    layout->addLayout(top);

    m_attach = Button::makePlainButton(0);
    m_attach->setObjectName(QStringLiteral("jiraReminderAttach"));
    m_attach->setTitle(tr("Attach an issue"));
    // A read-only viewer sees the accent colour at 40% alpha.
    m_attach->setTitleColor(isEditable ? Colors::controlAccent() : Colors::controlAccent().withAlpha(0.4));
    m_attach->setCursor(Qt::PointingHandCursor);
    auto* attachRow = new QHBoxLayout;
    // The 24-pixel indent is the 18-pixel badge plus the 6-pixel spacing, so the button starts
    // under the message text.
    attachRow->setContentsMargins(24, 0, 0, 0);
    attachRow->addWidget(m_attach);
    attachRow->addStretch(1);
    layout->addLayout(attachRow);

    connect(m_attach, &QAbstractButton::clicked, this, &JiraReminderView::attachClicked);
    connect(m_hide, &QAbstractButton::clicked, this, &JiraReminderView::hideClicked);
}

// Returns the label's text, so tests and owners see the exact message chosen in the constructor.
QString JiraReminderView::text() const
{
    return m_text->text();
}

} // namespace Moxary
