#pragma once

#include <Quendle/User.h>

#include <memory>
#include <optional>
#include <string>

namespace Quendle {

class Decoder;
class Encoder;

// The signed-in user with the session token the service issued at sign-in. It is kept apart from
// User on purpose: it is not a User, so it cannot be put into a member list, a commit author or any
// other record that is encoded into a request body or handed to a script, and the token cannot
// travel with those encodings. Where such a record needs the signed-in person, use userRecord(),
// a separate copy without the token.
//
// Its JSON is the user's object with "token" beside the user's keys; the session store writes it
// with encode() and reads it back with decode().
class SignedInUser
{
public:
    SignedInUser() = default;
    SignedInUser(User user, std::optional<std::string> token);

    static std::shared_ptr<SignedInUser> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    // A new User object holding the profile, never the token.
    std::shared_ptr<User> userRecord() const;

    User user;
    std::optional<std::string> token;
};

} // namespace Quendle
