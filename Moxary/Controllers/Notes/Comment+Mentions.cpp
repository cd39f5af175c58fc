/*
 * Rewrites "@" mentions in comment text to the members' display names while recording where each
 * mention lands, and decides whether a stored comment mentions a given user. resolvingMentions
 * walks the text word by word with a boundary finder. It matches the word after each "@" first
 * against the members and then against the group words. isMentioning does plain case-insensitive
 * substring checks on the note, and reads the barrel's member roles only for the workspace-wide
 * words.
 */
#include "Comment+Mentions.h"

#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Quendle/Barrel.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Comment.h>
#include <Quendle/Dot.h>
#include <Quendle/Screen.h>
#include <Quendle/User.h>

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

namespace Moxary {

namespace {

// Group words are recorded as mention ranges but are never rewritten.
const std::array<QString, 4> groupWords { QStringLiteral("everyone"), QStringLiteral("workspace"),
    QStringLiteral("organization"), QStringLiteral("project") };

QString displayName(const Quendle::User& user)
{
    // An empty full name counts as none, so the e-mail is shown instead.
    if (user.fullName && !user.fullName->empty())
        return QString::fromStdString(*user.fullName);
    return QString::fromStdString(user.email);
}

// The enumerated word up to its first "@", ":" or white space.
QString mentionWord(QStringView word)
{
    // Example: "alice:" gives "alice", and "bob@host" gives "bob".
    const auto end = std::find_if(word.begin(), word.end(), [](QChar character) {
        return character == u'@' || character == u':' || character.isSpace();
    });
    return word.first(end - word.begin()).toString();
}

const Quendle::BarrelMember* memberNamed(
    const QString& word, const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members)
{
    const std::string name = word.toStdString();
    for (const auto& member : members) {
        if (!member || !member->user)
            continue;
        const auto& user = *member->user;
        // Matches the raw identifier or the username exactly, letter case included; the first
        // listed member that matches wins, and entries without a user are skipped.
        if (user.identifier.rawValue == name || (user.username && *user.username == name))
            return member.get();
    }
    return nullptr;
}

bool containsText(const QString& note, const QString& text)
{
    return note.contains(text, Qt::CaseInsensitive);
}

// The author's right to mention the whole workspace, when the comment's chain up to its project
// is whole; nothing otherwise (a flow board's dot has no screen).
std::optional<bool> workspaceMentionAllowed(const Quendle::Comment& comment)
{
    const auto dot = comment.dot();
    const auto screen = dot ? dot->screen() : nullptr;
    const auto barrel = screen ? screen->barrel() : nullptr;
    if (!barrel)
        return std::nullopt;
    std::optional<Quendle::BarrelMember::Role> role;
    if (const auto& author = comment.author()) {
        // An author who is not among the members leaves the role empty, and isActionPermitted
        // decides that case as well.
        for (const auto& member : barrel->members()) {
            if (member && member->user && member->user->identifier == author->identifier) {
                role = member->role;
                break;
            }
        }
    }
    return isActionPermitted(MemberAction::mentionWorkspace, role);
}

} // namespace

ResolvedMentions resolvingMentions(
    const QString& text, const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members)
{
    ResolvedMentions result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    qsizetype copied = 0;
    // Each pass takes the span from start to the next boundary; only spans directly after an "@"
    // that end a word item are looked at.
    for (qsizetype start = finder.position(); start >= 0 && start < text.size();) {
        const qsizetype end = finder.toNextBoundary();
        if (end < 0)
            break;
        if (start >= 1 && text.at(start - 1) == u'@'
            && (finder.boundaryReasons() & QTextBoundaryFinder::EndOfItem)) {
            const QString word = mentionWord(QStringView(text).sliced(start, end - start));
            if (!word.isEmpty()) {
                if (const auto* member = memberNamed(word, members)) {
                    const QString name = displayName(*member->user);
                    result.text += QStringView(text).sliced(copied, start - copied);
                    // The "@" was copied with the preceding text, so it is the last character so
                    // far: "hi @bob" gives at 3.
                    const qsizetype at = result.text.size() - 1;
                    // Only this word's slice is rewritten, and every occurrence of the word inside
                    // that slice is replaced.
                    result.text += QStringView(text)
                                       .sliced(start, end - start)
                                       .toString()
                                       .replace(word, name);
                    // Text up to end is now in the output, so later copies start here.
                    copied = end;
                    result.ranges[QString::fromStdString(member->user->identifier.rawValue)]
                        .emplace_back(at, name.size() + 1);
                } else if (std::find(groupWords.begin(), groupWords.end(), word)
                    != groupWords.end()) {
                    // An unmatched group word stays uncopied for now, so its "@" will sit at the
                    // output length plus the pending uncopied text, minus one.
                    const qsizetype at = result.text.size() + (start - copied) - 1;
                    result.ranges[word].emplace_back(at, word.size() + 1);
                }
            }
        }
        start = end;
    }
    // Copies everything after the last rewritten mention unchanged.
    result.text += QStringView(text).sliced(copied);
    return result;
}

bool isMentioning(const Quendle::Comment& comment, const Quendle::User& user)
{
    const QString note = QString::fromStdString(comment.note());
    // The words for everyone and the project mention every user.
    if (containsText(note, QStringLiteral("@everyone"))
        || containsText(note, QStringLiteral("@project")))
        return true;
    if (containsText(note, QStringLiteral("workspace"))
        || containsText(note, QStringLiteral("organization"))) {
        // With no whole chain up to the barrel, this falls through to the name checks; otherwise
        // the author's right alone gives the answer.
        if (const auto allowed = workspaceMentionAllowed(comment))
            return *allowed;
    }
    const auto mentioned = [&](const std::optional<std::string>& name) {
        return name && containsText(note, u'@' + QString::fromStdString(*name));
    };
    // These are substring checks, so "@ann" also matches inside "@anna".
    return mentioned(user.fullName) || mentioned(user.username)
        || mentioned(user.identifier.rawValue);
}

} // namespace Moxary
