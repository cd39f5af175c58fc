#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace Quendle {
class Barrel;
class User;
class Version;
} // namespace Quendle

namespace Moxary {

// What a version row of the versions sidebar lets the signed-in user do, the text standing in
// for a missing commit message, and the row's height.
namespace VersionCellRules {

// Whether the signed-in user's role in the version's barrel permits editing commit messages, and
// choosing version colours; never once the version lost its collection or barrel.
bool mayEditCommitMessages(const Quendle::Version& version, const Quendle::User* signedInUser);
bool maySetVersionColor(const Quendle::Version& version, const Quendle::User* signedInUser);
// Only the version's creator, with the permission, edits its message.
bool isCommitMessageEditable(const Quendle::Version& version, const Quendle::User* signedInUser);

QString emptyMessageText(const Quendle::Version& version, const Quendle::User* signedInUser);
bool hasMessage(const Quendle::Version& version);

// The height of a laid-out message text at a width; the barrel resolves emoji codes, plain text
// is measured without formatting.
using MessageHeight = std::function<double(
    const QString& text, const Quendle::Barrel* barrel, bool isPlain, double width)>;

// `editedMessage` is the text being edited in this row, none otherwise.
double rowHeight(const Quendle::Version& version, const std::optional<QString>& editedMessage,
    double width, bool displaysProfile, const Quendle::User* signedInUser,
    const MessageHeight& messageHeight);

} // namespace VersionCellRules

} // namespace Moxary
