#pragma once

#include <Moxary/Views/Kit/ViewController.h>

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QListWidget;

namespace Moxary {

// The workspace switcher under the dashboard's title: the personal workspace, then every loaded
// workspace by name, the shown one marked. A click reports the pick; none is the personal one.
class WorkspacePickerViewController : public ViewController
{
    Q_OBJECT
public:
    // Identifier and name of each workspace, in the order listed.
    using Workspaces = std::vector<std::pair<QString, QString>>;

    WorkspacePickerViewController(Workspaces workspaces, std::optional<QString> selectedIdentifier,
        QObject* parent = nullptr);

    QListWidget* listWidget() const { return m_list; }
    // Picks the row (0 is the personal workspace).
    void pickRow(int row);

Q_SIGNALS:
    void picked(const std::optional<QString>& organizationIdentifier);

protected:
    QWidget* loadView() override;

private:
    Workspaces m_workspaces;
    std::optional<QString> m_selected;
    QListWidget* m_list = nullptr;
};

} // namespace Moxary
