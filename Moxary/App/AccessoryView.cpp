/*
 * Builds the navigation bar's right-hand row of controls and keeps its badges and import button in
 * step with state pushed in through the setters. The constructor creates every child without a
 * parent. Layouts and BadgedGroup then reparent them, and the widget tree owns them from there.
 * Three BadgedGroup wrappers pin a badge over the top right of the notification, help and profile
 * controls. A FocusView container swaps the search title for the shortcut button while it has
 * focus. Clicks are forwarded as the class's own signals, and fractionCompleted turns the import
 * queue into one progress fraction.
 */
#include "AccessoryView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Controls/ImportButton.h>
#include <Moxary/Views/Controls/UserImageView.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/States/BadgeView.h>

#include <QHBoxLayout>
#include <QResizeEvent>

namespace Moxary {
namespace {

// Side of each badged group and of the import button, passed through pt() wherever it sizes a
// widget.
constexpr int groupSide = 24;

// A 24-point square holding one control with a badge over its top right corner.
class BadgedGroup : public QWidget
{
public:
    BadgedGroup(QWidget* content, BadgeView* badge, int rightInset, QWidget* parent)
        : QWidget(parent)
        , m_content(content)
        , m_badge(badge)
        , m_rightInset(rightInset)
    {
        // Reparenting makes the group own both widgets and delete them with itself. Raising the
        // badge keeps it painted above the content, which fills the whole group.
        content->setParent(this);
        badge->setParent(this);
        badge->raise();
        setFixedSize(pt(groupSide), pt(groupSide));
    }

protected:
    // The content fills the group. The badge's right edge sits pt(m_rightInset) in from the
    // group's right edge, and its top sits pt(1) below the group's top.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_content->setGeometry(rect());
        // A badge with no size yet, or one wider than the group, is placed at its size hint. A
        // badge given a fixed size keeps it. For example, the notification group with inset 3 and
        // its pt(9) badge puts the badge at x = width() − pt(3) − pt(9).
        const QSize badge = m_badge->size().isEmpty() || m_badge->width() > width()
            ? m_badge->sizeHint()
            : m_badge->size();
        m_badge->setGeometry(
            width() - pt(m_rightInset) - badge.width(), pt(1), badge.width(), badge.height());
    }

private:
    QWidget* m_content;
    BadgeView* m_badge;
    int m_rightInset;
};

// A button with no background that shows only the named image.
Button* makeToolbarButton(const QString& image, QWidget* parent)
{
    auto* button = new Button(Button::BackgroundStyle::none(), Button::TitleStyle::standard(),
        std::nullopt, std::nullopt, parent);
    button->setImage(image);
    return button;
}

// A title-and-icon search button. The two made from it differ only by title and by the extra title
// margins set on the workspace button in the constructor.
Button* makeSearchButton(const QString& title, QWidget* parent)
{
    auto* button = new Button(Button::BackgroundStyle::none(), Button::TitleStyle::standard(),
        std::nullopt, std::nullopt, parent);
    button->setTitle(title);
    button->setTitleColor(Colors::secondaryLabelColor());
    button->setTitleFont(systemFont(13));
    button->setImage(QStringLiteral("icSearch"));
    button->setImageMarginHorizontal(6);
    return button;
}

} // namespace

