/*
 * Builds and fills the barrel inspector column, a scrolling list made of a name header, a section
 * line, platform and density, a share button, a description for projects, integrations, parent
 * styleguides for styleguides, extensions, and member avatars. loadView creates the widgets and
 * then refillAll fills them. After that, model notifications call the update method for just the
 * part that changed, and membership and integration changes are batched into one queued pass. The
 * fills read the barrel and the viewer's role, so what may be edited follows membership. Actions
 * use the injected Services hooks where set, falling back to the shared controllers and network
 * client.
 */
#include "BarrelInspectorViewController.h"

#include "BarrelDescriptionEditor.h"
#include "BarrelInspectorLayout.h"
#include "InspectorImageHintCard.h"
#include "IntegrationView.h"
#include "JiraAttachmentView.h"
#include "JiraReminderView.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/Barrel+DisplayTexts.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+ExtensionPreferences.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Barrels/Styleguide+Hierarchy.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Organizations/Barrel+SlackActions.h>
#include <Moxary/Controllers/Organizations/Barrel+StorybookActions.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Session/User+Additions.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Common/DashboardImages.h>
#include <Moxary/Dashboard/Common/MenuText.h>
#include <Moxary/Dashboard/Common/ServiceURLOpening.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/PlusView.h>
#include <Moxary/Views/Controls/UserImageView.h>
#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Popover.h>

#include <Quendle/Barrel.h>
#include <Quendle/Extension.h>
#include <Quendle/Integration.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Metadata.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTextBoundaryFinder>
#include <QToolTip>
#include <QUrlQuery>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace Moxary {

