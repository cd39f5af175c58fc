#pragma once

#include <Quendle/DateCoding.h>

#include <QString>

#include <memory>
#include <vector>

namespace Quendle {
class User;
class VersionCollection;
} // namespace Quendle

namespace Moxary {

// A person who published versions of a screen or component: how many, and when first met.
struct VersionCreator
{
    std::shared_ptr<Quendle::User> user;
    int versionCount = 0;
    Quendle::Date date;
};

// In the order of first appearance among the versions (the latest version alone when the list is
// not loaded); versions without a creator are not counted.
std::vector<VersionCreator> versionCreators(const Quendle::VersionCollection& collection);

// Whether the rows show counts: not for a single person with a single version.
bool showsVersionCounts(const std::vector<VersionCreator>& creators);

// ", 2 Versions".
QString versionCountText(int count);
// The full name, else the e-mail address, for a person with a username; else "Anonymous".
QString creatorName(const Quendle::User& user);
bool isCreatorNameClickable(const Quendle::User& user);

} // namespace Moxary
