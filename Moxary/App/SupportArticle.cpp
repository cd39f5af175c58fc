/*
 * Turns loosely typed dictionaries from the support resources into articles. An entry is rejected
 * unless its name is a string and its url is a string that parses as an absolute URL.
 */
#include "SupportArticle.h"

namespace Moxary {

std::optional<QUrl> supportURL(const QVariant& value)
{
    // Only a string-typed value is read; any other type, even a URL, gives nullopt.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    // StrictMode makes bad characters fail instead of being repaired; a relative path such as
    // "guides/x" is also refused.
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

std::optional<SupportArticle> SupportArticle::fromDictionary(const QVariantMap& dictionary)
{
    const QVariant name = dictionary.value(QStringLiteral("name"));
    const auto url = supportURL(dictionary.value(QStringLiteral("url")));
    if (name.typeId() != QMetaType::QString || !url)
        return std::nullopt;
    return SupportArticle { name.toString(), *url };
}

QList<SupportArticle> SupportArticle::listFrom(const QVariantList& dictionaries)
{
    QList<SupportArticle> articles;
    for (const QVariant& entry : dictionaries) {
        // Non-dictionary entries are skipped, like unreadable dictionaries.
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        if (auto article = fromDictionary(entry.toMap()))
            articles.append(*article);
    }
    return articles;
}

} // namespace Moxary