namespace {

// These are the avatar size, the step from one avatar's origin to the next (30 plus 6 of gap), and
// the margin around the grid. BarrelInspectorLayout counts with the same 30, 36 and 24 (twice 12).
constexpr int avatarSide = 30;
constexpr int avatarStep = 36;
constexpr int gridMargin = 12;

// The members' avatars in rows, as many to a row as the width holds.
class MembersGrid : public QWidget
{
public:
    // The vertical policy is fixed because place sets the height itself from the row count.
    explicit MembersGrid(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("membersGrid"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // Old children are hidden at once and deleted later, so the grid shows only the new items even
    // before deletion runs. Reparenting gives the grid ownership of the new items.
    void setItems(const QList<QWidget*>& items)
    {
        for (auto* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            child->hide();
            child->deleteLater();
        }
        for (auto* item : items) {
            item->setParent(this);
            item->setFixedSize(avatarSide, avatarSide);
            item->show();
        }
        m_items = items;
        place();
    }

    // This is the per-row count of memberViewCount, but with integer division. Width 250 gives
    // (250 - 24 - 30) / 36 + 1 = 6. Width 0 gives -54 / 36 = -1 (truncated), plus 1 = 0, which is
    // raised to 1.
    int columns() const { return std::max(1, (width() - 2 * gridMargin - avatarSide) / avatarStep + 1); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Placing again on every resize lets the rows refill to the new width.
        place();
    }

private:
    void place()
    {
        const int perRow = columns();
        for (qsizetype i = 0; i < m_items.size(); ++i)
            m_items[i]->move(gridMargin + int(i % perRow) * avatarStep, gridMargin + int(i / perRow) * avatarStep);
        const int rows = m_items.isEmpty() ? 0 : int((m_items.size() + perRow - 1) / perRow);
        // The height is the margins plus rows of 36, minus the last row's gap of 6. Two rows give
        // 24 + 72 - 6 = 90; no items give just the 24 of margins.
        setFixedHeight(rows == 0 ? 2 * gridMargin : 2 * gridMargin + rows * avatarStep - (avatarStep - avatarSide));
    }

    QList<QWidget*> m_items;
};

// Returns the display name of a platform kind; a value outside the listed cases gives an empty
// string.
QString platformName(Quendle::Barrel::Kind kind)
{
    switch (kind) {
    case Quendle::Barrel::Kind::iOS: return QStringLiteral("iOS");
    case Quendle::Barrel::Kind::web: return QStringLiteral("Web");
    case Quendle::Barrel::Kind::macOS: return QStringLiteral("macOS");
    case Quendle::Barrel::Kind::base: return QStringLiteral("Base");
    case Quendle::Barrel::Kind::android: return QStringLiteral("Android");
    }
    return {};
}

void setTextColor(QWidget* widget, const ColorRef& color)
{
    // Text colour is set through the WindowText palette role, the one QLabel draws its text with.
    setFollowingPaletteColor(widget, QPalette::WindowText, color);
}

QFont systemFont(int pixelSize, QFont::Weight weight)
{
    // The font starts from the application's default font, and only its pixel size and weight are
    // set.
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QLabel* plainLabel(QWidget* parent = nullptr)
{
    auto* label = new QLabel(parent);
    // Plain text with no interaction: text from the service is never read as markup and cannot be
    // selected.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// The first `count` user-perceived characters, then "…" when there were more.
QString cutToGraphemes(const QString& text, int count)
{
    // Boundaries are counted per grapheme, so an accented letter or a combined emoji counts once.
    // With count 3, abcdef gives abc plus an ellipsis.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (finder.toNextBoundary() != -1) {
        if (++seen == count) {
            const qsizetype end = finder.position();
            // If the count-th boundary is the end of the text, the text has exactly count
            // graphemes and comes back unchanged. A count of 0 or less never matches, so the whole
            // text is returned.
            return end < text.size() ? text.left(end) + QStringLiteral("…") : text;
        }
    }
    return text;
}

bool grantsEmojis(const Quendle::IntegrationSlack& slack)
{
    // A missing scope counts as no grant.
    if (!slack.scope)
        return false;
    // The scope is split on commas with no trimming, so only an entry that is exactly emoji:read
    // counts.
    return QString::fromStdString(*slack.scope).split(QLatin1Char(',')).contains(QStringLiteral("emoji:read"));
}

} // namespace

// The constructor starts m_maxMemberViewCount at the layout's initial 12; viewDidLayout later
// compares it with the count for the real width.
BarrelInspectorViewController::BarrelInspectorViewController(std::shared_ptr<Quendle::Barrel> barrel,
    std::shared_ptr<Quendle::Organization::Section> organizationSection, Services services, QObject* parent)
    : ViewController(parent)
    , m_barrel(std::move(barrel))
    , m_section(std::move(organizationSection))
    , m_services(std::move(services))
    , m_maxMemberViewCount(BarrelInspectorLayout::initialMemberViewCount)
{
    // The methods dereference m_barrel without checking, so a null barrel is not allowed.
    Q_ASSERT(m_barrel);
    // The injected centre is set before observeModel adds the observers.
    if (m_services.center)
        setNotificationCenter(*m_services.center);
    observeModel();
}

BarrelInspectorViewController::~BarrelInspectorViewController() = default;

// Returns the injected centre if there is one, otherwise the default centre; the Slack and
// Storybook removals use it.
NotificationCenter& BarrelInspectorViewController::center() const
{
    return m_services.center ? *m_services.center : NotificationCenter::defaultCenter();
}

// Returns the injected barrel controller if there is one, otherwise the shared controller.
BarrelController& BarrelInspectorViewController::barrels() const
{
    return m_services.barrels ? *m_services.barrels : BarrelController::shared();
}

void BarrelInspectorViewController::setOrganizationSection(std::shared_ptr<Quendle::Organization::Section> section)
{
    // Replacing the section updates the section line at once, and a null section hides it.
    m_section = std::move(section);
    updateSectionTitle();
}

void BarrelInspectorViewController::observeModel()
{
    auto& observers = notificationObservers();
    const void* barrel = m_barrel.get();
    // Membership and integration notifications go through scheduleMembersAndIntegrations, so a
    // burst of them rebuilds each part once; the other notifications update their part directly.
    observers.addObservers({ BarrelNotification::didChange }, barrel, this,
        [this](const Notification& notification) { barrelDidChange(notification); });
    observers.addObservers({ BarrelNotification::membersDidChange }, barrel, this,
        [this](const Notification&) { scheduleMembersAndIntegrations(true, false); });
    observers.addObservers({ BarrelNotification::integrationDidChange, BarrelNotification::metadataDidChange }, barrel,
        this, [this](const Notification&) { scheduleMembersAndIntegrations(false, true); });
    observers.addObservers({ BarrelNotification::extensionsDidChange, BarrelNotification::localExtensionsDidChange,
                               QStringLiteral("ExtensionControllerDidSetExtensionEnabledNotification") },
        barrel, this, [this](const Notification&) { updateExtensions(); });
    observers.addObservers({ QStringLiteral("StyleguideDidChangeNotification") }, barrel, this,
        [this](const Notification&) { updateParentStyleguides(); });
    // A user change rebuilds the members, whose tooltips use the viewer's role.
    observers.addObservers({ QStringLiteral("UserDidChangeNotification") }, nullptr, this,
        [this](const Notification&) { scheduleMembersAndIntegrations(true, false); });
    // The viewer's workspace role decides what may be edited.
    observers.addObservers({ QStringLiteral("OrganizationControllerOrganizationUserRoleDidChangeNotification") }, nullptr,
        this, [this](const Notification&) {
            updateName();
            updateDescription();
            updateIntegrations();
            updateParentStyleguides();
        });
    // A project moved between sections or workspaces, or sections renamed: the line names where it
    // is now (nothing in the personal space).
    observers.addObservers({ QStringLiteral("SectionsDidChangeNotification"),
                               QStringLiteral("OrganizationSectionDidChangeNotification"),
                               QStringLiteral("BarrelControllerProjectsDidChangeNotification") },
        nullptr, this, [this](const Notification&) {
            // Without an organization, a section that is still remembered is cleared, and an unset
            // one needs no update.
            const auto& organization = m_barrel->organization;
            if (!organization) {
                if (m_section)
                    setOrganizationSection(nullptr);
                return;
            }
            // Sections not yet loaded, or no section found for this barrel, leave the current line
            // as it is.
            if (!organization->sections())
                return;
            if (auto section = workspaceSection(m_barrel->identifier, *organization->sections()))
                setOrganizationSection(std::move(section));
        });
    // The user connected a Jira site elsewhere: its line here follows. The object lives only while
    // the notification is delivered, so a copy is kept.
    observers.addObservers({ QStringLiteral("JiraIntegrationWorkspaceDidChangeNotification") }, nullptr, this,
        [this](const Notification& notification) {
            // The notification's object is read as a JiraWorkspace, and a null object is ignored.
            const auto* workspace = static_cast<const Quendle::JiraWorkspace*>(notification.object);
            if (!workspace)
                return;
            m_barrel->jiraIntegrationWorkspace = std::make_shared<Quendle::JiraWorkspace>(*workspace);
            updateIntegrations();
        });
    // Back from Teams or a channel's page: the channels may have changed there.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Only activation matters here; applicationDidBecomeActive itself checks whether a refetch
        // was asked for.
        if (state == Qt::ApplicationActive)
            applicationDidBecomeActive();
    });
    observers.addObservers({ QString::fromLatin1(addToSlackNotification) }, nullptr, this,
        [this](const Notification& notification) {
            // A missing code arrives as an empty string, which redeemSlackCode rejects.
            redeemSlackCode(notification.userInfo.value(QStringLiteral("code")).toString(),
                notification.userInfo.value(QStringLiteral("state")).toString());
        });
}

void BarrelInspectorViewController::applicationDidBecomeActive()
{
    // This is one-shot: the flag is cleared before fetching, so later activations do nothing until
    // an action sets it again.
    if (!m_shouldFetchTeamsWhenBecomeActive)
        return;
    m_shouldFetchTeamsWhenBecomeActive = false;
    // Without a fetch hook the rows are only redrawn from what the model holds.
    if (!m_services.fetchTeamsIntegration) {
        updateIntegrations();
        return;
    }
    QPointer<BarrelInspectorViewController> self = this;
    // The rows are redrawn whether or not the fetch failed.
    m_services.fetchTeamsIntegration(m_barrel, [self](const std::optional<Error>&) {
        if (self)
            self->updateIntegrations();
    });
}

void BarrelInspectorViewController::barrelDidChange(const Notification& notification)
{
    const auto keyPaths = ModelChangeNotification::keyPaths(notification);
    // Missing or empty key paths leave the change unspecified, so every part is refilled.
    if (!keyPaths || keyPaths->isEmpty()) {
        refillAll();
        return;
    }
    // The user's own edit is already on screen; rewriting it would move the caret.
    const bool ownEdit = ModelChangeNotification::changeSource(notification) == ChangeSource::api;
    if (keyPaths->contains(BarrelNotification::KeyPath::name) && !ownEdit)
        updateName();
    if (keyPaths->contains(BarrelNotification::KeyPath::description) && !ownEdit)
        updateDescription();
    // Density and the Jira workspace are refreshed whatever the change source.
    if (keyPaths->contains(BarrelNotification::KeyPath::densityScale))
        updateBarrelInformation();
    if (keyPaths->contains(BarrelNotification::KeyPath::jiraIntegrationWorkspace))
        updateIntegrations();
}

void BarrelInspectorViewController::scheduleMembersAndIntegrations(bool members, bool integrations)
{
    // Calls are coalesced: the first call queues one pass, and later calls before it runs only add
    // flags. A membership change followed by an integration change in the same turn gives one pass
    // that runs both updates once.
    const bool scheduled = m_membersPending || m_integrationsPending;
    m_membersPending |= members;
    m_integrationsPending |= integrations;
    if (scheduled)
        return;
    // The pass is queued, so it runs after the notifications being delivered now have been
    // handled.
    QMetaObject::invokeMethod(this, [this] {
        // The flags are cleared before the updates run, so a notification raised during them
        // schedules a new pass instead of being lost.
        const bool members = std::exchange(m_membersPending, false);
        const bool integrations = std::exchange(m_integrationsPending, false);
        if (members)
            updateMembers();
        if (integrations)
            updateIntegrations();
    }, Qt::QueuedConnection);
}

void BarrelInspectorViewController::refillAll()
{
    // Every part is filled from the model. This runs after loadView has built the widgets, after
    // an unspecified change, and after a parent styleguide is removed.
    updateName();
    updateSectionTitle();
    updateDescription();
    updateBarrelInformation();
    updateMembers();
    updateIntegrations();
    updateParentStyleguides();
    updateExtensions();
}

std::optional<Quendle::BarrelMember::Role> BarrelInspectorViewController::viewerRole() const
{
    std::shared_ptr<const Quendle::User> user;
    // The signed-in user comes from the hook or, failing that, from the UserController.
    if (m_services.signedInUser) {
        user = m_services.signedInUser();
    } else if (const auto& signedIn = UserController::shared().user()) {
        user = std::shared_ptr<const Quendle::User>(signedIn, &signedIn->user);
    }
    if (!user)
        return std::nullopt;
    // The role is that of the first member whose user has the same identifier. No signed-in user,
    // or a viewer who is not a member, gives nullopt, and the permission checks receive it as it
    // is.
    for (const auto& member : m_barrel->members())
        if (member && member->user && member->user->identifier == user->identifier)
            return member->role;
    return std::nullopt;
}

// --- View tree ---

QWidget* BarrelInspectorViewController::loadView()
{
    loadDashboardImages();
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("barrelInspector"));
    // The column starts 250 wide, which memberViewCount turns into the initial 12 avatars, and it
    // never gets narrower than 220.
    root->resize(BarrelInspectorLayout::initialWidth, 0);
    root->setMinimumWidth(BarrelInspectorLayout::minimumWidth);
    root->setAttribute(Qt::WA_Hover);
    // The root is filtered for hover: entering and leaving it shows and hides the separator and
    // the header buttons.
    root->installEventFilter(this);
    m_root = root;

