/*
 * Builds a centred placeholder of two labels in the secondary label colour: a plain-text title
 * over a word-wrapped description. The description is the role-restriction message for accessing
 * technical specs, with its placeholder filled in. It is followed by a rich-text link to the roles
 * article, which opens through the link policy. A role that gets no message leaves the description
 * empty and in plain text.
 */
#include "ScreenRestrictedActionView.h"

#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <QLabel>
#include <QVBoxLayout>

namespace Moxary {

const QUrl& ScreenRestrictedActionView::defaultRolesArticle()
{
    // Built once, on first use, and shared by every view; the returned reference stays valid for
    // the rest of the program.
    static const QUrl article(QStringLiteral("https://help.moxary.app/roles"));
    return article;
}

ScreenRestrictedActionView::ScreenRestrictedActionView(
    Quendle::BarrelMember::Role role, QUrl rolesArticle, QWidget* parent)
    : QWidget(parent)
    , m_titleLabel(new QLabel(tr("Need Developer access?"), this))
    , m_descriptionLabel(new QLabel(this))
    , m_role(role)
{
    const QColor secondary = Colors::secondaryLabelColor().resolve();
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, secondary);

    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(systemFont(13, QFont::Medium));
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    m_titleLabel->setPalette(palette);

    m_descriptionLabel->setFont(systemFont(13));
    // Right under the title; the room left goes below the text.
    m_descriptionLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setPalette(palette);
    // Ignored horizontally, so long text wraps to the width the layout gives it instead of asking
    // to widen the column.
    m_descriptionLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 72, 24, 72);
    layout->setSpacing(12);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_descriptionLabel, 1);

    const auto message = roleRestrictionMessage(MemberAction::accessTechnicalSpecs, role);
    if (!message) {
        // An allowed role keeps the title alone; callers do not show the view then.
        m_descriptionLabel->setTextFormat(Qt::PlainText);
        return;
    }
    // The sentence is ours, but escaped all the same: only the article is a link.
    const QString sentence = QString(*message).replace(QStringLiteral("%@"), tr("access technical specs."));
    const QString accent = Colors::controlAccent().resolve().name();
    m_descriptionLabel->setTextFormat(Qt::RichText);
    // The URL, the link text and the trailing sentence are each escaped before they go into the
    // HTML, and the accent colour is the resolved colour's name.
    m_descriptionLabel->setText(sentence.toHtmlEscaped() + QStringLiteral("<br><br>")
        + QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none; font-weight:500\">%3</a>%4")
              .arg(rolesArticle.toString(QUrl::FullyEncoded).toHtmlEscaped(), accent,
                  tr("Learn more").toHtmlEscaped(),
                  tr(" about roles or contact workspace Admins to update your role!").toHtmlEscaped()));
    // This lets the label react to clicks on the anchor; openExternalLinks is left off, so
    // linkActivated fires and the URL is handed on.
    m_descriptionLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(m_descriptionLabel, &QLabel::linkActivated, this,
        [](const QString& link) { LinkPolicy::open(QUrl(link)); });
}

} // namespace Moxary
