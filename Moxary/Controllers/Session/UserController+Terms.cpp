/*
 * Keeps the list of terms agreements awaiting the user's approval in `termsAgreements`, and posts
 * the terms-change notification after every change to it. Fetching replaces the list from
 * "users/terms" or drops it. Accepting takes the first agreement off before the PUT leaves and
 * puts it back at the front if the request fails. Pushed removals go through
 * `removeTermsAgreement`, which records each identifier in `m_termsAcceptedElsewhere` while any
 * acceptance is in flight, so a failing acceptance does not bring back an agreement accepted
 * elsewhere. `m_termsAcceptancesRunning` counts acceptances in flight, and the record is cleared
 * when the last one answers.
 */
#include "UserController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary {

namespace {

// An agreement that is not an object, or that has no string "_id", yields an empty string, so all
// such agreements compare equal to each other.
QString agreementIdentifier(const QJsonValue& agreement)
{
    return agreement.toObject().value(QStringLiteral("_id")).toString();
}

void postTermsChange()
{
    NotificationCenter::defaultCenter().post(
        QLatin1String(UserController::termsAgreementsDidChangeNotification));
}

} // namespace

void UserController::fetchTermsAgreements(NetworkClient& client)
{
    NetworkClient::Parameters query;
    query.insert(QStringLiteral("status"), QStringLiteral("waiting_for_approval"));
    client.sendForData({ .path = QStringLiteral("users/terms"), .parameters = query },
        m_lifetime.get(), [this](NetworkResult<QByteArray> result) {
            // A failed request and a reply that is not a JSON array both leave the list absent
            // rather than empty.
            const QJsonDocument document = std::holds_alternative<QByteArray>(result)
                ? QJsonDocument::fromJson(std::get<QByteArray>(result))
                : QJsonDocument();
            if (document.isArray())
                termsAgreements = document.array();
            else
                termsAgreements.reset();
            postTermsChange();
        });
}

void UserController::acceptTerms(NetworkClient& client)
{
    if (!termsAgreements || termsAgreements->isEmpty())
        return;
    const QJsonValue accepted = termsAgreements->first();
    const QString identifier = agreementIdentifier(accepted);
    termsAgreements->removeFirst();
    // Counted before the request leaves, so removals pushed while it runs are remembered by
    // removeTermsAgreement.
    ++m_termsAcceptancesRunning;
    postTermsChange();
    client.send({ .method = "PUT",
                    .path = QStringLiteral("users/terms/") + NetworkClient::pathSegment(identifier)
                        + QStringLiteral("/accept") },
        m_lifetime.get(), [this, accepted, identifier](std::optional<Error> error) {
            // Read before the counter drops, because the last running acceptance clears the record
            // on the next line.
            const bool acceptedElsewhere = m_termsAcceptedElsewhere.contains(identifier);
            if (--m_termsAcceptancesRunning == 0)
                m_termsAcceptedElsewhere.clear();
            if (!error) {
                Tracker::track(QStringLiteral("Approved user terms"));
                return;
            }
            Logger::log(Logger::Level::error, QStringLiteral("Accepting terms failed"),
                error->description());
            // Only this agreement comes back, first as before, and only while the list is still
            // there and nobody has accepted it since.
            if (!termsAgreements || acceptedElsewhere)
                return;
            // Skips the re-insert when a fetch in the meantime has already brought the same
            // agreement back.
            for (const QJsonValue& waiting : std::as_const(*termsAgreements)) {
                if (agreementIdentifier(waiting) == identifier)
                    return;
            }
            termsAgreements->prepend(accepted);
            postTermsChange();
        });
}

void UserController::removeTermsAgreement(const QString& identifier)
{
    if (termsAgreements) {
        QJsonArray kept;
        for (const QJsonValue& agreement : std::as_const(*termsAgreements)) {
            if (agreementIdentifier(agreement) != identifier)
                kept.append(agreement);
        }
        termsAgreements = kept;
    }
    if (m_termsAcceptancesRunning > 0)
        m_termsAcceptedElsewhere.append(identifier);
    postTermsChange();
}

} // namespace Moxary
