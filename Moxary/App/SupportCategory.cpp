/*
 * Reads help-menu categories from JSON and reuses SupportArticle's readers for names, URLs and
 * articles. bundled reads the resource file, listFromJson walks the top-level array, and
 * fromDictionary checks one entry.
 */
#include "SupportCategory.h"

#include <QFile>
#include <QJsonDocument>

namespace Moxary {

std::optional<SupportCategory> SupportCategory::fromDictionary(const QVariantMap& dictionary)
{
    const QVariant name = dictionary.value(QStringLiteral("name"));
    if (name.typeId() != QMetaType::QString)
        return std::nullopt;
    const auto url = supportURL(dictionary.value(QStringLiteral("url")));
    if (!url)
        return std::nullopt;
    const QVariant articles = dictionary.value(QStringLiteral("articles"));
    if (articles.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = articles.toList();
    // A single non-dictionary entry rejects the whole category, while a dictionary that is not a
    // valid article is only dropped by listFrom.
    for (const QVariant& entry : list) {
        if (entry.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
    }
    return SupportCategory { name.toString(), *url, SupportArticle::listFrom(list) };
}

QList<SupportCategory> SupportCategory::listFromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    QList<SupportCategory> categories;
    // Malformed JSON, or a top-level object instead of an array, gives an empty list.
    if (!document.isArray())
        return categories;
    for (const QVariant& entry : document.toVariant().toList()) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        if (auto category = fromDictionary(entry.toMap()))
            categories.append(*category);
    }
    return categories;
}

QList<SupportCategory> SupportCategory::bundled()
{
    QFile file(QStringLiteral(":/moxary/app/SupportArticles.json"));
    // A resource that cannot be opened gives no categories.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return listFromJson(file.readAll());
}

} // namespace Moxary
