/*
 * Builds and refreshes the profile popover: a fixed-width box holding a scroll area with the user
 * card and one row per workspace, then a separator and one action row per ActionItemView item.
 * reload rebuilds the card and the workspace rows from the signed-in user and the organization
 * controller. It runs in viewDidLoad, after fetchOrganizations completes, on any organization
 * notification, and on user-change notifications that name a field the card shows. Before the view
 * loads it does nothing. Card clicks become emotarPickerRequested or the profile page, and the
 * action rows log out or emit notificationSettingsRequested.
 */
#include "ProfileViewController.h"

#include "ProfileView.h"
#include "SignInControls.h"

#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/Organization.h>
#include <Quendle/SignedInUser.h>

#include <QCollator>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Moxary {

namespace {

// Heights are in points before ptInt converts them. The scroll area grows by one row height per
// workspace up to the maximum.
constexpr int cardHeight = 86;
constexpr int organizationRowHeight = 84;
constexpr int maximumScrollHeight = 380;

// The workspace's initial in a rounded square, as a workspace without a logo shows.
class OrganizationInitialView final : public QWidget
{
public:
    // Keeps only the first character of the name, upper-cased; an empty name draws no letter.
    OrganizationInitialView(QString name, QWidget* parent)
        : QWidget(parent)
        , m_initial(name.left(1).toUpper())
    {
        setFixedSize(ptSize(40, 40));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::controlAccent().resolve());
        painter.drawRoundedRect(rect(), pt(6), pt(6));
        painter.setPen(Colors::white().resolve());
        painter.setFont(systemFont(17, QFont::DemiBold));
        painter.drawText(rect(), Qt::AlignCenter, m_initial);
    }

private:
    QString m_initial;
};

// One workspace of the user: its initial and its name.
QWidget* makeOrganizationRow(const Quendle::Organization& organization)
{
    const QString name = QString::fromStdString(organization.name);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("ProfileOrganizationRow"));
    row->setFixedHeight(ptInt(organizationRowHeight));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(ptInt(18), 0, ptInt(12), 0);
    layout->setSpacing(ptInt(18));
    layout->addWidget(new OrganizationInitialView(name, row), 0, Qt::AlignVCenter);
    Label* title = makeLabel(systemFont(13), Colors::labelColor(), row);
    title->setPlainText(name);
    layout->addWidget(title, 1, Qt::AlignVCenter);
    return row;
}

} // namespace

ProfileViewController::ProfileViewController(std::shared_ptr<Quendle::SignedInUser> user,
    UserController& users, OrganizationController& organizations, Environment environment,
    QObject* parent)
    : ViewController(parent)
    , m_user(std::move(user))
    , m_users(users)
    , m_organizations(organizations)
    , m_environment(std::move(environment))
{
    // The user fields the card displays. A change to any other field does not trigger a reload.
    static const QStringList shownKeyPaths
        = { QStringLiteral("username"), QStringLiteral("fullName"), QStringLiteral("email"),
              QStringLiteral("emotar"), QStringLiteral("avatarURL"), QStringLiteral("status") };
    // Listens only to notifications about this user object. A notification that carries no key
    // paths does not reload.
    notificationObservers().addObservers(
        { QLatin1String(UserController::userDidChangeNotification) }, m_user.get(), this,
        [this](const Notification& notification) {
            const auto keyPaths = ModelChangeNotification::keyPaths(notification);
            if (keyPaths
                && std::any_of(keyPaths->begin(), keyPaths->end(),
                    [](const QString& keyPath) { return shownKeyPaths.contains(keyPath); }))
                reload();
        });
    // The null sender means organization changes from any source reload the view unconditionally.
    notificationObservers().addObservers(
        { OrganizationController::organizationsDidChangeNotification,
            OrganizationController::organizationDidChangeNotification },
        nullptr, this, [this](const Notification&) { reload(); });
}

