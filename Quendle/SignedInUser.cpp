/*
 * Stores the signed-in user as one flat JSON object: User's own keys, read and written by User
 * itself, plus a "token" key beside them.
 */
#include "SignedInUser.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

SignedInUser::SignedInUser(User user, std::optional<std::string> token)
    : user(std::move(user))
    , token(std::move(token))
{ }

std::shared_ptr<SignedInUser> SignedInUser::decode(const Decoder& decoder)
{
    auto signedIn = std::make_shared<SignedInUser>();
    // User::decode reads the same decoder, so the profile keys sit at the top level next to
    // "token"; the decoded User is copied into the field.
    signedIn->user = *User::decode(decoder);
    signedIn->token = decoder.decodeIfPresent<std::string>("token");
    return signedIn;
}

void SignedInUser::encode(Encoder& encoder) const
{
    user.encode(encoder);
    encoder.encode("token", token);
}

std::shared_ptr<User> SignedInUser::userRecord() const
{
    // Built from the user field alone, so the token cannot reach the copy.
    return std::make_shared<User>(user);
}

} // namespace Quendle
