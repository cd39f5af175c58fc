#pragma once

#include "SupportArticle.h"

#include <QList>

#include <optional>

namespace Moxary {

// A topic of the help menu: its title, its web page and its articles, read from the
// "SupportArticles" resource (a list of such dictionaries).
struct SupportCategory
{
    QString name;
    QUrl url;
    QList<SupportArticle> articles;

    // None when "name" is not a text, "url" not a text forming a URL or "articles" not a list of
    // dictionaries; articles that cannot be read are dropped while the category is kept.
    static std::optional<SupportCategory> fromDictionary(const QVariantMap& dictionary);
    // The readable categories of the resource's JSON text, in order; none for malformed text.
    static QList<SupportCategory> listFromJson(const QByteArray& json);
    // The categories of the application's own resource.
    static QList<SupportCategory> bundled();
};

} // namespace Moxary
