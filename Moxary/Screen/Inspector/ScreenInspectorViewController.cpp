/*
 * Builds the inspector column for one screen and version: a card inviting the owner to share the
 * barrel, stacked above the view of a child information controller. The constructor creates that
 * child once and registers observers. loadView builds the widgets and wires the share button.
 * setScreen commits any pending description, swaps the screen and version, then refreshes the
 * hint, the information and the observers. A version snapshot change and a barrel member change
 * both lead to reloadInformation, and the share button opens or closes an invitation popover made
 * by the options' factory.
 */
#include "ScreenInspectorViewController.h"

#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Moxary/Controllers/Screens/VersionCollection+ModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/Barrel.h>
#include <Quendle/Screen.h>
#include <Quendle/Version.h>

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// Key path whose presence in a version change notification means the snapshot changed; other
// version changes are ignored.
const QString snapshotKeyPath = QStringLiteral("snapshot");

// The hint's card: emoji, sentence and one wide button.
class InviteHintView : public QWidget
{
public:
    explicit InviteHintView(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("inviteHint"));
        // A fixed vertical policy keeps the card at its layout height, so the information view
        // below gets the rest of the column.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(ptInt(12), ptInt(12), ptInt(12), ptInt(12));
        layout->setSpacing(ptInt(8));
        auto* emoji = makeLabel(systemFont(20), Colors::labelColor(), this);
        emoji->setPlainText(QStringLiteral("👩❤️👩"));
        layout->addWidget(emoji);
        auto* description = makeLabel(systemFont(12), Colors::secondaryLabelColor(), this);
        description->setObjectName(QStringLiteral("inviteHintDescription"));
        description->setWordWrap(true);
        // An ignored horizontal policy stops the long sentence from widening the card; the column
        // sets the width and word wrap sets the height.
        description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        description->setPlainText(QStringLiteral(
            "Exported screens successfully! Time to share them with the team and start collaborating."));
        layout->addWidget(description);
        auto* share = new Button(Button::BackgroundStyle::control(), Button::TitleStyle::standard());
        share->setObjectName(QStringLiteral("inviteHintShareButton"));
        share->setTitleUsesMarkup(false);
        share->setTitle(QStringLiteral("Share"));
        share->setTitleFont(systemFont(13));
        share->setBackgroundColor(Colors::controlAccent());
        share->setTitleColor(Colors::selectedLabelColor());
        share->setFixedHeight(ptInt(30));
        share->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(share);
        // Kept so the controller can connect the click and anchor the invitation popover on it
        // after construction.
        shareButton = share;
    }

    // The card's button, set by the constructor; the layout makes the card its parent.
    QAbstractButton* shareButton = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRect(QRectF(rect()));
        // The colour is resolved on every paint, so each repaint uses its current value.
        painter.fillPath(path, Colors::controlBackgroundColor().resolve());
    }
};

} // namespace

ScreenInspectorViewController::ScreenInspectorViewController(std::shared_ptr<Quendle::Screen> screen,
    std::shared_ptr<Quendle::Version> version, Options options, QObject* parent)
    : ViewController(parent)
    , m_screen(std::move(screen))
    , m_version(std::move(version))
    , m_options(std::move(options))
{
    // The only information controller this inspector has; later screens reach it through setScreen
    // or updateContent, never through a new child.
    m_information = new ScreenInformationViewController(m_screen, m_version, m_options.information);
    addChild(m_information);
    // Registers the version and barrel observers for the first screen; setScreen calls this again
    // after each change.
    observeVersion();
}

ScreenInspectorViewController::~ScreenInspectorViewController() = default;

QWidget* ScreenInspectorViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("screenInspector"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* hint = new InviteHintView(view);
    // m_inviteHint is a QPointer, so updateInviteHintVisibility does nothing before loadView and
    // after the card is destroyed.
    m_inviteHint = hint;
    m_shareButton = hint->shareButton;
    connect(m_shareButton, &QAbstractButton::clicked, this, &ScreenInspectorViewController::shareButtonClicked);
    layout->addWidget(hint);
    // Stretch 1 gives the information view all the height the fixed card leaves.
    layout->addWidget(m_information->view(), 1);
    // Visibility is set from the current screen at once, since it is otherwise only updated by
    // setScreen.
    updateInviteHintVisibility();
    return view;
}

