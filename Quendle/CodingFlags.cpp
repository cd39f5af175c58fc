/*
 * Gives each user-info key one shared instance, built on first call, and tests whether a caller's
 * user info turns a flag on.
 */
#include "CodingFlags.h"

namespace Quendle {

const CodingUserInfoKey& CodingUserInfoKey::fromImportSource()
{
    static const CodingUserInfoKey key { "fromImportSource" };
    return key;
}

const CodingUserInfoKey& CodingUserInfoKey::forExtension()
{
    static const CodingUserInfoKey key { "forExtension" };
    return key;
}

const CodingUserInfoKey& CodingUserInfoKey::forStorybookSuggestion()
{
    static const CodingUserInfoKey key { "forStorybookSuggestion" };
    return key;
}

bool isFlagOn(const UserInfo& userInfo, const CodingUserInfoKey& key)
{
    const auto found = userInfo.find(key.rawValue);
    if (found == userInfo.end())
        return false;
    // The pointer form of std::any_cast returns null instead of throwing when the stored value is
    // not a bool, so such a value reads as off.
    const bool* value = std::any_cast<bool>(&found->second);
    return value && *value;
}

} // namespace Quendle
