#pragma once

#include "IntegrationView.h"

#include <Moxary/Controllers/Organizations/SlackAuthorization.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/DateCoding.h>
#include <Quendle/Organization.h>

#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QUrl;
class QMenu;
class QVBoxLayout;

namespace Quendle {
class Barrel;
class IntegrationSlack;
class Project;
class Styleguide;
class User;
} // namespace Quendle

namespace Moxary {

class BarrelController;
class BarrelDescriptionEditor;
class Button;
class InspectorImageHintCard;
class Popover;
class NotificationCenter;
class Route;
struct Notification;
enum class MemberAction;

// The column beside a project's dashboard (or in a styleguide's window) that describes one barrel:
// its name, workspace section, platform and density, description, integrations, parent
// styleguides, extensions and members. It fills itself from the model and refills from the
// model's change notifications; what its buttons lead to elsewhere goes to the owner through
// `Services`.
class BarrelInspectorViewController : public ViewController
{
    Q_OBJECT

public:
    using Completion = std::function<void(const std::optional<Error>&)>;

    struct Services
    {
        NotificationCenter* center = nullptr; // the default center when null
        BarrelController* barrels = nullptr; // members' order and ancestors; the shared one when null
        // The signed-in user; UserController's when not given.
        std::function<std::shared_ptr<const Quendle::User>()> signedInUser;
        // Opens an address in the browser (QDesktopServices when not given). Addresses that came
        // with service data pass the service-URL rule first.
        std::function<void(const QUrl&)> openURL;
        // The short-link address of a path ("moxary-teams-app"); no page opens without it.
        std::function<QUrl(const QString&)> shortLinkURL;
        // The Slack values; the process's when not given.
        std::function<SlackAuthorization::Settings()> slackSettings;
        // Has the service redeem a Slack code for the barrel (the network when not given).
        std::function<void(const std::shared_ptr<Quendle::Barrel>&, const QString& code, const QString& redirectURI,
            QObject* context, Completion)>
            redeemSlackCode;
        // The window's loading bar while a code is redeemed.
        std::function<void()> beginActivity;
        std::function<void()> endActivity;
        // Owner's answers to the column's requests; none does nothing.
        std::function<void()> connectJira;
        std::function<void()> connectStorybook;
        std::function<void()> manageStorybookConnections;
        std::function<void()> showMembers;
        // A Slack channel's preferences; without it the web application's page opens in the
        // browser.
        std::function<void(const std::shared_ptr<Quendle::IntegrationSlack>&)> slackPreferences;
        // The web application's address (the configuration's when not given).
        std::function<QUrl()> webAppURL;
        // The removals (the network's when not given); each changes the model at once and puts
        // back what it took when the service refuses.
        std::function<void(const std::shared_ptr<Quendle::Barrel>&, const std::shared_ptr<Quendle::IntegrationSlack>&,
            Completion)>
            removeSlackIntegration;
        std::function<void(const std::shared_ptr<Quendle::Barrel>&, Completion)> removeStorybookIntegration;
        // The barrel's dismissed hints ("SlackEmojis"); without them a hint is dismissed for as
        // long as the column lives.
        std::function<bool(const QString&)> shouldShowHint;
        std::function<void(const QString&)> hideHint;
        // Shows the density sheet over the column's window.
        std::function<void(QWidget* window)> changeDensity;
        // Takes a styleguide's parent away (BarrelController's when not given).
        std::function<void(const std::shared_ptr<Quendle::Styleguide>&, Completion)> removeParentStyleguide;
        // Follows a route in the window (the section menu's "Go to Section" and projects).
        std::function<void(const std::shared_ptr<Route>&)> openRoute;
        // Renames the barrel (BarrelController's when not given).
        std::function<void(const std::shared_ptr<Quendle::Barrel>&, const std::string&, Completion)> changeName;
        // Fetches the barrel's Teams channels again; without it the section only redraws.
        std::function<void(const std::shared_ptr<Quendle::Barrel>&, Completion)> fetchTeamsIntegration;
        // The requests of a column that opens: the barrel's details and connected components (one
        // hook), and its Jira site. Without them the column shows what the model holds;
        // `useNetworkFetches` fills the missing ones with the service's.
        std::function<void(const std::shared_ptr<Quendle::Barrel>&, Completion)> refetchBarrel;
        std::function<void(const std::shared_ptr<Quendle::Barrel>&, Completion)> fetchJiraIntegration;

