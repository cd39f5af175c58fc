/*
 * Builds the wording of the screen commands' dialogs and decides two command preconditions: which
 * screen a thumbnail comes from and who may manage screen tags. The deletion texts split a
 * selection into variant groups selected in full and the remaining screens, then word the title by
 * which of the two is present. The other helpers format single titles from screen names or counts,
 * and the name limit reads the service configuration with a fixed fallback.
 */
#include "Screen+CommandTexts.h"

#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Foundation/StringHelpers.h>
#include <Quendle/APIConfiguration.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/Version.h>

#include <algorithm>
#include <unordered_set>

namespace Moxary {

namespace {

// Names are set in typographic double quotes, the form the titles use.
QString curlyQuoted(const std::string& name)
{
    return QStringLiteral("“") + QString::fromStdString(name) + QStringLiteral("”");
}

// The count and the singular or plural noun, as StringHelpers::appendCount writes them into an
// empty string.
QString counted(qint64 count, const QString& singular, const QString& plural)
{
    QString text;
    StringHelpers::appendCount(text, count, singular, plural);
    return text;
}

} // namespace

ScreenDeletionTexts screenDeletionTexts(
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens)
{
    std::unordered_set<Quendle::Identifier> selected;
    for (const auto& screen : screens)
        selected.insert(screen->identifier());

    std::vector<std::shared_ptr<Quendle::VariantGroup>> wholeGroups;
    std::unordered_set<Quendle::Identifier> seenGroups;
    std::unordered_set<Quendle::Identifier> groupScreens;
    std::size_t groupScreenCount = 0;
    for (const auto& screen : screens) {
        const auto& group = screen->variantGroup();
        // seenGroups makes each group checked once, however many of its screens are selected.
        if (!group || !seenGroups.insert(group->identifier).second)
            continue;
        // A group is whole only when every member's identifier is in the selection; its screens
        // then leave the plain screen count and are deleted with the group.
        const bool whole = std::all_of(group->screens.begin(), group->screens.end(),
            [&](const auto& member) { return selected.contains(member->identifier); });
        if (!whole)
            continue;
        wholeGroups.push_back(group);
        groupScreenCount += group->screens.size();
        for (const auto& member : group->screens)
            groupScreens.insert(member->identifier);
    }
    std::vector<std::shared_ptr<Quendle::Screen>> remaining;
    for (const auto& screen : screens) {
        if (!groupScreens.contains(screen->identifier()))
            remaining.push_back(screen);
    }

    ScreenDeletionTexts texts;
    const auto screenCount = static_cast<qint64>(remaining.size());
    const auto groupCount = static_cast<qint64>(wholeGroups.size());
    // Example: selecting both screens of one group and nothing else leaves remaining empty and one
    // whole group, so the title names the group in quotes and the informative text says all 2
    // screen variants will also be deleted. An empty selection falls to the last branch, with a
    // count of 0 groups.
    if (!remaining.empty() && wholeGroups.empty()) {
        texts.title = remaining.size() == 1 ? QStringLiteral("Delete ")
                + curlyQuoted(remaining.front()->name()) + QStringLiteral("?")
                                            : QStringLiteral("Delete %1 screens?").arg(screenCount);
    } else if (!remaining.empty()) {
        texts.title = QStringLiteral("Delete ")
            + counted(screenCount, QStringLiteral("screen"), QStringLiteral("screens"))
            + QStringLiteral(", ")
            + counted(groupCount, QStringLiteral("screen variant group"),
                QStringLiteral("screen variant groups"))
            + QStringLiteral("?");
    } else if (wholeGroups.size() == 1) {
        texts.title = QStringLiteral("Delete ") + curlyQuoted(wholeGroups.front()->name)
            + QStringLiteral("?");
    } else {
        texts.title = QStringLiteral("Delete %1 screen variant groups?").arg(groupCount);
    }
    texts.informativeText = wholeGroups.empty()
        ? QStringLiteral("Deleted screens cannot be restored.")
        : QStringLiteral("All %1 screen variants will also be deleted. ").arg(groupScreenCount)
            + QStringLiteral("Deleted screens and variants cannot be restored.");
    return texts;
}

QString checkedDeletionText(const ScreenDeletionTexts& texts, std::optional<bool> hasOpenNotes)
{
    // The unresolved-notes sentence starts with a space so it follows the informative text
    // directly.
    return texts.informativeText
        + (hasOpenNotes.value_or(false) ? ScreenCommandText::unresolvedNotes : QString());
}

QString deletionButtonTitle(std::size_t screenCount)
{
    // Any count other than 1, zero included, gets the plural.
    return screenCount == 1 ? QStringLiteral("Delete Screen") : QStringLiteral("Delete Screens");
}

QString deletionFailureTitle(const std::vector<std::shared_ptr<Quendle::Screen>>& screens)
{
    if (screens.size() == 1)
        return QStringLiteral("Deleting screen ") + curlyQuoted(screens.front()->name())
            + QStringLiteral(" failed");
    return QStringLiteral("Deleting screens failed");
}

QString renameFailureTitle(const QString& newName)
{
    return QStringLiteral("Renaming screen to “") + newName + QStringLiteral("” failed");
}

QString thumbnailFailureTitle(const Quendle::Screen& screen)
{
    return QStringLiteral("Setting ") + curlyQuoted(screen.name())
        + QStringLiteral(" as thumbnail failed");
}

std::shared_ptr<Quendle::Screen> thumbnailScreen(
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens)
{
    if (screens.empty())
        return nullptr;
    const auto& first = screens.front();
    const auto barrel = first->barrel();
    // For several screens the barrel must be a Project; any other or missing barrel gives no
    // variant groups and so no screen. The first selected screen must match some group's first
    // listed member by identifier.
    if (screens.size() > 1) {
        const auto project = std::dynamic_pointer_cast<Quendle::Project>(barrel);
        const auto& groups = project ? project->variantGroups() : std::nullopt;
        const bool leads
            = groups && std::any_of(groups->begin(), groups->end(), [&](const auto& group) {
                  return !group->screens.empty()
                      && group->screens.front()->identifier == first->identifier();
              });
        if (!leads)
            return nullptr;
    }
    const auto& version = first->latestVersion();
    // A single selection skips the group check but still needs a barrel and a latest version whose
    // snapshot has an address.
    if (!barrel || !version || !version->snapshot() || !version->snapshot()->url)
        return nullptr;
    return first;
}

bool mayManageScreenTags(const Quendle::User* user, const Quendle::Project& project)
{
    // Screen tags are a change of the screens, like renaming and deleting them.
    return isActionPermitted(MemberAction::manageScreens, user, project);
}

std::int64_t screenNameLimit(const Quendle::APIConfiguration* configuration)
{
    // A configuration without character counts falls back to 100 the same as no configuration.
    if (!configuration || !configuration->characterCount)
        return 100;
    return configuration->characterCount->screenName;
}

} // namespace Moxary
