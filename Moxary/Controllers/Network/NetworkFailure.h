#pragma once

#include <Moxary/Foundation/Error.h>

#include <optional>

namespace Moxary {

// The failures of the HTTP layer, as error values: the layer's own failures (validation,
// serialization, cancellation) in one domain, and the transport's URL-loading failures, with the
// codes the rest of the application branches on, in another. An HTTP-layer failure caused by a
// transport or decoding failure carries it as its underlying error.
struct NetworkFailure
{
    // Domains.
    static QString httpDomain(); // "<identifier>.errorDomain.http"
    static QString urlLoadingDomain(); // "<identifier>.errorDomain.urlLoading"
    static QString decodingDomain(); // "<identifier>.errorDomain.decoding"

    // Codes of the HTTP-layer domain.
    enum HTTPCode {
        unacceptableStatusCode = 1,
        sessionTaskFailed = 2,
        responseSerializationFailed = 3,
        invalidEmptyResponse = 4,
        inputDataNilOrZeroLength = 5,
        requestAdaptationFailed = 6,
    };

    // Codes of the URL-loading domain (the values of the desktop platform's URL loading system,
    // which the error mapping and support articles speak of).
    enum URLLoadingCode {
        unknown = -1,
        cancelled = -999,
        badURL = -1000,
        timedOut = -1001,
        unsupportedURL = -1002,
        cannotFindHost = -1003,
        cannotConnectToHost = -1004,
        networkConnectionLost = -1005,
        tooManyRedirects = -1007,
        notConnectedToInternet = -1009,
        badServerResponse = -1011,
        dataLengthExceedsMaximum = -1103,
        secureConnectionFailed = -1200,
        serverCertificateUntrusted = -1202,
        cannotLoadFromNetwork = -2000,
    };

    static constexpr const char* statusCodeKey = "statusCode";

    static Error unacceptableStatus(int statusCode);
    static Error transport(int urlLoadingCode, const QString& description);
    static Error decoding(const QString& typeName, const QString& description);
    static Error emptyResponse(bool typeHasEmptyValue);
    static Error cancellation();
    static Error adaptation(const QString& description);

    // The status code of a validation failure, looked up on the error's underlying error (where the
    // error mapping keeps it) and on the error itself.
    static std::optional<int> responseCode(const Error& error);
    // The decoding error of a reply that failed to decode, looked up the same way.
    static std::optional<Error> decodingError(const Error& error);
};

} // namespace Moxary
