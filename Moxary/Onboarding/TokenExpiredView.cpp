/*
 * Builds the sheet shown when a session has expired. The constructor composes the title and
 * message once, lays out the labels above a toolbar whose only visible button signs the user out,
 * and observes authentication changes so that the sheet's window dismisses and deletes itself
 * afterwards. The static sessionDurationText supplies the part of the message that names the
 * session length.
 */
#include "TokenExpiredView.h"

#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/ContentWindow.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Kit/Toolbar.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// Plain text, centred and wrapped, in the label colour resolved once at creation; it does not
// follow later appearance changes.
QLabel* makeLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Colors::labelColor().resolve());
    label->setPalette(palette);
    return label;
}

} // namespace

QString TokenExpiredView::sessionDurationText(std::optional<qint64> minutes)
{
    if (!minutes)
        return {};
    struct Unit
    {
        qint64 minutes;
        const char* one;
        const char* several;
    };
    static constexpr Unit units[] = {
        { 43200, "month", "months" },
        { 10080, "week", "weeks" },
        { 1440, "day", "days" },
        { 60, "hour", "hours" },
        { 1, "minute", "minutes" },
    };
    const qint64 d = *minutes;
    for (const Unit& unit : units) {
        // The minute unit always matches, so every value reaches a return: 20160 gives " every 2
        // weeks", 90 gives " every 1 hour" with the remainder dropped, and 0 gives " every 0
        // minutes".
        if (d >= unit.minutes || unit.minutes == 1) {
            const qint64 count = d / unit.minutes;
            return QStringLiteral(" every %1 %2")
                .arg(count)
                .arg(QLatin1String(count == 1 ? unit.one : unit.several));
        }
    }
    return {};
}

TokenExpiredView::TokenExpiredView(
    UserController& users, std::optional<qint64> sessionDurationMinutes, QWidget* parent)
    : QWidget(parent)
    , m_users(users)
    , m_observers(NotificationCenter::defaultCenter())
{
    setObjectName(QStringLiteral("TokenExpiredView"));
    // Chosen once: a user coming back from another application is welcomed back.
    m_title = QApplication::applicationState() == Qt::ApplicationActive
        ? QStringLiteral("Please login again.")
        : QStringLiteral("Welcome back, please login again.");
    const QString duration = sessionDurationText(sessionDurationMinutes);
    m_message = QStringLiteral("Your workspace requires you to login again") + duration
        + QLatin1Char('.');

    auto* emoji = makeLabel(QStringLiteral("\U0001F5DD"), systemFont(24), this);
    auto* title = makeLabel(m_title, systemFont(18, QFont::Light), this);
    title->setObjectName(QStringLiteral("TokenExpiredTitle"));
    auto* message = makeLabel(QString(), systemFont(13), this);
    message->setObjectName(QStringLiteral("TokenExpiredMessage"));
    if (duration.isEmpty()) {
        message->setText(m_message);
    } else {
        // Our own sentence, escaped all the same, with the session's length in medium weight.
        const qsizetype at = m_message.indexOf(duration);
        message->setTextFormat(Qt::RichText);
        message->setText(m_message.left(at).toHtmlEscaped()
            + QStringLiteral("<span style=\"font-weight:500\">") + duration.toHtmlEscaped()
            + QStringLiteral("</span>") + m_message.mid(at + duration.size()).toHtmlEscaped());
    }

    auto* toolbar = new Toolbar(false, this);
    toolbar->cancelButton()->hide();
    m_loginButton = toolbar->submitButton();
    m_loginButton->setTitle(QStringLiteral("Login"));
    // The button only signs out; closing the sheet is left to the authentication observer below.
    connect(m_loginButton, &Button::clicked, this, [this] { m_users.logout(std::nullopt); });

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, ptInt(48), 0, 0);
    stack->setSpacing(ptInt(12));
    stack->addWidget(emoji);
    stack->addWidget(title);
    stack->addWidget(message);
    // The spacer is shortened by the layout's spacing so that the spacing does not widen the gap
    // before the toolbar beyond 48 points.
    stack->addSpacing(ptInt(48) - stack->spacing());
    stack->addWidget(toolbar);
    setFixedWidth(ptInt(480));

    // Any authentication change closes the sheet, whether it came from this button or elsewhere; a
    // window that is not a ContentWindow is left alone, and deleteLater defers the deletion until
    // the handler has returned.
    m_observers.addObservers({ QLatin1String(UserController::authenticationDidChangeNotification) },
        nullptr, this, [this](const Notification&) {
            if (auto* sheet = qobject_cast<ContentWindow*>(window())) {
                sheet->dismiss();
                sheet->deleteLater();
            }
        });
}

QString TokenExpiredView::title() const
{
    return m_title;
}

QString TokenExpiredView::message() const
{
    return m_message;
}

} // namespace Moxary