QWidget* ProfileViewController::loadView()
{
    auto* box = makeBox({ Colors::backgroundColor(), ColorRef(Qt::transparent), true });
    box->setObjectName(QStringLiteral("ProfileViewController"));
    box->setFixedWidth(ptInt(292));
    QWidget* root = box->contentView();

    // The profile view is a child of m_stack, but reload is what first adds it to m_stackLayout.
    m_stack = new QWidget;
    m_stackLayout = new QVBoxLayout(m_stack);
    m_stackLayout->setContentsMargins(0, 0, 0, 0);
    m_stackLayout->setSpacing(0);
    m_profileView = new ProfileView(m_stack);
    m_scrollArea = new QScrollArea(root);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_stack->setAutoFillBackground(false);
    m_scrollArea->setWidget(m_stack);
    // Covers the card alone until reload adds workspace rows.
    m_scrollArea->setFixedHeight(ptInt(cardHeight));

    auto* separator = makeBox({ Colors::separatorColor(), ColorRef(Qt::transparent), false }, root);
    separator->setFixedHeight(ptInt(1));

    auto* actions = new QVBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(0);
    // Creates one row per item. The logout item requests logout; every other item emits
    // notificationSettingsRequested.
    for (const auto item : ActionItemView::allItems) {
        auto* view = new ActionItemView(item, root);
        connect(view, &ActionItemView::clicked, this, [this](ActionItemView::Item clicked) {
            if (clicked == ActionItemView::Item::logout)
                m_users.requestLogout();
            else
                Q_EMIT notificationSettingsRequested();
        });
        m_actionItems.append(view);
        actions->addWidget(view);
    }

    // Top to bottom: scroll area, 6 points, separator inset 12 points on each side, 6 points,
    // action rows, then a 6-point bottom margin.
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, ptInt(6));
    layout->setSpacing(0);
    layout->addWidget(m_scrollArea);
    layout->addSpacing(ptInt(6));
    auto* separatorRow = new QHBoxLayout;
    separatorRow->setContentsMargins(ptInt(12), 0, ptInt(12), 0);
    separatorRow->addWidget(separator);
    layout->addLayout(separatorRow);
    layout->addSpacing(ptInt(6));
    layout->addLayout(actions);
    return box;
}

void ProfileViewController::viewDidLoad()
{
    connect(m_profileView, &ProfileView::emotarButtonClicked, this,
        [this] { Q_EMIT emotarPickerRequested(m_user->user.emotar); });
    connect(m_profileView, &ProfileView::webProfileButtonClicked, this,
        &ProfileViewController::openProfilePage);
    connect(m_profileView, &ProfileView::nameTextFieldClicked, this,
        &ProfileViewController::openProfilePage);
    // Shows the cached data now and reloads again when the fetch completes. QPointer skips the
    // reload if the controller is destroyed first.
    reload();
    QPointer<ProfileViewController> self(this);
    m_organizations.fetchOrganizations([self](const auto&, const auto&) {
        if (self)
            self->reload();
    });
}

void ProfileViewController::openProfilePage() const
{
    // Does nothing when the environment provides no profileURL.
    if (m_environment.profileURL)
        SignInControls::openInBrowser(m_environment.profileURL(), m_environment.openURL);
}

void ProfileViewController::reload()
{
    // The constructor's observers can fire before loadView has created the widgets.
    if (!isViewLoaded())
        return;
    m_profileView->update(m_user->user);

    // The workspaces the user fully belongs to: a known member profile that says so.
    m_shownOrganizations.clear();
    // An entry is skipped when it is null, has no profile or a null one, or has isRestricted unset
    // or true. An unloaded organization list yields no rows.
    const auto profiles = m_organizations.memberProfilesByOrganizationIdentifier();
    for (const auto& organization :
        m_organizations.organizations().value_or(OrganizationController::Organizations {})) {
        if (!organization)
            continue;
        const auto profile = profiles.find(organization->identifier);
        if (profile != profiles.end() && profile->second && profile->second->isRestricted
            && !*profile->second->isRestricted)
            m_shownOrganizations.append(organization);
    }
    // Numeric mode sorts "Team 2" before "Team 10". Names equal except for case compare as equal,
    // and stable_sort keeps their fetched order.
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(m_shownOrganizations.begin(), m_shownOrganizations.end(),
        [&](const auto& a, const auto& b) {
            return collator.compare(
                       QString::fromStdString(a->name), QString::fromStdString(b->name))
                < 0;
        });

    // Empties the layout, deleting the old rows later but keeping the profile view. Deleting each
    // item also discards the old stretch before the card is re-added first.
    while (QLayoutItem* item = m_stackLayout->takeAt(0)) {
        if (QWidget* widget = item->widget(); widget && widget != m_profileView)
            widget->deleteLater();
        delete item;
    }
    m_stackLayout->addWidget(m_profileView);
    for (const auto& organization : m_shownOrganizations)
        m_stackLayout->addWidget(makeOrganizationRow(*organization));
    m_stackLayout->addStretch();
    // The height is 86 + 84 per workspace, capped at 380. With 2 workspaces it is 254; with 4 the
    // sum is 422, so it caps at 380 and scrolls.
    m_scrollArea->setFixedHeight(
        ptInt(std::min(cardHeight + organizationRowHeight * int(m_shownOrganizations.size()),
            maximumScrollHeight)));
}

int ProfileViewController::scrollAreaHeight() const
{
    // The fixed height set by reload, or 0 before the view loads.
    return m_scrollArea ? m_scrollArea->maximumHeight() : 0;
}

ActionItemView* ProfileViewController::actionItemView(ActionItemView::Item item) const
{
    // Returns null before the view loads or when no row has the item.
    for (ActionItemView* view : m_actionItems)
        if (view->item() == item)
            return view;
    return nullptr;
}

} // namespace Moxary
