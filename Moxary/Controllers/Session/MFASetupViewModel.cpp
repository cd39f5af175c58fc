/*
 * Drives the authenticator set-up screen through three states: onboarding, qrCode and secretKey. A
 * submit from onboarding posts "users/mfa" with the sign-in token in the "Moxary-Token" header. If
 * that succeeds, it keeps both keys and moves to qrCode; if it fails, it shows the error and
 * closes. The two "enter" methods switch between the QR and text forms of the kept keys, and back
 * returns to onboarding so the next submit fetches again. Every view call checks m_output first,
 * because the view may have cleared it.
 */
#include "MFASetupViewModel.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Logging/Logger.h>

#include <QObject>
#include <QPointer>

namespace Moxary {

MFASetupViewModel::MFASetupViewModel(QString token, NetworkClient& client)
    : m_token(std::move(token))
    , m_client(client)
    , m_lifetime(std::make_unique<QObject>())
{ }

MFASetupViewModel::~MFASetupViewModel() = default;

void MFASetupViewModel::viewDidLoad()
{
    if (m_output)
        m_output->showOnboarding();
}

void MFASetupViewModel::submitButtonClicked()
{
    // Only onboarding fetches; qrCode and secretKey both lead on to the verification with the same
    // token.
    if (m_state == State::onboarding) {
        fetchMultiFactorAuthenticationKeys();
        return;
    }
    if (m_output)
        m_output->pushVerification(m_token);
}

void MFASetupViewModel::fetchMultiFactorAuthenticationKeys()
{
    if (m_output)
        m_output->startLoading();
    // A reply that is not an object with both texts throws here instead of yielding keys.
    ResponseDecoder<MultiFactorAuthenticationKeys> decoder;
    decoder.typeName = QStringLiteral("MultiFactorAuthenticationKeys");
    decoder.decode = [](const QByteArray& bytes) {
        auto keys = MultiFactorAuthenticationKeys::decode(bytes);
        if (!keys)
            throw std::runtime_error("The reply is not a pair of authenticator keys.");
        return *keys;
    };
    // Bound to the client, not to the model: the analytics event of a set-up that began is sent
    // even when its screen has gone meanwhile.
    QPointer<QObject> alive(m_lifetime.get());
    m_client.send<MultiFactorAuthenticationKeys>(
        { .method = "POST",
            .path = QStringLiteral("users/mfa"),
            .headers = { { "Moxary-Token", m_token.toUtf8() } } },
        std::move(decoder), nullptr,
        [this, alive](NetworkResult<MultiFactorAuthenticationKeys> result) {
            // Null when the result holds an Error. It is taken before the liveness check so that
            // the tracking below works even after the model is gone.
            auto* keys = std::get_if<MultiFactorAuthenticationKeys>(&result);
            // Null once m_lifetime has been destroyed with the model, so nothing here reads or
            // writes a destroyed model.
            if (alive) {
                if (m_output)
                    m_output->stopLoading();
                if (!keys) {
                    if (m_output) {
                        m_output->showLoginError(std::get<Error>(result));
                        m_output->close();
                    }
                    return;
                }
                // Set before the keys are shown, so that the next submit pushes the verification
                // instead of fetching again.
                m_state = State::qrCode;
                if (m_output)
                    m_output->showQRCode(keys->qrCodeMFAURL);
                // These keys are what enterQRCodeClicked and enterSecretKeyClicked show later; a
                // new fetch overwrites them.
                m_qrCodeMFAURL = keys->qrCodeMFAURL;
                m_secretKey = keys->secretKey;
            }
            // Counted only for keys that arrived, whether or not the screen is still there.
            if (keys)
                Tracker::track(QStringLiteral("Started MFA setup flow"));
        });
}

void MFASetupViewModel::enterSecretKeyClicked()
{
    // Without a fetch that succeeded there is no secret; the state and screen stay as they are.
    if (!m_secretKey) {
        Logger::log(Logger::Level::error,
            QStringLiteral("Finding multi-factor authentication secret key failed"));
        return;
    }
    m_state = State::secretKey;
    if (m_output)
        m_output->showSecretKey(*m_secretKey);
}

void MFASetupViewModel::enterQRCodeClicked()
{
    if (!m_qrCodeMFAURL) {
        Logger::log(Logger::Level::error,
            QStringLiteral("Finding multi-factor authentication QR code URL failed"));
        return;
    }
    m_state = State::qrCode;
    if (m_output)
        m_output->showQRCode(*m_qrCodeMFAURL);
}

void MFASetupViewModel::backButtonClicked()
{
    // Back from onboarding leaves the set-up instead of changing state.
    if (m_state == State::onboarding) {
        if (m_output)
            m_output->close();
        return;
    }
    // The old keys stay kept, but the next submit from onboarding fetches and replaces them.
    m_state = State::onboarding;
    if (m_output)
        m_output->showOnboarding();
}

void MFASetupViewModel::notSureButtonClicked()
{
    if (m_output)
        m_output->openHelpArticle();
}

void MFASetupViewModel::onboardingSuggestionClicked()
{
    notSureButtonClicked();
}

} // namespace Moxary
