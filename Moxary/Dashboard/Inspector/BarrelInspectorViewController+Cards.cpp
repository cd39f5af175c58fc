// The inspector's cards and the actions that lead elsewhere: the follow menu, the invite popover,
// the parent styleguide menu, the project preview, the description, the Jira lines, the Storybook
// and link-to-styleguide cards, and the requests of a column that opens.

#include "BarrelInspectorViewController.h"

#include "BarrelDescriptionEditor.h"
#include "InspectorImageHintCard.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Analytics/Tracker+EventOperations.h>
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/Barrel+MemberLookup.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Organizations/Barrel+IntegrationFetches.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Common/MenuText.h>
#include <Moxary/Dashboard/Common/ServiceURLOpening.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/Toast.h>

#include <Quendle/Barrel.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Metadata.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolTip>
#include <QVBoxLayout>

#include <chrono>

namespace Moxary {

namespace {

// Prefers the injected signedInUser hook. Otherwise it takes the UserController's signed-in object
// and returns its user member through shared_ptr's aliasing constructor, so the returned pointer
// keeps the whole signed-in object alive. The result is null when neither source has a user.
std::shared_ptr<const Quendle::User> signedInUserOf(const BarrelInspectorViewController::Services& services)
{
    if (services.signedInUser)
        return services.signedInUser();
    if (const auto& signedIn = UserController::shared().user())
        return std::shared_ptr<const Quendle::User>(signedIn, &signedIn->user);
    return nullptr;
}

} // namespace

// Fills in each of the three fetch hooks only when the caller left it empty, so hooks that are
// already set are kept. The Teams and Jira fetches go through the shared network client and the
// default notification centre.
void BarrelInspectorViewController::useNetworkFetches(Services& services)
{
    if (!services.refetchBarrel)
        services.refetchBarrel = [](const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion) {
            auto& controller = BarrelController::shared();
            // The refetch is two requests in a row: fetchBarrel first, then the connected
            // components only if it succeeded.
            controller.fetchBarrel(barrel, nullptr, false,
                [barrel, completion = std::move(completion)](const std::optional<Error>& error) {
                    if (error) {
                        // A failed barrel fetch goes straight to the completion, and the connected
                        // components are never requested.
                        completion(error);
                        return;
                    }
                    // The original completion is handed on, so the caller hears only the second
                    // request's result.
                    BarrelController::shared().fetchConnectedComponents(barrel, nullptr, false, completion);
                });
        };
    if (!services.fetchTeamsIntegration)
        services.fetchTeamsIntegration = [](const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion) {
            Moxary::fetchTeamsIntegration(
                barrel, NetworkClient::shared(), NotificationCenter::defaultCenter(), std::move(completion));
        };
    if (!services.fetchJiraIntegration)
        services.fetchJiraIntegration = [](const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion) {
            Moxary::fetchJiraIntegration(
                barrel, NetworkClient::shared(), NotificationCenter::defaultCenter(), std::move(completion));
        };
}

void BarrelInspectorViewController::refetchBarrel()
{
    // Each answer holds the column weakly; failures keep what the model held, silently.
    QPointer<BarrelInspectorViewController> self = this;
    // Up to three independent requests start, one for each hook that is set. Their answers can
    // arrive in any order, and each answer refreshes only the parts it affects.
    if (m_services.refetchBarrel)
        m_services.refetchBarrel(m_barrel, [self](const std::optional<Error>& error) {
            if (!self || error)
                return;
            self->updateMembers();
            self->updateIntegrations();
            self->updateDescription();
        });
    if (m_services.fetchTeamsIntegration)
        m_services.fetchTeamsIntegration(m_barrel, [self](const std::optional<Error>&) {
            if (self)
                self->updateIntegrations();
        });
    if (m_services.fetchJiraIntegration)
        m_services.fetchJiraIntegration(m_barrel, [self](const std::optional<Error>& error) {
            if (self && !error)
                self->updateIntegrations();
        });
}

void BarrelInspectorViewController::setShouldDisplayStorybookHint(bool shows)
{
    // The flag is read only while updateIntegrations rebuilds the rows, so the rebuild has to
    // follow at once for the card to appear or go.
    m_shouldDisplayStorybookHint = shows;
    updateIntegrations();
}

// --- Follow menu ---

QMenu* BarrelInspectorViewController::makeFollowMenu(QWidget* parent)
{
    // Following applies only to projects. For any other barrel there is no menu, and the caller
    // shows nothing.
    const auto project = std::dynamic_pointer_cast<Quendle::Project>(m_barrel);
    if (!project)
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("followMenu"));
    // With WA_DeleteOnClose the popped-up menu deletes itself when it closes, so every click
    // builds a fresh menu from the current follow state.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<BarrelInspectorViewController> self = this;
    const auto user = signedInUserOf(m_services);
    const auto& following = m_services.emailFollowing;
    // The follow item needs a setFollowing hook, a signed-in user and email notifications switched
    // on; an unset emailNotificationsEnabled counts as off.
    if (following && following->setFollowing && user && user->emailNotificationsEnabled.value_or(false)) {
        // Without an isFollowing hook the project counts as not followed, so the item offers to
        // follow it.
        const bool follows = following->isFollowing
            && following->isFollowing(QString::fromStdString(project->identifier.rawValue));
        // Choosing the item sends the opposite of the state read when the menu was built, not a
        // state read at click time.
        connect(menu->addAction(follows ? tr("Unfollow project updates") : tr("Follow project updates")),
            &QAction::triggered, this, [self, follows] {
                if (self)
                    self->followChosen(!follows);
            });
    }
    // This item has no conditions, so the menu always holds at least this entry.
    connect(menu->addAction(tr("Manage notification settings…")), &QAction::triggered, this, [self] {
        if (!self)
            return;
        if (self->m_services.emailFollowing && self->m_services.emailFollowing->showNotificationSettings) {
            self->m_services.emailFollowing->showNotificationSettings();
            return;
        }
        // Until the settings have a window of their own, the web application's page shows them.
        const QUrl page = notificationSettingsPage(
            self->m_services.webAppURL ? self->m_services.webAppURL() : APIConfigurationController::shared().webAppURL());
        // An empty page means the web application address was unusable, and the item then does
        // nothing.
        if (page.isEmpty())
            return;
        // The openURL hook opens the page if it is set; otherwise the desktop's default handler
        // does.
        if (self->m_services.openURL)
            self->m_services.openURL(page);
        else
            QDesktopServices::openUrl(page);
    });
    return menu;
}

