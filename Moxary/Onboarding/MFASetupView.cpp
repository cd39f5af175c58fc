/*
 * Shows the steps of setting up an authenticator: an introduction, a QR code and a secret key, all
 * in one screen backed by MFASetupViewModel. At the end of construction the view registers itself
 * as the model's output and calls viewDidLoad. Methods such as showQRCode, startLoading and
 * pushVerification form that output side; close, pushVerification and openHelpArticle only emit
 * signals that LoginWindow handles. Each show method goes through showStep. showStep refills the
 * content area from the listed views and records which model method a click on the description's
 * clickable phrase calls. The destructor detaches the view from the model.
 */
#include "MFASetupView.h"

#include "MFADescriptionField.h"
#include "SignInControls.h"

#include <Moxary/Foundation/Error.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/ProgressIndicator.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Text/ClickToCopyTextField.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>
#include <qrencode.h>

namespace Moxary {

namespace {

// Narrower than the designs' 59 points: the texts keep the line breaks they were written with in
// the wider fonts of this desktop.
constexpr int sideInset = 24;

// The \n breaks become line separators in MFADescriptionField. showOnboarding looks up "any of
// these ones" in this text; if a rewording drops the phrase, nothing stays clickable.
const QString introductionText = QStringLiteral(
    "An authenticator app lets you generate\n access codes without needing to receive\n text "
    "messages or emails. \n\nIf you don\u2019t already use one, you can choose any of these ones "
    "that we support.");

// Text buttons on this screen are 16 points high, against 30 on the login view.
Button* makeSecondaryTextButton(const QString& title, QWidget* parent)
{
    return SignInControls::makeTextButton(title, Colors::secondaryLabelColor(), 16, parent);
}

// Keeps the button centred in a row of its own, as wide as its title needs.
QWidget* buttonRow(Button* button)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button, 0, Qt::AlignCenter);
    return row;
}

} // namespace