void ScreenInspectorViewController::viewDidDisappear()
{
    // Leaving the view saves a description still being edited.
    m_information->commitDescriptionIfNeeded();
}

bool ScreenInspectorViewController::shouldHideInviteHint(const Quendle::Screen& screen)
{
    const auto barrel = screen.barrel();
    // A screen without a barrel keeps the hint shown. Example: one member and no organization
    // returns false, so the hint shows; a second member or a set organization hides it.
    return barrel && (barrel->members().size() > 1 || barrel->organization);
}

void ScreenInspectorViewController::updateInviteHintVisibility()
{
    // A null screen also shows the hint.
    if (m_inviteHint)
        m_inviteHint->setVisible(!m_screen || !shouldHideInviteHint(*m_screen));
}

void ScreenInspectorViewController::reloadInformation()
{
    // The information registers its observers again for another screen or version; for the one
    // it shows, a rebuild keeps a description edit in progress.
    if (m_information->screen() == m_screen && m_information->version() == m_version)
        m_information->updateContent();
    else
        m_information->setScreen(m_screen, m_version);
}

void ScreenInspectorViewController::setScreen(
    std::shared_ptr<Quendle::Screen> screen, std::shared_ptr<Quendle::Version> version)
{
    // This must run while the information still holds the old screen, before reloadInformation
    // hands it the new one.
    m_information->commitDescriptionIfNeeded();
    m_screen = std::move(screen);
    m_version = std::move(version);
    // The hint stays under an open invitation.
    if (!presentedInvitation())
        updateInviteHintVisibility();
    reloadInformation();
    observeVersion();
}

void ScreenInspectorViewController::observeVersion()
{
    auto& observers = notificationObservers();
    // The QPointer lets each callback see that the controller has been destroyed and return.
    const QPointer<ScreenInspectorViewController> self(this);
    observers.observe({ VersionNotification::versionDidChange }, m_version.get(), this,
        [self, version = std::weak_ptr<Quendle::Version>(m_version)](const Notification& notification) {
            const auto changed = version.lock();
            // A notification without key paths gives an empty list and is ignored.
            const auto paths = ModelChangeNotification::keyPaths(notification).value_or(QStringList());
            if (!self || !changed || !paths.contains(snapshotKeyPath))
                return;
            // The locked version is stored first, then reloadInformation compares it with what the
            // information shows.
            self->m_version = changed;
            self->reloadInformation();
        });
    // barrel is null when there is no screen or the screen has no barrel.
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    observers.observe({ BarrelNotification::membersDidChange }, barrel.get(), this, [self](const Notification&) {
        if (self)
            self->reloadInformation();
    });
}

void ScreenInspectorViewController::setScreenComponents(std::vector<ScreenComponent> components)
{
    const auto& screen = m_information->screen();
    // The check reads the information's screen, which reloadInformation keeps in step with
    // m_screen; components for a screen without a barrel are dropped.
    if (!screen || !screen->barrel())
        return;
    m_information->setComponents(std::move(components));
}

ViewController* ScreenInspectorViewController::presentedInvitation() const
{
    // m_invitation goes null once that controller is destroyed; a dismissed but live one is
    // filtered out by presentedViewControllers.
    if (!m_invitation)
        return nullptr;
    return presentedViewControllers().contains(m_invitation.data()) ? m_invitation.data() : nullptr;
}

void ScreenInspectorViewController::shareButtonClicked()
{
    if (ViewController* open = presentedInvitation()) {
        dismiss(open);
        return;
    }
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    // Without a barrel or a factory the click does nothing; a factory returning null also leaves
    // m_invitation as it was.
    if (!barrel || !m_options.makeInviteViewController)
        return;
    ViewController* invitation = m_options.makeInviteViewController(barrel, screenRoute(*m_screen));
    if (!invitation)
        return;
    m_invitation = invitation;
    // m_invitation is remembered so presentedInvitation can find it and setScreen keeps the hint
    // visible while it is open.
    presentAsPopover(invitation, m_shareButton, Qt::LeftEdge);
}

} // namespace Moxary