// Only an http or https address is accepted; anything else gives an empty URL. A trailing slash is
// ensured before appending, so a base path of /app and one of /app/ both give
// /app/profile/account. Any query the base carried is replaced by notifications=true.
QUrl BarrelInspectorViewController::notificationSettingsPage(const QUrl& webAppURL)
{
    if (!webAppURL.isValid() || (webAppURL.scheme() != u"https" && webAppURL.scheme() != u"http"))
        return {};
    QUrl page = webAppURL;
    QString path = page.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    page.setPath(path + QStringLiteral("profile/account"));
    page.setQuery(QStringLiteral("notifications=true"));
    return page;
}

void BarrelInspectorViewController::followChosen(bool follow)
{
    const auto project = std::dynamic_pointer_cast<Quendle::Project>(m_barrel);
    // This does nothing unless the barrel is a project and a setFollowing hook exists.
    if (!project || !m_services.emailFollowing || !m_services.emailFollowing->setFollowing)
        return;
    QPointer<BarrelInspectorViewController> self = this;
    QWidget* window = m_root ? m_root->window() : nullptr;
    // The identifier and the window are captured now, so the reply can use them even after the
    // column is gone.
    const QString identifier = QString::fromStdString(project->identifier.rawValue);
    // A failure alerts even when the column no longer exists. The toast and the tracking need the
    // column to be still alive.
    m_services.emailFollowing->setFollowing(project, follow, [self, window, follow, identifier](const std::optional<Error>& error) {
        if (error) {
            showErrorAlert(window, follow ? QStringLiteral("Following project failed") : QStringLiteral("Unfollowing project failed"),
                *error);
            return;
        }
        if (!self)
            return;
        Toast::showFrom(*self, follow ? tr("Following this project") : tr("Unfollowed this project"));
        TrackerEvents::trackProjectNotificationSetting(identifier, !follow, true);
    });
}

