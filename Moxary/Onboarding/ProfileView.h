#pragma once

#include <Quendle/User.h>

#include <QWidget>

namespace Moxary {

class Button;
class ClickTextField;
class FocusView;
class Label;
class UserImageView;

// The signed-in user's card at the top of the profile: the avatar with its "UPDATE" button, which
// shows while the pointer is over the avatar, the name, the e-mail address and, until the address
// is verified, "Not verified yet". The card reports clicks; the profile answers them.
class ProfileView : public QWidget
{
    Q_OBJECT
public:
    explicit ProfileView(QWidget* parent = nullptr);

    void update(const Quendle::User& user);

    UserImageView* userImageView() const { return m_userImageView; }
    Button* emotarButton() const { return m_emotarButton; }
    ClickTextField* nameTextField() const { return m_nameTextField; }
    Label* emailTextField() const { return m_emailTextField; }
    Label* statusTextField() const { return m_statusTextField; }
    Button* webProfileButton() const { return m_webProfileButton; }
    FocusView* containerFocusView() const { return m_containerFocusView; }
    FocusView* avatarFocusView() const { return m_avatarFocusView; }

Q_SIGNALS:
    void emotarButtonClicked();
    void webProfileButtonClicked();
    void nameTextFieldClicked();

private:
    FocusView* m_containerFocusView = nullptr;
    FocusView* m_avatarFocusView = nullptr;
    UserImageView* m_userImageView = nullptr;
    Button* m_emotarButton = nullptr;
    ClickTextField* m_nameTextField = nullptr;
    Label* m_emailTextField = nullptr;
    Label* m_statusTextField = nullptr;
    Button* m_webProfileButton = nullptr;
};

} // namespace Moxary