        // The invite popover's content for the barrel (the members window's business). Without
        // it the popover offers the members window.
        std::function<QWidget*(QWidget* parent)> makeInviteContent;
        // E-mail updates of a project; following is offered only when these are given.
        struct EmailFollowing
        {
            std::function<bool(const QString& projectIdentifier)> isFollowing;
            // Changes the followed set at once and puts it back when the service refuses.
            std::function<void(const std::shared_ptr<Quendle::Project>&, bool follow, Completion)> setFollowing;
            std::function<void()> showNotificationSettings;
        };
        std::optional<EmailFollowing> emailFollowing;
        // Shows the preview of a project the viewer has not joined; the preview calls `open` when
        // the viewer asks to open it.
        std::function<void(const std::shared_ptr<Quendle::Project>&, std::function<void()> open)> showBarrelPreview;
        // The styleguide pickers: a new parent among the candidates, a styleguide for a project.
        std::function<void(const std::shared_ptr<Quendle::Styleguide>&,
            const std::vector<std::shared_ptr<Quendle::Styleguide>>& candidates, QWidget* anchor)>
            chooseParentStyleguide;
        std::function<void(const std::shared_ptr<Quendle::Project>&, QWidget* anchor)> linkToStyleguide;
        // The Jira app's set-up sheet for a site the viewer has no token for.
        std::function<void(const QUrl& site)> connectJiraSite;
        // Saves the description (BarrelController's when not given).
        std::function<void(const std::shared_ptr<Quendle::Barrel>&, const std::string&, Completion)> changeDescription;
        // Application-wide hints ("HighlightComponentsLinkStyleguide", "screenVariants"); without
        // them a hint shows until dismissed in this column.
        std::function<bool(const QString&)> shouldShowApplicationHint;
        std::function<void(const QString&)> hideApplicationHint;
        // The dashboard's Storybook onboarding step, dismissed from the Storybook card.
        std::function<void()> dismissStorybookOnboarding;
        // Now, for the account's age (the system clock when not given).
        std::function<Quendle::Date()> now;
        // The longest description; the fetched configuration's limit, else 1024.
        int descriptionLimit = 0;
    };

    // Fills the load-time fetches not given with the service's, through the shared client.
    static void useNetworkFetches(Services& services);

    static constexpr const char* addToSlackNotification = "AddToSlackActionDidReachNotification";

    BarrelInspectorViewController(std::shared_ptr<Quendle::Barrel> barrel,
        std::shared_ptr<Quendle::Organization::Section> organizationSection, Services services,
        QObject* parent = nullptr);
    ~BarrelInspectorViewController() override;

    const std::shared_ptr<Quendle::Barrel>& barrel() const { return m_barrel; }
    const std::shared_ptr<Quendle::Organization::Section>& organizationSection() const { return m_section; }
    void setOrganizationSection(std::shared_ptr<Quendle::Organization::Section> section);
    int maxMemberViewCount() const { return m_maxMemberViewCount; }

    // Set by the project dashboard while its Storybook onboarding step is pending.
    void setShouldDisplayStorybookHint(bool shows);

    // The header's follow menu of a project (following only with `Services::emailFollowing`);
    // null for a styleguide.
    QMenu* makeFollowMenu(QWidget* parent);
    // The web application's page of the account's notification settings.
    static QUrl notificationSettingsPage(const QUrl& webAppURL);
    // The Parent Styleguides menu: choosing another parent (when one may be chosen) and removing
    // a loaded parent; null when neither applies.
    QMenu* makeParentStyleguideMenu(QWidget* parent);
    // Opens the invite popover, or closes it when it is open.
    void toggleSharePopover();
    bool isSharePopoverOpen() const;
    // What the dashboard's invitation tip points at; null until the view is loaded.
    QWidget* shareButton() const;
    // The requests of a column that opens (done by the view's loading).
    void refetchBarrel();

    // The settings menu of a connected integration's row, by kind.
    static QStringList rowMenuTitles(const IntegrationView::IntegrationKind& kind);
    void rowMenuItemChosen(const IntegrationView::IntegrationKind& kind, const QString& title, QWidget* anchor);
    // Set once the user was sent to a channel's page or to Teams: the Teams channels are fetched
    // again when the application comes back.
    bool shouldFetchTeamsWhenBecomeActive() const { return m_shouldFetchTeamsWhenBecomeActive; }
    // The application came back to the front.
    void applicationDidBecomeActive();

    // The web application's page of one Slack channel's preferences for the barrel.
    static QUrl slackPreferencesPage(const QUrl& webAppURL, const Quendle::Barrel& barrel, const QString& slackIdentifier);

    // The menu of the workspace section line: the section's active projects, "Go to Section" and
    // its links. Null without a section or a loaded project list of its workspace.
    QMenu* makeSectionMenu(QWidget* parent);

