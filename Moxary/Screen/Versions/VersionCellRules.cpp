/*
 * Decides, from the version's barrel, what the signed-in user may do in a version row, and
 * measures that row. Permission checks follow the version to its collection and then its barrel,
 * and fail when either is missing. Editing a message also requires the user to be the version's
 * creator. rowHeight combines the placeholder text, editability and a text measurer supplied by
 * the caller, so a height can be found without a laid-out widget.
 */
#include "VersionCellRules.h"

#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Quendle/Barrel.h>
#include <Quendle/Commit.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <algorithm>

namespace Moxary::VersionCellRules {

namespace {

// Null when the version has no collection, or when its collection has no barrel.
std::shared_ptr<Quendle::Barrel> barrelOf(const Quendle::Version& version)
{
    const auto collection = version.collection();
    return collection ? collection->barrel() : nullptr;
}

// False without a barrel, so a detached version grants nothing; the user, possibly null, is passed
// on to isActionPermitted unchanged.
bool permits(
    MemberAction action, const Quendle::Version& version, const Quendle::User* signedInUser)
{
    const auto barrel = barrelOf(version);
    return barrel && isActionPermitted(action, signedInUser, *barrel);
}

} // namespace

bool mayEditCommitMessages(const Quendle::Version& version, const Quendle::User* signedInUser)
{
    return permits(MemberAction::editCommitMessage, version, signedInUser);
}

bool maySetVersionColor(const Quendle::Version& version, const Quendle::User* signedInUser)
{
    return permits(MemberAction::setVersionColor, version, signedInUser);
}

// The null checks on the user and creator run first, so the identifiers are compared only when
// both exist; a signed-out user or a version without a creator is never editable.
bool isCommitMessageEditable(const Quendle::Version& version, const Quendle::User* signedInUser)
{
    return signedInUser && version.creator() && mayEditCommitMessages(version, signedInUser)
        && version.creator()->identifier == signedInUser->identifier;
}

// A message that is present but empty counts as no message.
bool hasMessage(const Quendle::Version& version)
{
    return version.commit() && version.commit()->message && !version.commit()->message->empty();
}

// For an editable version, the prompt depends on whether this version is the last entry of its
// collection's loaded list, compared by address; a missing or empty list gives "What has
// changed?".
QString emptyMessageText(const Quendle::Version& version, const Quendle::User* signedInUser)
{
    if (!isCommitMessageEditable(version, signedInUser))
        return QStringLiteral("No commit message yet.");
    const auto collection = version.collection();
    if (collection && collection->versions() && !collection->versions()->empty()
        && collection->versions()->back().get() == &version)
        return QStringLiteral("Got any notes?");
    return QStringLiteral("What has changed?");
}

double rowHeight(const Quendle::Version& version, const std::optional<QString>& editedMessage,
    double width, bool displaysProfile, const Quendle::User* signedInUser,
    const MessageHeight& messageHeight)
{
    // With a width of 300 the text gets 300 - 42 - 24 = 234.
    const double textWidth = width - 42 - 24;
    const QString placeholder = emptyMessageText(version, signedInUser);
    // The prompt is counted only for an editable version with no stored message; it is the
    // placeholder measured plain, without a barrel, plus 46.
    const bool countsPrompt
        = !hasMessage(version) && isCommitMessageEditable(version, signedInUser);
    const double promptHeight
        = countsPrompt ? messageHeight(placeholder, nullptr, false, textWidth) + 6 + 16 + 24 : 0;
    const auto barrel = barrelOf(version);
    double textHeight = 0;
    // While editing, the text is measured plain, and an empty edit is measured as the placeholder.
    if (editedMessage) {
        textHeight = messageHeight(
            editedMessage->isEmpty() ? placeholder : *editedMessage, barrel.get(), true, textWidth);
    } else {
        const QString text = hasMessage(version)
            ? QString::fromStdString(*version.commit()->message)
            : placeholder;
        textHeight = messageHeight(text, barrel.get(), false, textWidth);
    }
    // Not editing, with the prompt counted and the text measuring 20: 20 + 46 = 66 against a
    // prompt of 20 + 46 = 66, so with a profile the row is 66 + 44 = 110.
    const double bottom = countsPrompt && !editedMessage ? 46 : 36;
    return std::max(textHeight + bottom, promptHeight) + (displaysProfile ? 44 : 37);
}

} // namespace Moxary::VersionCellRules
