#pragma once

#include <Moxary/Controllers/Network/NetworkClient.h>

#include <QWidget>

class QLabel;

namespace Moxary {

class Button;
class FocusTextField;
class ProgressIndicator;
class UserController;

// The second step of a password sign-in that the service answered with a demand for a second
// factor: the six-digit code of the user's authenticator app, or one of the eight-character
// recovery codes, sent with the verification step's token. A good code signs in with the session
// token it returns; the login window follows the sign-in like any other. At the end of a
// multi-factor set-up the same screen confirms the first authenticator code instead: it offers no
// recovery code, and a good code hands the recovery codes of the new set-up on rather than
// signing in.
class MFAVerificationView : public QWidget
{
    Q_OBJECT
public:
    enum class State { authenticatorCode, recoveryCode };

    MFAVerificationView(UserController& users, NetworkClient& client, QString stepToken,
        bool isSetupVerification = false, QWidget* parent = nullptr);

    bool isSetupVerification() const { return m_isSetupVerification; }
    State state() const { return m_state; }
    FocusTextField* codeField() const { return m_codeField; }
    Button* submitButton() const { return m_submitButton; }
    Button* goBackButton() const { return m_goBackButton; }
    Button* recoveryCodeButton() const { return m_recoveryCodeButton; }
    Button* helpButton() const { return m_helpButton; }
    QString description() const;

    // Sends the field's code when it has the length of its kind; nothing otherwise.
    void submit();
    void useRecoveryCode();
    // From the recovery entry back to the authenticator entry, else `closeRequested`.
    void goBack();

Q_SIGNALS:
    void closeRequested();
    // "Having issues finding a code?": the window opens the help page.
    void helpRequested();
    // A set-up was confirmed: the session token to sign in with and the recovery codes to show.
    void setupConfirmed(const QString& token, const QStringList& recoveryCodes);

private:
    void showEntry(State state);
    void finish(NetworkResult<QByteArray> result);

    UserController& m_users;
    NetworkClient& m_client;
    QString m_stepToken;
    bool m_isSetupVerification = false;
    State m_state = State::authenticatorCode;
    QLabel* m_description = nullptr;
    FocusTextField* m_codeField = nullptr;
    Button* m_submitButton = nullptr;
    Button* m_goBackButton = nullptr;
    Button* m_recoveryCodeButton = nullptr;
    Button* m_helpButton = nullptr;
    ProgressIndicator* m_progressIndicator = nullptr;
};

} // namespace Moxary
