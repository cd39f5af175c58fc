#pragma once

#include "ScreenComponentsListViewController.h"

#include <Moxary/Controllers/Screens/ModelActionContext.h>
#include <Moxary/Foundation/Routing/RouteURLController.h>
#include <Moxary/Screen/Inspector/InspectorVersionSourceView.h>
#include <Moxary/Screen/ScreenComponents.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace Quendle {
class Barrel;
class JiraAttachment;
class Project;
class Screen;
class Tag;
class Version;
} // namespace Quendle

namespace Moxary {

class Button;
class InspectorDescriptionView;
class InspectorFooterDetailView;
class InspectorLinkView;
class Route;

// The information column of the screen inspector: the legacy description, the links of the screen
// or the version, stage mode, the design file, the tags and, at the foot, the reusable components
// and the assets of the shown version. It rebuilds itself whenever something it shows changes;
// what leaves the column (routes, the lists it opens) goes to the owner through its signals.
class ScreenInformationViewController : public ViewController
{
    Q_OBJECT

public:
    struct Services
    {
        ModelActionContext context;
        // Where the version's design file lies; none when unknown.
        std::function<std::optional<InspectorVersionSourceView::Source>(const Quendle::Version&)>
            versionSource;
        // Opens an address outside the application; the link policy by default.
        std::function<void(const QUrl&)> openURL;
        // Shows a file in the file manager.
        std::function<void(const QUrl&)> revealFile;
        // Whether the developer-access hint may still show in a workspace, and hiding it there
        // for good; the user's settings by default.
        std::function<bool(const QString& workspace)> showsDeveloperAccessHint;
        std::function<void(const QString& workspace)> hideDeveloperAccessHint;
        // The support article on the roles of workspace members; the help site's by default.
        QUrl rolesArticleURL;
        // The Jira issues attached to the screen or its section, and the reminder to attach one
        // (for the workspace's name), as the integrations area shows them; without a maker the
        // column leaves the section out. The views send their requests to the column
        // (`jiraIssueClicked`, `jiraAttachClicked`, `jiraReminderDismissed`).
        std::function<QWidget*(const std::vector<std::shared_ptr<Quendle::JiraAttachment>>& attachments,
            ScreenInformationViewController& column)>
            makeJiraAttachmentView;
        std::function<QWidget*(const QString& workspaceName, ScreenInformationViewController& column)>
            makeJiraReminderView;
        // Whether the reminder may still show in a project, and hiding it there for good; the
        // user's settings by default.
        std::function<bool(const QString& project)> showsJiraReminder;
        std::function<void(const QString& project)> hideJiraReminder;
        // The components list the "Reusable components" row opens; without it the row only
        // reports the click.
        std::function<ScreenComponentsListViewController*(
            std::vector<ScreenComponent> components, std::shared_ptr<Quendle::Barrel> barrel)>
            makeComponentsList;
    };

    ScreenInformationViewController(std::shared_ptr<Quendle::Screen> screen,
        std::shared_ptr<Quendle::Version> version, Services services = {}, QObject* parent = nullptr);
    ~ScreenInformationViewController() override;

    const std::shared_ptr<Quendle::Screen>& screen() const { return m_screen; }
    const std::shared_ptr<Quendle::Version>& version() const { return m_version; }
    // Moves to another screen or version: a pending description edit is saved first.
    void setScreen(std::shared_ptr<Quendle::Screen> screen, std::shared_ptr<Quendle::Version> version);
    // The components of the shown snapshot, once they are known.
    void setComponents(std::vector<ScreenComponent> components);
    const std::vector<ScreenComponent>& components() const { return m_components; }
    // Opens the components list of the "Reusable components" row.
    void openComponentsList();
    ScreenComponentsListViewController* componentsList() const;

    // Rebuilds the sections; nothing changes without a loaded barrel or a signed-in user.
    void updateContent();
    // Saves a description edit in progress whose text differs from the stored one.
    void commitDescriptionIfNeeded();
    // Sends a new description; an empty one asks first, since it cannot be restored.
    void changeDescription(const QString& description);
    void copyLink(const RouteURLController::Link& link, QWidget* sourceView);
    void openVersionSource(const InspectorVersionSourceView::Source& source);
    void tagClicked(const std::shared_ptr<Quendle::Tag>& tag);

    InspectorDescriptionView* descriptionView() const;
    InspectorFooterDetailView* reusableComponentsView() const { return m_reusableComponentsView; }
    InspectorFooterDetailView* assetsView() const { return m_assetsView; }
    const QString& reusableComponentsDescription() const { return m_reusableComponentsDescription; }
    const QString& assetsDescription() const { return m_assetsDescription; }
    // The sections of the last rebuild, in order.
    const std::vector<QWidget*>& sectionViews() const { return m_sectionViews; }
    // The "Need Developer access?" hint while it shows.
    QWidget* restrictedActionHintView() const { return m_restrictedActionHintView; }
    void restrictedActionHintLearnMoreClicked();
    // The Jira section's requests: an attached issue was opened; "attach" opens the Jira site when
    // the user is connected to it, else asks the owner for the connection sheet; the reminder
    // was dismissed for this project.
    void jiraIssueClicked();
    void jiraAttachClicked();
    void jiraReminderDismissed();
    QWidget* jiraReminderView() const { return m_jiraReminderView; }
    void restrictedActionHintHideClicked();

Q_SIGNALS:
    // A route for the main window (the project's dashboard filtered by a tag).
    void routeRequested(const std::shared_ptr<Moxary::Route>& route);
    void componentsListRequested();
    // The Jira installation sheet of the barrel, connecting to the site at `url`.
    void jiraInstallationRequested(const std::shared_ptr<Quendle::Barrel>& barrel, const QUrl& url);
    // A components list made for the row, for the owner to show; the information keeps it up to
    // date while it lives.
    void componentsListOpened(Moxary::ScreenComponentsListViewController* list);
    void assetsListRequested();

protected:
    QWidget* loadView() override;
    void viewDidAppear() override;

private:
    void registerObservers();
    void append(QWidget* view);
    void layoutSummaryRows();
    void sendDescription(const QString& description);
    // Views made once and kept across rebuilds.
    bool isLasting(const QWidget* view) const;

    std::shared_ptr<Quendle::Screen> m_screen;
    std::shared_ptr<Quendle::Version> m_version;
    Services m_services;
    std::vector<ScreenComponent> m_components;
    QPointer<QWidget> m_content;
    QVBoxLayout* m_layout = nullptr;
    std::vector<QWidget*> m_sectionViews;
    QWidget* m_footerSeparatorView = nullptr;
    InspectorFooterDetailView* m_reusableComponentsView = nullptr;
    InspectorFooterDetailView* m_assetsView = nullptr;
    Button* m_descriptionWarningButton = nullptr;
    QWidget* m_descriptionTitle = nullptr;
    QPointer<InspectorDescriptionView> m_descriptionView;
    bool m_showsDescription = false;
    QPointer<QWidget> m_restrictedActionHintView;
    QPointer<QWidget> m_jiraReminderView;
    QPointer<ScreenComponentsListViewController> m_componentsList;
    QString m_reusableComponentsDescription;
    QString m_assetsDescription;
};

} // namespace Moxary
