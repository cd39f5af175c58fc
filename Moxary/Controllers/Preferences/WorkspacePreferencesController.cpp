/*
 * Keeps dashboard preferences per workspace on top of one PreferenceList stored under
 * "Workspaces". Each accessor turns the workspace into an entry identifier with entryKey, where
 * none becomes "Personal", and passes a fixed key constant to the list. Reads go through
 * PreferenceValues, so a missing or mistyped value gives none or a per-key fallback instead of a
 * converted guess. List and dictionary writes use the list's read-modify-write helpers, which
 * write only when the stored value really changes.
 */
#include "WorkspacePreferencesController.h"

#include "PreferenceValues.h"

namespace Moxary {

namespace {

// These strings are the key names inside each entry as stored, so renaming one makes values
// already saved under the old name unreadable.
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

WorkspacePreferencesController& WorkspacePreferencesController::shared()
{
    // A function-local static is built on the first call, and C++ makes that first construction
    // happen once even when several threads call at the same time.
    static WorkspacePreferencesController controller;
    return controller;
}

QString WorkspacePreferencesController::entryKey(const Workspace& workspace)
{
    // The workspace's own identifier is its entry identifier, so "abc" keeps its preferences in
    // the entry "abc".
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

QStringList WorkspacePreferencesController::collapsedSectionIdentifiers(
    const Workspace& workspace) const
{
    return m_preferences.stringList(collapsedSectionIdentifiersKey, entryKey(workspace));
}

void WorkspacePreferencesController::insertCollapsedSectionIdentifiers(
    const QStringList& identifiers, const Workspace& workspace)
{
    // Following insertUniqued, adding ["a", "b"] to a stored ["b"] gives ["b", "a"], and nothing
    // is written when every identifier is already present.
    m_preferences.insertUniqued(identifiers, collapsedSectionIdentifiersKey, entryKey(workspace));
}

void WorkspacePreferencesController::removeCollapsedSectionIdentifiers(
    const QStringList& identifiers, const Workspace& workspace)
{
    // Each identifier removes only one occurrence, so removing ["a"] from ["a", "b", "a"] leaves
    // ["b", "a"].
    m_preferences.removeFirstOccurrences(
        identifiers, collapsedSectionIdentifiersKey, entryKey(workspace));
}

QStringList WorkspacePreferencesController::collapsedSectionDescriptionIdentifiers(
    const Workspace& workspace) const
{
    return m_preferences.stringList(collapsedSectionDescriptionIdentifiersKey, entryKey(workspace));
}

void WorkspacePreferencesController::insertCollapsedSectionDescriptionIdentifiers(
    const QStringList& identifiers, const Workspace& workspace)
{
    m_preferences.insertUniqued(
        identifiers, collapsedSectionDescriptionIdentifiersKey, entryKey(workspace));
}

void WorkspacePreferencesController::removeCollapsedSectionDescriptionIdentifiers(
    const QStringList& identifiers, const Workspace& workspace)
{
    m_preferences.removeFirstOccurrences(
        identifiers, collapsedSectionDescriptionIdentifiersKey, entryKey(workspace));
}

std::optional<qint64> WorkspacePreferencesController::projectsSortingType(
    const Workspace& workspace) const
{
    // There is no default here: an absent value, a string "2" or a double 2.0 all give none, and
    // the caller chooses the fallback.
    return PreferenceValues::integer(value(projectsSortingTypeKey, workspace));
}

bool WorkspacePreferencesController::boolean(
    const QString& key, const Workspace& workspace, bool fallback) const
{
    // A stored value that is not a real bool, such as the number 1, reads as the fallback and not
    // as true.
    return PreferenceValues::boolean(value(key, workspace)).value_or(fallback);
}

bool WorkspacePreferencesController::showsArchivedProjects(const Workspace& workspace) const
{
    // Archived projects are hidden until the user turns them on.
    return boolean(showArchivedProjectsKey, workspace, false);
}

bool WorkspacePreferencesController::warnsBeforeReorderingSection(const Workspace& workspace) const
{
    // Each of the reordering and moving warnings is on by default, so only an explicit false
    // silences it.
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
    // Each bool becomes a QVariant in a QVariantMap, and setDictionary writes it only when it
    // differs from the stored dictionary.
    m_preferences.setDictionary(PreferenceValues::variantMap(hints), hintsKey, entryKey(workspace));
}

void WorkspacePreferencesController::setHintDisplayCounts(
    const QMap<QString, qint64>& counts, const Workspace& workspace)
{
    // Counts are stored as 64-bit integers, which PreferenceValues::integer reads back as qint64.
    m_preferences.setDictionary(
        PreferenceValues::variantMap(counts), hintDisplayCountsKey, entryKey(workspace));
}

} // namespace Moxary