    auto* scroll = new QScrollArea(root);
    scroll->setObjectName(QStringLiteral("barrelInspectorScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The document follows the scroll area's width and horizontal scrolling is off, so rows wrap
    // to the column width.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* document = new QWidget;
    document->setObjectName(QStringLiteral("barrelInspectorContent"));
    m_content = new QVBoxLayout(document);
    m_content->setContentsMargins(0, 18, 0, 12);
    m_content->setSpacing(0);
    scroll->setWidget(document);
    auto* rootLayout = new QHBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);
    rootLayout->addWidget(scroll);
    // The left line sits over the scroll area's edge rather than beside it.
    m_separatorLine = new QWidget(root);
    m_separatorLine->setObjectName(QStringLiteral("barrelInspectorSeparatorLine"));
    m_separatorLine->setAutoFillBackground(true);
    setFollowingPaletteColor(m_separatorLine, QPalette::Window, Colors::separatorColor());

    // Header: the name, edited in place by those who may.
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("barrelInspectorName"));
    m_name->setFont(systemFont(18, QFont::Medium));
    m_name->setFrame(false);
    m_name->setTextMargins(gridMargin - 2, 3, 9, 3);
    m_name->setMinimumHeight(36);
    // The field is filtered so that Escape can put the name back.
    m_name->installEventFilter(this);
    // editingFinished fires on Return and when focus is lost, and nameEditingFinished sends only a
    // real change.
    connect(m_name, &QLineEdit::editingFinished, this, &BarrelInspectorViewController::nameEditingFinished);
    auto* header = new QWidget;
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 9, 0);
    headerLayout->setSpacing(0);
    headerLayout->addWidget(m_name, 1);
    m_settingsButton = Button::makeIconButton();
    m_settingsButton->setObjectName(QStringLiteral("barrelInspectorSettingsButton"));
    m_settingsButton->setTitle(QStringLiteral("⚙"));
    m_settingsButton->setToolTip(tr("Notifications"));
    m_settingsButton->setFixedSize(24, 24);
    // A non-project gives no menu, so the click does nothing. Otherwise the menu pops up
    // right-aligned with the button, 8 pixels below it.
    connect(m_settingsButton, &QAbstractButton::clicked, this, [this] {
        if (auto* menu = makeFollowMenu(m_settingsButton))
            menu->popup(m_settingsButton->mapToGlobal(
                QPoint(m_settingsButton->width() - menu->sizeHint().width(), m_settingsButton->height() + 8)));
    });
    headerLayout->addWidget(m_settingsButton, 0, Qt::AlignVCenter);
    m_content->addWidget(header);

    m_sectionRow = new QWidget;
    m_sectionRow->setObjectName(QStringLiteral("barrelInspectorSectionRow"));
    auto* sectionLayout = new QHBoxLayout(m_sectionRow);
    sectionLayout->setContentsMargins(gridMargin, 6, 9, 6);
    sectionLayout->setSpacing(8);
    m_sectionTitle = plainLabel();
    m_sectionTitle->setObjectName(QStringLiteral("barrelInspectorSection"));
    m_sectionTitle->setFont(systemFont(13, QFont::Normal));
    m_sectionButton = Button::makeIconButton();
    m_sectionButton->setObjectName(QStringLiteral("barrelInspectorSectionButton"));
    m_sectionButton->setImage(QStringLiteral("icChevronDown"));
    m_sectionButton->setFixedSize(20, 20);
    // makeSectionMenu returns null when there is no section with an organization or no project
    // list for it, and then nothing opens.
    connect(m_sectionButton, &QAbstractButton::clicked, this, [this] {
        if (auto* menu = makeSectionMenu(m_sectionButton))
            menu->popup(m_sectionButton->mapToGlobal(
                QPoint(m_sectionButton->width() - menu->sizeHint().width(), m_sectionButton->height() + 8)));
    });
    sectionLayout->addWidget(m_sectionTitle);
    sectionLayout->addWidget(m_sectionButton);
    sectionLayout->addStretch(1);
    m_content->addWidget(m_sectionRow);

    auto* informationRow = new QWidget;
    informationRow->setFixedHeight(30);
    auto* informationLayout = new QHBoxLayout(informationRow);
    informationLayout->setContentsMargins(gridMargin, 0, 9, 0);
    m_barrelInformation = plainLabel();
    m_barrelInformation->setObjectName(QStringLiteral("barrelInspectorInformation"));
    m_barrelInformation->setFont(systemFont(13, QFont::Normal));
    informationLayout->addWidget(m_barrelInformation, 1);
    m_densityButton = Button::makeIconButton();
    m_densityButton->setObjectName(QStringLiteral("barrelInspectorDensityButton"));
    m_densityButton->setTitle(QStringLiteral("\u270E"));
    m_densityButton->setToolTip(tr("Change density"));
    m_densityButton->setFixedSize(24, 24);
    // The role check runs before the hook, so a viewer without editBarrelSettings sees only the
    // tooltip.
    connect(m_densityButton, &QAbstractButton::clicked, this, [this] {
        if (passesRoleCheck(MemberAction::editBarrelSettings, tr("change density."), m_densityButton)
            && m_services.changeDensity)
            m_services.changeDensity(m_root ? m_root->window() : nullptr);
    });
    informationLayout->addWidget(m_densityButton);
    m_content->addWidget(informationRow);

    auto* shareRow = new QWidget;
    auto* shareLayout = new QHBoxLayout(shareRow);
    shareLayout->setContentsMargins(gridMargin, 6, gridMargin, 6);
    m_shareButton = new Button(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent());
    m_shareButton->setObjectName(QStringLiteral("barrelInspectorShareButton"));
    m_shareButton->setTitle(tr("Share"));
    m_shareButton->setFixedHeight(30);
    m_shareButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    shareLayout->addWidget(m_shareButton);
    // The same button opens the popover and closes it again.
    connect(m_shareButton, &QAbstractButton::clicked, this, &BarrelInspectorViewController::toggleSharePopover);
    m_content->addWidget(shareRow);
    addSectionSeparator();

    // The description editor exists only for projects. For other barrels m_description stays null,
    // and updateDescription returns early.
    if (classKind(*m_barrel).project()) {
        addSectionTitle(tr("Description"), nullptr, {});
        // A descriptionLimit of zero or less falls back to 1024.
        m_description = new BarrelDescriptionEditor(m_services.descriptionLimit > 0 ? m_services.descriptionLimit : 1024);
        connect(m_description, &BarrelDescriptionEditor::descriptionChanged, this,
            &BarrelInspectorViewController::descriptionEdited);
        m_content->addWidget(m_description);
        addSectionSeparator();
    }

    addSectionTitle(tr("Integrations"), &m_addIntegrationButton, QStringLiteral("+"));
    // The plus button's colour is set later by updateIntegrations, from the viewer's permissions.
    m_addIntegrationButton->setObjectName(QStringLiteral("barrelInspectorAddIntegrationButton"));
    connect(m_addIntegrationButton, &QAbstractButton::clicked, this, [this] { showIntegrationsMenu(); });
    auto* integrations = new QWidget;
    integrations->setObjectName(QStringLiteral("barrelInspectorIntegrations"));
    // updateIntegrations empties and refills this layout on every call.
    m_integrations = new QVBoxLayout(integrations);
    m_integrations->setContentsMargins(0, 0, 0, 0);
    m_integrations->setSpacing(0);
    m_content->addWidget(integrations);
    addSectionSeparator();

    // Only a styleguide gets this section. Otherwise m_parentStyleguides stays null, which
    // updateParentStyleguides checks before anything else.
    if (classKind(*m_barrel).styleguide()) {
        addSectionTitle(tr("Parent Styleguides"), &m_parentStyleguidesButton, QStringLiteral("…"));
        m_parentStyleguidesButton->setObjectName(QStringLiteral("barrelInspectorParentStyleguidesButton"));
        connect(m_parentStyleguidesButton, &QAbstractButton::clicked, this, [this] {
            auto* menu = makeParentStyleguideMenu(m_parentStyleguidesButton);
            if (!menu)
                return;
            menu->popup(m_parentStyleguidesButton->mapToGlobal(QPoint(
                m_parentStyleguidesButton->width() - menu->sizeHint().width(), m_parentStyleguidesButton->height() + 8)));
        });
        // The ancestor names take at most three lines.
        m_parentStyleguides = addSectionText(3);
        m_parentStyleguides->setObjectName(QStringLiteral("barrelInspectorParentStyleguides"));
        addSectionSeparator();
    }

    addSectionTitle(tr("Extensions"), nullptr, {});
    m_extensions = addSectionText(2);
    m_extensions->setObjectName(QStringLiteral("barrelInspectorExtensions"));
    addSectionSeparator();

    addSectionTitle(tr("Members"), &m_membersButton, QStringLiteral("…"));
    m_membersButton->setObjectName(QStringLiteral("barrelInspectorMembersButton"));
    connect(m_membersButton, &QAbstractButton::clicked, this, [this] {
        if (m_services.showMembers)
            m_services.showMembers();
    });
    // The grid is created without a parent; adding it to the layout reparents it into the
    // document.
    m_membersGrid = new MembersGrid(nullptr);
    m_content->addWidget(m_membersGrid);
    // The card is checked once here, before the closing stretch, so it sits below the members.
    updateLinkToStyleguideCard();
    m_content->addStretch(1);

    // The fill runs only after every widget exists, since each update returns early when its
    // widget is missing.
    refillAll();
    // The line spans the root's height and is raised above the scroll area it overlaps;
    // viewDidLayout sets this again on later layouts.
    m_separatorLine->setGeometry(0, 0, 1, root->height());
    m_separatorLine->raise();
    // Hover is read now, since the mouse may already be over the column when it appears.
    setHovered(root->underMouse());
    // The network refresh starts after the first fill, which shows what the model already held.
    refetchBarrel();
    return root;
}

