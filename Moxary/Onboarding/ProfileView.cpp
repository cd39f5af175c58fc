/*
 * Builds the signed-in user's card and fills it from a user record. A borderless button fills the
 * whole card beneath a row holding the avatar and three lines of text. The avatar stacks a
 * translucent accent button over the user image in one grid cell; an opacity effect hides that
 * button, and the avatar focus view's focusChanged signal switches it on and off. The card
 * re-emits clicks on the emotar button, the card button and the name as its own signals, and the
 * container's focus changes drive the name's underline. update may be called again whenever the
 * user changes.
 */
#include "ProfileView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Controls/UserImageView.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/ClickTextField.h>

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Moxary {

ProfileView::ProfileView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ProfileView"));
    setFixedHeight(ptInt(86));
    m_containerFocusView = new FocusView(this);
    // With no background in either state, this button is an invisible hit area for the whole card.
    m_webProfileButton = new Button(m_containerFocusView);
    m_webProfileButton->setDrawsBackground(false);
    m_webProfileButton->setDrawsBackgroundWhenHighlighted(false);

    // Created without a parent; the widget gains one when the row layout ends up inside the
    // container's grid.
    m_avatarFocusView = new FocusView;
    m_avatarFocusView->setFixedSize(ptSize(48, 48));
    m_userImageView = new UserImageView(false, m_avatarFocusView);
    m_emotarButton = new Button(m_avatarFocusView);
    m_emotarButton->setObjectName(QStringLiteral("ProfileEmotarButton"));
    m_emotarButton->setCornerRadius(pt(24));
    // The fill is the accent at 70% opacity, and darker(120) deepens it for the pressed state.
    QColor accent = Colors::controlAccent().resolve();
    accent.setAlphaF(0.7f);
    m_emotarButton->setBackgroundColor(ColorRef(accent));
    m_emotarButton->setHighlightedBackgroundColor(ColorRef(accent.darker(120)));
    m_emotarButton->setTitleColor(Colors::white());
    m_emotarButton->setTitle(QStringLiteral("UPDATE"));
    m_emotarButton->setTitleFont(systemFont(11));
    m_emotarButton->setTitleMarginLeft(pt(2));
    m_emotarButton->setTitleMarginRight(pt(2));
    // The effect belongs to the button, so it lives exactly as long as the button does. At opacity
    // 0 the button stays in the layout but draws nothing.
    auto* hidden = new QGraphicsOpacityEffect(m_emotarButton);
    hidden->setOpacity(0);
    m_emotarButton->setGraphicsEffect(hidden);
    m_userImageView->setFixedSize(ptSize(48, 48));
    m_emotarButton->setFixedSize(ptSize(48, 48));
    // Both widgets share cell 0,0, so the button covers the image. The button was created later,
    // so it sits above it.
    auto* avatarLayout = new QGridLayout(m_avatarFocusView);
    avatarLayout->setContentsMargins(0, 0, 0, 0);
    avatarLayout->addWidget(m_userImageView, 0, 0);
    avatarLayout->addWidget(m_emotarButton, 0, 0);

    m_nameTextField = new ClickTextField;
    m_nameTextField->setObjectName(QStringLiteral("ProfileName"));
    m_nameTextField->setFont(systemFont(13));
    m_nameTextField->setTextColor(Colors::labelColor());
    m_emailTextField = makeLabel(systemFont(13), Colors::secondaryLabelColor());
    m_emailTextField->setObjectName(QStringLiteral("ProfileEmail"));
    // The status text never changes; update only shows or hides it.
    m_statusTextField = makeLabel(systemFont(11), ColorRef(QColor(238, 103, 35)));
    m_statusTextField->setObjectName(QStringLiteral("ProfileStatus"));
    m_statusTextField->setPlainText(QStringLiteral("Not verified yet"));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(ptInt(2));
    // Stretches above and below centre the three lines vertically within the row.
    texts->addStretch();
    texts->addWidget(m_nameTextField);
    texts->addWidget(m_emailTextField);
    texts->addSpacing(ptInt(5) - ptInt(2));
    texts->addWidget(m_statusTextField);
    texts->addStretch();

    auto* row = new QHBoxLayout;
    // The card is fixed at 86 points, so 18-point top and bottom margins leave 50 points, enough
    // for the 48-point avatar.
    row->setContentsMargins(ptInt(18), ptInt(18), ptInt(12), ptInt(18));
    row->setSpacing(ptInt(18));
    row->addWidget(m_avatarFocusView, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);

    // The button lies beneath the texts and covers the whole card.
    auto* container = new QGridLayout(m_containerFocusView);
    container->setContentsMargins(0, 0, 0, 0);
    container->addWidget(m_webProfileButton, 0, 0);
    container->addLayout(row, 0, 0);
    // Makes the container fill the card's fixed height.
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_containerFocusView);

    connect(m_emotarButton, &Button::clicked, this, &ProfileView::emotarButtonClicked);
    connect(m_webProfileButton, &Button::clicked, this, &ProfileView::webProfileButtonClicked);
    connect(m_nameTextField, &ClickTextField::clicked, this, &ProfileView::nameTextFieldClicked);
    // Focus anywhere on the card toggles the name's underline.
    connect(m_containerFocusView, &FocusView::focusChanged, m_nameTextField,
        &ClickTextField::updateUnderline);
    // The lambda captures the effect pointer. That is sound because the effect lives on the
    // button, which lives in this view.
    connect(m_avatarFocusView, &FocusView::focusChanged, this,
        [hidden](bool focused) { hidden->setOpacity(focused ? 1 : 0); });
}

// Can be called repeatedly; each call overwrites every field.
void ProfileView::update(const Quendle::User& user)
{
    m_userImageView->setUser(user);
    const QString email = QString::fromStdString(user.email);
    // The name falls back to the e-mail address when fullName is absent or empty, so in that case
    // the address appears on both lines.
    m_nameTextField->setText(
        user.fullName && !user.fullName->empty() ? QString::fromStdString(*user.fullName) : email);
    m_emailTextField->setPlainText(email);
    // Hidden only for the verified status; every other status shows "Not verified yet".
    m_statusTextField->setVisible(user.status != Quendle::User::Status::verified);
}

} // namespace Moxary