// Children are created with no parent and reparented below by the search layout, the row layout or
// a BadgedGroup.
AccessoryView::AccessoryView(QWidget* parent)
    : QWidget(parent)
    , m_profileImageView(new UserImageView(true))
    , m_profileBadgeView(new BadgeView)
    , m_supportButton(makeToolbarButton(QStringLiteral("icLifesaver"), nullptr))
    , m_supportBadgeView(new BadgeView)
    , m_searchButton(makeSearchButton(QStringLiteral("⌘+K"), nullptr))
    , m_searchWorkspaceTitleButton(makeSearchButton(tr("Search workspace"), nullptr))
    , m_searchContainer(new FocusView)
    , m_notificationButton(makeToolbarButton(QStringLiteral("icNotifications"), nullptr))
    , m_notificationBadgeView(new BadgeView)
    , m_importButton(new ImportButton)
{
    setObjectName(QStringLiteral("AccessoryView"));
    m_searchWorkspaceTitleButton->setTitleMarginLeft(6);
    m_searchWorkspaceTitleButton->setTitleMarginRight(6);
    // The shortcut button starts hidden, and the focus handler below swaps it with the title
    // button.
    m_searchButton->setHidden(true);
    m_notificationBadgeView->setFixedSize(pt(9), pt(9));
    // All three badges start hidden until a setter reports state.
    m_profileBadgeView->setShown(false);
    m_supportBadgeView->setShown(false);
    m_notificationBadgeView->setShown(false);

    // The search group reads "Search workspace" and shows the shortcut under the pointer.
    auto* searchLayout = new QHBoxLayout(m_searchContainer);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(m_searchWorkspaceTitleButton);
    searchLayout->addWidget(m_searchButton);
    m_searchContainer->setMaximumWidth(pt(200));
    // Gaining focus shows the shortcut and hides the title, and losing focus reverses that. After
    // any change exactly one of the two is visible.
    connect(m_searchContainer, &FocusView::focusChanged, this, [this](bool focused) {
        m_searchWorkspaceTitleButton->setHidden(focused);
        m_searchButton->setHidden(!focused);
    });

    m_importButton->setFixedSize(pt(groupSide), pt(groupSide));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(pt(18));
    // The stretch takes all spare width, pushing the controls to the right end, and pt(18)
    // separates them.
    row->addStretch(1);
    row->addWidget(m_searchContainer);
    row->addWidget(m_importButton);
    // The notification badge sits pt(3) further in from the right edge than the help and profile
    // badges.
    row->addWidget(new BadgedGroup(m_notificationButton, m_notificationBadgeView, 3, this));
    row->addWidget(new BadgedGroup(m_supportButton, m_supportBadgeView, 0, this));
    row->addWidget(new BadgedGroup(m_profileImageView, m_profileBadgeView, 0, this));

    connect(m_profileImageView, &UserImageView::userClicked, this, &AccessoryView::profileClicked);
    connect(m_supportButton, &Button::clicked, this, &AccessoryView::supportClicked);
    connect(m_notificationButton, &Button::clicked, this, &AccessoryView::notificationClicked);
    connect(m_importButton, &ImportButton::clicked, this, &AccessoryView::importClicked);
    // Both search buttons emit the same searchClicked, so a click on either the title or the
    // shortcut reports a search.
    for (Button* search : { m_searchButton, m_searchWorkspaceTitleButton })
        connect(search, &Button::clicked, this, &AccessoryView::searchClicked);
}

// Averages per-importable progress: pending counts 0, success or failure counts 1, and executing
// counts completed/total units. For example, a pending importable, one executing at 1 of 4, and a
// succeeded one give (0 + 0.25 + 1) / 3 ≈ 0.42.
double AccessoryView::fractionCompleted(const ImportState& state)
{
    // With no importables there is nothing to average and no division by zero. The result is 1
    // when rejected collections exist and 0 otherwise.
    if (state.importables.isEmpty())
        return state.rejectedCollections > 0 ? 1.0 : 0.0;
    double sum = 0;
    using Status = ImportState::Importable::Status;
    for (const auto& importable : state.importables) {
        switch (importable.status) {
        case Status::pending:
            break;
        case Status::executing:
            // An executing importable without units, or with a total of 0, counts as 0 instead of
            // dividing by zero.
            if (importable.units && importable.units->second > 0)
                sum += double(importable.units->first) / double(importable.units->second);
            break;
        case Status::success:
        case Status::failure:
            sum += 1;
            break;
        }
    }
    return sum / double(state.importables.size());
}

// An empty optional returns before touching the badge, so the badge keeps whatever the last known
// status showed.
void AccessoryView::setUserStatus(const std::optional<Quendle::User::Status>& status)
{
    if (!status)
        return;
    // Every status other than verified shows the badge.
    m_profileBadgeView->setShown(*status != Quendle::User::Status::verified);
}

// No count and a count of 0 hide the badge. Any other value, including a negative one, shows it.
void AccessoryView::setUnreadChatMessages(const std::optional<int>& count)
{
    m_supportBadgeView->setShown(count && *count != 0);
}

// Any value, even 0, shows the badge. The value is kept so that notificationBadge() can return it.
void AccessoryView::setNotificationBadge(const std::optional<int>& badge)
{
    m_notificationBadge = badge;
    m_notificationBadgeView->setShown(badge.has_value());
}

// The accent colour tints the bell while the center is shown, and nullopt clears the tint.
void AccessoryView::setNotificationCenterShown(bool shown)
{
    m_notificationButton->setImageColor(
        shown ? std::optional<ColorRef>(Colors::controlAccent()) : std::nullopt);
}

// The button hides only when all four queue counts are empty. For example, a single rejected
// collection with no importables shows it at fraction 1.0.
void AccessoryView::setImportState(const ImportState& state)
{
    m_importButton->setHidden(state.preparePhotoshopImports == 0 && state.importables.isEmpty()
        && state.rejectedCollections == 0 && state.importInfoHints == 0);
    m_importButton->setFractionCompleted(fractionCompleted(state));
    m_importButton->setFailed(state.anyCollectionFailed);
}

} // namespace Moxary
