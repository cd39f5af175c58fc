#pragma once

#include "MultiFactorAuthenticationKeys.h"

#include <Moxary/Controllers/Network/NetworkClient.h>

#include <QString>

#include <memory>
#include <optional>

class QObject;

namespace Moxary {

class Error;

// What the set-up screen does for its model. Every visible effect of the flow goes through it.
class MFASetupViewModelOutput
{
public:
    virtual ~MFASetupViewModelOutput() = default;
    virtual void showOnboarding() = 0;
    virtual void showQRCode(const QString& qrCodeMFAURL) = 0;
    virtual void showSecretKey(const QString& secretKey) = 0;
    virtual void startLoading() = 0;
    virtual void stopLoading() = 0;
    virtual void showLoginError(const Error& error) = 0;
    // Leaves the set-up for the login view.
    virtual void close() = 0;
    // Puts the verification of a first authenticator code after the set-up screen.
    virtual void pushVerification(const QString& token) = 0;
    // The help article on two-step verification, in the user's browser.
    virtual void openHelpArticle() = 0;
};

// Setting up an authenticator application for an account whose workspace demands a second
// factor: an introduction, the user's keys fetched with the token the refused sign-in gave, then
// the keys shown as a QR code or as text; the next step confirms a first code. The view owns the
// model; the model only points back at its output, which the view clears when it goes, and a
// reply that arrives after the model is gone changes nothing.
class MFASetupViewModel
{
public:
    enum class State { onboarding, qrCode, secretKey };

    MFASetupViewModel(QString token, NetworkClient& client);
    ~MFASetupViewModel();
    MFASetupViewModel(const MFASetupViewModel&) = delete;
    MFASetupViewModel& operator=(const MFASetupViewModel&) = delete;

    void setOutput(MFASetupViewModelOutput* output) { m_output = output; }
    MFASetupViewModelOutput* output() const { return m_output; }

    State state() const { return m_state; }
    const QString& token() const { return m_token; }
    const std::optional<QString>& qrCodeMFAURL() const { return m_qrCodeMFAURL; }
    const std::optional<QString>& secretKey() const { return m_secretKey; }

    void viewDidLoad();
    // From the introduction: fetches the keys. With the keys on screen: on to the verification.
    void submitButtonClicked();
    void enterQRCodeClicked();
    void enterSecretKeyClicked();
    // From the keys back to the introduction (the next submit fetches new keys); from the
    // introduction out of the set-up.
    void backButtonClicked();
    void notSureButtonClicked();
    void onboardingSuggestionClicked();

private:
    void fetchMultiFactorAuthenticationKeys();

    MFASetupViewModelOutput* m_output = nullptr;
    State m_state = State::onboarding;
    const QString m_token;
    NetworkClient& m_client;
    std::optional<QString> m_qrCodeMFAURL;
    std::optional<QString> m_secretKey;
    // Lives exactly as long as the model: a reply checks it before touching the model.
    std::unique_ptr<QObject> m_lifetime;
};

} // namespace Moxary
