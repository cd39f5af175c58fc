/*
 * Keeps preferences per workspace in the store named "Workspaces", with each value under a key and
 * an entry for the workspace, and the entry "Personal" when there is no workspace. The readers
 * convert stored values through PreferenceValues and fall back to empty lists or fixed boolean
 * defaults. The list writers merge or remove identifiers, and the map writers replace a whole map.
 * Each writer reads first and stores only when the result differs from what is stored.
 */
#include "WorkspacePreferencesController.h"

#include "PreferenceValues.h"

namespace Moxary {

namespace {

// These are the stored key names; renaming one leaves the values saved under the old name unread.
const QString collapsedSectionIdentifiersKey = QStringLiteral("CollapsedSectionIdentifiers");
const QString collapsedSectionDescriptionIdentifiersKey
    = QStringLiteral("CollapsedSectionDescriptionIdentifiers");
const QString projectsSortingTypeKey = QStringLiteral("ProjectsSortingType");
const QString showArchivedProjectsKey = QStringLiteral("ShowArchivedProjects");
const QString warnBeforeReorderingSectionKey = QStringLiteral("WarnBeforeReorderingSection");
const QString warnBeforeReorderingProjectKey = QStringLiteral("WarnBeforeReorderingProject");
const QString warnBeforeMovingProjectKey = QStringLiteral("WarnBeforeMovingProject");
const QString hintsKey = QStringLiteral("Hints");
const QString hintDisplayCountsKey = QStringLiteral("HintDisplayCounts");

} // namespace

WorkspacePreferencesController::WorkspacePreferencesController()
    : m_preferences(QStringLiteral("Workspaces"))
{ }

// One instance per process, created on first use.
WorkspacePreferencesController& WorkspacePreferencesController::shared()
{
    static WorkspacePreferencesController controller;
    return controller;
}

QString WorkspacePreferencesController::entryKey(const Workspace& workspace)
{
    // A workspace of nullopt maps to the entry "Personal".
    return workspace.value_or(QStringLiteral("Personal"));
}

QVariant WorkspacePreferencesController::value(const QString& key, const Workspace& workspace) const
{
    return m_preferences.value(key, entryKey(workspace));
}

void WorkspacePreferencesController::setValue(
    const QVariant& value, const QString& key, const Workspace& workspace)
{
    m_preferences.setValue(value, key, entryKey(workspace));
}

QStringList WorkspacePreferencesController::stringList(
    const QString& key, const Workspace& workspace) const
{
    // A missing or non-list value reads as an empty list.
    return PreferenceValues::stringList(value(key, workspace)).value_or(QStringList {});
}

void WorkspacePreferencesController::insertUniqued(
    const QString& key, const QStringList& identifiers, const Workspace& workspace)
{
    const QStringList stored = stringList(key, workspace);
    // A change is detected by length alone: the list is written only when
    // PreferenceValues::uniqued returns a list of a different length from the stored one.
    const QStringList updated = PreferenceValues::uniqued(stored + identifiers);
    if (updated.size() != stored.size())
        setValue(updated, key, workspace);
}

void WorkspacePreferencesController::removeFirstOccurrences(
    const QString& key, const QStringList& identifiers, const Workspace& workspace)
{
    QStringList list = stringList(key, workspace);
    const qsizetype before = list.size();
    // removeOne drops only the first match for each identifier. For example, [a, b, a] minus [a]
    // becomes [b, a], and passing a twice would empty out both copies.
    for (const QString& identifier : identifiers)
        list.removeOne(identifier);
    // An unchanged length means no identifier matched, so nothing is written.
    if (list.size() != before)
        setValue(list, key, workspace);
}

QStringList WorkspacePreferencesController::collapsedSectionIdentifiers(
    const Workspace& workspace) const
{
    return stringList(collapsedSectionIdentifiersKey, workspace);
}

void WorkspacePreferencesController::insertCollapsedSectionIdentifiers(
    const QStringList& identifiers, const Workspace& workspace)
{
    insertUniqued(collapsedSectionIdentifiersKey, identifiers, workspace);
}

void WorkspacePreferencesController::removeCollapsedSectionIdentifiers(
    const QStringList& identifiers, const Workspace& workspace)
{
    removeFirstOccurrences(collapsedSectionIdentifiersKey, identifiers, workspace);
}

QStringList WorkspacePreferencesController::collapsedSectionDescriptionIdentifiers(
    const Workspace& workspace) const
{
    return stringList(collapsedSectionDescriptionIdentifiersKey, workspace);
}

void WorkspacePreferencesController::insertCollapsedSectionDescriptionIdentifiers(
    const QStringList& identifiers, const Workspace& workspace)
{
    insertUniqued(collapsedSectionDescriptionIdentifiersKey, identifiers, workspace);
}

void WorkspacePreferencesController::removeCollapsedSectionDescriptionIdentifiers(
    const QStringList& identifiers, const Workspace& workspace)
{
    removeFirstOccurrences(collapsedSectionDescriptionIdentifiersKey, identifiers, workspace);
}

std::optional<qint64> WorkspacePreferencesController::projectsSortingType(
    const Workspace& workspace) const
{
    // No default is applied here, unlike the booleans; the caller gets whatever
    // PreferenceValues::integer makes of the stored value.
    return PreferenceValues::integer(value(projectsSortingTypeKey, workspace));
}

bool WorkspacePreferencesController::boolean(
    const QString& key, const Workspace& workspace, bool fallback) const
{
    // The fallback covers both a missing value and one that PreferenceValues::boolean cannot read.
    return PreferenceValues::boolean(value(key, workspace)).value_or(fallback);
}

bool WorkspacePreferencesController::showsArchivedProjects(const Workspace& workspace) const
{
    // Archived projects are hidden by default, while the three warnings below are on by default.
    return boolean(showArchivedProjectsKey, workspace, false);
}

bool WorkspacePreferencesController::warnsBeforeReorderingSection(const Workspace& workspace) const
{
    return boolean(warnBeforeReorderingSectionKey, workspace, true);
}

bool WorkspacePreferencesController::warnsBeforeReorderingProject(const Workspace& workspace) const
{
    return boolean(warnBeforeReorderingProjectKey, workspace, true);
}

bool WorkspacePreferencesController::warnsBeforeMovingProject(const Workspace& workspace) const
{
    return boolean(warnBeforeMovingProjectKey, workspace, true);
}

void WorkspacePreferencesController::setHints(
    const QMap<QString, bool>& hints, const Workspace& workspace)
{
    QVariantMap map;
    for (auto it = hints.cbegin(); it != hints.cend(); ++it)
        map.insert(it.key(), it.value());
    // A missing or non-map stored value compares as an empty map, so setting an empty map over
    // nothing writes nothing.
    if (PreferenceValues::dictionary(value(hintsKey, workspace)).value_or(QVariantMap {}) == map)
        return;
    setValue(map, hintsKey, workspace);
}

void WorkspacePreferencesController::setHintDisplayCounts(
    const QMap<QString, qint64>& counts, const Workspace& workspace)
{
    QVariantMap map;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        map.insert(it.key(), it.value());
    // As with the hints, an equal map skips the write.
    if (PreferenceValues::dictionary(value(hintDisplayCountsKey, workspace))
            .value_or(QVariantMap {})
        == map)
        return;
    setValue(map, hintDisplayCountsKey, workspace);
}

} // namespace Moxary