void BarrelInspectorViewController::addSectionSeparator()
{
    // Builds a 1-pixel line in a holder, indented 12 on both sides with 6 above it.
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(gridMargin, 6, gridMargin, 0);
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    setFollowingPaletteColor(line, QPalette::Window, Colors::separatorColor());
    layout->addWidget(line);
    m_content->addWidget(holder);
}

QLabel* BarrelInspectorViewController::addSectionTitle(const QString& title, Button** accessory, const QString& accessoryText)
{
    // When accessory is non-null, a 24 by 24 icon button titled accessoryText is made and stored
    // through it, so the caller can connect it. The title label is returned either way.
    auto* row = new QWidget;
    row->setFixedHeight(36);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(gridMargin, 0, 9, 0);
    auto* label = plainLabel();
    label->setText(title);
    label->setFont(systemFont(13, QFont::Medium));
    layout->addWidget(label, 1);
    if (accessory) {
        auto* button = Button::makeIconButton();
        button->setTitle(accessoryText);
        button->setFixedSize(24, 24);
        layout->addWidget(button);
        *accessory = button;
    }
    m_content->addWidget(row);
    return label;
}

QLabel* BarrelInspectorViewController::addSectionText(int lines)
{
    auto* label = plainLabel();
    label->setWordWrap(true);
    label->setFont(systemFont(13, QFont::Normal));
    setTextColor(label, Colors::secondaryLabelColor());
    label->setContentsMargins(gridMargin, 0, gridMargin, 6);
    // The lines value caps the height: with a line spacing of 16, three lines allow 16 · 3 + 6 =
    // 54 pixels. Zero or less leaves the height unlimited.
    if (lines > 0)
        label->setMaximumHeight(label->fontMetrics().lineSpacing() * lines + 6);
    m_content->addWidget(label);
    return label;
}

void BarrelInspectorViewController::viewDidLayout()
{
    // The separator is kept as tall as the root before the avatars are counted again.
    if (m_root && m_separatorLine)
        m_separatorLine->setGeometry(0, 0, 1, m_root->height());
    // A collapsed column reports width 0; the rule keeps at least one avatar.
    const int width = m_root ? m_root->width() : 0;
    const int count = BarrelInspectorLayout::memberViewCount(width);
    // Members are rebuilt only when the count changes. Widening from 250 to 260 keeps 12
    // (floor(206 / 36) = 5), while 290 gives 14 and a rebuild.
    if (count == m_maxMemberViewCount)
        return;
    m_maxMemberViewCount = count;
    updateMembers();
}

bool BarrelInspectorViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Escape puts the barrel's name back and leaves the field.
    if (watched == m_name && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_name->setText(QString::fromStdString(m_barrel->name));
        m_name->clearFocus();
        // Escape is consumed, so the line edit never sees it.
        return true;
    }
    // Hover events on the root are only observed and then passed on.
    if (watched == m_root) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter)
            setHovered(true);
        else if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave)
            setHovered(false);
    }
    return ViewController::eventFilter(watched, event);
}

void BarrelInspectorViewController::setHovered(bool hovered)
{
    // The state is kept even before the view exists, so rows made later can read m_hovered; the
    // widget changes wait for the view.
    m_hovered = hovered;
    if (!viewIfLoaded())
        return;
    if (m_separatorLine)
        m_separatorLine->setVisible(hovered);
    if (m_densityButton)
        m_densityButton->setVisible(hovered);
    if (m_settingsButton)
        m_settingsButton->setVisible(hovered);
    // Only IntegrationView rows have a settings button, so the cast skips cards, hints and the
    // invitation.
    for (int i = 0; i < m_integrations->count(); ++i)
        if (auto* row = qobject_cast<IntegrationView*>(m_integrations->itemAt(i)->widget()))
            row->setSettingsButtonVisible(hovered);
    // Leaving also hides any role-restriction tooltip shown by passesRoleCheck.
    if (!hovered)
        QToolTip::hideText();
}

// --- Fills ---

