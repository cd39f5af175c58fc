#pragma once

#include <any>
#include <map>
#include <string>

namespace Quendle {

// A key of a coder's user info.
struct CodingUserInfoKey
{
    std::string rawValue;

    // Set by the callers that build decoders for JSON exported on this machine.
    static const CodingUserInfoKey& fromImportSource();
    // Set by the callers that build encoders for code-generation extensions.
    static const CodingUserInfoKey& forExtension();
    // Set by the callers that build encoders for the Storybook component matcher.
    static const CodingUserInfoKey& forStorybookSuggestion();

    bool operator==(const CodingUserInfoKey&) const = default;
};

// What a caller hands a decoder or encoder besides the data.
using UserInfo = std::map<std::string, std::any, std::less<>>;

// A flag is on only for the Boolean true; a missing key, false or any other type leaves it off.
bool isFlagOn(const UserInfo& userInfo, const CodingUserInfoKey& key);

} // namespace Quendle