    // The titles of the Integrations add menu, in order.
    QStringList integrationsMenuTitles() const;

    // Fills, each reading the model afresh.
    void updateName();
    void updateSectionTitle();
    void updateDescription();
    void updateBarrelInformation();
    void updateMembers();
    void updateIntegrations();
    void updateParentStyleguides();
    void updateExtensions();

    // The Slack connection: opens Slack's page with a new state, then redeems the code that comes
    // back with that state through "mxr://redeem-slack-code".
    void startSlackAuthorization();
    void redeemSlackCode(const QString& code, const QString& state);

    // The hover look: settings buttons of the rows and the left line show only while hovered.
    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }

    // The platform and density line ("Android, hdpi"; "—" for a density without a name).
    static QString barrelInformationText(const Quendle::Barrel& barrel);

protected:
    QWidget* loadView() override;
    void viewDidLayout() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class IntegrationAction { slack, jira, teams, trello, storybook };

    std::optional<Quendle::BarrelMember::Role> viewerRole() const;
    // Runs the action unless the viewer's role forbids it, in which case the refusal shows at
    // `anchor` instead.
    bool passesRoleCheck(MemberAction action, const QString& phrase, QWidget* anchor);
    void runIntegrationAction(IntegrationAction action, QWidget* anchor);
    void showIntegrationsMenu();
    void showRowMenu(IntegrationView* row);
    void openShortLink(const QString& path);
    void trackAddIntegration(const QString& source) const;
    void observeModel();
    void nameEditingFinished();
    void confirmRemovingParent();
    void openSectionProject(const std::shared_ptr<Quendle::Project>& project, bool isMember);
    void followChosen(bool follow);
    void descriptionEdited(const QString& description);
    void addStorybookCard();
    void updateLinkToStyleguideCard();
    bool linkToStyleguideCardApplies() const;
    void jiraAttachClicked(QWidget* anchor);
    bool shouldShowApplicationHint(const QString& hint) const;
    void hideApplicationHint(const QString& hint);
    std::vector<std::shared_ptr<Quendle::Styleguide>> parentStyleguideCandidates() const;
    // Bursts of change notifications rebuild the heavy sections once per event-loop turn.
    void scheduleMembersAndIntegrations(bool members, bool integrations);
    bool shouldShowHint(const QString& hint) const;
    void hideHint(const QString& hint);
    QWidget* makeSlackEmojisHint(const std::vector<std::shared_ptr<Quendle::IntegrationSlack>>& slacks);
    void barrelDidChange(const Notification& notification);
    void refillAll();
    NotificationCenter& center() const;
    BarrelController& barrels() const;
    void addSectionSeparator();
    QLabel* addSectionTitle(const QString& title, Button** accessory, const QString& accessoryText);
    QLabel* addSectionText(int lines);

    std::shared_ptr<Quendle::Barrel> m_barrel;
    std::shared_ptr<Quendle::Organization::Section> m_section;
    Services m_services;
    SlackAuthorization m_slackAuthorization;
    int m_maxMemberViewCount;
    bool m_hovered = false;
    bool m_membersPending = false;
    bool m_integrationsPending = false;
    QStringList m_hiddenHints;
    bool m_shouldFetchTeamsWhenBecomeActive = false;
    std::vector<std::pair<QString, IntegrationAction>> m_integrationsMenu;

    QPointer<QWidget> m_root;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_separatorLine = nullptr;
    QLineEdit* m_name = nullptr;
    QWidget* m_sectionRow = nullptr;
    QLabel* m_sectionTitle = nullptr;
    Button* m_sectionButton = nullptr;
    QLabel* m_barrelInformation = nullptr;
    Button* m_densityButton = nullptr;
    Button* m_shareButton = nullptr;
    BarrelDescriptionEditor* m_description = nullptr;
    Button* m_settingsButton = nullptr;
    QPointer<Popover> m_sharePopover;
    InspectorImageHintCard* m_storybookCard = nullptr;
    QPointer<InspectorImageHintCard> m_linkCard;
    bool m_shouldDisplayStorybookHint = false;
    QString m_changeParentTitle; // empty when no other parent may be chosen
    bool m_removesParent = false;
    Button* m_addIntegrationButton = nullptr;
    QVBoxLayout* m_integrations = nullptr;
    QLabel* m_parentStyleguides = nullptr;
    Button* m_parentStyleguidesButton = nullptr;
    QLabel* m_extensions = nullptr;
    Button* m_membersButton = nullptr;
    QWidget* m_membersGrid = nullptr;
};

} // namespace Moxary
