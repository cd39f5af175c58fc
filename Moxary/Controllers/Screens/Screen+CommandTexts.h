#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class APIConfiguration;
class Project;
class Screen;
class User;
} // namespace Quendle

namespace Moxary {

// What the screen commands of the main window's menus ask and say. The dialogs themselves belong
// to the views; these decide the words.

// The deletion question for a selection: screens, whole variant groups, or both.
struct ScreenDeletionTexts
{
    QString title;
    QString informativeText;
};
ScreenDeletionTexts screenDeletionTexts(
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens);

namespace ScreenCommandText {
inline const QString checkingForNotes = QStringLiteral("\nChecking for unresolved notes…");
inline const QString unresolvedNotes = QStringLiteral(" There are unresolved notes.");
inline const QString checkingButton = QStringLiteral("Checking");
inline const QString cancelButton = QStringLiteral("Cancel");
inline const QString renameDescription = QStringLiteral("Enter the new screen name:");
} // namespace ScreenCommandText

// The informative text once the note check has answered; no answer counts as no open notes.
QString checkedDeletionText(const ScreenDeletionTexts& texts, std::optional<bool> hasOpenNotes);
QString deletionButtonTitle(std::size_t screenCount);
// Also the title of a failed note check.
QString deletionFailureTitle(const std::vector<std::shared_ptr<Quendle::Screen>>& screens);
QString renameFailureTitle(const QString& newName);
QString thumbnailFailureTitle(const Quendle::Screen& screen);

// The screen whose snapshot "Set as Thumbnail" uses: the only one selected, or, of several, the
// first when it leads one of its project's variant groups. Nothing without a loaded barrel or a
// snapshot address.
std::shared_ptr<Quendle::Screen> thumbnailScreen(
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens);

// Whether the signed-in user's role in the project lets them manage the screens' tags: project
// members from "user" up and workspace members from "rook" up. Nobody signed in, or no entry in
// the project's members, may not.
bool mayManageScreenTags(const Quendle::User* user, const Quendle::Project& project);

// The longest screen name the service takes: the loaded configuration's, 100 without one.
std::int64_t screenNameLimit(const Quendle::APIConfiguration* configuration);

} // namespace Moxary
