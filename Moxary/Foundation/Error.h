#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace Moxary {

// The one kind of error value that a user may see: a domain, a code and the sentence shown, with
// an optional suggestion, the lower-level cause and a support article.
class Error
{
public:
    Error() = default;
    Error(QString domain, int code, std::optional<QString> localizedDescription = std::nullopt,
        std::optional<QString> recoverySuggestion = std::nullopt,
        std::optional<Error> underlyingError = std::nullopt,
        std::optional<QUrl> supportArticleURL = std::nullopt);

    // The missing-item error of the general domain: "Finding <what> failed.", code -2.
    static Error findingFailed(const QString& what);
    // Code -999 in the general domain.
    static Error cancelled();

    static constexpr int findingFailedCode = -2;
    static constexpr int cancelledCode = -999;
    static constexpr int generalFailureCode = -1;

    const QString& domain() const { return m_domain; }
    int code() const { return m_code; }
    const std::optional<QString>& localizedDescription() const { return m_localizedDescription; }
    const std::optional<QString>& recoverySuggestion() const { return m_recoverySuggestion; }
    const Error* underlyingError() const { return m_underlyingError.get(); }
    const std::optional<QUrl>& supportArticleURL() const { return m_supportArticleURL; }

    // Further entries of an area's own (a process's outputs, a status code); never the four above.
    const QVariantMap& userInfo() const { return m_userInfo; }
    Error& setUserInfoValue(const QString& key, const QVariant& value);

    bool isEmptyUserInfo() const;
    bool isCancelled() const;

    // The text that a log line carries after the message.
    QString description() const;
    // The informative text of the error alert: description and suggestion, each ending with ".".
    QString informativeText() const;

    friend bool operator==(const Error& a, const Error& b);

private:
    QString m_domain;
    int m_code = 0;
    std::optional<QString> m_localizedDescription;
    std::optional<QString> m_recoverySuggestion;
    std::shared_ptr<const Error> m_underlyingError;
    std::optional<QUrl> m_supportArticleURL;
    QVariantMap m_userInfo;
};

} // namespace Moxary
