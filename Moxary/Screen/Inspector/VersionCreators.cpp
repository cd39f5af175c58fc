/*
 * Derives the creator rows of a version history. versionCreators groups versions by their
 * creator's identifier, and the other functions give the count suffix, the display name and
 * whether that name is clickable.
 */
#include "VersionCreators.h"

#include <Moxary/Foundation/StringHelpers.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <algorithm>

namespace Moxary {

std::vector<VersionCreator> versionCreators(const Quendle::VersionCollection& collection)
{
    std::vector<std::shared_ptr<Quendle::Version>> versions;
    // The full list wins when it is present; otherwise only the latest version is counted, and
    // with neither the result is empty.
    if (collection.versions())
        versions = *collection.versions();
    else if (collection.latestVersion())
        versions = { collection.latestVersion() };
    std::vector<VersionCreator> creators;
    for (const auto& version : versions) {
        if (!version || !version->creator())
            continue;
        const auto& user = version->creator();
        // A linear search keeps first-appearance order; the date stored is that of the first
        // version met for the user and is not updated later.
        auto known = std::find_if(creators.begin(), creators.end(), [&](const auto& creator) {
            return creator.user->identifier.rawValue == user->identifier.rawValue;
        });
        if (known != creators.end())
            ++known->versionCount;
        else
            creators.push_back({ user, 1, version->createDate() });
    }
    return creators;
}

bool showsVersionCounts(const std::vector<VersionCreator>& creators)
{
    // Counts are hidden only for exactly one creator with one version; an empty list still shows
    // them.
    return !(creators.size() == 1 && creators.front().versionCount == 1);
}

QString versionCountText(int count)
{
    QString text = QStringLiteral(", ");
    StringHelpers::appendCount(text, count, QStringLiteral("Version"), QStringLiteral("Versions"));
    return text;
}

bool isCreatorNameClickable(const Quendle::User& user)
{
    return user.username.has_value();
}

QString creatorName(const Quendle::User& user)
{
    if (!user.username)
        return QStringLiteral("Anonymous");
    if (user.fullName && !user.fullName->empty())
        return QString::fromStdString(*user.fullName);
    return QString::fromStdString(user.email);
}

} // namespace Moxary
