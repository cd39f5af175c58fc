#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace Moxary {

// A help article: its title and address, read from the support resources.
struct SupportArticle
{
    QString name;
    QUrl url;

    // None unless "name" is a text and "url" a text that forms a URL.
    static std::optional<SupportArticle> fromDictionary(const QVariantMap& dictionary);
    // The articles of a list of dictionaries, in order; unreadable entries are skipped.
    static QList<SupportArticle> listFrom(const QVariantList& dictionaries);

    friend bool operator==(const SupportArticle&, const SupportArticle&) = default;
};

// Reads a text value that forms an absolute URL; shared by the support resources' readers.
std::optional<QUrl> supportURL(const QVariant& value);

} // namespace Moxary
