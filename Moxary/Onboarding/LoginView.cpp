/*
 * Builds the login screen and runs its two sign-in paths. A password sign-in trims the handle and
 * hands handle and password to the user controller's login. While that runs, the submit button's
 * title gives way to a spinner. finishPasswordSignIn then restores the button and turns a failure
 * into a browser sign-in, a multiFactorRequired signal or an alert. Browser sign-ins first fetch
 * login parameters with the loading bar running, then open the web app's sign-in page for the
 * controller's redeemer identifier. The Environment's webAppURL, maxHandleLength and
 * multiFactorHelpURL are checked before they are called; openURL is handed on to
 * SignInControls::openInBrowser as it is.
 */
#include "LoginView.h"

#include "SignInControls.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/LoadingBar.h>
#include <Moxary/Views/Controls/ProgressIndicator.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/Views/Text/SecureFocusTextField.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// Handle limit used when the environment has no maxHandleLength callback.
constexpr int defaultMaxHandleLength = 256;

// One of the application's images at a fixed size, optionally tinted.
class ImageWidget final : public QWidget
{
public:
    // The size is fixed here, so the layout never stretches or squeezes the image.
    ImageWidget(QString name, QSize size, std::optional<ColorRef> tint, QWidget* parent)
        : QWidget(parent)
        , m_name(std::move(name))
        , m_tint(std::move(tint))
    {
        setFixedSize(size);
    }

protected:
    // The pixmap is requested on every paint at the widget's size and the current device pixel
    // ratio, so it follows the screen the widget is on; the tint, when set, is passed through.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(rect(), AppImages::pixmap(m_name, size(), devicePixelRatioF(), m_tint));
    }

private:
    QString m_name;
    std::optional<ColorRef> m_tint;
};