MFASetupView::MFASetupView(std::unique_ptr<MFASetupViewModel> model, QWidget* parent)
    : QWidget(parent)
    , m_viewModel(std::move(model))
{
    setObjectName(QStringLiteral("MFASetupView"));
    setWindowTitle(QStringLiteral("Moxary"));

    // The QR image is drawn at 20 pixels per module; scaled contents shrink it into the fixed
    // 82-point square.
    m_qrCodeImageView = new QLabel(this);
    m_qrCodeImageView->setObjectName(QStringLiteral("MFAQRCode"));
    m_qrCodeImageView->setFixedSize(ptSize(82, 82));
    m_qrCodeImageView->setScaledContents(true);
    m_goBackButton = makeSecondaryTextButton(QStringLiteral("Go back"), this);
    // Hidden during the introduction; showStep makes it visible for every other step.
    m_goBackButton->hide();
    m_notSureButton
        = makeSecondaryTextButton(QStringLiteral("Not sure why you\u2019re seeing this?"), this);
    m_submitButton = SignInControls::makePrimaryButton(QStringLiteral("Get started"), this);

    m_titleTextField = makeLabel(systemFont(18), Colors::labelColor(), this);
    m_titleTextField->setPlainText(QStringLiteral("Two-step verification"));
    m_titleTextField->setAlignment(Qt::AlignCenter);
    m_descriptionTextField = new MFADescriptionField(this);
    m_descriptionTextField->setObjectName(QStringLiteral("MFADescription"));
    // The window's width less the stack's insets.
    m_descriptionTextField->setFixedWidth(ptInt(380 - 2 * sideInset));

    m_secretKeyContainerBox = makeBox(
        { Colors::controlBackgroundColor(), ColorRef(Qt::transparent), true, 0, 2 }, this);
    m_secretKeyContainerBox->setFixedWidth(ptInt(252));
    // The key field lives inside the box's content view, inset by the box layout's margins.
    m_secretKeyTextField
        = new ClickToCopyTextField(QString(), m_secretKeyContainerBox->contentView());
    m_secretKeyTextField->setObjectName(QStringLiteral("MFASecretKey"));
    m_secretKeyTextField->setFont(systemFont(13));
    m_secretKeyTextField->setWordWrap(true);
    SignInControls::setTextColor(m_secretKeyTextField, Colors::secondaryLabelColor());
    auto* boxLayout = new QVBoxLayout(m_secretKeyContainerBox->contentView());
    boxLayout->setContentsMargins(ptInt(6), ptInt(4), 0, ptInt(4));
    boxLayout->addWidget(m_secretKeyTextField);

    m_contentWidget = new QWidget(this);
    m_contentStackView = new QVBoxLayout(m_contentWidget);
    m_contentStackView->setContentsMargins(0, 0, 0, 0);
    // Spacing between the views is set per step.
    m_contentStackView->setSpacing(0);

    // The illustration, the content and the button; the two text buttons share the bottom edge.
    m_stackView = new QVBoxLayout;
    // The same sideInset also sets the description's fixed width, so the two stay matched.
    m_stackView->setContentsMargins(ptInt(sideInset), ptInt(36), ptInt(sideInset), ptInt(24));
    m_stackView->setSpacing(0);
    m_stackView->addWidget(
        SignInControls::makeIllustration(QStringLiteral("imgMFASetupOnboarding"), 135, this));
    m_stackView->addSpacing(ptInt(48));
    m_stackView->addWidget(m_contentWidget);
    // The gap before the submit button is a widget rather than addSpacing, so showStep can change
    // its height per step.
    m_afterContentSpacer = new QWidget(this);
    m_afterContentSpacer->setFixedHeight(ptInt(36));
    m_stackView->addWidget(m_afterContentSpacer);
    m_stackView->addWidget(buttonRow(m_submitButton));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, ptInt(24));
    root->setSpacing(0);
    root->addLayout(m_stackView);
    root->addStretch();
    root->addWidget(m_goBackButton, 0, Qt::AlignHCenter);
    root->addWidget(m_notSureButton, 0, Qt::AlignHCenter);

    // As on the login view, the spinner is a child of the submit button, outside every layout.
    m_progressIndicator = new ProgressIndicator(Colors::selectedLabelColor(), m_submitButton);
    m_progressIndicator->hide();
    // Each step shows the views it lays out; the others wait hidden.
    for (QWidget* view :
        { static_cast<QWidget*>(m_titleTextField), static_cast<QWidget*>(m_qrCodeImageView),
            static_cast<QWidget*>(m_secretKeyContainerBox) })
        view->hide();

    connect(m_submitButton, &Button::clicked, this, [this] { m_viewModel->submitButtonClicked(); });
    connect(m_goBackButton, &Button::clicked, this, [this] { m_viewModel->backButtonClicked(); });
    connect(
        m_notSureButton, &Button::clicked, this, [this] { m_viewModel->notSureButtonClicked(); });
    // A click calls whichever model method the current step stored; a null member pointer makes
    // the click do nothing.
    connect(m_descriptionTextField, &ClickTextField::clicked, this, [this] {
        if (m_descriptionAction)
            (m_viewModel.get()->*m_descriptionAction)();
    });
    connect(m_secretKeyTextField, &ClickToCopyTextField::copyRequested, this,
        &MFASetupView::copySecretKey);

    // The output is set before viewDidLoad, so whatever the model shows in reply reaches this
    // fully built view.
    m_viewModel->setOutput(this);
    m_viewModel->viewDidLoad();
}

MFASetupView::~MFASetupView()
{
    // The model is destroyed with the members, after this body. From here on it holds no pointer
    // to the view.
    m_viewModel->setOutput(nullptr);
}

Label* MFASetupView::titleField() const
{
    return m_titleTextField;
}

QList<QWidget*> MFASetupView::contentViews() const
{
    return SignInControls::arrangedViews(m_contentStackView);
}

void MFASetupView::showStep(const QString& submitTitle, const QString& text,
    const QString& clickableText, void (MFASetupViewModel::*action)(),
    const QList<QWidget*>& content, qreal spacingAfterDescription, qreal spacingAfterContent,
    bool introduction)
{
    // Every step starts from an empty content area, so nothing of the step before remains.
    SignInControls::removeArrangedViews(m_contentStackView);
    // Every view but the first gets a gap before it. The second gets spacingAfterDescription only
    // when the description leads; otherwise the gap is 24. For the QR step that is 33 before the
    // code. In the introduction the title leads, so the description gets 24 and the 0 passed is
    // unused.
    for (QWidget* view : content) {
        if (view != content.first())
            m_contentStackView->addSpacing(
                ptInt(view == content.at(1) && content.first() == m_descriptionTextField
                        ? spacingAfterDescription
                        : 24));
        // The description spans the full width; every other view is centred.
        if (view == m_descriptionTextField)
            m_contentStackView->addWidget(view);
        else
            m_contentStackView->addWidget(view, 0, Qt::AlignHCenter);
        view->show();
    }
    m_submitButton->setTitle(submitTitle);
    m_descriptionTextField->setDescription(text, clickableText);
    // Stored for the description's click handler; it replaces the previous step's action.
    m_descriptionAction = action;
    m_afterContentSpacer->setFixedHeight(ptInt(spacingAfterContent));
    // "Not sure why" belongs to the introduction alone, "Go back" to every later step.
    m_notSureButton->setVisible(introduction);
    m_goBackButton->setVisible(!introduction);
}