// --- Share ---

void BarrelInspectorViewController::toggleSharePopover()
{
    // The button opens the popover and closes it again.
    if (m_sharePopover && m_sharePopover->isVisible()) {
        // This is the toggle's second half. With WA_DeleteOnClose the popover is destroyed on
        // close, and the next click builds a new one.
        m_sharePopover->close();
        return;
    }
    // Each opening builds a new popover anchored to the share button.
    auto* popover = new Popover(m_shareButton);
    popover->setObjectName(QStringLiteral("sharePopover"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    // The makeInviteContent hook may supply the invite form; a missing hook or a null result falls
    // back to the text and button built below.
    QWidget* content = m_services.makeInviteContent ? m_services.makeInviteContent(popover) : nullptr;
    if (!content) {
        // Until the invite form arrives the popover leads to the members window.
        content = new QWidget(popover);
        content->setObjectName(QStringLiteral("shareFallbackContent"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(16, 14, 16, 14);
        layout->setSpacing(10);
        auto* text = new QLabel(content);
        // Plain text format keeps a barrel name that contains markup from being rendered as rich
        // text.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setText(tr("Invite people to \u201C%1\u201D from its members.").arg(QString::fromStdString(m_barrel->name)));
        text->setFixedWidth(240);
        layout->addWidget(text);
        auto* members = new Button(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent());
        members->setObjectName(QStringLiteral("shareMembersButton"));
        members->setTitle(tr("Manage Members…"));
        members->setFixedHeight(28);
        layout->addWidget(members);
        QPointer<BarrelInspectorViewController> self = this;
        // The popover is the connection's context, so this lambda only runs while the popover
        // exists. The popover is closed before showMembers is called.
        connect(members, &QAbstractButton::clicked, popover, [self, popover] {
            popover->close();
            if (self && self->m_services.showMembers)
                self->m_services.showMembers();
        });
    }
    popover->setContent(content);
    // The popover is remembered so that the next click, and isSharePopoverOpen, can see whether it
    // is showing.
    m_sharePopover = popover;
    popover->showFor(m_shareButton, Qt::LeftEdge);
}

QWidget* BarrelInspectorViewController::shareButton() const
{
    return m_shareButton;
}

bool BarrelInspectorViewController::isSharePopoverOpen() const
{
    // Open means the remembered popover still exists and is visible.
    return m_sharePopover && m_sharePopover->isVisible();
}

// --- Parent styleguides ---

std::vector<std::shared_ptr<Quendle::Styleguide>> BarrelInspectorViewController::parentStyleguideCandidates() const
{
    // Candidates exist only for a styleguide whose source is known; if either is missing the list
    // is empty.
    const auto* styleguide = classKind(*m_barrel).styleguide();
    const auto source = Moxary::source(*m_barrel);
    if (!styleguide || !source)
        return {};
    // Only styleguides listed under the same source are considered, and a source with no list
    // gives none.
    const auto lists = barrels().styleguidesBySource();
    const auto list = lists.find(*source);
    if (list == lists.end())
        return {};
    // This is the first member with the owner role, or null when there is none. The same owner is
    // passed to the linkability check for every candidate.
    const Quendle::BarrelMember* owner = nullptr;
    for (const auto& member : m_barrel->members())
        if (member && member->role == Quendle::BarrelMember::Role::owner) {
            owner = member.get();
            break;
        }
    std::vector<std::shared_ptr<Quendle::Styleguide>> kept;
    // Null entries are skipped. Every other candidate is kept only if isLinkableStyleguide accepts
    // it for this source, owner and barrel.
    for (const auto& candidate : list->second)
        if (candidate && barrels().isLinkableStyleguide(*candidate, *source, owner, *m_barrel))
            kept.push_back(candidate);
    return kept;
}

QMenu* BarrelInspectorViewController::makeParentStyleguideMenu(QWidget* parent)
{
    // Both values are set by updateParentStyleguides, so the menu reflects its last run. With
    // neither value set there is no menu.
    if (m_changeParentTitle.isEmpty() && !m_removesParent)
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("parentStyleguidesMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<BarrelInspectorViewController> self = this;
    if (!m_changeParentTitle.isEmpty()) {
        connect(menu->addAction(m_changeParentTitle), &QAction::triggered, this, [self] {
            if (!self)
                return;
            // The candidates are computed again when the item is chosen, not when the menu was
            // built. Nothing happens if none remain, the barrel is not a styleguide, or the hook
            // is missing.
            auto styleguide = std::dynamic_pointer_cast<Quendle::Styleguide>(self->m_barrel);
            const auto candidates = self->parentStyleguideCandidates();
            if (styleguide && !candidates.empty() && self->m_services.chooseParentStyleguide)
                self->m_services.chooseParentStyleguide(styleguide, candidates, self->m_parentStyleguidesButton);
        });
    }
    // The remove item leads to a confirmation dialog rather than removing the parent directly.
    if (m_removesParent)
        connect(menu->addAction(tr("Remove Parent Styleguide")), &QAction::triggered, this,
            &BarrelInspectorViewController::confirmRemovingParent);
    return menu;
}

// --- Section projects ---

void BarrelInspectorViewController::openSectionProject(const std::shared_ptr<Quendle::Project>& project, bool isMember)
{
    // The inspected barrel's analytics group is read now; only the member path below uses it.
    const auto group = analyticsGroup(*m_barrel);
    const auto openRoute = m_services.openRoute;
    const QString identifier = QString::fromStdString(project->identifier.rawValue);
    // This is the opener handed to the preview. Opening from the preview tracks under the chosen
    // project's own group, and it does nothing without an openRoute hook.
    auto open = [openRoute, identifier, project] {
        if (!openRoute)
            return;
        Tracker::track(QStringLiteral("Navigated to project"), { { QStringLiteral("From"), QStringLiteral("Project dashboard") } },
            analyticsGroup(*project));
        openRoute(Route::project(identifier));
    };
    // A member opens the project at once, tracked under the inspected barrel's group.
    if (isMember) {
        if (!openRoute)
            return;
        Tracker::track(QStringLiteral("Navigated to project"), { { QStringLiteral("From"), QStringLiteral("Project dashboard") } },
            group);
        openRoute(Route::project(identifier));
        return;
    }
    // Not joined: its preview, from which it may be opened.
    if (m_services.showBarrelPreview)
        m_services.showBarrelPreview(project, std::move(open));
}

// --- Description ---

void BarrelInspectorViewController::descriptionEdited(const QString& description)
{
    // The text is compared as UTF-8 with the barrel's stored description. An unchanged description
    // sends no request.
    const std::string text = description.toStdString();
    if (text == m_barrel->description)
        return;
    QPointer<BarrelInspectorViewController> self = this;
    QWidget* window = m_root ? m_root->window() : nullptr;
    const QString title = QStringLiteral("Changing %1 description failed").arg(classKind(*m_barrel).singularName());
    const bool isProject = classKind(*m_barrel).isProject();
    // The reply is dropped entirely once the column is gone: no alert and no tracking. On success
    // the tracked target is project or styleguide, by the kind read when the edit was sent.
    auto done = [self, window, title, isProject, group = analyticsGroup(*m_barrel)](const std::optional<Error>& error) {
        if (!self)
            return;
        if (error) {
            showErrorAlert(window, title, *error);
            return;
        }
        TrackerEvents::trackChangedDescription(
            isProject ? TrackerValues::DescriptionTarget::project : TrackerValues::DescriptionTarget::styleguide, group);
    };
    // The changeDescription hook is used if it is set; otherwise the barrel controller sends the
    // change.
    if (m_services.changeDescription)
        m_services.changeDescription(m_barrel, text, std::move(done));
    else
        barrels().changeDescription(m_barrel, text, std::move(done));
}

// --- Jira ---

void BarrelInspectorViewController::jiraAttachClicked(QWidget* anchor)
{
    const auto workspace = m_barrel->jiraIntegrationWorkspace;
    // Without a connected Jira workspace the click does nothing, not even tracking.
    if (!workspace)
        return;
    const QString kindWord = classKind(*m_barrel).singularName();
    // A viewer without the needed role gets a tooltip under the anchor explaining why, and nothing
    // else happens.
    if (!passesRoleCheck(MemberAction::manageAppIntegrations, tr("attach an issue to %1.").arg(kindWord), anchor))
        return;
    const QUrl site(QString::fromStdString(workspace->url));
    // With a token the site is already authorised and simply opens. Without one, the
    // connectJiraSite hook is asked to connect it, if that hook is set.
    if (workspace->hasToken) {
        // The site's address comes from the service: only web pages open.
        openServiceURL(site, m_services.openURL);
    } else if (m_services.connectJiraSite) {
        m_services.connectJiraSite(site);
    }
    // The click is tracked every time it passes the role check, whether or not a hook ran.
    Tracker::track(QStringLiteral("Clicked attach Jira issue"), { { QStringLiteral("Source"), QStringLiteral("Project dashboard") } },
        analyticsGroup(*m_barrel));
}

// --- Cards ---

bool BarrelInspectorViewController::shouldShowApplicationHint(const QString& hint) const
{
    // A hint hidden during this column's life stays hidden, whatever the hook would answer.
    if (m_hiddenHints.contains(hint))
        return false;
    if (m_services.shouldShowApplicationHint)
        return m_services.shouldShowApplicationHint(hint);
    // Without the hint store only the link card's own hint is considered shown.
    return hint != QLatin1String("screenVariants");
}

// The hint is recorded locally first, so shouldShowApplicationHint stops showing it at once, even
// without a hideApplicationHint hook.
void BarrelInspectorViewController::hideApplicationHint(const QString& hint)
{
    m_hiddenHints.append(hint);
    if (m_services.hideApplicationHint)
        m_services.hideApplicationHint(hint);
}

void BarrelInspectorViewController::addStorybookCard()
{
    const auto& metadata = m_barrel->metadata;
    const bool hasStorybook = metadata && metadata->storybook && !metadata->storybook->url.empty();
    // A card is added only for a web barrel that has no Storybook address yet; an empty url counts
    // as none.
    if (!m_barrel->kind || *m_barrel->kind != Quendle::Barrel::Kind::web || hasStorybook)
        return;
    // A member with a role that may add the Storybook integration; nobody else is invited.
    const auto role = viewerRole();
    // A viewer who is not a member has no role, so they never get the card.
    if (!role || !isActionPermitted(MemberAction::manageDeveloperIntegrations, role))
        return;
    auto* card = new InspectorImageHintCard({ QStringLiteral("SB"), tr("What\u2019s in design = in code"),
        tr("Sync your reusable components with your Storybook instances."), tr("Connect to Storybook") });
    card->setObjectName(QStringLiteral("storybookHintCard"));
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("storybookHintHolder"));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(12, 6, 12, 0);
    layout->addWidget(card);
    // The action goes through runIntegrationAction, which runs the role check again and puts any
    // refusal under the card's button.
    connect(card, &InspectorImageHintCard::actionClicked, this, [this, card] {
        runIntegrationAction(IntegrationAction::storybook, card->actionButton());
    });
    connect(card, &InspectorImageHintCard::learnMoreClicked, this, [this] {
        openShortLink(QStringLiteral("article/storybook-integration"));
        Tracker::track(QStringLiteral("Clicked learn more"),
            { { QStringLiteral("Guide Flow Type"), QStringLiteral("Onboarding Tips") },
                { QStringLiteral("Guide Step Name"), QStringLiteral("Storybook Integration") } });
    });
    // Hiding only hides the holder. The flag is cleared so the next rebuild of the rows does not
    // add the card again, and the dismissal is reported through the hook.
    connect(card, &InspectorImageHintCard::hideClicked, this, [this, holder] {
        holder->hide();
        m_shouldDisplayStorybookHint = false;
        if (m_services.dismissStorybookOnboarding)
            m_services.dismissStorybookOnboarding();
        Tracker::track(QStringLiteral("Dismissed onboarding guidance"),
            { { QStringLiteral("Guide Flow Type"), QStringLiteral("Onboarding Tips") },
                { QStringLiteral("Guide Step Name"), QStringLiteral("Storybook Integration") } });
    });
    // updateIntegrations clears this pointer before each rebuild and uses it to tell whether the
    // card is the only row.
    m_storybookCard = card;
    // The card goes into the integrations list, so it is removed with the other rows on every
    // rebuild and made again only while the flag holds.
    m_integrations->addWidget(holder);
}

bool BarrelInspectorViewController::linkToStyleguideCardApplies() const
{
    // Every test must pass: screenVariants not shown, HighlightComponentsLinkStyleguide shown, the
    // barrel linkable, at least 10 screens, and an account at least 14 whole days old.
    if (shouldShowApplicationHint(QStringLiteral("screenVariants"))
        || !shouldShowApplicationHint(QStringLiteral("HighlightComponentsLinkStyleguide")))
        return false;
    if (!canLinkStyleguide(*m_barrel))
        return false;
    const auto* project = classKind(*m_barrel).project();
    // A project whose screens are not loaded counts as having none. 9 screens are too few; 10 are
    // enough.
    if (!project || !project->screensByIdentifier() || project->screensByIdentifier()->size() < 10)
        return false;
    const auto user = signedInUserOf(m_services);
    if (!user || !user->registrationDate)
        return false;
    // The clock comes from the now hook when it is set; otherwise the system clock is used.
    const auto now = m_services.now ? m_services.now() : std::chrono::system_clock::now();
    // Whole days since the account was made.
    const auto days = std::chrono::floor<std::chrono::days>(now - *user->registrationDate).count();
    // The count is floored: an account registered 13 days and 23 hours ago gives 13, so no card;
    // exactly 14 days gives 14, and the card applies.
    return days >= 14;
}

void BarrelInspectorViewController::updateLinkToStyleguideCard()
{
    // The card is added at most once per view. It needs the content layout made by loadView, and
    // nothing happens while m_linkCard is set.
    if (!m_content || m_linkCard || !linkToStyleguideCardApplies())
        return;
    auto* card = new InspectorImageHintCard({ QStringLiteral("\u25A6"), QString(),
        tr("Link this project to a styleguide to highlight your design system components in screens."),
        tr("Link to Styleguide") });
    card->setObjectName(QStringLiteral("linkToStyleguideHintCard"));
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(12, 24, 12, 0);
    layout->addWidget(card);
    connect(card, &InspectorImageHintCard::actionClicked, this, [this, card] {
        if (auto project = std::dynamic_pointer_cast<Quendle::Project>(m_barrel); project && m_services.linkToStyleguide)
            m_services.linkToStyleguide(project, card->actionButton());
    });
    connect(card, &InspectorImageHintCard::learnMoreClicked, this,
        [this] { openShortLink(QStringLiteral("article/highlighting-components")); });
    // Hiding stores the dismissal through hideApplicationHint, so linkToStyleguideCardApplies
    // fails from then on. The holder is then deleted together with the card.
    connect(card, &InspectorImageHintCard::hideClicked, this, [this, holder] {
        hideApplicationHint(QStringLiteral("HighlightComponentsLinkStyleguide"));
        holder->hide();
        holder->deleteLater();
    });
    m_linkCard = card;
    // The card is appended to the content layout, so its place depends on when this runs; loadView
    // calls it just before the closing stretch.
    m_content->addWidget(holder);
}

} // namespace Moxary
