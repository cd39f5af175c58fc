#pragma once

#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Quendle {
class BarrelMember;
class Comment;
class User;
} // namespace Quendle

namespace Moxary {

// Stored comment text names a member as "@" + identifier or username, and a group as "@everyone",
// "@workspace", "@organization" or "@project".

// The text with each "@" mention of one of the members rewritten to that member's display name
// (full name, else e-mail), and where each mention now stands (UTF-16 start at the "@", length),
// under the member's user identifier or the group word.
struct ResolvedMentions
{
    QString text;
    std::map<QString, std::vector<std::pair<qsizetype, qsizetype>>> ranges;
};
ResolvedMentions resolvingMentions(
    const QString& text, const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members);

// Whether the comment's note mentions the user (letter case ignored). Workspace-wide words on a
// screen's dot are decided by the author's right to mention the whole workspace alone.
bool isMentioning(const Quendle::Comment& comment, const Quendle::User& user);

} // namespace Moxary
