/*
 * Builds and refreshes the screen information column: a vertical stack of optional sections, then
 * a rule and the reusable components and assets rows. updateContent removes the previous section
 * views and rebuilds them from the screen, its version, its barrel and the signed-in user's role.
 * The description title and box, the rule and both summary rows are made once, outlive each
 * rebuild and are only re-added, so an edit in progress survives. Notifications on the screen, its
 * barrel and the user's member record start rebuilds. Services the caller leaves empty get
 * defaults at construction, backed by QSettings, the desktop and the link policy.
 */
#include "ScreenInformationViewController.h"

#include "ScreenComponentsListViewController.h"
#include "ScreenInformationRules.h"

#include <Moxary/Controllers/Analytics/Tracker+EventOperations.h>
#include <Moxary/Controllers/Barrels/Barrel+MemberLookup.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Screens/Project+ScreenActions.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Screen/Inspector/InspectorDescriptionView.h>
#include <Moxary/Screen/Inspector/InspectorFooterDetailView.h>
#include <Moxary/Screen/Inspector/InspectorLinkView.h>
#include <Moxary/Screen/Inspector/InspectorLinksView.h>
#include <Moxary/Screen/Inspector/InspectorStageModeView.h>
#include <Moxary/Screen/Inspector/InspectorTagsView.h>
#include <Moxary/Screen/Inspector/InspectorTitleView.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Panels/FileManagerReveal.h>
#include <Moxary/Views/Text/TextView.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <Quendle/Asset.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Tag.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

