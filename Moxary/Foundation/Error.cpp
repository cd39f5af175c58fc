/*
 * Builds and inspects errors that are held as values: a domain and code, optional texts, a link, a
 * user-info map and an optional underlying error. The underlying error is held through a shared
 * pointer to const, so copies of an error share it, while equality still compares it by value,
 * recursively. Cancellation and finding errors are made in the application's own domain.
 * isCancelled checks both domain and code, so an equal code from another domain does not count.
 */
#include "Error.h"

#include "ApplicationIdentity.h"

#include <QStringList>

namespace Moxary {

Error::Error(QString domain, int code, std::optional<QString> localizedDescription,
    std::optional<QString> recoverySuggestion, std::optional<Error> underlyingError,
    std::optional<QUrl> supportArticleURL)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_localizedDescription(std::move(localizedDescription))
    , m_recoverySuggestion(std::move(recoverySuggestion))
    , m_supportArticleURL(std::move(supportArticleURL))
{
    // Moved into shared storage that cannot be changed; an error without one keeps a null pointer.
    if (underlyingError)
        m_underlyingError = std::make_shared<const Error>(std::move(*underlyingError));
}

Error Error::findingFailed(const QString& what)
{
    return Error(ApplicationIdentity::errorDomain(), findingFailedCode,
        QStringLiteral("Finding ") + what + QStringLiteral(" failed."));
}

Error Error::cancelled()
{
    return Error(ApplicationIdentity::errorDomain(), cancelledCode,
        QStringLiteral("The operation was cancelled."));
}

Error& Error::setUserInfoValue(const QString& key, const QVariant& value)
{
    m_userInfo.insert(key, value);
    return *this;
}

bool Error::isEmptyUserInfo() const
{
    // True only when nothing beyond the domain and code was given.
    return !m_localizedDescription && !m_recoverySuggestion && !m_underlyingError
        && !m_supportArticleURL && m_userInfo.isEmpty();
}

bool Error::isCancelled() const
{
    return m_code == cancelledCode && m_domain == ApplicationIdentity::errorDomain();
}

QString Error::description() const
{
    QString text = QStringLiteral("Error Domain=%1 Code=%2").arg(m_domain).arg(m_code);
    if (m_localizedDescription)
        text += QStringLiteral(" \"%1\"").arg(*m_localizedDescription);
    // Recurses down the chain, so an underlying error that has its own underlying error gives
    // nested parentheses.
    if (m_underlyingError)
        text += QStringLiteral(" (underlying: %1)").arg(m_underlyingError->description());
    return text;
}

QString Error::informativeText() const
{
    QStringList parts;
    if (m_localizedDescription)
        parts << *m_localizedDescription;
    if (m_recoverySuggestion)
        parts << *m_recoverySuggestion;
    // A part that already ends a sentence keeps its own mark: "Delete?" must not become "Delete?.".
    static const QString sentenceEnds = QStringLiteral(".?!\u2026");
    for (QString& part : parts) {
        // An empty part also gets a period. Example: "Could not save" and "Try again?" join as
        // "Could not save. Try again?".
        if (part.isEmpty() || !sentenceEnds.contains(part.back()))
            part += QLatin1Char('.');
    }
    return parts.join(QLatin1Char(' '));
}

bool operator==(const Error& a, const Error& b)
{
    // Two absent underlying errors are equal; an absent one and a present one differ.
    const bool underlyingEqual = (!a.m_underlyingError && !b.m_underlyingError)
        || (a.m_underlyingError && b.m_underlyingError
            && *a.m_underlyingError == *b.m_underlyingError);
    return a.m_domain == b.m_domain && a.m_code == b.m_code
        && a.m_localizedDescription == b.m_localizedDescription
        && a.m_recoverySuggestion == b.m_recoverySuggestion && underlyingEqual
        && a.m_supportArticleURL == b.m_supportArticleURL && a.m_userInfo == b.m_userInfo;
}

} // namespace Moxary
