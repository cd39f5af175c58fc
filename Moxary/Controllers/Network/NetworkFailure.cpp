/*
 * Builds the error values of the HTTP layer and reads them back. The three domain names come from
 * ApplicationIdentity::errorDomain with a fixed suffix. The transport and decoding factories wrap
 * their cause as the underlying error of an HTTP-domain error. responseCode and decodingError undo
 * this wrapping: they check the underlying error first, then the error itself. So they accept both
 * a wrapped error and a bare one.
 */
#include "NetworkFailure.h"

#include <Moxary/Foundation/ApplicationIdentity.h>

namespace Moxary {

QString NetworkFailure::httpDomain()
{
    return ApplicationIdentity::errorDomain(QStringLiteral("http"));
}

QString NetworkFailure::urlLoadingDomain()
{
    return ApplicationIdentity::errorDomain(QStringLiteral("urlLoading"));
}

QString NetworkFailure::decodingDomain()
{
    return ApplicationIdentity::errorDomain(QStringLiteral("decoding"));
}

Error NetworkFailure::unacceptableStatus(int statusCode)
{
    Error error(httpDomain(), unacceptableStatusCode,
        QStringLiteral("Response status code was unacceptable: %1.").arg(statusCode));
    // The status is kept in user info under statusCodeKey, so responseCode can read it back as a
    // number rather than parse the message.
    error.setUserInfoValue(QString::fromLatin1(statusCodeKey), statusCode);
    return error;
}

Error NetworkFailure::transport(int urlLoadingCode, const QString& description)
{
    // The outer error carries the HTTP-domain code sessionTaskFailed; the platform's URL-loading
    // code survives only on the underlying error, which repeats the description.
    return Error(httpDomain(), sessionTaskFailed,
        QStringLiteral("URLSessionTask failed with error: %1").arg(description), std::nullopt,
        Error(urlLoadingDomain(), urlLoadingCode, description));
}

Error NetworkFailure::decoding(const QString& typeName, const QString& description)
{
    // decodingError returns this inner error, whose message names the expected type.
    return Error(httpDomain(), responseSerializationFailed,
        QStringLiteral("Response could not be decoded because of error: %1").arg(description),
        std::nullopt,
        Error(decodingDomain(), -1,
            QStringLiteral("The data couldn't be read as %1: %2").arg(typeName, description)));
}

Error NetworkFailure::emptyResponse(bool typeHasEmptyValue)
{
    // True gives inputDataNilOrZeroLength; false gives invalidEmptyResponse.
    if (typeHasEmptyValue)
        return Error(httpDomain(), inputDataNilOrZeroLength,
            QStringLiteral("Response could not be serialized, input data was nil or zero length."));
    return Error(httpDomain(), invalidEmptyResponse,
        QStringLiteral("Empty response could not be serialized to the expected type."));
}

Error NetworkFailure::cancellation()
{
    // This is Error::cancelled, not an HTTP-domain error, so the lookups below never match it.
    return Error::cancelled();
}

Error NetworkFailure::adaptation(const QString& description)
{
    return Error(httpDomain(), requestAdaptationFailed,
        QStringLiteral("Request adaption failed with error: %1").arg(description));
}

std::optional<int> NetworkFailure::responseCode(const Error& error)
{
    // The underlying error is tried first. For an unacceptableStatus(404) error, the underlying
    // error is skipped when null, and the error itself then yields 404.
    for (const Error* candidate : { error.underlyingError(), &error }) {
        if (candidate && candidate->domain() == httpDomain()
            && candidate->code() == unacceptableStatusCode) {
            const QVariant code = candidate->userInfo().value(QString::fromLatin1(statusCodeKey));
            // A matching error without the key gives an invalid QVariant, and the search moves on
            // to the next candidate.
            if (code.isValid())
                return code.toInt();
        }
    }
    return std::nullopt;
}

std::optional<Error> NetworkFailure::decodingError(const Error& error)
{
    for (const Error* candidate : { error.underlyingError(), &error }) {
        if (!candidate)
            continue;
        // For an error made by decoding(), the first candidate is its underlying error, which
        // matches here directly.
        if (candidate->domain() == decodingDomain())
            return *candidate;
        if (candidate->domain() == httpDomain() && candidate->code() == responseSerializationFailed
            && candidate->underlyingError()
            && candidate->underlyingError()->domain() == decodingDomain())
            return *candidate->underlyingError();
    }
    return std::nullopt;
}

} // namespace Moxary