void BarrelInspectorViewController::updateName()
{
    // Nothing happens before loadView has made the field.
    if (!m_name)
        return;
    const QString name = QString::fromStdString(m_barrel->name);
    // Typing stops at 100 characters, but a longer name from the service is shown whole: cutting
    // it here would rename the barrel the next time the field loses focus.
    m_name->setMaxLength(std::max<int>(100, int(name.size())));
    m_name->setText(name);
    // The start of the name is shown rather than its end.
    m_name->setCursorPosition(0);
    // Only a viewer permitted editBarrelSettings may edit. For anyone else the field is read-only
    // and takes no focus, so no edit can start.
    const bool editable = isActionPermitted(MemberAction::editBarrelSettings, viewerRole());
    m_name->setReadOnly(!editable);
    m_name->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

void BarrelInspectorViewController::nameEditingFinished()
{
    // Surrounding whitespace is dropped, so "  Home " is shown and sent as "Home".
    const QString trimmed = m_name->text().trimmed();
    const QString current = QString::fromStdString(m_barrel->name);
    // A blank name is never sent: the field falls back to the barrel's own.
    if (trimmed.isEmpty() || m_name->isReadOnly()) {
        // A read-only field reverts too, so only a permitted viewer's text can ever be sent.
        m_name->setText(current);
        return;
    }
    // The trimmed text goes back into the field even when the name is unchanged.
    m_name->setText(trimmed);
    if (trimmed == current)
        return;
    QWidget* window = m_root ? m_root->window() : nullptr;
    const QString title = QStringLiteral("Renaming %1 to \u201C%2\u201D failed").arg(classKind(*m_barrel).singularName(), trimmed);
    // Only failures are reported, with an alert on the column's window; the field already shows
    // the new name.
    auto failed = [window, title](const std::optional<Error>& error) {
        if (error)
            showErrorAlert(window, title, *error);
    };
    // The changeName hook is used if it is set; otherwise the barrel controller renames.
    if (m_services.changeName)
        m_services.changeName(m_barrel, trimmed.toStdString(), std::move(failed));
    else
        barrels().changeName(m_barrel, trimmed.toStdString(), std::move(failed));
}

void BarrelInspectorViewController::updateSectionTitle()
{
    if (!m_sectionTitle)
        return;
    // The workspace's first section is where every project starts; naming it says nothing.
    bool shows = false;
    if (m_section) {
        const auto organization = m_section->organization();
        const auto& sections = organization ? organization->sections() : Quendle::Organization::Sections();
        // The row is hidden only when the section is the first of a known, non-empty list. With
        // sections unknown or empty it shows, and with no section at all the row stays hidden.
        shows = !(sections && !sections->empty() && sections->front() == m_section);
    }
    m_sectionRow->setVisible(shows);
    if (shows)
        m_sectionTitle->setText(QString::fromStdString(m_section->name));
}

void BarrelInspectorViewController::updateDescription()
{
    if (!m_description)
        return;
    // configure receives the text and whether the viewer may edit it.
    m_description->configure(QString::fromStdString(m_barrel->description),
        isActionPermitted(MemberAction::editBarrelSettings, viewerRole()));
}

QString BarrelInspectorViewController::barrelInformationText(const Quendle::Barrel& barrel)
{
    // The result is the platform, a comma and the density name. An unknown density shows a dash,
    // and without a kind only the density part appears.
    const QString density = densityName(barrel.densityScale, barrel).value_or(QStringLiteral("—"));
    if (!barrel.kind)
        return density;
    return platformName(*barrel.kind) + QStringLiteral(", ") + density;
}

void BarrelInspectorViewController::updateBarrelInformation()
{
    if (m_barrelInformation)
        m_barrelInformation->setText(barrelInformationText(*m_barrel));
}

void BarrelInspectorViewController::updateMembers()
{
    if (!m_membersGrid)
        return;
    const auto members = barrels().sortedMembers(*m_barrel);
    const auto role = viewerRole();
    const qsizetype count = qsizetype(members.size());
    // The number of places is floored at 1, whatever m_maxMemberViewCount holds.
    const qsizetype most = std::max(1, m_maxMemberViewCount);
    // With more members than places, the last place tells how many are left out; one avatar
    // always shows, however narrow the column.
    qsizetype shown = count <= most ? count : most - 1;
    // With 12 places, 12 members show all 12, and 15 members show 11 avatars and +4. With one
    // place and 3 members, most - 1 = 0 is raised to 1, giving one avatar and +2, so two items in
    // all. No members give no items.
    if (count > 0)
        shown = std::max<qsizetype>(shown, 1);
    QList<QWidget*> items;
    for (qsizetype i = 0; i < shown; ++i) {
        auto* avatar = new UserImageView(true);
        avatar->setObjectName(QStringLiteral("memberAvatar"));
        // A member without a user gets an avatar view left as made, with no tooltip.
        if (members[i]->user) {
            // Made for a person, the avatar starts from nothing rather than the empty-seat emoji: a
            // member with neither emoji avatar nor picture shows the plain disc.
            avatar->setSource(UserImageView::Source {});
            avatar->setUser(*members[i]->user);
            avatar->setToolTip(UserAdditions::displayName(*members[i]->user, role));
        }
        connect(avatar, &UserImageView::userClicked, this, [this] {
            if (m_services.showMembers)
                m_services.showMembers();
        });
        items.append(avatar);
    }
    if (count > shown) {
        auto* plus = new PlusView(true);
        plus->setObjectName(QStringLiteral("membersPlusView"));
        plus->setText(QStringLiteral("+") + QString::number(count - shown));
        QStringList names;
        // The +N tooltip lists the hidden members' names, one per line, skipping members without a
        // user.
        for (qsizetype i = shown; i < count; ++i)
            if (members[i]->user)
                names.append(UserAdditions::displayName(*members[i]->user, role));
        plus->setToolTip(names.join(QLatin1Char('\n')));
        connect(plus, &PlusView::clicked, this, [this] {
            if (m_services.showMembers)
                m_services.showMembers();
        });
        items.append(plus);
    }
    // m_membersGrid is set only in loadView, to a MembersGrid.
    static_cast<MembersGrid*>(m_membersGrid)->setItems(items);
}

void BarrelInspectorViewController::updateIntegrations()
{
    if (!m_integrations)
        return;
    const auto role = viewerRole();
    // p7 holds the manageAppIntegrations permission and p8 manageDeveloperIntegrations. The plus
    // button is at full strength when either is permitted and at a quarter otherwise.
    const bool p7 = isActionPermitted(MemberAction::manageAppIntegrations, role);
    const bool p8 = isActionPermitted(MemberAction::manageDeveloperIntegrations, role);
    m_addIntegrationButton->setTitleColor(p7 || p8 ? Colors::labelColor() : Colors::labelColor().withAlpha(0.25));

    // Rows and menu entries are rebuilt from scratch on every call.
    m_integrationsMenu.clear();
    // takeAt(0) returns null once the layout is empty, which ends the loop. Each widget is hidden
    // at once and deleted later, and the layout item itself is deleted.
    while (auto* item = m_integrations->takeAt(0)) {
        if (auto* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The Storybook card, if there was one, went with the rows.
    m_storybookCard = nullptr;
    auto addRow = [this, p7, p8](IntegrationView::IntegrationKind kind) {
        // Storybook rows are editable with p8 and channel rows with p7; every row starts with the
        // current hover state.
        const bool editable = kind.isStorybook() ? p8 : p7;
        auto* row = new IntegrationView(std::move(kind), editable);
        row->setSettingsButtonVisible(m_hovered);
        connect(row, &IntegrationView::settingsButtonClicked, this, [this, row] { showRowMenu(row); });
        m_integrations->addWidget(row);
    };

    const auto& integration = m_barrel->integration;
    const auto& jira = m_barrel->jiraIntegrationWorkspace;
    // Attachments count only if projectJiraAttachments leaves some for this barrel.
    const bool hasJiraAttachments = integration && integration->jira
        && !projectJiraAttachments(integration->jira->attachments, *m_barrel).empty();
    if (m_shouldDisplayStorybookHint)
        addStorybookCard();
    if (jira) {
        auto* reminder = new JiraReminderView(QString::fromStdString(jira->name.value_or(std::string())), p7);
        connect(reminder, &JiraReminderView::attachClicked, this,
            [this, reminder] { jiraAttachClicked(reminder->attachButton()); });
        m_integrations->addWidget(reminder);
    }
    if (hasJiraAttachments) {
        auto* attachments = new JiraAttachmentView(
            projectJiraAttachments(integration->jira->attachments, *m_barrel), m_services.openURL);
        connect(attachments, &JiraAttachmentView::issueClicked, this, [this] {
            Tracker::track(QStringLiteral("Clicked Jira issue"), { { QStringLiteral("Source"), QStringLiteral("Project dashboard") } },
                analyticsGroup(*m_barrel));
        });
        m_integrations->addWidget(attachments);
    }
    // Connect to Jira is offered only when there is neither a workspace nor an attachment.
    if (!jira && !hasJiraAttachments) {
        m_integrationsMenu.emplace_back(tr("Connect to Jira"), IntegrationAction::jira);
    }

    const auto& metadata = m_barrel->metadata;
    const bool hasStorybook = metadata && metadata->storybook && !metadata->storybook->url.empty();
    if (hasStorybook) {
        addRow(IntegrationView::IntegrationKind::storybook(QUrl(QString::fromStdString(metadata->storybook->url))));
        // This event is sent on every rebuild while Storybook is connected.
        Tracker::track(QStringLiteral("Viewed onboarding guidance"),
            { { QStringLiteral("Guide Flow Type"), QStringLiteral("Onboarding Tips") },
                { QStringLiteral("Guide Step Name"), QStringLiteral("Storybook Integration") } });
    }

    const auto slacks = integration && integration->slacks ? *integration->slacks
                                                           : std::vector<std::shared_ptr<Quendle::IntegrationSlack>>();
    for (const auto& slack : slacks)
        if (slack)
            addRow(IntegrationView::IntegrationKind::channel(slack));
    // The emoji hint needs at least one Slack channel, the app permission, no channel whose scope
    // grants emoji:read, and the SlackEmojis hint not hidden.
    if (!slacks.empty() && p7
        && std::none_of(slacks.begin(), slacks.end(), [](const auto& slack) { return slack && grantsEmojis(*slack); })
        && shouldShowHint(QStringLiteral("SlackEmojis"))) {
        auto* hint = makeSlackEmojisHint(slacks);
        m_integrations->addWidget(hint);
    }
    // The Slack entry is always in the menu; its title changes once a channel exists.
    m_integrationsMenu.emplace_back(slacks.empty() ? tr("Add to Slack") : tr("Add Another…"), IntegrationAction::slack);

    const auto teams = integration && integration->teamsChannels
        ? *integration->teamsChannels
        : std::vector<std::shared_ptr<Quendle::IntegrationTeamsChannel>>();
    for (const auto& channel : teams)
        if (channel)
            addRow(IntegrationView::IntegrationKind::channel(channel));
    m_integrationsMenu.emplace_back(
        teams.empty() ? tr("Add to Microsoft Teams") : tr("Add Another…"), IntegrationAction::teams);
    m_integrationsMenu.emplace_back(tr("Connect to Trello"), IntegrationAction::trello);
    if (!hasStorybook)
        m_integrationsMenu.emplace_back(tr("Connect to Storybook"), IntegrationAction::storybook);

    // The invitation appears only when the list is empty or holds just the Storybook card. Any
    // other row means something is shown already, and the method ends.
    const bool onlyCard = m_integrations->count() == 1 && m_storybookCard;
    if (m_integrations->count() > 0 && !onlyCard)
        return;
    // Nothing connected: an invitation with a button per tool.
    auto* invitation = new QLabel;
    invitation->setObjectName(QStringLiteral("integrationsInvitation"));
    invitation->setTextFormat(Qt::RichText);
    invitation->setWordWrap(true);
    invitation->setContentsMargins(gridMargin, onlyCard ? gridMargin : 6, gridMargin, 0);
    invitation->setFont(systemFont(13, QFont::Normal));
    setTextColor(invitation, Colors::secondaryLabelColor());
    // Only our own fixed words are marked up here.
    // Beside the Storybook card the invitation names the other tools only.
    const QStringList names = onlyCard
        ? QStringList { QStringLiteral("Jira"), QStringLiteral("Slack"), QStringLiteral("Teams"), QStringLiteral("Trello") }
        : QStringList { QStringLiteral("Jira"), QStringLiteral("Slack"), QStringLiteral("Microsoft Teams"),
              QStringLiteral("Trello"), QStringLiteral("Storybook") };
    // The names carry their colour in the markup, so the text is set again on an appearance switch.
    const QString sentence = onlyCard ? tr("You can also connect to tools you use everyday; like %1.")
                                      : tr("Connect to tools you use everyday; like %1.");
    // Each call puts the label colour's resolved name into the markup. It runs now and on each
    // appearance change, and the connection ends when the invitation is deleted at the next
    // rebuild.
    const auto setInvitationText = [invitation, names, sentence] {
        QStringList bold;
        for (const auto& name : names)
            bold.append(QStringLiteral("<span style=\"font-weight:500; color:%1\">%2</span>")
                            .arg(Colors::labelColor().resolve().name(), name));
        invitation->setText(sentence.arg(joinedNames(bold, bold.size(), QString(), QString())));
    };
    setInvitationText();
    connect(&Appearance::shared(), &Appearance::changed, invitation, setInvitationText);
    m_integrations->addWidget(invitation);

    auto* buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("integrationsButtons"));
    auto* layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(gridMargin, gridMargin, gridMargin, 0);
    layout->setSpacing(gridMargin);
    // There is one button per tool, titled with the tool's first letter, with the full name as
    // tooltip. Each is named connect plus the name without spaces, such as connectMicrosoftTeams.
    const std::pair<const char*, IntegrationAction> tools[] = { { "Jira", IntegrationAction::jira },
        { "Slack", IntegrationAction::slack }, { "Microsoft Teams", IntegrationAction::teams },
        { "Trello", IntegrationAction::trello }, { "Storybook", IntegrationAction::storybook } };
    for (const auto& [name, action] : tools) {
        auto* button = Button::makeIconButton();
        const QString title = QString::fromLatin1(name);
        button->setObjectName(QStringLiteral("connect") + QString(title).remove(QLatin1Char(' ')));
        button->setTitle(title.left(1));
        button->setToolTip(title);
        button->setFixedSize(24, 24);
        connect(button, &QAbstractButton::clicked, this,
            [this, button, action = action] { runIntegrationAction(action, button); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    m_integrations->addWidget(buttons);
}

void BarrelInspectorViewController::updateParentStyleguides()
{
    if (!m_parentStyleguides)
        return;
    QStringList names;
    for (const auto& ancestor : barrels().ancestorStyleguides(*m_barrel))
        if (ancestor)
            names.append(QString::fromStdString(ancestor->name));
    // Ancestors are joined with a ▸ between them; having none gives a fixed sentence.
    m_parentStyleguides->setText(
        names.isEmpty() ? tr("No parent styleguides.") : names.join(QStringLiteral(" \u25B8 ")));
    // The menu state is reset before the checks, so a viewer who has lost the permission sees no
    // button.
    m_changeParentTitle.clear();
    m_removesParent = false;
    m_parentStyleguidesButton->setVisible(false);
    const auto* styleguide = classKind(*m_barrel).styleguide();
    if (!styleguide || !isActionPermitted(MemberAction::editResources, viewerRole()))
        return;
    // Select or Change depends only on whether a parent is set, and either appears only when some
    // candidate exists.
    if (!parentStyleguideCandidates().empty())
        m_changeParentTitle = styleguide->parentIdentifier ? tr("Change Parent Styleguide") : tr("Select Parent Styleguide");
    // Remove is offered only when the parent identifier resolves to a barrel the controller knows.
    m_removesParent = styleguide->parentIdentifier && barrels().barrel(*styleguide->parentIdentifier).has_value();
    m_parentStyleguidesButton->setVisible(!m_changeParentTitle.isEmpty() || m_removesParent);
}

void BarrelInspectorViewController::confirmRemovingParent()
{
    auto styleguide = std::dynamic_pointer_cast<Quendle::Styleguide>(m_barrel);
    if (!styleguide)
        return;
    QWidget* window = m_root ? m_root->window() : nullptr;
    const QString name = QString::fromStdString(styleguide->name);
    Dialogs::Alert alert;
    alert.messageText = tr("Remove parent styleguide of \u201C%1\u201D?").arg(name);
    alert.buttonTitles = { tr("Remove Parent"), tr("Cancel") };
    QPointer<BarrelInspectorViewController> self = this;
    Dialogs::shared().showAlert(window, alert, this, [self, styleguide, window, name](int button) {
        // Button 0 is Remove Parent. Cancel, or a column that is gone, does nothing.
        if (button != 0 || !self)
            return;
        // A failure alerts even after the column is gone. Success is tracked, and the column
        // refills only if it still exists.
        auto done = [self, window, name, group = analyticsGroup(*styleguide)](const std::optional<Error>& error) {
            if (error) {
                showErrorAlert(window, QStringLiteral("Removing \u201C%1\u201D's parent failed").arg(name), *error);
                return;
            }
            Tracker::track(QStringLiteral("Removed styleguide parent"), {}, group);
            if (self)
                self->refillAll();
        };
        if (self->m_services.removeParentStyleguide)
            self->m_services.removeParentStyleguide(styleguide, std::move(done));
        else
            self->barrels().removeParent(styleguide, std::move(done));
    });
}

void BarrelInspectorViewController::updateExtensions()
{
    if (!m_extensions)
        return;
    // Until the barrel has an extensions list, the line shows an ellipsis rather than the empty
    // sentence.
    if (!m_barrel->extensions) {
        m_extensions->setText(QStringLiteral("…"));
        return;
    }
    QStringList names;
    // Only enabled extensions are named, separated by commas.
    for (const auto& extension : filterEnabledExtensions(allExtensions(*m_barrel), *m_barrel))
        if (extension)
            names.append(QString::fromStdString(extension->name));
    m_extensions->setText(names.isEmpty() ? tr("No extensions yet.") : names.join(QStringLiteral(", ")));
}

bool BarrelInspectorViewController::shouldShowHint(const QString& hint) const
{
    if (m_hiddenHints.contains(hint))
        return false;
    // Unlike shouldShowApplicationHint, this check shows every hint that is not locally hidden
    // when no hook is set.
    return !m_services.shouldShowHint || m_services.shouldShowHint(hint);
}

void BarrelInspectorViewController::hideHint(const QString& hint)
{
    // The hint is also kept locally, so it stays hidden for this column even without a hook.
    m_hiddenHints.append(hint);
    if (m_services.hideHint)
        m_services.hideHint(hint);
}

QWidget* BarrelInspectorViewController::makeSlackEmojisHint(
    const std::vector<std::shared_ptr<Quendle::IntegrationSlack>>& slacks)
{
    auto* hint = new QWidget;
    hint->setObjectName(QStringLiteral("slackEmojisHint"));
    auto* layout = new QVBoxLayout(hint);
    layout->setContentsMargins(gridMargin, 6, gridMargin, 6);
    layout->setSpacing(6);
    auto* text = plainLabel();
    text->setWordWrap(true);
    setTextColor(text, Colors::secondaryLabelColor());
    // With one channel the hint offers to reconnect it. With several it opens the slack-emojis
    // short link.
    const bool single = slacks.size() == 1;
    text->setText(single ? tr("You can now use your custom Slack emojis in Moxary! Reconnect Slack to get started.")
                         : tr("You can now use your custom Slack emojis in Moxary! Remove an existing integration and "
                              "re-add it to get started."));
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    auto* action = Button::makePlainButton(0);
    action->setObjectName(QStringLiteral("slackEmojisHintAction"));
    action->setTitle(single ? tr("Reconnect") : tr("Learn more"));
    auto* hide = Button::makePlainButton(0);
    hide->setObjectName(QStringLiteral("slackEmojisHintHide"));
    hide->setTitle(tr("Got it!"));
    buttons->addWidget(action);
    buttons->addStretch(1);
    buttons->addWidget(hide);
    layout->addLayout(buttons);
    // Got it stores the dismissal and removes this hint widget; the next rebuild does not add it
    // while shouldShowHint says no.
    connect(hide, &QAbstractButton::clicked, this, [this, hint] {
        hideHint(QStringLiteral("SlackEmojis"));
        hint->hide();
        hint->deleteLater();
    });
    if (!single) {
        connect(action, &QAbstractButton::clicked, this, [this] { openShortLink(QStringLiteral("slack-emojis")); });
        return hint;
    }
    // Reconnecting replaces the channel's old grant with one that reads emojis.
    connect(action, &QAbstractButton::clicked, this, [this] {
        hideHint(QStringLiteral("SlackEmojis"));
        const auto& integration = m_barrel->integration;
        // The channel count is checked again at click time. If it is no longer exactly one, the
        // rows are rebuilt and nothing is removed.
        if (!integration || !integration->slacks || integration->slacks->size() != 1) {
            updateIntegrations();
            return;
        }
        const auto old = integration->slacks->front();
        QWidget* window = m_root ? m_root->window() : nullptr;
        const QString kindWord = classKind(*m_barrel).singularName();
        auto failed = [window, kindWord](const std::optional<Error>& error) {
            if (error)
                showErrorAlert(window, QStringLiteral("Removing %1 from Slack failed").arg(kindWord), *error);
        };
        if (m_services.removeSlackIntegration)
            m_services.removeSlackIntegration(m_barrel, old, std::move(failed));
        else
            Moxary::removeSlackIntegration(m_barrel, old, NetworkClient::shared(), center(), nullptr, std::move(failed));
        // Authorisation starts right after the removal is requested, without waiting for its
        // answer.
        startSlackAuthorization();
    });
    return hint;
}

QMenu* BarrelInspectorViewController::makeSectionMenu(QWidget* parent)
{
    const auto section = m_section;
    const auto organization = section ? section->organization() : nullptr;
    // A section whose organization is known is needed, and so is a project list for that
    // organization; otherwise there is no menu.
    if (!organization)
        return nullptr;
    const auto lists = barrels().projectsBySource();
    const auto list = lists.find(BarrelSource::organization(organization->identifier));
    if (list == lists.end())
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("sectionMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<BarrelInspectorViewController> self = this;
    const auto openRoute = m_services.openRoute;
    for (const auto& project : activeProjects(section->projectIdentifiers, list->second)) {
        // A name is cut to 32 graphemes and followed by the platform, so a 40-character web
        // project shows its first 32 characters, an ellipsis, then ", Web".
        QString title = cutToGraphemes(QString::fromStdString(project->name), 32);
        if (project->kind)
            title += QStringLiteral(", ") + platformName(*project->kind);
        auto* item = menu->addAction(menuText(title));
        item->setCheckable(true);
        // The inspected project is checked by comparing object identity.
        item->setChecked(project.get() == m_barrel.get());
        // A project the viewer belongs to opens; the others show their preview.
        const bool member = std::any_of(project->members().begin(), project->members().end(), [this](const auto& entry) {
            const auto viewer = m_services.signedInUser ? m_services.signedInUser() : nullptr;
            const auto& signedIn = UserController::shared().user();
            const auto id = viewer ? std::optional(viewer->identifier)
                : signedIn         ? std::optional(signedIn->user.identifier)
                                   : std::nullopt;
            // A member entry must match the signed-in user's identifier and have a role set.
            return entry && entry->user && id && entry->user->identifier == *id && entry->role;
        });
        connect(item, &QAction::triggered, this, [self, project, member] {
            if (self)
                self->openSectionProject(project, member);
        });
    }
    menu->addSeparator();
    const QString workspace = QString::fromStdString(organization->identifier.rawValue);
    const QString sectionIdentifier = QString::fromStdString(section->identifier.rawValue);
    // Go to Section opens the section's project list in the workspace through openRoute, if that
    // hook is set.
    connect(menu->addAction(tr("Go to Section")), &QAction::triggered, this, [openRoute, workspace, sectionIdentifier] {
        if (openRoute)
            openRoute(Route::projectsWithSection(workspace, sectionIdentifier));
    });
    if (!section->links.empty()) {
        auto* links = menu->addMenu(tr("Links"));
        links->setObjectName(QStringLiteral("sectionLinksMenu"));
        const auto opener = m_services.openURL;
        for (const auto& link : section->links) {
            if (!link)
                continue;
            const QString name = QString::fromStdString(link->name);
            // Link names are cut to 20 graphemes, with the full name as tooltip.
            auto* item = links->addAction(menuText(cutToGraphemes(name, 20)));
            item->setToolTip(name);
            const QUrl url(QString::fromStdString(link->url));
            // The link address comes from the service, so it opens through openServiceURL like the
            // other service addresses.
            connect(item, &QAction::triggered, this, [url, opener] { openServiceURL(url, opener); });
        }
    }
    return menu;
}

QStringList BarrelInspectorViewController::integrationsMenuTitles() const
{
    // The titles come in menu order, as built by the last updateIntegrations; the list is empty
    // before the first one.
    QStringList titles;
    for (const auto& [title, action] : m_integrationsMenu)
        titles.append(title);
    return titles;
}

// --- Actions ---

bool BarrelInspectorViewController::passesRoleCheck(MemberAction action, const QString& phrase, QWidget* anchor)
{
    // A message means the viewer's role forbids the action; no message means the action is
    // allowed.
    const auto message = roleRestrictionMessage(action, viewerRole());
    if (!message)
        return true;
    QString text = *message;
    // Every %@ in the message is replaced by the phrase.
    text.replace(QStringLiteral("%@"), phrase);
    // The tooltip is shown just below the anchor's left edge; without an anchor the refusal is
    // silent.
    if (anchor)
        QToolTip::showText(anchor->mapToGlobal(QPoint(0, anchor->height())), text, anchor);
    return false;
}

void BarrelInspectorViewController::openShortLink(const QString& path)
{
    // Without a shortLinkURL hook nothing opens.
    if (!m_services.shortLinkURL)
        return;
    const QUrl url = m_services.shortLinkURL(path);
    if (m_services.openURL)
        m_services.openURL(url);
    else
        QDesktopServices::openUrl(url);
}

void BarrelInspectorViewController::runIntegrationAction(IntegrationAction action, QWidget* anchor)
{
    const QString kind = classKind(*m_barrel).singularName();
    // Storybook needs manageDeveloperIntegrations; every other tool needs manageAppIntegrations.
    switch (action) {
    case IntegrationAction::slack:
        if (passesRoleCheck(MemberAction::manageAppIntegrations, tr("add %1s to Slack.").arg(kind), anchor))
            startSlackAuthorization();
        break;
    case IntegrationAction::jira:
        if (passesRoleCheck(MemberAction::manageAppIntegrations, tr("add %1s to Jira.").arg(kind), anchor)
            && m_services.connectJira) {
            m_services.connectJira();
            trackAddIntegration(QStringLiteral("Jira"));
        }
        break;
    case IntegrationAction::teams:
        if (passesRoleCheck(MemberAction::manageAppIntegrations, tr("add %1s to Microsoft Teams.").arg(kind), anchor))
        {
            openShortLink(QStringLiteral("moxary-teams-app"));
            trackAddIntegration(QStringLiteral("Teams"));
            // Marks that Teams should be fetched again when the application becomes active.
            m_shouldFetchTeamsWhenBecomeActive = true;
        }
        break;
    case IntegrationAction::trello:
        if (passesRoleCheck(MemberAction::manageAppIntegrations, tr("add %1s to Trello.").arg(kind), anchor)) {
            openShortLink(QStringLiteral("moxary-trello-powerup"));
            trackAddIntegration(QStringLiteral("Trello"));
        }
        break;
    case IntegrationAction::storybook:
        if (passesRoleCheck(
                MemberAction::manageDeveloperIntegrations, tr("add Storybook integration to %1s.").arg(kind), anchor)
            && m_services.connectStorybook) {
            m_services.connectStorybook();
            trackAddIntegration(QStringLiteral("Storybook"));
        }
        break;
    }
}

void BarrelInspectorViewController::showIntegrationsMenu()
{
    QToolTip::hideText();
    const QString kind = classKind(*m_barrel).singularName();
    // The menu as a whole asks for manageDeveloperIntegrations, and each entry's own check in
    // runIntegrationAction still applies.
    if (!passesRoleCheck(MemberAction::manageDeveloperIntegrations, tr("add integrations to %1s.").arg(kind),
            m_addIntegrationButton))
        return;
    auto* menu = new QMenu(m_addIntegrationButton);
    menu->setObjectName(QStringLiteral("integrationsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& [title, action] : m_integrationsMenu) {
        QPointer<BarrelInspectorViewController> self = this;
        // Each entry puts its refusal tooltip under the plus button.
        menu->addAction(menuText(title), this, [self, action = action] {
            if (self)
                self->runIntegrationAction(action, self->m_addIntegrationButton);
        });
    }
    const QPoint below(m_addIntegrationButton->width() - menu->sizeHint().width(), m_addIntegrationButton->height() + 8);
    menu->popup(m_addIntegrationButton->mapToGlobal(below));
}

QStringList BarrelInspectorViewController::rowMenuTitles(const IntegrationView::IntegrationKind& kind)
{
    // rowMenuItemChosen matches these exact translated titles, so a title changed here must be
    // changed there too.
    if (kind.isStorybook())
        return { tr("Manage Links"), tr("Remove Integration") };
    if (kind.isMicrosoftTeams())
        return { tr("Add Another…"), tr("View in Microsoft Teams") };
    return { tr("Add Another…"), tr("View in Slack"), tr("Preferences"), tr("Remove Integration") };
}

void BarrelInspectorViewController::showRowMenu(IntegrationView* row)
{
    const auto kind = row->integrationKind();
    auto* button = row->settingsButton();
    const QString phrase = kind.isStorybook() ? tr("update Storybook integration.")
        : kind.isMicrosoftTeams()             ? tr("update Microsoft Teams integration.")
                                              : tr("update Slack integration.");
    // Storybook rows need the developer permission; the others need the app permission.
    if (!passesRoleCheck(kind.isStorybook() ? MemberAction::manageDeveloperIntegrations
                                            : MemberAction::manageAppIntegrations,
            phrase, button))
        return;
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("integrationRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<BarrelInspectorViewController> self = this;
    // The anchor is held weakly, since a rebuild of the rows can delete the button before an item
    // is chosen.
    QPointer<QWidget> anchor = button;
    for (const auto& title : rowMenuTitles(kind))
        menu->addAction(menuText(title), this, [self, kind, title, anchor] {
            if (self)
                self->rowMenuItemChosen(kind, title, anchor);
        });
    menu->popup(button->mapToGlobal(QPoint(button->width() - menu->sizeHint().width(), button->height() + 8)));
}

void BarrelInspectorViewController::rowMenuItemChosen(
    const IntegrationView::IntegrationKind& kind, const QString& title, QWidget* anchor)
{
    QPointer<BarrelInspectorViewController> self = this;
    QWidget* window = m_root ? m_root->window() : nullptr;
    const QString kindWord = classKind(*m_barrel).singularName();
    // On a Teams row, Add Another runs the Teams action with its role check. Slack rows start
    // authorisation directly, and Storybook rows ignore it.
    if (title == tr("Add Another…")) {
        if (kind.isMicrosoftTeams())
            runIntegrationAction(IntegrationAction::teams, anchor);
        else if (!kind.isStorybook())
            startSlackAuthorization();
    } else if (title == tr("Manage Links")) {
        if (kind.isStorybook() && m_services.manageStorybookConnections)
            m_services.manageStorybookConnections();
    } else if (title == tr("View in Slack") || title == tr("View in Microsoft Teams")) {
        // The channel's page comes from the service: only web pages and the chat apps open.
        const QUrl page = kind.configurationURL();
        // Once a page opens, Teams is refetched when the application becomes active again; this
        // happens for Slack pages too.
        if (!page.isEmpty() && openServiceURL(page, m_services.openURL))
            m_shouldFetchTeamsWhenBecomeActive = true;
    } else if (title == tr("Preferences")) {
        // The slackPreferences hook wins. Otherwise the web application's preferences page opens,
        // and only when it is a valid http or https address.
        if (kind.slack && m_services.slackPreferences) {
            m_services.slackPreferences(kind.slack);
        } else if (kind.slack) {
            const QUrl webApp = m_services.webAppURL ? m_services.webAppURL() : APIConfigurationController::shared().webAppURL();
            const QUrl page = slackPreferencesPage(webApp, *m_barrel, QString::fromStdString(kind.slack->identifier.rawValue));
            if (page.isValid() && (page.scheme() == u"https" || page.scheme() == u"http")) {
                if (m_services.openURL)
                    m_services.openURL(page);
                else
                    QDesktopServices::openUrl(page);
            }
        }
    } else if (title == tr("Remove Integration")) {
        // Slack removal goes ahead without confirmation. Storybook asks first, since its links are
        // lost.
        if (kind.slack) {
            auto failed = [window, kindWord](const std::optional<Error>& error) {
                if (error)
                    showErrorAlert(window, QStringLiteral("Removing %1 from Slack failed").arg(kindWord), *error);
            };
            if (m_services.removeSlackIntegration)
                m_services.removeSlackIntegration(m_barrel, kind.slack, std::move(failed));
            else
                Moxary::removeSlackIntegration(
                    m_barrel, kind.slack, NetworkClient::shared(), center(), nullptr, std::move(failed));
        } else if (kind.isStorybook()) {
            Dialogs::Alert alert;
            alert.style = Dialogs::Alert::Style::critical;
            alert.messageText = tr("Remove Storybook integration for this %1?").arg(kindWord);
            alert.informativeText = tr("You'll lose all links created in this integration. Removing a Storybook "
                                       "integration can't be undone.");
            alert.buttonTitles = { tr("Remove"), tr("Cancel") };
            Dialogs::shared().showAlert(window, alert, this, [self, window](int button) {
                if (button != 0 || !self)
                    return;
                auto failed = [window](const std::optional<Error>& error) {
                    if (error)
                        showErrorAlert(window, QStringLiteral("Removing Storybook integration failed"), *error);
                };
                if (self->m_services.removeStorybookIntegration) {
                    self->m_services.removeStorybookIntegration(self->m_barrel, std::move(failed));
                    return;
                }
                // Without a hook, the connected components are deleted through this column's
                // centre.
                deleteConnectedComponents(self->m_barrel, { self->center(), nullptr, nullptr }, std::move(failed));
            });
        }
    }
}

// An invalid or relative base gives an empty URL, which the caller's isValid check then skips. A
// trailing slash is added when missing, and any query the base had is replaced by
// openSlackPreferences with the channel identifier.
QUrl BarrelInspectorViewController::slackPreferencesPage(
    const QUrl& webAppURL, const Quendle::Barrel& barrel, const QString& slackIdentifier)
{
    if (!webAppURL.isValid() || webAppURL.isRelative())
        return {};
    // "project/<id>" or "styleguide/<id>" below the web application, the channel in the query.
    QUrl page = webAppURL;
    QString path = page.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += classKind(barrel).singularName() + QLatin1Char('/') + QString::fromStdString(barrel.identifier.rawValue);
    page.setPath(path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("openSlackPreferences"), slackIdentifier);
    page.setQuery(query);
    return page;
}

void BarrelInspectorViewController::startSlackAuthorization()
{
    const auto settings = m_services.slackSettings ? m_services.slackSettings() : SlackAuthorization::processSettings();
    // Each start gets a fresh random state, in upper case and without braces; redeemSlackCode
    // takes a code only with a state that start recorded.
    const QString state = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const auto url = m_slackAuthorization.start(settings, *m_barrel, state);
    // If start gives no URL, nothing opens and nothing is tracked.
    if (!url)
        return;
    if (m_services.openURL)
        m_services.openURL(*url);
    else
        QDesktopServices::openUrl(*url);
    trackAddIntegration(QStringLiteral("Slack"));
}

void BarrelInspectorViewController::trackAddIntegration(const QString& source) const
{
    // Every add click is tracked under the barrel's analytics group, with the tool name as the
    // source.
    Tracker::track(QStringLiteral("Clicked add integration button"), { { QStringLiteral("Source"), source } },
        analyticsGroup(*m_barrel));
}

void BarrelInspectorViewController::redeemSlackCode(const QString& code, const QString& state)
{
    // Every open inspector hears every code; only the one that started this authorisation takes
    // it, and only once.
    if (code.isEmpty() || !m_slackAuthorization.takeState(state))
        return;
    const auto settings = m_services.slackSettings ? m_services.slackSettings() : SlackAuthorization::processSettings();
    const auto redirectURI = SlackAuthorization::redirectURI(settings, *m_barrel);
    // Without a redirect address for these settings, nothing is redeemed and no activity begins.
    if (!redirectURI)
        return;
    // finish calls endActivity on every answer, success or failure, so the activity begun here
    // always ends.
    if (m_services.beginActivity)
        m_services.beginActivity();
    const QString kindName = classKind(*m_barrel).singularName();
    // The loading bar and the alert belong to the window, which outlives a closed column.
    auto finish = [endActivity = m_services.endActivity, kindName, root = m_root, self = QPointer(this),
                      group = analyticsGroup(*m_barrel)](const std::optional<Error>& error) {
        if (endActivity)
            endActivity();
        if (error) {
            showErrorAlert(root ? root->window() : nullptr,
                QStringLiteral("Adding %1 to Slack failed").arg(kindName), *error);
            return;
        }
        // The analytics group is attached only while the column is still alive.
        Tracker::track(QStringLiteral("Added %1 to Slack").arg(kindName), {},
            self ? std::optional(group) : std::nullopt);
    };
    if (m_services.redeemSlackCode) {
        m_services.redeemSlackCode(m_barrel, code, *redirectURI, nullptr, std::move(finish));
        return;
    }
    Moxary::redeemSlackCode(m_barrel, code, *redirectURI, NetworkClient::shared(), center(), nullptr, std::move(finish));
}

} // namespace Moxary
