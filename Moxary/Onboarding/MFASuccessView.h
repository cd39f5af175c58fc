#pragma once

#include <Moxary/Controllers/Session/MFASuccessViewModel.h>

#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace Moxary {

class Button;
class Label;

// The last screen of a multi-factor set-up: the recovery codes in two columns, then the closing
// message whose button signs in. It forwards the button to its model and shows what the model
// asks for.
class MFASuccessView : public QWidget, public MFASuccessViewModelOutput
{
    Q_OBJECT
public:
    MFASuccessView(std::unique_ptr<MFASuccessViewModel> model, QWidget* parent = nullptr);
    ~MFASuccessView() override;

    MFASuccessViewModel& viewModel() const { return *m_viewModel; }
    Button* submitButton() const { return m_submitButton; }
    QLabel* imageView() const { return m_imageView; }
    Label* titleField() const { return m_titleTextField; }
    QLabel* descriptionField() const { return m_descriptionTextField; }
    QLabel* firstColumn() const { return m_firstFiveRecoveryCodesTextField; }
    QLabel* secondColumn() const { return m_secondFiveRecoveryCodesTextField; }
    // The views the content area shows now, top to bottom.
    QList<QWidget*> contentViews() const;

    void showSuccessMessage() override;
    void showLoginError(const Error& error) override;

private:
    void setContent(const QList<QWidget*>& views);

    std::unique_ptr<MFASuccessViewModel> m_viewModel;
    QVBoxLayout* m_stackView = nullptr;
    Button* m_submitButton = nullptr;
    QLabel* m_imageView = nullptr;
    QVBoxLayout* m_contentStackView = nullptr;
    Label* m_titleTextField = nullptr;
    QLabel* m_descriptionTextField = nullptr;
    QWidget* m_recoveryCodesColumnsStackView = nullptr;
    QLabel* m_firstFiveRecoveryCodesTextField = nullptr;
    QLabel* m_secondFiveRecoveryCodesTextField = nullptr;
    QWidget* m_afterContentSpacer = nullptr;
};

} // namespace Moxary
