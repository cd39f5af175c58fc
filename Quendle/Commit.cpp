/*
 * Builds a commit from whichever of author, message and colour the object holds, storing absent
 * pointers as null. It writes the three back under the same keys; the owning version is neither
 * read nor written.
 */
#include "Commit.h"

#include "Color.h"
#include "Decoder.h"
#include "Encoder.h"
#include "User.h"

namespace Quendle {

Commit::Commit(
    std::shared_ptr<User> author, std::optional<std::string> message, std::shared_ptr<Color> color)
    : author(std::move(author))
    , message(std::move(message))
    , color(std::move(color))
{ }

std::shared_ptr<Commit> Commit::decode(const Decoder& decoder)
{
    auto commit = std::make_shared<Commit>();
    commit->author = decoder.decodeIfPresent<std::shared_ptr<User>>("author").value_or(nullptr);
    commit->message = decoder.decodeIfPresent<std::string>("message");
    commit->color = decoder.decodeIfPresent<std::shared_ptr<Color>>("color").value_or(nullptr);
    return commit;
}

void Commit::encode(Encoder& encoder) const
{
    encoder.encode("author", author);
    encoder.encode("message", message);
    encoder.encode("color", color);
}

} // namespace Quendle
