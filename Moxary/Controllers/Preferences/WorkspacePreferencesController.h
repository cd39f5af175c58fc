/*
 * Declares the workspace preferences controller. It has a shared instance, raw value access and
 * typed accessors for collapsed sections, sorting, archived projects, reordering warnings and
 * hints. All state lives in a single PreferenceList, and every call names its workspace through
 * the optional Workspace alias.
 */
#pragma once

#include "PreferenceList.h"

#include <QMap>
#include <QStringList>

#include <optional>

namespace Moxary {

// Dashboard preferences per workspace, and for the personal space (no workspace), kept in user
// defaults under "Workspaces". No notifications.
class WorkspacePreferencesController
{
public:
    // The constructor is public, so other instances can exist besides the shared one, and each
    // holds its own PreferenceList over the same "Workspaces" key.
    WorkspacePreferencesController();
    static WorkspacePreferencesController& shared();

    // None is the personal space, kept under the entry "Personal".
    using Workspace = std::optional<QString>;

    // A raw access with no type check; the typed accessors below are built on it.
    QVariant value(const QString& key, const Workspace& workspace) const;
    void setValue(const QVariant& value, const QString& key, const Workspace& workspace);

    QStringList collapsedSectionIdentifiers(const Workspace& workspace) const;
    void insertCollapsedSectionIdentifiers(
        const QStringList& identifiers, const Workspace& workspace);
    void removeCollapsedSectionIdentifiers(
        const QStringList& identifiers, const Workspace& workspace);
    QStringList collapsedSectionDescriptionIdentifiers(const Workspace& workspace) const;
    void insertCollapsedSectionDescriptionIdentifiers(
        const QStringList& identifiers, const Workspace& workspace);
    void removeCollapsedSectionDescriptionIdentifiers(
        const QStringList& identifiers, const Workspace& workspace);

    // Returns none when the value is absent or is not an integer type, leaving the default to the
    // caller.
    std::optional<qint64> projectsSortingType(const Workspace& workspace) const;
    bool showsArchivedProjects(const Workspace& workspace) const;
    bool warnsBeforeReorderingSection(const Workspace& workspace) const;
    bool warnsBeforeReorderingProject(const Workspace& workspace) const;
    bool warnsBeforeMovingProject(const Workspace& workspace) const;

    void setHints(const QMap<QString, bool>& hints, const Workspace& workspace);
    void setHintDisplayCounts(const QMap<QString, qint64>& counts, const Workspace& workspace);

private:
    // Static and stateless: the same workspace always maps to the same entry identifier.
    static QString entryKey(const Workspace& workspace);
    bool boolean(const QString& key, const Workspace& workspace, bool fallback) const;

    // The loaded "Workspaces" list; every accessor reads or writes through it.
    PreferenceList m_preferences;
};

} // namespace Moxary
