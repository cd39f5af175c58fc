#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <functional>

class QString;

namespace Moxary {

class Error;

// Posts one error-tracking event. The real sender uses the process-wide default HTTP session,
// with no API headers; tests record what would be sent.
class ErrorReportSender
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    // Called once with no error on success.
    using Completion = std::function<void(const Error* error)>;

    virtual ~ErrorReportSender() = default;
    virtual void send(
        const QUrl& url, const QByteArray& body, const Headers& headers, Completion completion)
        = 0;
};

} // namespace Moxary
