#pragma once

#include "WorkflowStatusRows.h"

#include <Moxary/Controllers/Organizations/Organization+WorkflowStatusActions.h>
#include <Moxary/Controllers/Organizations/WorkflowStatus+PendingEdits.h>

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace Quendle {
class Barrel;
class Color;
class Organization;
} // namespace Quendle

namespace Moxary {

class Button;
class NotificationObserverCollection;
struct Notification;
class WorkflowStatusCell;

// The small popover in which a workspace's workflow statuses are picked (to filter the projects
// list by, or as one project's status) and, after "Customize", added, renamed, recoloured and
// deleted. It keeps no copy of the statuses: it redraws from the workspace whenever the model
// says they changed.
//
// A status just added has no identifier on the service until its create returns; what the user
// types or picks for it meanwhile (Escape included) is kept and sent once the identifier arrives.
class ManageWorkflowStatusesViewController : public QWidget
{
    Q_OBJECT

public:
    struct Mode
    {
        WorkflowStatusesMode kind = WorkflowStatusesMode::filter;
        std::shared_ptr<Quendle::Organization> organization;
        // assign: the project whose status is chosen.
        std::shared_ptr<Quendle::Barrel> barrel;
        // filter: the status the list filters by now; none for all.
        std::shared_ptr<Quendle::WorkflowStatus> currentWorkflowStatus;
        // The number of the workspace's projects per status identifier.
        std::map<std::string, int> countsByIdentifier;
    };

    ManageWorkflowStatusesViewController(Mode mode, WorkflowStatusContext context, QWidget* parent = nullptr);
    ~ManageWorkflowStatusesViewController() override;

    // The configured limit of statuses; the default applies while none was fetched.
    void setStatusLimit(std::optional<int> limit);

    WorkflowStatusesState state() const { return m_state; }
    const WorkflowStatusList& rows() const { return m_rows; }
    QList<WorkflowStatusCell*> cells() const;
    WorkflowStatusCell* cell(const Quendle::WorkflowStatus* status) const;
    Button* addButton() const { return m_addButton; }
    Button* doneButton() const { return m_doneButton; }
    Button* customizeButton() const { return m_customizeButton; }
    QLabel* emptyStateLabel() const { return m_emptyStateLabel; }
    int contentHeight() const { return m_contentHeight; }
    const std::shared_ptr<Quendle::WorkflowStatus>& newWorkflowStatus() const { return m_newWorkflowStatus; }

    // The buttons' and rows' actions, for the owner's keyboard paths and tests.
    void add();
    void done();
    void customize();
    void pick(int row);
    void rename(const std::shared_ptr<Quendle::WorkflowStatus>& status, const QString& typedName);
    void recolor(const std::shared_ptr<Quendle::WorkflowStatus>& status, const QColor& color);
    void remove(const std::shared_ptr<Quendle::WorkflowStatus>& status);
    void cancelEditing(const std::shared_ptr<Quendle::WorkflowStatus>& status);
    bool canChangeColor(const Quendle::WorkflowStatus* status) const;

Q_SIGNALS:
    // The picked row: a real status, "All" or "No status". The popover closes after it.
    void statusSelected(const std::shared_ptr<Quendle::WorkflowStatus>& status);
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload();
    void reloadRow(const Quendle::WorkflowStatus* status);
    void configureCell(WorkflowStatusCell* cell, const std::shared_ptr<Quendle::WorkflowStatus>& status);
    void observeModel();
    void statusesChanged(const Notification& notification);
    void deleteStatus(const std::shared_ptr<Quendle::WorkflowStatus>& status);
    void createReturned(const std::shared_ptr<Quendle::WorkflowStatus>& status, const std::optional<Error>& error);
    void sendName(const std::shared_ptr<Quendle::WorkflowStatus>& status, const std::string& name);
    void sendColor(const std::shared_ptr<Quendle::WorkflowStatus>& status, const std::shared_ptr<Quendle::Color>& color);
    void track(const QString& event, const Quendle::WorkflowStatus& status, const QVariantMap& extra = {});
    bool mayCustomize() const;
    WorkflowStatusList statuses() const;
    void focusName(int row);

    Mode m_mode;
    WorkflowStatusContext m_context;
    WorkflowStatusesState m_state = WorkflowStatusesState::normal;
    int m_limit = defaultWorkflowStatusLimit;
    bool m_isReloading = false;
    bool m_hasAppeared = false;
    int m_contentHeight = 0;
    WorkflowStatusList m_rows;
    std::shared_ptr<Quendle::WorkflowStatus> m_newWorkflowStatus;
    PendingWorkflowStatusEdits m_pendingEdits;
    std::unique_ptr<NotificationObserverCollection> m_observers;

    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QLabel* m_emptyStateLabel = nullptr;
    Button* m_customizeButton = nullptr;
    Button* m_addButton = nullptr;
    Button* m_doneButton = nullptr;
};

} // namespace Moxary
