#include "APIRequestInterceptor.h"
#include "NetworkClient.h"
#include "NetworkFailure.h"
#include "NetworkSessionContext.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace Moxary {

namespace {

// The service's error and multi-factor bodies are a few hundred bytes. A large body that failed
// to decode is not one of them, and parsing it again here would hold the GUI thread.
constexpr qsizetype largestErrorBody = 64 * 1024;

// The body as a JSON object, unless it is too large to be an error body or not an object.
std::optional<QJsonObject> smallJsonObject(const QByteArray& body)
{
    if (body.size() > largestErrorBody)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

// {"title", "message"}, both strings; anything else is not the service's error body.
std::optional<std::pair<QString, QString>> decodeErrorResponse(const QByteArray& body)
{
    const auto object = smallJsonObject(body);
    if (!object)
        return std::nullopt;
    const QJsonValue title = object->value(QLatin1String("title"));
    const QJsonValue message = object->value(QLatin1String("message"));
    if (!title.isString() || !message.isString())
        return std::nullopt;
    return std::make_pair(title.toString(), message.toString());
}

std::optional<std::pair<QString, bool>> decodeMultiFactorResponse(const QByteArray& body)
{
    const auto object = smallJsonObject(body);
    if (!object)
        return std::nullopt;
    const QJsonValue token = object->value(QLatin1String("token"));
    const QJsonValue setupRequired = object->value(QLatin1String("mfaSetupRequired"));
    if (!token.isString() || !setupRequired.isBool())
        return std::nullopt;
    return std::make_pair(token.toString(), setupRequired.toBool());
}

} // namespace

std::optional<Error> NetworkClient::mapError(const std::optional<QByteArray>& body,
    const std::optional<HTTPResponse>& response, const std::optional<Error>& failure)
{
    // Only the API itself speaks for the session: a download host, the error tracker or a push
    // authoriser answering 401 says nothing about the user's session.
    const bool fromAPI = response && m_interceptor->isAPIOrigin(response->url);
    if (response && fromAPI) {
        if (const auto token = response->header(APIRequestInterceptor::tokenHeader);
            token && !token->isEmpty() && m_configuration.session)
            m_configuration.session->renewToken(QString::fromUtf8(*token));
        if (response->statusCode == 401) {
            // After the caller's completion, like every other main-queue work already queued.
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                NotificationCenter::defaultCenter().post(
                    QString::fromLatin1(unauthorizedNotification));
            });
        }
    }

    if (!failure)
        return std::nullopt;

    const Error underlying = failure->underlyingError() ? *failure->underlyingError() : *failure;
    const QString domain = ApplicationIdentity::errorDomain(QStringLiteral("api"));

    if (body) {
        if (const auto errorResponse = decodeErrorResponse(*body))
            return Error(domain, -1, errorResponse->first, errorResponse->second, underlying);
        if (const auto multiFactor = decodeMultiFactorResponse(*body)) {
            if (m_configuration.session && fromAPI)
                m_configuration.session->storeMultiFactorResponse(
                    multiFactor->first, multiFactor->second);
            return Error(domain, -1,
                QStringLiteral("Your workspace requires multi-factor authentication"), std::nullopt,
                underlying);
        }
        if (response && response->statusCode == 503)
            return Error(domain, -1,
                QStringLiteral("Under maintenance, please try again in a little while."),
                std::nullopt, underlying);
        return Error(domain, -1,
            QStringLiteral("We're experiencing an issue. Please try again and if the issue "
                           "continues, contact us at ")
                + m_configuration.supportEmail + QLatin1Char('.'),
            std::nullopt, underlying);
    }

    if (underlying.domain() == NetworkFailure::urlLoadingDomain()) {
        if (underlying.code() <= NetworkFailure::secureConnectionFailed
            && underlying.code() >= NetworkFailure::cannotLoadFromNetwork) {
            QUrl article = m_configuration.supportSiteURL;
            QString articlePath = article.path();
            if (!articlePath.endsWith(QLatin1Char('/')))
                articlePath += QLatin1Char('/');
            article.setPath(
                articlePath + QStringLiteral("access-and-security/fixing-connectivity-issues"));
            return Error(domain, -1, QStringLiteral("Connection to Moxary failed"),
                QStringLiteral("To avoid any connectivity issues to Moxary from your network, make "
                               "sure that ")
                    + m_configuration.serviceDomain
                    + QStringLiteral(" domains are whitelisted. Click “Learn More” below for more "
                                     "details."),
                underlying, article);
        }
        if (underlying.code() == NetworkFailure::timedOut)
            return Error(domain, -1,
                QStringLiteral("The request timed out. Try on another network and if the issue "
                               "continues, contact us at ")
                    + m_configuration.supportEmail + QLatin1Char('.'),
                std::nullopt, underlying);
    }
    return underlying;
}

} // namespace Moxary
