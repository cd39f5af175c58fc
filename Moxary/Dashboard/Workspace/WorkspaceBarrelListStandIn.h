#pragma once

#include "WorkspaceListHooks.h"
#include "WorkspaceLoadStatus.h"

#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;

namespace Moxary {

// A plain list of the workspace's project or styleguide names, shown in a tab of the dashboard
// until the full list with cards takes its place. Any number of change notifications in one turn
// of the event loop cause one rebuild.
class WorkspaceBarrelListStandIn : public ViewController
{
    Q_OBJECT
public:
    // The names of a workspace's barrels, in the order shown.
    using Names = std::function<QStringList(const BarrelSource&)>;

    WorkspaceBarrelListStandIn(
        QString noun, Names names, QStringList changeNotifications, QObject* parent = nullptr);

    // The hooks the dashboard drives this list through.
    WorkspaceListHooks hooks();

    void setSource(const BarrelSource& source);
    void setStatus(WorkspaceLoadStatus status);
    void setContentTopInset(int inset);
    // Asks for a rebuild at the end of this turn of the event loop.
    void scheduleRebuild();
    void rebuild();

    int rebuildCount() const { return m_rebuildCount; }
    QListWidget* listWidget() const { return m_list; }
    QLabel* summaryLabel() const { return m_summary; }

protected:
    QWidget* loadView() override;

private:
    QString m_noun;
    Names m_names;
    BarrelSource m_source;
    WorkspaceLoadStatus m_status = WorkspaceLoadStatus::pending;
    bool m_rebuildScheduled = false;
    int m_rebuildCount = 0;
    int m_topInset = 0;
    QLabel* m_summary = nullptr;
    QListWidget* m_list = nullptr;
};

} // namespace Moxary
