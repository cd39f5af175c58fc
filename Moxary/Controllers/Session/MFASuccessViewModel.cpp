/*
 * Shows the recovery codes of a confirmed set-up, then a closing message, then signs in with the
 * token. The constructor keeps at most maximumRecoveryCodes codes. They are laid out in two
 * numbered columns, and each code is split in half on character boundaries. The first submit only
 * switches to the message; each submit after that starts a sign-in.
 */
#include "MFASuccessViewModel.h"

#include "UserController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Logging/Logger.h>

#include <QObject>
#include <QPointer>
#include <QTextBoundaryFinder>

namespace Moxary {

namespace {

// Positions of the user-perceived characters of a text, so that halving a code never splits one.
QList<qsizetype> characterBoundaries(const QString& text)
{
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary gives -1 at the end, which stops the loop; position 0 is never listed, so
    // each entry is the end of one character.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        boundaries.append(at);
    return boundaries;
}

} // namespace

MFASuccessViewModel::MFASuccessViewModel(
    QString token, const QStringList& recoveryCodes, NetworkClient& client, UserController& users)
    : m_token(std::move(token))
    , m_client(client)
    , m_users(users)
    , m_recoveryCodes(recoveryCodes.mid(0, maximumRecoveryCodes))
    , m_lifetime(std::make_unique<QObject>())
{ }

MFASuccessViewModel::~MFASuccessViewModel() = default;

QString MFASuccessViewModel::formattedRecoveryCode(const QString& code)
{
    const QList<qsizetype> boundaries = characterBoundaries(code);
    const qsizetype half = boundaries.size() / 2;
    // For "abcdefgh", boundaries are 1 to 8, half is 4 and the split is at 4, giving "abcd efgh".
    // For "abcde", half is 2 and the split is at 2, giving "ab cde". An empty code gives a lone
    // space.
    const qsizetype split = half == 0 ? 0 : boundaries.at(half - 1);
    return code.left(split) + QLatin1Char(' ') + code.mid(split);
}

QString MFASuccessViewModel::column(qsizetype from, qsizetype to) const
{
    QString lines;
    for (qsizetype index = from; index < to; ++index)
        lines += QString::number(index + 1) + QStringLiteral(". ")
            + formattedRecoveryCode(m_recoveryCodes.at(index)) + QLatin1Char('\n');
    return lines;
}

QString MFASuccessViewModel::firstFiveRecoveryCodes() const
{
    // With 10 codes the first column holds indices 0 to 4; with 7 codes it holds 0 to 3, numbered
    // 1 to 4.
    return column(0, (m_recoveryCodes.size() + 1) / 2);
}

QString MFASuccessViewModel::secondFiveRecoveryCodes() const
{
    // Starts where the first column stopped, so numbering runs on: with 7 codes this column shows
    // 5 to 7.
    return column((m_recoveryCodes.size() + 1) / 2, m_recoveryCodes.size());
}

void MFASuccessViewModel::submitButtonClicked()
{
    // The state never returns to recoveryCodes, so every later submit signs in again.
    if (m_state == State::recoveryCodes) {
        m_state = State::successMessage;
        if (m_output)
            m_output->showSuccessMessage();
        return;
    }
    QPointer<QObject> alive(m_lifetime.get());
    m_users.loginWithToken(m_client, QString(), m_token,
        [this, alive](std::shared_ptr<Quendle::SignedInUser>, std::optional<Error> error) {
            // On success, "Logged in" goes only to the Mixpanel and Intercom targets.
            if (!error) {
                Tracker::trackToTargets(QStringLiteral("Logged in"), {}, std::nullopt,
                    { Tracker::Target::mixpanel, Tracker::Target::intercom });
                return;
            }
            // The error is shown only while the model and its output exist, but it is logged
            // either way.
            if (alive && m_output)
                m_output->showLoginError(*error);
            Logger::log(
                Logger::Level::error, QStringLiteral("Fetching user profile failed"), *error);
        });
    // Counted when the sign-in is sent, not when it succeeds.
    Tracker::track(QStringLiteral("Completed MFA setup flow"));
}

} // namespace Moxary
