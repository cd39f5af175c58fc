#pragma once

#include <Moxary/Controllers/Session/MFASetupViewModel.h>

#include <QWidget>

#include <memory>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace Moxary {

class Box;
class Button;
class Label;
class ClickToCopyTextField;
class MFADescriptionField;
class ProgressIndicator;

// The screen of a multi-factor set-up that shows the keys of the user's authenticator
// application: an introduction, then the keys as a QR code or as text. It forwards every action
// to its model and shows what the model asks for; the login window answers its requests to
// leave, to go on to the verification and to open the help article.
class MFASetupView : public QWidget, public MFASetupViewModelOutput
{
    Q_OBJECT
public:
    MFASetupView(std::unique_ptr<MFASetupViewModel> model, QWidget* parent = nullptr);
    ~MFASetupView() override;

    MFASetupViewModel& viewModel() const { return *m_viewModel; }
    Button* submitButton() const { return m_submitButton; }
    Button* goBackButton() const { return m_goBackButton; }
    Button* notSureButton() const { return m_notSureButton; }
    Label* titleField() const;
    MFADescriptionField* descriptionField() const { return m_descriptionTextField; }
    QLabel* qrCodeImageView() const { return m_qrCodeImageView; }
    ClickToCopyTextField* secretKeyField() const { return m_secretKeyTextField; }
    ProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    // The views the content area shows now, top to bottom.
    QList<QWidget*> contentViews() const;

    // The QR code of an address, scaled up from its modules; a null image when the address is not
    // plain ASCII or cannot be encoded.
    static QImage makeQRCodeImage(const QString& address);

    void showOnboarding() override;
    void showQRCode(const QString& qrCodeMFAURL) override;
    void showSecretKey(const QString& secretKey) override;
    void startLoading() override;
    void stopLoading() override;
    void showLoginError(const Error& error) override;
    void close() override;
    void pushVerification(const QString& token) override;
    void openHelpArticle() override;

Q_SIGNALS:
    void closeRequested();
    void verificationRequested(const QString& token);
    void helpRequested();

private:
    void showStep(const QString& submitTitle, const QString& text, const QString& clickableText,
        void (MFASetupViewModel::*action)(), const QList<QWidget*>& content,
        qreal spacingAfterDescription, qreal spacingAfterContent, bool introduction);
    void copySecretKey(const QString& text);

    std::unique_ptr<MFASetupViewModel> m_viewModel;
    QLabel* m_qrCodeImageView = nullptr;
    Button* m_goBackButton = nullptr;
    Button* m_notSureButton = nullptr;
    Button* m_submitButton = nullptr;
    QWidget* m_contentWidget = nullptr;
    QVBoxLayout* m_contentStackView = nullptr;
    Label* m_titleTextField = nullptr;
    MFADescriptionField* m_descriptionTextField = nullptr;
    Box* m_secretKeyContainerBox = nullptr;
    ClickToCopyTextField* m_secretKeyTextField = nullptr;
    QVBoxLayout* m_stackView = nullptr;
    QWidget* m_afterContentSpacer = nullptr;
    ProgressIndicator* m_progressIndicator = nullptr;
    void (MFASetupViewModel::*m_descriptionAction)() = nullptr;
};

} // namespace Moxary