// Spaces, tabs and the other space separators; line breaks are part of what was typed.
QString trimmedOfSpaces(const QString& text)
{
    // Two indexes close in from both ends. For "\t a\nb  " start stops at 'a' (index 2) and end
    // stops just after 'b' (index 5), giving "a\nb". An empty or all-space text makes start meet
    // end and returns an empty string, which submit treats as no handle.
    qsizetype start = 0;
    qsizetype end = text.size();
    // A tab is listed apart because its Unicode category is a control character, not a space
    // separator; a line feed is neither, so it is kept.
    const auto isSpace
        = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    while (start < end && isSpace(text.at(start)))
        ++start;
    while (end > start && isSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Builds one of the two full-width account buttons: a 16-point logo followed by a left-aligned
// title, a separate background for the pressed state, and a fixed 30-point height with expanding
// width so it fills its row of the stack.
Button* makeAccountButton(const QString& image, const QString& title, const ColorRef& background,
    const ColorRef& pressed, const ColorRef& titleColor, QWidget* parent)
{
    auto* button = new Button(parent);
    button->setImage(image, ptSizeF(16, 16));
    button->setTitle(title);
    button->setImageMarginHorizontal(pt(67));
    button->setTitleMarginLeft(pt(6));
    button->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    button->setBackgroundColor(background);
    button->setHighlightedBackgroundColor(pressed);
    button->setTitleColor(titleColor);
    button->setCornerRadius(pt(2));
    button->setBorderColor(ColorRef(QColor(0, 0, 0, 77)));
    button->setFixedHeight(ptInt(30));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// Wraps the widget in a row with equal side margins. The row is made without a parent; the layout
// it is added to reparents it.
QWidget* centred(QWidget* widget, qreal sideMargin)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(ptInt(sideMargin), 0, ptInt(sideMargin), 0);
    layout->addWidget(widget);
    return row;
}

} // namespace

// Creates every child, lays most of them in one vertical stack, then makes the spinner and loading
// bar, which sit outside that layout, and connects the buttons last.
LoginView::LoginView(
    UserController& users, NetworkClient& client, Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_users(users)
    , m_client(client)
    , m_environment(std::move(environment))
{
    setObjectName(QStringLiteral("LoginView"));
    setWindowTitle(QStringLiteral("Moxary"));
    setAutoFillBackground(false);

    auto* logo
        = new ImageWidget(QStringLiteral("logoMoxaryLogin"), ptSize(118, 118), std::nullopt, this);
    auto* shadow = new ImageWidget(
        QStringLiteral("icMoxaryShadow"), ptSize(60, 8), Colors::secondaryLabelColor(), this);

    m_figmaButton = makeAccountButton(QStringLiteral("icLogoFigma"),
        QStringLiteral("Login with Figma"), ColorRef(QColor(Qt::black)),
        ColorRef(QColor(60, 60, 60)), ColorRef(QColor(Qt::white)), this);
    m_googleButton = makeAccountButton(QStringLiteral("icLogoGoogle"),
        QStringLiteral("Login with Google"), ColorRef(QColor(Qt::white)),
        ColorRef(QColor::fromRgbF(0.9333333333333333, 0.9333333333333333, 0.9333333333333333)),
        ColorRef(QColor(0, 0, 0, 138)), this);

    // The divider is a 2-point-high row spanning the stack, holding a 40-by-2-point line centred
    // in it. The line is painted from its palette's Window role because autoFillBackground is on.
    auto* divider = new QWidget(this);
    divider->setFixedHeight(ptInt(2));
    auto* dividerLine = new QWidget(divider);
    dividerLine->setObjectName(QStringLiteral("LoginDividerLine"));
    dividerLine->setFixedSize(ptSize(40, 2));
    dividerLine->setAutoFillBackground(true);
    QPalette linePalette = dividerLine->palette();
    linePalette.setColor(QPalette::Window, Colors::controlBackgroundColor().resolve());
    dividerLine->setPalette(linePalette);
    auto* dividerLayout = new QHBoxLayout(divider);
    dividerLayout->setContentsMargins(0, 0, 0, 0);
    dividerLayout->addWidget(dividerLine, 0, Qt::AlignCenter);

    m_handleField = new FocusTextField(this);
    m_handleField->setObjectName(QStringLiteral("LoginHandleField"));
    m_handleField->setPlaceholderText(QStringLiteral("email"));
    m_handleField->setTitleMargin(pt(6));
    m_handleField->setFocused(true);
    // The limit is read once, when the view is made; a later change in the environment does not
    // reach the field.
    m_handleField->setMaxLength(
        m_environment.maxHandleLength ? m_environment.maxHandleLength() : defaultMaxHandleLength);
    m_handleField->setFixedHeight(ptInt(30));

    m_passwordField = new SecureFocusTextField(this);
    m_passwordField->setObjectName(QStringLiteral("LoginPasswordField"));
    m_passwordField->setPlaceholderText(QStringLiteral("password"));
    m_passwordField->setTitleMargin(pt(6));
    m_passwordField->setFocused(true);
    m_passwordField->setFixedHeight(ptInt(30));

    m_submitButton = new Button(this);
    m_submitButton->setObjectName(QStringLiteral("LoginSubmitButton"));
    m_submitButton->setTitle(QStringLiteral("Login"));
    m_submitButton->setKeyEquivalent(Qt::Key_Return);
    m_submitButton->setFixedHeight(ptInt(30));
    m_submitButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_ssoButton = SignInControls::makeTextButton(
        QStringLiteral("Login with SSO"), Colors::controlAccent(), 30, this);
    m_forgotPasswordButton = SignInControls::makeTextButton(
        QStringLiteral("Forgot password?"), Colors::secondaryLabelColor(), 30, this);
    m_signUpButton = SignInControls::makeTextButton(
        QStringLiteral("Sign up"), Colors::secondaryLabelColor(), 30, this);

    auto* links = new QWidget(this);
    auto* linksLayout = new QHBoxLayout(links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    linksLayout->addWidget(m_forgotPasswordButton);
    linksLayout->addStretch();
    linksLayout->addWidget(m_signUpButton);

    // Subtracting spacing() aims each gap at the number written. For 24: a spacer of 24 − 12
    // points plus the 12-point spacing the layout puts before the next widget.
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(ptInsets(40, 60, 16, 60));
    stack->setSpacing(ptInt(12));
    stack->addWidget(logo, 0, Qt::AlignHCenter);
    stack->addSpacing(ptInt(6) - stack->spacing());
    stack->addWidget(shadow, 0, Qt::AlignHCenter);
    stack->addSpacing(ptInt(24) - stack->spacing());
    stack->addWidget(m_figmaButton);
    stack->addWidget(m_googleButton);
    stack->addSpacing(ptInt(24) - stack->spacing());
    stack->addWidget(divider);
    stack->addSpacing(ptInt(24) - stack->spacing());
    // The fields sit 62 points in from the stack's edges.
    stack->addWidget(centred(m_handleField, 62 - 60));
    stack->addWidget(centred(m_passwordField, 62 - 60));
    stack->addWidget(m_submitButton);
    stack->addSpacing(ptInt(6) - stack->spacing());
    stack->addWidget(m_ssoButton, 0, Qt::AlignHCenter);
    stack->addSpacing(ptInt(10) - stack->spacing());
    stack->addWidget(links);
    stack->addStretch();

    // The spinner is a child of the submit button, not part of the layout; resizeEvent centres it
    // on the button.
    m_progressIndicator = new ProgressIndicator(Colors::selectedLabelColor(), m_submitButton);
    m_progressIndicator->hide();
    // The loading bar floats over the top edge. raise keeps it above the siblings made before it,
    // and resizeEvent gives it the full width and a 4-point height.
    m_loadingBar = new LoadingBar(this);
    m_loadingBar->raise();

    setTabOrder(m_handleField, m_passwordField);

    connect(m_submitButton, &Button::clicked, this, &LoginView::submit);
    connect(m_figmaButton, &Button::clicked, this,
        [this] { loginWithBrowser(SignInPages::BrowserSignIn::figma); });
    connect(m_googleButton, &Button::clicked, this,
        [this] { loginWithBrowser(SignInPages::BrowserSignIn::google); });
    connect(m_ssoButton, &Button::clicked, this,
        [this] { loginWithBrowser(SignInPages::BrowserSignIn::sso); });
    connect(m_forgotPasswordButton, &Button::clicked, this, &LoginView::openForgotPassword);
    connect(m_signUpButton, &Button::clicked, this, &LoginView::openSignUp);
}

// Focus returns to the handle field on every show, not only the first.
void LoginView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_handleField->setFocus(Qt::OtherFocusReason);
}

// Both floating children are placed by hand because no layout manages them.
void LoginView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_loadingBar->setGeometry(0, 0, width(), ptInt(4));
    const QSize spinner = m_progressIndicator->sizeHint();
    // Centres the spinner in the button's own coordinates: a 20-by-20 hint on a 300-by-30 button
    // lands at (140, 5).
    m_progressIndicator->setGeometry(
        QRect(QPoint(), spinner)
            .translated((m_submitButton->width() - spinner.width()) / 2,
                (m_submitButton->height() - spinner.height()) / 2));
}

// With no callback the page builders receive an empty address.
QUrl LoginView::webAppURL() const
{
    return m_environment.webAppURL ? m_environment.webAppURL() : QUrl();
}

// Does nothing when no help page is configured.
void LoginView::openMultiFactorHelp() const
{
    if (m_environment.multiFactorHelpURL)
        open(m_environment.multiFactorHelpURL());
}

// Every page this view opens goes through here, so Environment::openURL, when set, receives all of
// them.
void LoginView::open(const QUrl& url) const
{
    SignInControls::openInBrowser(url, m_environment.openURL);
}

void LoginView::submit()
{
    // Only the handle is trimmed; the password is sent exactly as typed, leading and trailing
    // spaces included. An empty field after trimming ends submit with no feedback.
    const QString handle = trimmedOfSpaces(m_handleField->text());
    const QString password = m_passwordField->text();
    if (handle.isEmpty() || password.isEmpty())
        return;
    // A second Return while a sign-in runs sends nothing.
    if (m_users.isSigningIn())
        return;
    // The reply may arrive after the view is deleted; the QPointer turns the callback into a no-op
    // then. Only the error is passed on, the user argument is dropped.
    QPointer<LoginView> self(this);
    const auto request = m_users.login(m_client, handle, password,
        [self](std::shared_ptr<Quendle::SignedInUser>, std::optional<Error> error) {
            if (self)
                self->finishPasswordSignIn(error);
        });
    // A null request means nothing was started, so the button keeps its title and no spinner
    // appears.
    if (!request)
        return;
    // Deferred to the next event-loop pass, so focus is cleared only after the key press or click
    // that called submit has been fully handled.
    QTimer::singleShot(0, this, [this] {
        if (QWidget* focused = window()->focusWidget())
            focused->clearFocus();
    });
    // The title is blanked so the spinner drawn over the button is all it shows.
    m_submitButton->setTitle(QString());
    m_progressIndicator->show();
    m_progressIndicator->startAnimation();
}

void LoginView::finishPasswordSignIn(const std::optional<Error>& error)
{
    // The button and spinner are restored first, on every outcome including success.
    m_submitButton->setTitle(QStringLiteral("Login"));
    m_progressIndicator->stopAnimation();
    m_progressIndicator->hide();
    if (!error)
        return;
    // Checked in order: single sign-on required, then a second factor, then any other failure as
    // an alert.
    if (UserController::isSSORequired(*error)) {
        loginWithBrowser(SignInPages::BrowserSignIn::ssoRequired);
        return;
    }
    // A 403 counts as a second-factor demand only while the controller holds an MFA response;
    // otherwise it falls through to the alert.
    if (NetworkFailure::responseCode(*error) == 403 && m_users.mfaErrorResponse) {
        // The demand is copied and the controller's copy cleared before emitting. A later 403
        // without a fresh response then reaches the alert instead of reusing this token.
        const auto demand = *m_users.mfaErrorResponse;
        m_users.mfaErrorResponse.reset();
        Q_EMIT multiFactorRequired(demand.token, demand.isMFASetupRequired);
        return;
    }
    // Closing the alert puts focus back in the password field, if the view still exists.
    QPointer<LoginView> self(this);
    Dialogs::shared().showAlert(window(),
        SignInControls::errorAlert(QStringLiteral("Login failed"), *error), this, [self](int) {
            if (self)
                self->m_passwordField->setFocus(Qt::OtherFocusReason);
        });
}

void LoginView::loginWithBrowser(SignInPages::BrowserSignIn kind)
{
    // The bar runs until the parameters arrive. It is stopped before the error check, so it stops
    // on both outcomes.
    m_loadingBar->startAnimating(LoadingBar::defaultColors());
    QPointer<LoginView> self(this);
    m_users.fetchLoginParameters(m_client, [self, kind](std::optional<Error> error) {
        if (!self)
            return;
        self->m_loadingBar->setAnimating(false);
        if (error) {
            Logger::log(Logger::Level::error, QStringLiteral("Fetching login parameters failed"),
                error->description());
            Dialogs::shared().showAlert(self->window(),
                SignInControls::errorAlert(QStringLiteral("Authorizing failed"), *error), self, {});
            return;
        }
        // A success that leaves no redeemer identifier ends quietly, with nothing opened.
        if (!self->m_users.redeemerIdentifier)
            return;
        self->open(
            SignInPages::browserSignIn(self->webAppURL(), kind, *self->m_users.redeemerIdentifier));
    });
}

void LoginView::openForgotPassword()
{
    // The handle goes as typed, untrimmed, unlike in submit.
    open(SignInPages::forgotPassword(webAppURL(), m_handleField->text()));
}

void LoginView::openSignUp()
{
    open(SignInPages::registration(webAppURL()));
}

} // namespace Moxary
