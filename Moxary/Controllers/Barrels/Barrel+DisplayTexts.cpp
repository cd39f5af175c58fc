/*
 * Turns barrel fields into display text and links: density scales to platform names and back, the
 * name with its platform, and a Jira browse link for attached issues. The density conversions
 * share one table pairing each scale with its x name and its Android name.
 */
#include "Barrel+DisplayTexts.h"

#include <Moxary/Foundation/NumberFormat.h>
#include <Quendle/Barrel.h>
#include <Quendle/IntegrationJira.h>

#include <QSettings>
#include <QStringList>
#include <QUrlQuery>

#include <array>
#include <utility>

namespace Moxary {

namespace {

struct NamedScale
{
    double scale;
    const char* xName;
    const char* androidName;
};

constexpr std::array<NamedScale, 5> namedScales { {
    { 1, "1x", "mdpi" },
    { 1.5, "1.5x", "hdpi" },
    { 2, "2x", "xhdpi" },
    { 3, "3x", "xxhdpi" },
    { 4, "4x", "xxxhdpi" },
} };

} // namespace

std::optional<QString> densityName(std::optional<double> scale, const Quendle::Barrel& barrel)
{
    if (!scale)
        return std::nullopt;
    // Android names need an exact table match: 1.5 gives "hdpi", while 2.5 has no name and gives
    // nothing.
    if (barrel.kind == Quendle::Barrel::Kind::android) {
        for (const auto& named : namedScales) {
            if (named.scale == *scale)
                return QString::fromLatin1(named.androidName);
        }
        return std::nullopt;
    }
    return NumberFormatting::format(*scale, NumberFormat::upToOneDecimal) + QLatin1Char('x');
}

std::optional<double> densityScale(const QString& name)
{
    // Either column matches, case-sensitively: "1.5x" and "hdpi" both give 1.5.
    for (const auto& named : namedScales) {
        if (name == QLatin1String(named.xName) || name == QLatin1String(named.androidName))
            return named.scale;
    }
    return std::nullopt;
}

QString nameWithPlatform(const Quendle::Barrel& barrel)
{
    QString platform;
    // A barrel without kind leaves the platform empty, so the text ends in ", ".
    if (barrel.kind) {
        switch (*barrel.kind) {
        case Quendle::Barrel::Kind::android:
            platform = QStringLiteral("Android");
            break;
        case Quendle::Barrel::Kind::iOS:
            platform = QStringLiteral("iOS");
            break;
        case Quendle::Barrel::Kind::web:
            platform = QStringLiteral("Web");
            break;
        case Quendle::Barrel::Kind::macOS:
            platform = QStringLiteral("macOS");
            break;
        case Quendle::Barrel::Kind::base:
            platform = QStringLiteral("Base");
            break;
        }
    }
    return QString::fromStdString(barrel.name) + QStringLiteral(", ") + platform;
}

std::optional<QUrl> jiraIssuesURL(const std::vector<std::shared_ptr<Quendle::JiraAttachment>>& attachments)
{
    if (attachments.empty() || !attachments.front())
        return std::nullopt;
    const auto& first = *attachments.front();
    QUrl url(QString::fromStdString(first.url), QUrl::StrictMode);
    // A URL missing a scheme or failing strict parsing gives nothing.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    QString path = url.path();
    // The browse path is appended to the stored one: a path of "/jira" becomes "/jira/browse/"
    // plus the first issue key.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("browse/") + QString::fromStdString(first.issueKey));
    QUrlQuery query(url);
    // With several attachments the stored URL's own query is dropped and replaced by a search over
    // the unique non-empty keys in order, so AB-1, AB-2, AB-1 gives "issuekey in (AB-1,AB-2)"; a
    // single attachment keeps the stored query.
    if (attachments.size() > 1) {
        QStringList keys;
        for (const auto& attachment : attachments) {
            const QString key = attachment ? QString::fromStdString(attachment->issueKey) : QString();
            if (!key.isEmpty() && !keys.contains(key))
                keys.append(key);
        }
        query.clear();
        query.addQueryItem(QStringLiteral("jql"), QStringLiteral("issuekey in (") + keys.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    const QString token = QSettings().value(QStringLiteral("JiraPartnerOriginToken")).toString();
    if (!token.isEmpty())
        query.addQueryItem(QStringLiteral("atlOrigin"), token);
    url.setQuery(query);
    return url;
}

} // namespace Moxary