void MFASetupView::showOnboarding()
{
    showStep(QStringLiteral("Get started"), introductionText, QStringLiteral("any of these ones"),
        &MFASetupViewModel::onboardingSuggestionClicked,
        { m_titleTextField, m_descriptionTextField }, 0, 36, true);
}

void MFASetupView::showQRCode(const QString& qrCodeMFAURL)
{
    // The clickable phrase ends the text, full stop included; clicking it switches to the
    // secret-key step through enterSecretKeyClicked.
    showStep(QStringLiteral("Next"),
        QStringLiteral("To configure your authenticator app, scan the QR code on the left, or "
                       "enter your secret key manually."),
        QStringLiteral("enter your secret key manually."),
        &MFASetupViewModel::enterSecretKeyClicked, { m_descriptionTextField, m_qrCodeImageView },
        33, 33, false);
    const QImage image = makeQRCodeImage(qrCodeMFAURL);
    // An address that gives no code leaves the picture as it was.
    if (!image.isNull())
        m_qrCodeImageView->setPixmap(QPixmap::fromImage(image));
}

void MFASetupView::showSecretKey(const QString& secretKey)
{
    showStep(QStringLiteral("Next"),
        QStringLiteral("To configure your authenticator app, \nenter the secret key displayed "
                       "below, \nor scan a QR code instead."),
        QStringLiteral("scan a QR code"), &MFASetupViewModel::enterQRCodeClicked,
        { m_descriptionTextField, m_secretKeyContainerBox }, 30, 24, false);
    // The key is set after showStep has shown its box.
    m_secretKeyTextField->setText(secretKey);
}

QImage MFASetupView::makeQRCodeImage(const QString& address)
{
    // Any character above 0x7F gives a null image, so toLatin1 below sees only ASCII and loses
    // nothing.
    for (const QChar c : address)
        if (c.unicode() > 0x7f)
            return {};
    const QByteArray bytes = address.toLatin1();
    // Version 0 lets libqrencode pick the smallest version that fits, at error-correction level M.
    // A failure, such as an address too long to encode, yields null and a null image.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        return {};
    // Each module becomes a 20-pixel square; a version-2 code of 25 modules makes a 500-by-500
    // image. In libqrencode's output the lowest bit of each module byte marks a dark module.
    constexpr int scale = 20;
    const int modules = code->width;
    QImage image(modules * scale, modules * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            if (code->data[y * modules + x] & 1)
                painter.fillRect(x * scale, y * scale, scale, scale, Qt::black);
    return image;
}

void MFASetupView::startLoading()
{
    m_submitButton->setTitle(QString());
    // The spinner is sized and centred from the button's current size each time loading starts.
    m_progressIndicator->resize(m_progressIndicator->sizeHint());
    m_progressIndicator->move((m_submitButton->width() - m_progressIndicator->width()) / 2,
        (m_submitButton->height() - m_progressIndicator->height()) / 2);
    m_progressIndicator->show();
    m_progressIndicator->startAnimation();
}

void MFASetupView::stopLoading()
{
    m_progressIndicator->stopAnimation();
    m_progressIndicator->hide();
    m_submitButton->setTitle(QStringLiteral("Get started"));
}

void MFASetupView::showLoginError(const Error& error)
{
    // The screen closes right after a refused key request; the alert stays with the window.
    Dialogs::shared().showAlert(
        window(), SignInControls::errorAlert(QStringLiteral("Login failed."), error), window(), {});
}

void MFASetupView::close()
{
    Q_EMIT closeRequested();
}

void MFASetupView::pushVerification(const QString& token)
{
    Q_EMIT verificationRequested(token);
}

void MFASetupView::openHelpArticle()
{
    Q_EMIT helpRequested();
}

void MFASetupView::copySecretKey(const QString& text)
{
    // A toast is shown only when this screen is visible inside a separate top-level window. Its
    // area is the key field's rectangle in that window's coordinates.
    if (QWidget* top = window(); top && top != this && isVisible()) {
        const QRect area(
            m_secretKeyTextField->mapTo(top, QPoint(0, 0)), m_secretKeyTextField->size());
        Toast::showIn(
            top, QStringLiteral("Copied to clipboard"), m_secretKeyTextField, area, pt(300));
    }
    // The clipboard is cleared and set whether or not a toast was shown.
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(text);
}

} // namespace Moxary
