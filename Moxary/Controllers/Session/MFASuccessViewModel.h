#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QObject;

namespace Moxary {

class Error;
class NetworkClient;
class UserController;

// What the success screen of the set-up does for its model.
class MFASuccessViewModelOutput
{
public:
    virtual ~MFASuccessViewModelOutput() = default;
    virtual void showSuccessMessage() = 0;
    virtual void showLoginError(const Error& error) = 0;
};

// The end of a multi-factor set-up: the recovery codes the confirmation returned (ten at most, in
// two columns), then a closing message whose button signs in with the session token of the
// confirmation. A failed sign-in leaves the screen as it is, so the button can be used again.
class MFASuccessViewModel
{
public:
    enum class State { recoveryCodes, successMessage };
    static constexpr qsizetype maximumRecoveryCodes = 10;

    MFASuccessViewModel(QString token, const QStringList& recoveryCodes, NetworkClient& client,
        UserController& users);
    ~MFASuccessViewModel();
    MFASuccessViewModel(const MFASuccessViewModel&) = delete;
    MFASuccessViewModel& operator=(const MFASuccessViewModel&) = delete;

    void setOutput(MFASuccessViewModelOutput* output) { m_output = output; }
    MFASuccessViewModelOutput* output() const { return m_output; }

    State state() const { return m_state; }
    const QString& token() const { return m_token; }
    const QStringList& recoveryCodes() const { return m_recoveryCodes; }

    // The numbered lines of the two columns; the first column takes the odd code out.
    QString firstFiveRecoveryCodes() const;
    QString secondFiveRecoveryCodes() const;
    // The code split in two halves by a space, the longer half last.
    static QString formattedRecoveryCode(const QString& code);

    void submitButtonClicked();

private:
    QString column(qsizetype from, qsizetype to) const;

    MFASuccessViewModelOutput* m_output = nullptr;
    State m_state = State::recoveryCodes;
    const QString m_token;
    NetworkClient& m_client;
    UserController& m_users;
    QStringList m_recoveryCodes;
    std::unique_ptr<QObject> m_lifetime;
};

} // namespace Moxary
