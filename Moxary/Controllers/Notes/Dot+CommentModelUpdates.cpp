/*
 * Applies changes to a loaded dot's comment thread and posts a model change notification for each
 * one, so observers can follow. Thread membership is decided by object identity. An update to a
 * comment that is no longer listed changes nothing and posts nothing.
 */
#include "Dot+CommentModelUpdates.h"
#include "NoteNotifications.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Comment.h>
#include <Quendle/Dot.h>

#include <algorithm>

namespace Moxary::DotComments {

namespace {

using CommentList = std::vector<std::shared_ptr<Quendle::Comment>>;

std::optional<std::size_t> positionOf(const Quendle::Dot& dot, const Quendle::Comment& comment)
{
    const auto& comments = dot.comments();
    const auto found = std::find_if(comments.cbegin(), comments.cend(),
        [&comment](const auto& listed) { return listed.get() == &comment; });
    if (found == comments.cend())
        return std::nullopt;
    return static_cast<std::size_t>(found - comments.cbegin());
}

QVariant child(const void* object)
{
    // The notification's child is the raw address, for observers to compare and not to own.
    return QVariant::fromValue(object);
}

} // namespace

void insert(Quendle::Dot& dot, const std::shared_ptr<Quendle::Comment>& comment, std::size_t at,
    NotificationCenter& center)
{
    if (!comment)
        return;
    // Example: at 10 in a thread of 3 inserts at index 3.
    const std::size_t index = std::min(at, dot.comments().size());
    dot.modifyComments([&](CommentList& comments) {
        comments.insert(comments.begin() + static_cast<std::ptrdiff_t>(index), comment);
    });
    ModelChangeNotification::post(center, NoteNotification::dotCommentsDidChange,
        ChangeType::insert, static_cast<qint64>(index), child(comment.get()), &dot);
}

std::optional<std::size_t> remove(
    Quendle::Dot& dot, const std::shared_ptr<Quendle::Comment>& comment, NotificationCenter& center)
{
    if (!comment)
        return std::nullopt;
    const auto index = positionOf(dot, *comment);
    if (!index)
        return std::nullopt;
    dot.modifyComments([&](CommentList& comments) {
        comments.erase(comments.begin() + static_cast<std::ptrdiff_t>(*index));
    });
    // The notification carries the index the comment had before it was removed.
    ModelChangeNotification::post(center, NoteNotification::dotCommentsDidChange,
        ChangeType::remove, static_cast<qint64>(*index), child(comment.get()), &dot);
    return index;
}

bool updateNote(const Quendle::Dot& dot, Quendle::Comment& comment, const std::string& note,
    NotificationCenter& center)
{
    // Returns false without posting when the text is the same, so callers can tell a no-op from a
    // change.
    if (comment.note() == note || !positionOf(dot, comment))
        return false;
    comment.setNote(note);
    ModelChangeNotification::post(
        center, NoteNotification::commentDidChange, QStringList { CommentKeyPath::note }, &comment);
    return true;
}

bool updateDate(const Quendle::Dot& dot, Quendle::Comment& comment, Quendle::Date updateDate,
    NotificationCenter& center)
{
    // The same rule as updateNote, applied to the update date.
    if (comment.updateDate() == updateDate || !positionOf(dot, comment))
        return false;
    comment.setUpdateDate(updateDate);
    ModelChangeNotification::post(center, NoteNotification::commentDidChange,
        QStringList { CommentKeyPath::updateDate }, &comment);
    return true;
}

} // namespace Moxary::DotComments