namespace Moxary {

namespace {

// The same text serves as the warning button's tooltip and as the body of the popover it opens.
const QString descriptionWarningText = QStringLiteral(
    "Screen descriptions are no longer supported. Existing descriptions will continue to be "
    "displayed until you delete them. For new screens, you can use annotations to document your "
    "designs instead.");

// The rule is a 1-pixel frame that fills its Window palette colour, which needs
// autoFillBackground, under a 6-point top margin; its fixed vertical policy keeps it from
// stretching.
QWidget* makeFooterSeparator()
{
    auto* separator = new QWidget;
    separator->setObjectName(QStringLiteral("footerSeparator"));
    auto* layout = new QVBoxLayout(separator);
    layout->setContentsMargins(0, ptInt(6), 0, 0);
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Colors::separatorColor().resolve());
    line->setPalette(palette);
    layout->addWidget(line);
    separator->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return separator;
}

// Both keys are prefixes: a workspace or barrel identifier is appended, so each dismissal is
// remembered per workspace or barrel.
const QString developerAccessHintKey = QStringLiteral("HiddenHints/PawnRestrictedAction/");
const QString jiraReminderHintKey = QStringLiteral("HiddenHints/JiraIntegrationReminder/");

// Barrels without a workspace give an empty string; the hint code checks for a workspace before
// using it.
QString workspaceOf(const Quendle::Barrel& barrel)
{
    return barrel.organization ? QString::fromStdString(barrel.organization->identifier.rawValue) : QString();
}

// "Need Developer access?" with the reason and two buttons.
QWidget* makeRestrictedActionHint(const QString& message, QPushButton** learnMore, QPushButton** gotIt)
{
    auto* hint = new QFrame;
    hint->setObjectName(QStringLiteral("restrictedActionHint"));
    hint->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(hint);
    layout->setContentsMargins(ptInt(12), ptInt(10), ptInt(12), ptInt(10));
    auto* title = new QLabel(QStringLiteral("Need Developer access?"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(systemFont(13, QFont::Medium));
    auto* text = new QLabel(message);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setFont(systemFont(12));
    // The buttons go back through the out-parameters so the caller can connect them; the stretch
    // pushes them to the right.
    auto* buttons = new QHBoxLayout;
    *learnMore = new QPushButton(QStringLiteral("Learn more"));
    (*learnMore)->setObjectName(QStringLiteral("learnMoreButton"));
    *gotIt = new QPushButton(QStringLiteral("Got it!"));
    (*gotIt)->setObjectName(QStringLiteral("gotItButton"));
    buttons->addStretch(1);
    buttons->addWidget(*learnMore);
    buttons->addWidget(*gotIt);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addLayout(buttons);
    return hint;
}

// Empty when nobody is signed in or the user isn't a member of the barrel; otherwise the member
// record's role, which is optional itself.
std::optional<Quendle::BarrelMember::Role> signedInRole(const Quendle::Barrel& barrel)
{
    const auto& user = UserController::shared().user();
    if (!user)
        return std::nullopt;
    const auto found = member(barrel, user->user.identifier);
    return found ? found->role : std::nullopt;
}

} // namespace

ScreenInformationViewController::ScreenInformationViewController(std::shared_ptr<Quendle::Screen> screen,
    std::shared_ptr<Quendle::Version> version, Services services, QObject* parent)
    : ViewController(parent)
    , m_screen(std::move(screen))
    , m_version(std::move(version))
    , m_services(std::move(services))
{
    // By default a hint shows until its QSettings flag for that workspace or barrel is true, and
    // hiding it sets that flag.
    if (!m_services.showsDeveloperAccessHint) {
        m_services.showsDeveloperAccessHint = [](const QString& workspace) {
            return !QSettings().value(developerAccessHintKey + workspace).toBool();
        };
    }
    if (!m_services.hideDeveloperAccessHint) {
        m_services.hideDeveloperAccessHint
            = [](const QString& workspace) { QSettings().setValue(developerAccessHintKey + workspace, true); };
    }
    if (!m_services.showsJiraReminder) {
        m_services.showsJiraReminder
            = [](const QString& project) { return !QSettings().value(jiraReminderHintKey + project).toBool(); };
    }
    if (!m_services.hideJiraReminder) {
        m_services.hideJiraReminder
            = [](const QString& project) { QSettings().setValue(jiraReminderHintKey + project, true); };
    }
    // Filled only when empty, so a caller's address is kept.
    if (m_services.rolesArticleURL.isEmpty())
        m_services.rolesArticleURL = QUrl(QStringLiteral("https://help.moxary.app/articles/workspace-roles"));
    if (!m_services.openURL) {
        // A design file on this computer opens in its tool; addresses only through the link policy.
        m_services.openURL = [](const QUrl& url) {
            if (url.isLocalFile())
                QDesktopServices::openUrl(url);
            else
                LinkPolicy::open(url);
        };
    }
    // The default reveal does nothing for a URL that isn't a local file.
    if (!m_services.revealFile) {
        m_services.revealFile = [](const QUrl& url) {
            if (url.isLocalFile())
                FileManagerReveal::reveal({ url.toLocalFile() });
        };
    }

    // m_content belongs to this controller until loadView hands it to the base class; the
    // destructor handles both cases.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("screenInformation"));
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(0, ptInt(12), 0, ptInt(12));
    m_layout->setSpacing(0);
    // The trailing stretch stays last: append inserts above it, so the sections sit at the top of
    // the column.
    m_layout->addStretch(1);

    // The parts that outlive rebuilds belong to the column from the start.
    m_footerSeparatorView = makeFooterSeparator();
    // The lasting views are parented to m_content, so removing them from the layout doesn't delete
    // them; they stay hidden until a rebuild places them.
    m_footerSeparatorView->setParent(m_content);
    m_footerSeparatorView->hide();
    m_reusableComponentsView
        = new InspectorFooterDetailView(QStringLiteral("Reusable components"), QString(), m_content);
    m_reusableComponentsView->hide();
    m_reusableComponentsView->setObjectName(QStringLiteral("reusableComponentsRow"));
    m_assetsView = new InspectorFooterDetailView(QStringLiteral("Assets"), QString(), m_content);
    m_assetsView->hide();
    m_assetsView->setObjectName(QStringLiteral("assetsRow"));
    // A description wraps, so its height follows its width: a label of fixed height would keep
    // one line and cut "Using 3 components in this screen, 2 of them connected to code." short.
    for (InspectorFooterDetailView* row : { m_reusableComponentsView, m_assetsView })
        row->descriptionLabel()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(m_reusableComponentsView, &InspectorFooterDetailView::clicked, this,
        &ScreenInformationViewController::openComponentsList);
    connect(m_assetsView, &InspectorFooterDetailView::clicked, this,
        &ScreenInformationViewController::assetsListRequested);

    m_descriptionWarningButton = new Button(Button::BackgroundStyle::none(), Button::TitleStyle::standard());
    m_descriptionWarningButton->setObjectName(QStringLiteral("descriptionWarningButton"));
    m_descriptionWarningButton->setTitleUsesMarkup(false);
    m_descriptionWarningButton->setTitle(QStringLiteral("⚠"));
    m_descriptionWarningButton->setTitleMarginLeft(0);
    m_descriptionWarningButton->setTitleMarginRight(0);
    m_descriptionWarningButton->setFixedWidth(ptInt(16));
    m_descriptionWarningButton->setToolTip(descriptionWarningText);
    // Each click makes a new popover; WA_DeleteOnClose deletes it when it closes, so repeated
    // clicks don't pile popovers up.
    connect(m_descriptionWarningButton, &QAbstractButton::clicked, this, [this] {
        auto* label = new QLabel(descriptionWarningText);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(systemFont(12));
        label->setContentsMargins(ptInt(12), ptInt(12), ptInt(12), ptInt(12));
        label->setFixedWidth(ptInt(280));
        auto* popover = new Popover(m_descriptionWarningButton->window());
        popover->setAttribute(Qt::WA_DeleteOnClose);
        popover->setContent(label);
        popover->showFor(m_descriptionWarningButton, Qt::TopEdge);
    });

    // The warning button sits to the left of the title, 4 apart; the title stays hidden until a
    // description shows.
    m_descriptionTitle = new InspectorTitleView(QStringLiteral("Description"),
        InspectorTitleView::Style::defaultStyle(),
        { InspectorTitleView::ViewAccessory {
            m_descriptionWarningButton, 4, InspectorTitleView::AccessoryPosition::left } },
        false, m_content);
    m_descriptionTitle->setObjectName(QStringLiteral("descriptionTitle"));
    m_descriptionTitle->hide();

    // The barrel's member, extension and integration changes can alter the sections.
    if (const auto barrel = m_screen ? m_screen->barrel() : nullptr) {
        // The member observer watches the record found at construction; a signed-out user or a
        // non-member gets no member observer.
        const auto rebuild = [this](const Notification&) { updateContent(); };
        auto& observers = notificationObservers();
        observers.addObservers({ QStringLiteral("BarrelExtensionsDidChangeNotification"),
                                   QStringLiteral("BarrelIntegrationDidChangeNotification") },
            barrel.get(), this, rebuild);
        if (const auto& user = UserController::shared().user()) {
            if (const auto found = member(*barrel, user->user.identifier))
                observers.addObservers({ QStringLiteral("BarrelMemberDidChangeNotification") },
                    found.get(), this, rebuild);
        }
    }
    // The screen's observers come before the first build, so a change right after construction
    // still rebuilds.
    registerObservers();
    updateContent();
}

ScreenInformationViewController::~ScreenInformationViewController()
{
    // A loaded view goes with the base class; an unloaded one is still ours.
    if (m_content && !isViewLoaded())
        delete m_content.data();
}

InspectorDescriptionView* ScreenInformationViewController::descriptionView() const
{
    // While the description is hidden, the box may still exist, but this returns null, so
    // commitDescriptionIfNeeded doesn't save from a hidden box.
    return m_showsDescription ? m_descriptionView.data() : nullptr;
}

bool ScreenInformationViewController::isLasting(const QWidget* view) const
{
    // These are the views updateContent moves but never deletes.
    return view == m_footerSeparatorView || view == m_reusableComponentsView || view == m_assetsView
        || view == m_descriptionTitle || view == m_descriptionView;
}

QWidget* ScreenInformationViewController::loadView()
{
    return m_content;
}

void ScreenInformationViewController::viewDidAppear()
{
    // Each appearance rebuilds, so the column picks up changes made while it was off screen.
    updateContent();
}

void ScreenInformationViewController::setScreen(
    std::shared_ptr<Quendle::Screen> screen, std::shared_ptr<Quendle::Version> version)
{
    // This runs while m_screen is still the old screen, so a pending edit is saved to the screen
    // it was typed for.
    commitDescriptionIfNeeded();
    // Another screen's description starts from a box of its own, not from an edit of this one.
    if (m_descriptionView) {
        m_layout->removeWidget(m_descriptionView);
        m_descriptionView->hide();
        m_descriptionView->deleteLater();
        m_descriptionView = nullptr;
    }
    m_screen = std::move(screen);
    m_version = std::move(version);
    // Observers follow the new screen and its barrel before the rebuild.
    registerObservers();
    updateContent();
}

void ScreenInformationViewController::openComponentsList()
{
    // Without a barrel nothing happens, not even the signal; with one the signal fires even when
    // no list factory is set.
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    if (!barrel)
        return;
    Q_EMIT componentsListRequested();
    if (!m_services.makeComponentsList)
        return;
    // The list gets the current components; keeping it lets setComponents refresh it while it is
    // open.
    if (auto* list = m_services.makeComponentsList(m_components, barrel)) {
        m_componentsList = list;
        Q_EMIT componentsListOpened(list);
    }
}

ScreenComponentsListViewController* ScreenInformationViewController::componentsList() const
{
    return m_componentsList;
}

void ScreenInformationViewController::setComponents(std::vector<ScreenComponent> components)
{
    m_components = std::move(components);
    // The open list is refreshed only while the screen still has a barrel; the column's rows are
    // updated either way.
    if (const auto barrel = m_screen ? m_screen->barrel() : nullptr; barrel && m_componentsList)
        m_componentsList->setScreenComponents(m_components, barrel);
    updateContent();
}

void ScreenInformationViewController::registerObservers()
{
    auto& observers = notificationObservers();
    observers.observe({ ScreenNotification::screenDidChange }, m_screen.get(), this,
        [this](const Notification& notification) {
            // A notification without key paths gives an empty list, so it starts no rebuild. Only
            // description, latest version and tag changes rebuild; other screen changes leave the
            // column alone.
            const auto paths = ModelChangeNotification::keyPaths(notification).value_or(QStringList());
            if (paths.contains(ScreenKeyPath::description) || paths.contains(QStringLiteral("latestVersion"))
                || paths.contains(QStringLiteral("tagIdentifiers")))
                updateContent();
        });
    observers.observe({ QStringLiteral("ScreenVersionsDidChangeNotification") }, m_screen.get(), this,
        [this](const Notification&) { updateContent(); });
    // The Jira section follows the barrel's integration and its Jira workspace.
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    observers.observe({ BarrelNotification::integrationDidChange }, barrel.get(), this,
        [this](const Notification&) { updateContent(); });
    observers.observe({ BarrelNotification::didChange }, nullptr, this, [this](const Notification& notification) {
        const auto paths = ModelChangeNotification::keyPaths(notification).value_or(QStringList());
        // Other barrel changes are ignored; only a change of the Jira workspace key path rebuilds.
        if (paths.contains(BarrelNotification::KeyPath::jiraIntegrationWorkspace))
            updateContent();
    });
}

void ScreenInformationViewController::append(QWidget* view)
{
    // count() - 1 is the trailing stretch, so each new view lands just above it, in call order;
    // show() undoes any hide from an earlier rebuild.
    m_layout->insertWidget(m_layout->count() - 1, view);
    view->show();
}

void ScreenInformationViewController::updateContent()
{
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    const auto& user = UserController::shared().user();
    // Without a barrel, a signed-in user or a version, the column keeps whatever it last showed.
    if (!barrel || !user || !m_version)
        return;
    const auto role = signedInRole(*barrel);
    const bool canEdit = isActionPermitted(MemberAction::manageScreens, role);

    // Lasting views stay visible while they move: hiding the description box would end its edit.
    std::vector<QWidget*> previous;
    // The swap leaves m_sectionViews empty, so it is refilled in display order below.
    previous.swap(m_sectionViews);
    for (QWidget* view : previous) {
        m_layout->removeWidget(view);
        if (!isLasting(view)) {
            // Views made by the last rebuild are hidden and deleted later, not at once, because
            // the call may come from one of their own signals.
            view->hide();
            view->deleteLater();
        }
    }

    // The description box lasts across rebuilds: a change elsewhere must not throw away an edit.
    const QString description = QString::fromStdString(m_screen->description());
    const bool isEditingDescription = m_descriptionView && m_descriptionView->isEditing();
    // An edit keeps the box open even after its text is cleared, so emptying it doesn't make it
    // vanish while typing.
    m_showsDescription = !description.isEmpty() || isEditingDescription;
    if (m_showsDescription) {
        append(m_descriptionTitle);
        m_sectionViews.push_back(m_descriptionTitle);
        if (!m_descriptionView) {
            m_descriptionView = new InspectorDescriptionView(
                description, canEdit, 1024, InspectorDescriptionView::Style::compact, m_content);
            m_descriptionView->setObjectName(QStringLiteral("descriptionView"));
            connect(m_descriptionView, &InspectorDescriptionView::descriptionChanged, this,
                &ScreenInformationViewController::changeDescription);
        } else if (!isEditingDescription) {
            m_descriptionView->configure(description, canEdit);
        }
        append(m_descriptionView);
        m_sectionViews.push_back(m_descriptionView);
    }

    if (ScreenInformationRules::showsLinks(*barrel)) {
        const bool isLatest = ScreenInformationRules::isLatestVersion(*m_version);
        // The latest version links to the screen itself (no version passed); an older one links to
        // that version.
        if (auto route = screenRoute(*m_screen, isLatest ? nullptr : m_version.get())) {
            auto* links = new InspectorLinksView(std::move(route),
                InspectorLinksView::Style::single(ScreenInformationRules::linkArticle(*m_version), false),
                false);
            links->setObjectName(QStringLiteral("linksView"));
            connect(links, &InspectorLinksView::didCopy, this,
                [this](const RouteURLController::Link& link, InspectorLinkView* row) {
                    copyLink(link, row);
                });
            append(links);
            m_sectionViews.push_back(links);
        }
    }

    auto* stageMode = new InspectorStageModeView(QString::fromStdString(barrel->identifier.rawValue),
        QString::fromStdString(m_screen->identifier().rawValue));
    stageMode->setObjectName(QStringLiteral("stageModeView"));
    append(stageMode);
    m_sectionViews.push_back(stageMode);

    // The version source row needs both the service and a source for this version.
    if (m_services.versionSource) {
        if (const auto source = m_services.versionSource(*m_version)) {
            auto* view = new InspectorVersionSourceView(
                *source, InspectorVersionSourceView::CollectionType::screen, false);
            view->setObjectName(QStringLiteral("versionSourceView"));
            connect(view, &InspectorVersionSourceView::didOpen, this,
                &ScreenInformationViewController::openVersionSource);
            connect(view, &InspectorVersionSourceView::didReveal, this,
                [this](const InspectorVersionSourceView::Source& source) { m_services.revealFile(source.url); });
            append(view);
            m_sectionViews.push_back(view);
        }
    }

    const auto project = std::dynamic_pointer_cast<Quendle::Project>(barrel);
    // Tags show only for a project's screen with at least one tag identifier; the rules drop
    // identifiers the project doesn't know.
    if (project && m_screen->tagIdentifiers() && !m_screen->tagIdentifiers()->empty()) {
        std::vector<std::string> identifiers;
        for (const auto& identifier : *m_screen->tagIdentifiers())
            identifiers.push_back(identifier.rawValue);
        auto* tags = new InspectorTagsView(ScreenInformationRules::orderedTags(*project, identifiers), canEdit);
        tags->setObjectName(QStringLiteral("tagsView"));
        connect(tags, &InspectorTagsView::tagClicked, this, &ScreenInformationViewController::tagClicked);
        append(tags);
        m_sectionViews.push_back(tags);
    }

    // Jira issues of the screen or its section; without any, a reminder to attach one.
    const auto attachments = ScreenInformationRules::jiraAttachments(*barrel, *m_screen);
    // nullopt adds no view, but an empty list still reaches the factory.
    if (attachments && m_services.makeJiraAttachmentView) {
        if (auto* view = m_services.makeJiraAttachmentView(*attachments, *this)) {
            view->setObjectName(QStringLiteral("jiraAttachmentView"));
            append(view);
            m_sectionViews.push_back(view);
        }
    }
    const auto& workspace = barrel->jiraIntegrationWorkspace;
    // The reminder and hint pointers are reset because the views they named were removed above.
    m_jiraReminderView = nullptr;
    // The reminder needs no attachments, a Jira workspace, permission to manage screens, a factory
    // and no dismissal for this barrel.
    if ((!attachments || attachments->empty()) && workspace && canEdit && m_services.makeJiraReminderView
        && m_services.showsJiraReminder(QString::fromStdString(barrel->identifier.rawValue))) {
        if (auto* view = m_services.makeJiraReminderView(
                QString::fromStdString(workspace->name.value_or(std::string())), *this)) {
            view->setObjectName(QStringLiteral("jiraReminderView"));
            m_jiraReminderView = view;
            append(view);
            m_sectionViews.push_back(view);
        }
    }

    // Reviewers of a workspace see why the technical specs stay closed, until they dismiss it.
    m_restrictedActionHintView = nullptr;
    if (const auto message = roleRestrictionMessage(MemberAction::accessTechnicalSpecs, role);
        message && barrel->organization && m_services.showsDeveloperAccessHint(workspaceOf(*barrel))) {
        QPushButton* learnMore = nullptr;
        QPushButton* gotIt = nullptr;
        QString text = *message;
        // The message's "%@" placeholder becomes the action's wording; `text` is a copy, so the
        // message itself stays unchanged.
        QWidget* hint = makeRestrictedActionHint(
            text.replace(QStringLiteral("%@"), QStringLiteral("access technical specs.")), &learnMore, &gotIt);
        connect(learnMore, &QPushButton::clicked, this,
            &ScreenInformationViewController::restrictedActionHintLearnMoreClicked);
        connect(gotIt, &QPushButton::clicked, this,
            &ScreenInformationViewController::restrictedActionHintHideClicked);
        m_restrictedActionHintView = hint;
        append(hint);
        m_sectionViews.push_back(hint);
    }

    // The rule and both summary rows are appended on every rebuild, always last and in this order.
    append(m_footerSeparatorView);
    m_sectionViews.push_back(m_footerSeparatorView);

    int connected = 0;
    for (const auto& component : m_components)
        connected += component.connectedComponents.empty() ? 0 : 1;
    m_reusableComponentsDescription = ScreenInformationRules::reusableComponentsDescription(
        static_cast<int>(m_components.size()), connected);
    m_reusableComponentsView->descriptionLabel()->setPlainText(m_reusableComponentsDescription);
    append(m_reusableComponentsView);
    m_sectionViews.push_back(m_reusableComponentsView);

    const auto& snapshot = m_version->snapshot();
    // No snapshot, or a snapshot without an asset list, counts as 0 and gives "No assets yet".
    const int assetCount = snapshot && snapshot->assets() ? static_cast<int>(snapshot->assets()->size()) : 0;
    m_assetsDescription = ScreenInformationRules::assetsDescription(assetCount);
    m_assetsView->descriptionLabel()->setPlainText(m_assetsDescription);
    append(m_assetsView);
    m_sectionViews.push_back(m_assetsView);
    layoutSummaryRows();
    for (QWidget* view : previous) {
        // Lasting views removed above but not placed again, such as the description title and box
        // once the description is gone, are hidden here; the rest kept showing throughout.
        if (isLasting(view) && std::find(m_sectionViews.begin(), m_sectionViews.end(), view) == m_sectionViews.end())
            view->hide();
    }
}

void ScreenInformationViewController::layoutSummaryRows()
{
    // The rows sit 8 points in from the column's edges, 12 apart, 4 below the rule.
    m_reusableComponentsView->setContentsMargins(ptInt(8), ptInt(4), ptInt(8), ptInt(6));
    m_assetsView->setContentsMargins(ptInt(8), ptInt(6), ptInt(8), 0);
}

void ScreenInformationViewController::commitDescriptionIfNeeded()
{
    if (!descriptionView() || !m_screen)
        return;
    // While the user types, the box's trimmed text is the candidate; otherwise it is the text the
    // box last stored.
    const QString candidate = m_descriptionView->isEditing()
        ? m_descriptionView->textView()->toPlainText().trimmed()
        : m_descriptionView->storedDescription();
    // Only a real difference is sent, so switching screens without an edit makes no request.
    if (candidate != QString::fromStdString(m_screen->description()))
        changeDescription(candidate);
}

void ScreenInformationViewController::changeDescription(const QString& description)
{
    const auto project = m_screen ? std::dynamic_pointer_cast<Quendle::Project>(m_screen->barrel()) : nullptr;
    if (!project)
        return; // a screen without its project has nothing left to save into
    // A non-empty description is sent at once; an empty one means deleting it and asks first.
    if (!description.isEmpty()) {
        sendDescription(description);
        return;
    }
    Dialogs::Alert alert;
    alert.style = Dialogs::Alert::Style::warning;
    alert.messageText = QStringLiteral("Delete description?");
    alert.informativeText = QStringLiteral(
        "Since screen descriptions are no longer supported, deleted descriptions cannot be "
        "restored. You can use annotations to document your designs instead.");
    alert.buttonTitles = { QStringLiteral("Delete"), QStringLiteral("Cancel") };
    // The guard drops the answer if the controller is gone when the dialog closes; button 0 is
    // "Delete".
    QPointer<ScreenInformationViewController> guard(this);
    Dialogs::shared().showAlert(isViewLoaded() ? view()->window() : nullptr, alert, this,
        [guard, description](int button) {
            if (guard && button == 0)
                guard->sendDescription(description);
        });
}

void ScreenInformationViewController::sendDescription(const QString& description)
{
    const auto project = m_screen ? std::dynamic_pointer_cast<Quendle::Project>(m_screen->barrel()) : nullptr;
    if (!project)
        return;
    QPointer<ScreenInformationViewController> guard(this);
    // The callback holds the project weakly, so the request doesn't keep it alive; analytics are
    // sent only when the save succeeds and the project still exists.
    std::weak_ptr<Quendle::Project> weakProject = project;
    updateScreenDescription(project, m_screen, description.toStdString(),
        [guard, weakProject](const std::optional<Error>& error) {
            if (!guard)
                return;
            if (error) {
                showErrorAlert(guard->isViewLoaded() ? guard->view()->window() : nullptr,
                    QStringLiteral("Changing screen description failed"), *error, guard);
                return;
            }
            if (const auto project = weakProject.lock())
                TrackerEvents::trackChangedDescription(
                    TrackerValues::DescriptionTarget::screen, analyticsGroup(*project));
        },
        m_services.context);
}

void ScreenInformationViewController::copyLink(const RouteURLController::Link& link, QWidget* sourceView)
{
    // A link without a URL, or with an empty one, only beeps; nothing reaches the clipboard.
    if (!link.url || link.url->isEmpty()) {
        QApplication::beep();
        return;
    }
    QGuiApplication::clipboard()->setText(*link.url);
    Toast::showFrom(*this, QStringLiteral("Copied to clipboard"), sourceView, 0, 300);
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    // The copy is tracked as a screen link for the latest version and as a version link otherwise.
    const bool isLatest = m_version && ScreenInformationRules::isLatestVersion(*m_version);
    TrackerEvents::trackCopiedLink(link.kind == RouteURLController::LinkKind::app,
        isLatest ? TrackerValues::CopiedLinkTarget::screen : TrackerValues::CopiedLinkTarget::version,
        TrackerValues::CopiedLinkSource::inspector, {},
        barrel ? std::optional(analyticsGroup(*barrel)) : std::nullopt);
}

void ScreenInformationViewController::openVersionSource(const InspectorVersionSourceView::Source& source)
{
    // The file (or Figma's web document) opens in whatever the desktop hands it to.
    m_services.openURL(source.url);
}

void ScreenInformationViewController::jiraIssueClicked()
{
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    Tracker::track(QStringLiteral("Clicked Jira issue"), { { QStringLiteral("source"), QStringLiteral("Screen detail") } },
        barrel ? std::optional(analyticsGroup(*barrel)) : std::nullopt);
}

void ScreenInformationViewController::jiraAttachClicked()
{
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    const auto workspace = barrel ? barrel->jiraIntegrationWorkspace : nullptr;
    if (!workspace)
        return;
    // With a token, the Jira site opens directly; without one, the window is asked to install the
    // integration for this barrel.
    const QUrl site(QString::fromStdString(workspace->url));
    if (workspace->hasToken)
        m_services.openURL(site);
    else
        Q_EMIT jiraInstallationRequested(barrel, site);
    Tracker::track(QStringLiteral("Clicked attach Jira issue"),
        { { QStringLiteral("source"), QStringLiteral("Screen detail") } }, analyticsGroup(*barrel));
}

void ScreenInformationViewController::jiraReminderDismissed()
{
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    if (!barrel)
        return;
    m_services.hideJiraReminder(QString::fromStdString(barrel->identifier.rawValue));
    // The reminder goes away now, without a rebuild; it is also taken out of m_sectionViews, so
    // the next rebuild doesn't remove it a second time.
    if (QWidget* reminder = m_jiraReminderView) {
        m_layout->removeWidget(reminder);
        std::erase(m_sectionViews, reminder);
        reminder->hide();
        reminder->deleteLater();
    }
    m_jiraReminderView = nullptr;
    Tracker::track(QStringLiteral("Dismissed attach Jira issue"),
        { { QStringLiteral("source"), QStringLiteral("Screen detail") } }, analyticsGroup(*barrel));
}

void ScreenInformationViewController::restrictedActionHintLearnMoreClicked()
{
    m_services.openURL(m_services.rolesArticleURL);
}

void ScreenInformationViewController::restrictedActionHintHideClicked()
{
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    // The hint belongs to a workspace, so a barrel without one has nothing to hide.
    if (!barrel || !barrel->organization)
        return;
    m_services.hideDeveloperAccessHint(workspaceOf(*barrel));
    // The hint is only hidden here; the next rebuild deletes it and, with the flag set, doesn't
    // make it again.
    if (m_restrictedActionHintView)
        m_restrictedActionHintView->hide();
}

void ScreenInformationViewController::tagClicked(const std::shared_ptr<Quendle::Tag>& tag)
{
    const auto project = m_screen ? std::dynamic_pointer_cast<Quendle::Project>(m_screen->barrel()) : nullptr;
    if (!project || !tag)
        return;
    // The route opens the project filtered to this one tag.
    Q_EMIT routeRequested(Route::project(QString::fromStdString(project->identifier.rawValue),
        std::nullopt, QStringList { QString::fromStdString(tag->identifier.rawValue) }));
    Tracker::track(QStringLiteral("Filtered by tag"), {}, analyticsGroup(*project));
}

} // namespace Moxary
