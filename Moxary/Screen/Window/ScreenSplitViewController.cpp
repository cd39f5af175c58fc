/*
 * Runs a screen window: a bar with a versions toggle, a title with previous and next buttons, the
 * position in the order, a variants navigator and a View menu, over a splitter of versions pane,
 * screen view and inspector. m_identifiers (a base screen plus an optional variant) picks the
 * screen, and m_shownVersion picks the version. Each change to them rebuilds the screen view
 * through installScreenView, which rewires the view to the panes and to the window. Notifications
 * keep the title, navigator and variant current. A lost screen or project closes the page, which
 * stops navigation and routing.
 */
#include "ScreenSplitViewController.h"

#include "ScreenHints.h"
#include "ScreenInspectorColumn.h"
#include "ScreenPaneGrabStrip.h"
#include "ScreenTitleView.h"
#include "ScreenVersionsCompacting.h"

#include <Moxary/Controllers/Analytics/Tracker+EventOperations.h>
#include <Moxary/Controllers/Barrels/Barrel+MemberLookup.h>
#include <Moxary/Controllers/Barrels/Barrel+InheritedValues.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Barrels/LocalConnectedComponentsController.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Components/VariantGroupNotifications.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Controllers/Screens/VersionCollection+ModelUpdates.h>
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/Information/ScreenInformationViewController.h>
#include <Moxary/Screen/Information/ScreenVariantsNavigatorView.h>
#include <Moxary/Screen/Information/VariantButton.h>
#include <Moxary/Screen/Inspector/InspectorFooterDetailView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Screen/ScreenPane.h>
#include <Moxary/Screen/ScreenComponents.h>
#include <Moxary/Screen/ScreenPlaceholderPane.h>
#include <Moxary/Screen/ScreenZoom.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <Quendle/Component.h>
#include <Quendle/ConnectedComponent.h>
#include <Quendle/Layer.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Snapshot.h>
#include <Quendle/SnapshotTilingInfo.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/Version.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <numeric>

namespace Moxary {

namespace {

// Looks in the project's identifier map first, then falls back to a linear search of the window's
// own order; returns null when neither holds the identifier.
std::shared_ptr<Quendle::Screen> screenIn(
    const Quendle::Project& project, const ScreenList& order, const Quendle::Identifier& identifier)
{
    if (const auto& screens = project.screensByIdentifier()) {
        if (const auto found = screens->find(identifier); found != screens->end())
            return found->second;
    }
    for (const auto& screen : order) {
        if (screen && screen->identifier() == identifier)
            return screen;
    }
    return nullptr;
}

// Typing in a text field never moves between screens.
bool isEditingText()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return !plain->isReadOnly();
    // A read-only text field still lets the arrows navigate, while any focused spin box counts as
    // editing.
    return qobject_cast<QAbstractSpinBox*>(focus) != nullptr;
}

// Digits 1 to 9 of the main keyboard and the keypad.
std::optional<int> digitOf(int key)
{
    // Only Key_1 to Key_9 map; for example, Key_3 gives 3, and Key_0 gives none. Keypad digits use
    // the same key codes and differ only by the keypad modifier, which handleKey strips.
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return key - Qt::Key_1 + 1;
    return std::nullopt;
}

// The View menu's order; loadView adds a separator after zoomToFit, which splits the zoom commands
// from versions and the grid.
const std::array<ScreenSplitViewController::Command, 7> allCommands {
    ScreenSplitViewController::Command::zoomIn, ScreenSplitViewController::Command::zoomOut,
    ScreenSplitViewController::Command::actualSize,
    ScreenSplitViewController::Command::zoomToSelection,
    ScreenSplitViewController::Command::zoomToFit, ScreenSplitViewController::Command::versions,
    ScreenSplitViewController::Command::screenGrid
};

// The components the snapshot shows, with the code components connected to each in the barrel.
std::vector<ScreenComponent> componentsOf(
    const std::shared_ptr<Quendle::Snapshot>& snapshot, const Quendle::Barrel& barrel)
{
    if (!snapshot)
        return {};
    const auto& connected = barrel.connectedComponents();
    // The candidate index covers all of the barrel's components. The callback is asked, for each
    // matched component, which connected code components belong to it.
    const auto result = ScreenComponents::make(snapshot, ComponentCandidateIndex(allComponents(barrel)),
        [&connected](const Quendle::Component& component) {
            ConnectedComponentList list;
            // A barrel with no connected-component list gives every component an empty list.
            if (!connected)
                return list;
            // Matched by barrel component identifier. Null entries are skipped, and several
            // entries may match the same component.
            for (const auto& entry : *connected) {
                if (entry && entry->barrelComponentIdentifier() == component.identifier())
                    list.push_back(entry);
            }
            return list;
        });
    return result.components;
}


// A text button that pops up its menu, with the drop arrow beside the text on the text's middle
// line; the style alone would tuck a small arrow into the bottom corner.
class PullDownToolButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

    // Widens the style's hint by the gap and the arrow that paintEvent draws, and keeps its
    // height.
    QSize sizeHint() const override
    {
        const QSize base = QToolButton::sizeHint();
        return { base.width() + arrowGap + arrowWidth, base.height() };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // HasMenu is cleared so the style draws no arrow of its own, and the text is cleared so it
        // draws only the frame and background.
        option.features &= ~QStyleOptionToolButton::HasMenu;
        const QString text = option.text;
        option.text.clear();
        painter.drawComplexControl(QStyle::CC_ToolButton, option);

        const QFontMetrics metrics(font());
        const int textWidth = metrics.horizontalAdvance(text);
        // Text and arrow are centred as one block; for example, width 80 and text width 40 give
        // left = (80 - 40 - 4 - 8) / 2 = 14.
        const int left = (width() - textWidth - arrowGap - arrowWidth) / 2;
        const QRect textRect(left, 0, textWidth, height());
        style()->drawItemText(&painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), text,
            QPalette::ButtonText);
        // On the middle of the letters: halfway between the baseline and the top of the capitals.
        const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
        // Example: height 24, font height 16, ascent 12 and cap height 10 give baseline 4 + 12 =
        // 16 and middle 16 - 5 = 11.
        const int middle = baseline - metrics.capHeight() / 2;
        QStyleOption arrow;
        arrow.initFrom(this);
        // The arrow square starts one gap after the text's last pixel and is centred vertically on
        // the middle line, so with middle 11 it spans 7 to 14.
        arrow.rect = QRect(textRect.right() + 1 + arrowGap, middle - arrowWidth / 2, arrowWidth, arrowWidth);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
    }

private:
    static constexpr int arrowGap = 4;
    static constexpr int arrowWidth = 8;
};

} // namespace

ScreenSplitViewController::ScreenSplitViewController(std::shared_ptr<Quendle::Project> project,
    ScreenList screens, const Quendle::Identifier& screenIdentifier,
    std::shared_ptr<ScreenStack> stack, Services services, QObject* parent)
    : ViewController(parent)
    , m_project(std::move(project))
    , m_screens(std::move(screens))
    , m_stack(stack ? std::move(stack) : std::make_shared<ScreenStack>())
    , m_services(std::move(services))
{
    if (m_project)
        m_projectIdentifier = QString::fromStdString(m_project->identifier.rawValue);
    // When the order cannot resolve the identifier, it is taken as a base screen with no variant.
    m_identifiers = ScreenNavigation::resolve(m_screens, screenIdentifier)
                        .value_or(ScreenIdentifiers { screenIdentifier, std::nullopt });
    // Missing panes become placeholders, so the splitter always has three widgets; later code
    // dereferences both panes without checking.
    if (!m_services.versionsPane)
        m_services.versionsPane = std::make_unique<ScreenPlaceholderPane>(tr("Versions"));
    if (!m_services.inspectorColumn)
        m_services.inspectorColumn = std::make_unique<ScreenPlaceholderPane>(tr("Inspector"));
    if (const auto screen = displayedScreen())
        setTitle(QString::fromStdString(screen->name()));
    // The screen views share the window's way back through prototype links, and ask the window
    // where their tips point before anyone else.
    auto& screenView = m_services.screenView;
    // A stack already set in the screen view's services is kept; otherwise the view shares the
    // window's stack.
    if (!screenView.screenStack)
        screenView.screenStack = m_stack;
    // The functions below are held by the screen views, so they capture a QPointer and answer null
    // or false once this controller is gone.
    QPointer<ScreenSplitViewController> self(this);
    // The window's own anchors come first; a function set earlier in the services is asked only
    // when the window has nothing for that anchor.
    screenView.onboardingAnchor = [self, others = std::move(screenView.onboardingAnchor)](
                                      ScreenOnboardingTooltips::Anchor anchor) -> QWidget* {
        if (QWidget* found = self ? self->onboardingAnchor(anchor) : nullptr)
            return found;
        return others ? others(anchor) : nullptr;
    };
    // A function already set in the services is kept; the default reports the pane open while the
    // controller lives and the pane is not collapsed.
    if (!screenView.isVersionsPaneOpen)
        screenView.isVersionsPaneOpen = [self] { return self && !self->m_isVersionsPaneCollapsed; };
    wireInspectorColumn();
    observeModel();
}

void ScreenSplitViewController::observeModel()
{
    auto& observers = notificationObservers();
    // Screen-list changes are taken only from this project, while the variant-group notifications
    // below are accepted from any sender.
    observers.addObservers({ ScreenNotification::projectScreensDidChange }, m_project.get(), this,
        [this](const Notification& notification) { projectScreensDidChange(notification); });
    observers.addObservers({ VariantGroupNotification::variantGroupsDidChange,
                               VariantGroupNotification::variantGroupScreenDidChange },
        nullptr, this, [this](const Notification&) { updateVariantsNavigator(); });
    observers.addObservers({ VariantGroupNotification::variantGroupDidChange }, nullptr, this,
        [this](const Notification& notification) { variantGroupDidChange(notification); });
    // A snapshot whose tiles are still being made titles the window "Processing image…".
    observers.addObservers({ VersionNotification::versionDidChange }, nullptr, this,
        [this](const Notification& notification) {
            const auto screen = displayedScreen();
            const auto paths = ModelChangeNotification::keyPaths(notification).value_or(QStringList());
            // Only a snapshot change on the displayed screen's latest version retitles the window,
            // since updateTitle reads that version's processing state.
            if (screen && screen->latestVersion() && notification.object == screen->latestVersion().get()
                && paths.contains(QStringLiteral("snapshot")))
                updateTitle();
        });
    // The application came back with this page in front: the visit counts now, or was counted.
    observers.addObservers({ QLatin1String(Tracker::shouldLogVisitedAppEventNotification) }, this, this,
        [this](const Notification& notification) {
            // The flag tells viewDidAppear that this appearance's visit is already dealt with,
            // whether or not it was logged here.
            if (notification.userInfo.value(QLatin1String(Tracker::logsVisitedAppEventNowKey)).toBool())
                trackVisit();
            m_isVisitedAppEventHandled = true;
        });
    observeDisplayedScreen();
}

void ScreenSplitViewController::trackVisit() const
{
    const auto screen = displayedScreen();
    // Without a screen or a barrel, the event is sent with no analytics group.
    const auto barrel = screen ? screen->barrel() : nullptr;
    TrackerEvents::trackVisitedApp(
        TrackerValues::VisitedAppLocation::screen, barrel ? std::optional(analyticsGroup(*barrel)) : std::nullopt);
}

void ScreenSplitViewController::viewDidDisappear()
{
    // Cleared so that the next appearance logs its own visit, unless the notification handles it
    // first.
    m_isVisitedAppEventHandled = false;
}

void ScreenSplitViewController::observeDisplayedScreen()
{
    const auto screen = displayedScreen();
    // installScreenView calls this again for each newly displayed screen, so the watched screen
    // follows the one on display.
    notificationObservers().observe({ ScreenNotification::screenDidChange }, screen.get(), this,
        [this](const Notification& notification) {
            const auto paths = ModelChangeNotification::keyPaths(notification).value_or(QStringList());
            if (paths.contains(ScreenKeyPath::name))
                updateTitle();
        });
}

void ScreenSplitViewController::updateTitle()
{
    const auto screen = displayedScreen();
    if (!screen)
        return;
    const QString name = QString::fromStdString(screen->name());
    setTitle(name);
    // Before the view loads, only the controller title is set.
    if (!m_titleView)
        return;
    ClickTextField* field = m_titleView->textField();
    const auto& version = screen->latestVersion();
    const auto snapshot = version ? version->snapshot() : nullptr;
    // Processing means the latest version's snapshot has tiling info in the processing state; a
    // missing snapshot or missing tiling info counts as ready.
    const bool isProcessing = snapshot && snapshot->tilingInfo
        && snapshot->tilingInfo->status == Quendle::Snapshot::TilingInfo::Status::processing;
    // When ready, the field shows the real name in the normal label colour, and any processing
    // hint is closed and forgotten.
    if (!isProcessing) {
        m_titleView->setTitle(name);
        field->setTextColor(Colors::labelColor());
        if (m_titleHintPopover)
            m_titleHintPopover->close();
        m_titleHintPopover = nullptr;
        return;
    }
    // While processing, the field shows a fixed title, keeps the real name in its tooltip and
    // takes a fixed text colour.
    m_titleView->setTitle(processingImageTitle);
    field->setToolTip(name);
    field->setTextColor(QColor(238, 103, 35));
    // At most one hint is up at a time, and none is shown for a field that is not visible; a later
    // call retries once the field shows.
    if (!field->isVisible() || m_titleHintPopover)
        return;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* text = new QLabel(QStringLiteral(
        "We're currently optimizing the screen\nto display it in a performant way!"));
    text->setTextFormat(Qt::PlainText);
    auto* gotIt = new QPushButton(QStringLiteral("Got it!"));
    gotIt->setObjectName(QStringLiteral("gotItButton"));
    layout->addWidget(text);
    layout->addWidget(gotIt, 0, Qt::AlignRight);
    // Parented to the field's window and deleted on close, so both the Got it button and the ready
    // branch above dispose of it.
    auto* popover = new Popover(field->window());
    popover->setObjectName(QStringLiteral("processingImageHint"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setContent(content);
    connect(gotIt, &QPushButton::clicked, popover, &QWidget::close);
    m_titleHintPopover = popover;
    popover->showFor(field, Qt::BottomEdge);
}

void ScreenSplitViewController::projectScreensDidChange(const Notification& notification)
{
    // A shown variant is left to its group's own change.
    if (m_isClosed || m_identifiers.variantIdentifier || !m_project || !m_project->screensByIdentifier())
        return;
    // A null displayed screen matches no entry, so it too closes the page.
    const auto shown = displayedScreen();
    const auto& screens = *m_project->screensByIdentifier();
    const bool isListed = std::any_of(screens.begin(), screens.end(),
        [&](const auto& entry) { return shown && entry.second == shown; });
    if (isListed)
        return;
    // The user's own deletion needs no explaining; one from someone else does.
    closePage(screenUnavailableMessage,
        ModelChangeNotification::changeSource(notification) != ChangeSource::api);
}

void ScreenSplitViewController::variantGroupDidChange(const Notification& notification)
{
    if (m_isClosed || !m_project || !m_project->screensByIdentifier())
        return;
    // The notification names its group by address; the project's screens hold the object.
    std::shared_ptr<Quendle::VariantGroup> group;
    // Linear scan of the project's screens; the first screen whose group is the notification's
    // object supplies the shared pointer.
    for (const auto& [identifier, screen] : *m_project->screensByIdentifier()) {
        if (screen && screen->variantGroup().get() == notification.object) {
            group = screen->variantGroup();
            break;
        }
    }
    if (!group)
        return;
    // reconcile compares the current identifiers and order with the changed group and says whether
    // to ignore the change, refresh the navigator or show another screen.
    const auto result = ScreenNavigation::reconcile(m_identifiers, *group, m_screens, baseScreen());
    switch (result.kind) {
    case ScreenNavigation::Reconciliation::Kind::none:
        return;
    case ScreenNavigation::Reconciliation::Kind::updateNavigator:
        updateVariantsNavigator();
        return;
    case ScreenNavigation::Reconciliation::Kind::show:
        if (result.insertedScreen) {
            // A screen the group gained joins the order at a clamped index; for example, index 7
            // into a list of 5 goes at position 5.
            const auto index = std::min(result.insertionIndex, m_screens.size());
            m_screens.insert(m_screens.begin() + static_cast<std::ptrdiff_t>(index), result.insertedScreen);
        }
        m_identifiers = result.identifiers;
        // Before the view loads, the new identifiers are simply picked up when viewDidLoad
        // installs the screen view.
        if (isViewLoaded())
            installScreenView();
        return;
    }
}

ScreenSplitViewController::~ScreenSplitViewController()
{
    // Saves the splitter's pane sizes under the key that loadView restores from.
    if (m_splitter)
        QSettings().setValue(QLatin1String(splitterStateKey), m_splitter->saveState());
}

std::shared_ptr<Quendle::Screen> ScreenSplitViewController::displayedScreen() const
{
    if (!m_project)
        return nullptr;
    // A shown variant takes precedence over the base screen.
    return screenIn(*m_project, m_screens,
        m_identifiers.variantIdentifier.value_or(m_identifiers.screenIdentifier));
}

QWidget* ScreenSplitViewController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(view);
    bar->setObjectName(QStringLiteral("screenWindowBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 4, 8, 4);
    m_versionsButton = new QToolButton(bar);
    m_versionsButton->setObjectName(QStringLiteral("versionsButton"));
    m_versionsButton->setText(tr("Versions"));
    m_versionsButton->setCheckable(true);
    m_versionsButton->setAutoRaise(true);
    m_titleView = new ScreenTitleView(bar);
    m_titleView->setObjectName(QStringLiteral("screenTitleView"));
    m_titleView->textField()->setObjectName(QStringLiteral("screenTitle"));
    // As wide as the name asks, narrower when the bar is short of room.
    m_titleView->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_positionLabel = new QLabel(bar);
    m_positionLabel->setTextFormat(Qt::PlainText);
    m_positionLabel->setObjectName(QStringLiteral("screenPosition"));
    // Built with the member's role, which may be none, and hidden until updateVariantsNavigator
    // finds a group.
    m_variantsNavigator = new ScreenVariantsNavigatorView(memberRole(), bar);
    m_variantsNavigator->hide();
    m_commandsButton = new PullDownToolButton(bar);
    m_commandsButton->setObjectName(QStringLiteral("commandsButton"));
    m_commandsButton->setText(tr("View"));
    m_commandsButton->setAutoRaise(true);
    // An instant popup opens the menu on any click; the button has no action of its own.
    m_commandsButton->setPopupMode(QToolButton::InstantPopup);
    m_commandsMenu = new QMenu(m_commandsButton);
    m_commandsButton->setMenu(m_commandsMenu);
    for (const Command command : allCommands) {
        QAction* action = m_commandsMenu->addAction(commandTitle(command));
        // The command is stored in the action's data so that refreshCommandsMenu can recover it
        // later.
        action->setData(static_cast<int>(command));
        action->setCheckable(command == Command::screenGrid);
        connect(action, &QAction::triggered, this, [this, command] {
            // Checked again when triggered, since enablement is refreshed only as the menu is
            // about to show.
            if (validateCommand(command))
                performCommand(command);
        });
        if (command == Command::zoomToFit)
            m_commandsMenu->addSeparator();
    }
    connect(m_commandsMenu, &QMenu::aboutToShow, this, &ScreenSplitViewController::refreshCommandsMenu);

    barLayout->addWidget(m_versionsButton);
    barLayout->addSpacing(8);
    barLayout->addWidget(m_titleView);
    barLayout->addWidget(m_positionLabel);
    barLayout->addSpacing(8);
    barLayout->addWidget(m_variantsNavigator);
    barLayout->addStretch();
    barLayout->addWidget(m_commandsButton);
    layout->addWidget(bar);

    m_splitter = new QSplitter(Qt::Horizontal, view);
    // No pane can be collapsed by dragging except the inspector, which is allowed again below.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    m_splitter->addWidget(m_services.versionsPane->paneWidget());
    // This placeholder is replaced by the first installScreenView, which deletes it only on that
    // first install.
    m_splitter->addWidget(new QWidget); // the screen view's place
    m_splitter->addWidget(m_services.inspectorColumn->paneWidget());
    // Only the screen column stretches when the window resizes.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setStretchFactor(2, 0);
    // Default widths, overridden by any saved state; viewDidAppear fits them to the real window
    // once.
    m_splitter->setSizes({ 220, 800, 320 });
    m_hasSizedPanes = false;
    const QByteArray state = QSettings().value(QLatin1String(splitterStateKey)).toByteArray();
    if (!state.isEmpty())
        m_splitter->restoreState(state);
    // Resizing the window gives and takes from the screen first.
    m_splitter->widget(2)->setMinimumWidth(qMax(m_splitter->widget(2)->minimumWidth(), 260));
    layout->addWidget(m_splitter, 1);
    // Beside the splitter, not in it: a splitter takes every child widget as a pane.
    m_versionsGrabStrip = new ScreenPaneGrabStrip(view);
    m_inspectorGrabStrip = new ScreenPaneGrabStrip(view);
    m_inspectorGrabStrip->setObjectName(QStringLiteral("inspectorGrabStrip"));
    // Only the inspector gives way to a drag past its narrowest width; the others keep theirs.
    m_splitter->setCollapsible(2, true);
    // The strip reports x in the view's coordinates, and subtracting the splitter's x makes it
    // splitter-relative. On release the strip is placed again, since placeGrabStrip leaves it
    // alone while it is dragged.
    connect(m_inspectorGrabStrip, &ScreenPaneGrabStrip::dragged, this, [this](int x, bool finished) {
        dragInspectorOpen(x - m_splitter->x());
        if (finished)
            placeGrabStrip();
    });
    m_splitter->installEventFilter(this);
    // A compact list is capped at its strip's width, so the divider itself never travels past the
    // threshold: the pointer's place while the divider is dragged decides, as the user sees it.
    if (QSplitterHandle* divider = m_splitter->handle(1))
        divider->installEventFilter(this);
    // Handle index 2 is the inspector's divider, and index 1 is the divider between the versions
    // pane and the screen.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this](int position, int index) {
        if (index == 2)
            placeGrabStrip();
        if (index == 1)
            firstDividerMoved(position);
    });
    connect(m_versionsGrabStrip, &ScreenPaneGrabStrip::dragged, this, [this](int x, bool finished) {
        dragVersionsPaneOpen(x - m_splitter->x());
        if (finished)
            placeGrabStrip();
    });
    // The versions pane opens on demand.
    applyVersionsPaneVisibility();

    connect(m_titleView, &ScreenTitleView::previousClicked, this, &ScreenSplitViewController::showPrevious);
    connect(m_titleView, &ScreenTitleView::nextClicked, this, &ScreenSplitViewController::showNext);
    connect(m_versionsButton, &QToolButton::clicked, this, &ScreenSplitViewController::toggleVersions);
    connect(m_titleView, &ScreenTitleView::titleClicked, this, &ScreenSplitViewController::copyScreenName);
    connect(m_variantsNavigator, &ScreenVariantsNavigatorView::variantSelected, this,
        [this](int index) { showVariant(index, false); });
    connect(m_variantsNavigator, &ScreenVariantsNavigatorView::manageVariantsRequested, this,
        &ScreenSplitViewController::manageVariantsRequested);
    // Key presses sent to the view itself reach handleKey through eventFilter.
    view->installEventFilter(this);
    return view;
}

void ScreenSplitViewController::viewDidLoad()
{
    // The screen view is created only now, since installScreenView puts its view into the splitter
    // that loadView built.
    installScreenView();
}

void ScreenSplitViewController::viewDidAppear()
{
    // Runs once, on the first appearance with a laid-out splitter. For example, a total of 1340
    // with a collapsed versions pane and a stored inspector of 500 gives 0, 920, 420.
    if (!m_hasSizedPanes && m_splitter && m_splitter->width() > 0) {
        // Remembered widths are kept within reason; the screen takes the rest of the window.
        m_hasSizedPanes = true;
        QList<int> sizes = m_splitter->sizes();
        const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
        const int versions = m_isVersionsPaneCollapsed ? 0 : versionsPaneWidth(sizes.value(0));
        const int inspector = std::clamp(sizes.value(2), 260, 420);
        m_splitter->setSizes({ versions, qMax(0, total - versions - inspector), inspector });
    }
    // A visit that the notification already handled is consumed rather than logged a second time.
    if (m_isVisitedAppEventHandled)
        m_isVisitedAppEventHandled = false;
    else
        trackVisit();
    // The lists may have been reset while another page was in front.
    checkProjectAvailability();
    updateNavigationControls();
    updateTitle();
    updateFirstResponder();
    // The tips point at controls that only now have their place on screen.
    if (m_screenView)
        m_screenView->showNextOnboardingTooltip();
}

std::optional<Quendle::BarrelMember::Role> ScreenSplitViewController::memberRole() const
{
    const auto& user = UserController::shared().user();
    // Returns none without a signed-in user, without a project, or when the user is not a member
    // or has no role.
    if (!user || !m_project)
        return std::nullopt;
    const auto found = member(*m_project, user->user.identifier);
    return found ? found->role : std::nullopt;
}

void ScreenSplitViewController::wireInspectorColumn()
{
    auto* column = dynamic_cast<ScreenInspectorColumn*>(m_services.inspectorColumn.get());
    // Only an inspector column of this type is wired; a placeholder pane gets no connections.
    if (!column)
        return;
    // The layers view is looked up on each use, because installScreenView replaces the screen view
    // and its canvas.
    const auto layers = [this]() -> SnapshotLayersView* {
        return m_screenView && m_screenView->canvas() ? m_screenView->canvas()->layersView() : nullptr;
    };
    connect(column, &ScreenInspectorColumn::layerInspectorClosed, this, [layers] {
        if (auto* view = layers())
            view->setSelectedLayer(nullptr);
    });
    // Highlights apply only to a layer that is still selected.
    connect(column, &ScreenInspectorColumn::paddingHighlightRequested, this, [layers](bool highlighted) {
        if (auto* view = layers(); view && view->selectedLayer())
            view->setPaddingHighlighted(highlighted);
    });
    connect(column, &ScreenInspectorColumn::gapsHighlightRequested, this, [layers](bool highlighted) {
        if (auto* view = layers(); view && view->selectedLayer())
            view->setGapsHighlighted(highlighted);
    });
    connect(column, &ScreenInspectorColumn::routeRequested, this, &ScreenSplitViewController::routeRequested);
    connect(column, &ScreenInspectorColumn::layerSelectionRequested, this,
        [layers](const std::shared_ptr<Quendle::Layer>& layer) {
            // A null layer from the inspector leaves the current selection as it is.
            if (auto* view = layers(); view && layer)
                view->setSelectedLayer(layer);
        });
    // The selection gives way, so the highlight shows every component.
    connect(column, &ScreenInspectorColumn::allComponentsHighlightRequested, this, [this, layers] {
        if (auto* view = layers())
            view->setSelectedLayer(nullptr);
        if (m_screenView)
            m_screenView->setComponentHighlightMode(ComponentHighlightMode::highlightAllComponents);
    });
    connect(column, &ScreenInspectorColumn::focusRequested, this, [this] { updateFirstResponder(); });
    connect(column, &ScreenInspectorColumn::componentRequested, this,
        [this](const std::shared_ptr<Quendle::Component>& component) {
            if (m_screenView)
                m_screenView->navigateToComponent(component, QStringLiteral("Layer Detail"));
        });
    connect(column, &ScreenInspectorColumn::componentVariantsRequested, this,
        [this](const std::shared_ptr<Quendle::Component>& component) {
            if (component)
                Q_EMIT componentVariantPanelRequested(component, QStringLiteral("Layer Detail"));
        });
    connect(column, &ScreenInspectorColumn::localConnectedComponentsRequested, this,
        &ScreenSplitViewController::fetchLocalConnectedComponents);
    using Window = ScreenSplitViewController;
    connect(column, &ScreenInspectorColumn::componentsOnboardingRequested, this, &Window::componentsOnboardingRequested);
    connect(column, &ScreenInspectorColumn::storybookIntegrationRequested, this, &Window::storybookIntegrationRequested);
    connect(column, &ScreenInspectorColumn::storybookConnectionsRequested, this, &Window::storybookConnectionsRequested);
    connect(column, &ScreenInspectorColumn::usedInScreensRequested, this, &Window::usedInScreensRequested);
    connect(column, &ScreenInspectorColumn::colorRequested, this, &Window::colorRequested);
    connect(column, &ScreenInspectorColumn::textStyleRequested, this, &Window::textStyleRequested);
    connect(column, &ScreenInspectorColumn::assetExported, this, &Window::assetExported);
    connect(column, &ScreenInspectorColumn::assetsDownloaded, this, [this] {
        // The survey is requested only when the project identifier is known.
        if (!m_projectIdentifier.isEmpty())
            Q_EMIT satisfactionSurveyRequested(m_projectIdentifier, QStringLiteral("downloadedAssets"));
    });
    // The layer inspector's one-time hints are the user's, kept where the screen view keeps its own.
    if (!column->hints())
        column->setHints(m_services.screenView.hints);
    connect(column, &ScreenInspectorColumn::screenComponentSelected, this, [this](const ScreenComponent& component) {
        if (m_screenView)
            m_screenView->selectScreenComponent(component);
    });
    connect(column, &ScreenInspectorColumn::linkedScreenRequested, this,
        [this](const std::shared_ptr<Quendle::Screen>& linked) {
            // A linked screen that the window's order cannot resolve is ignored, as are all links
            // once the page is closed.
            if (!linked || m_isClosed)
                return;
            // The screen stack keeps the way back; a plain move would empty it.
            if (const auto resolved = ScreenNavigation::resolve(m_screens, linked->identifier())) {
                m_identifiers = *resolved;
                if (isViewLoaded())
                    installScreenView();
            }
        });
}

void ScreenSplitViewController::installScreenView()
{
    const auto screen = displayedScreen();
    // The shown version is kept only while it belongs to the displayed screen; otherwise it
    // becomes that screen's latest version, or null with no screen.
    if (!screen || !m_shownVersion || m_shownVersion->collection() != screen)
        m_shownVersion = screen ? screen->latestVersion() : nullptr;
    const auto version = m_shownVersion;
    auto* controller = new ScreenViewController(screen, version, m_services.screenView);
    // The view shows its own versions button only while the pane is collapsed.
    controller->setDisplaysVersionsButton(m_isVersionsPaneCollapsed);
    // Before the view loads: a snapshot at hand is shown while it does.
    auto* column = dynamic_cast<ScreenInspectorColumn*>(m_services.inspectorColumn.get());
    if (column)
        column->setComponents({});
    connect(controller, &ScreenViewController::snapshotShown, this, [this, column, controller] {
        // Each shown snapshot rebuilds the inspector's component list from the canvas's current
        // snapshot and the project's barrel data.
        if (column && m_project && controller->canvas())
            column->setComponents(componentsOf(controller->canvas()->snapshot(), *m_project));
    });
    // The old controller is kept until the new view is in the splitter.
    auto* old = m_screenView.data();
    m_screenView = controller;
    addChild(controller);
    if (m_splitter) {
        // Sizes are saved and restored around the swap so that replacing the middle widget does
        // not change any pane's width.
        const QList<int> sizes = m_splitter->sizes();
        QWidget* previous = m_splitter->widget(1);
        m_splitter->replaceWidget(1, controller->view());
        // replaceWidget hands back the old widget without deleting it. On the first install that
        // is loadView's placeholder, deleted here; later it is the previous controller's view,
        // left to that controller.
        if (!old)
            delete previous;
        m_splitter->setSizes(sizes);
    }
    if (old) {
        old->removeFromParent();
        // deleteLater, because this can run inside one of the old controller's own signals, such
        // as variantRequested or versionsToggled.
        old->deleteLater();
    }
    connect(controller, &ScreenViewController::layerSelected, this,
        [this](const std::shared_ptr<Quendle::Layer>& layer,
            const std::shared_ptr<Quendle::Snapshot>& snapshot) {
            // The inspector receives the layer together with the snapshot it came from.
            m_services.inspectorColumn->showLayer(layer.get(), snapshot);
        });
    connect(controller, &ScreenViewController::layerDeselected, this, [this] {
        m_services.inspectorColumn->showLayer(nullptr, nullptr);
        updateFirstResponder();
    });
    if (column) {
        connect(controller, &ScreenViewController::componentSelectionCleared, column,
            &ScreenInspectorColumn::clearComponentSelection);
        connect(controller, &ScreenViewController::componentLayerSelected, column,
            [column](const std::shared_ptr<Quendle::Layer>& layer, const std::shared_ptr<Quendle::Snapshot>& snapshot,
                const std::shared_ptr<Quendle::Component>& component) {
                column->showComponentLayer(layer.get(), snapshot, component);
            });
    }
    // The view's routes, its versions button and its variant keys act on the window.
    connect(controller, &ScreenViewController::routeRequested, this, &ScreenSplitViewController::handleScreenViewRoute);
    connect(controller, &ScreenViewController::componentVariantPanelRequested, this,
        &ScreenSplitViewController::componentVariantPanelRequested);
    connect(controller, &ScreenViewController::connectedComponentPanelRequested, this,
        &ScreenSplitViewController::connectedComponentPanelRequested);
    connect(controller, &ScreenViewController::connectedComponentPanelCloseRequested, this,
        &ScreenSplitViewController::connectedComponentPanelCloseRequested);
    connect(controller, &ScreenViewController::versionsToggled, this, &ScreenSplitViewController::toggleVersions);
    connect(controller, &ScreenViewController::dotResolved, this,
        &ScreenSplitViewController::revealInspectorForResolvedDots);
    connect(controller, &ScreenViewController::variantRequested, this, &ScreenSplitViewController::showVariant);
    // Both panes learn the new screen and version only after the view is wired.
    m_services.versionsPane->showScreen(screen, version);
    m_services.inspectorColumn->showScreen(screen, version);
    observeDisplayedScreen();
    updateTitle();
    updateNavigationControls();
    updateVariantsNavigator();
    // The navigator now shows the new screen's group: a tip may point at it.
    if (isViewLoaded() && view()->isVisible())
        controller->showNextOnboardingTooltip();
    Q_EMIT displayedScreenChanged(screen);
}

std::shared_ptr<Quendle::Screen> ScreenSplitViewController::baseScreen() const
{
    if (!m_project)
        return nullptr;
    // Ignores any shown variant.
    return screenIn(*m_project, m_screens, m_identifiers.screenIdentifier);
}

void ScreenSplitViewController::updateVariantsNavigator()
{
    if (!m_variantsNavigator)
        return;
    const auto base = baseScreen();
    const auto group = base ? base->variantGroup() : nullptr;
    // With no group, or a group with no screens, the navigator is cleared and hidden.
    if (!group || group->screens.empty()) {
        m_variantsNavigator->setVariants({}, std::nullopt);
        m_variantsNavigator->hide();
        return;
    }
    const Quendle::Identifier shown = m_identifiers.variantIdentifier.value_or(m_identifiers.screenIdentifier);
    std::optional<int> selected;
    // The selection is the position of the shown screen (variant or base) in the group's list, and
    // stays none when the list does not contain it.
    for (std::size_t i = 0; i < group->screens.size(); ++i) {
        if (group->screens[i] && group->screens[i]->identifier == shown) {
            selected = static_cast<int>(i);
            break;
        }
    }
    m_variantsNavigator->setVariants(group->screens, selected);
    m_variantsNavigator->show();
}

void ScreenSplitViewController::showVariant(int index, bool usingKeyboardShortcut)
{
    if (m_isClosed)
        return;
    const auto base = baseScreen();
    const auto group = base ? base->variantGroup() : nullptr;
    const int count = group ? static_cast<int>(group->screens.size()) : 0;
    if (usingKeyboardShortcut) {
        // Shortcut indices beyond the group are ignored; for example, Alt+5 with three variants
        // does nothing. Without a group, the shortcut does nothing at all.
        if (!group || (count > 0 && index >= count))
            return;
        Tracker::track(QStringLiteral("Toggled between screen variants"),
            { { QStringLiteral("usingKeyboardShortcut"), true } });
    }
    // An index out of range or a null entry from the navigator clears the variant, so the base
    // screen shows.
    if (index >= 0 && index < count && group->screens[index])
        m_identifiers.variantIdentifier = group->screens[index]->identifier;
    else
        m_identifiers.variantIdentifier.reset();
    if (isViewLoaded())
        installScreenView();
}

void ScreenSplitViewController::updateNavigationControls()
{
    if (!m_titleView)
        return;
    m_titleView->previousButton()->setEnabled(canShowPrevious());
    m_titleView->nextButton()->setEnabled(canShowNext());
    const auto position = ScreenNavigation::position(m_screens, m_identifiers);
    // Shown one-based; for example, position 0 in a list of 12 reads "1 of 12". With no position
    // the label is emptied.
    m_positionLabel->setText(position ? tr("%1 of %2").arg(*position + 1).arg(m_screens.size())
                                      : QString());
}

void ScreenSplitViewController::updateFirstResponder()
{
    // Focus moves only while the window's view is on screen.
    if (!isViewLoaded() || !view()->isVisible())
        return;
    if (!m_isVersionsPaneCollapsed) {
        QWidget* pane = m_services.versionsPane->paneWidget();
        // A focus proxy stands in for the pane when the pane has one.
        QWidget* target = pane->focusProxy() ? pane->focusProxy() : pane;
        if (target->focusPolicy() == Qt::NoFocus) {
            // The pane's first widget that takes the focus (its list).
            for (auto* child : pane->findChildren<QWidget*>()) {
                // The first visible child that accepts focus is taken; if none does, the pane
                // itself is focused anyway.
                if (child->focusPolicy() != Qt::NoFocus && child->isVisible()) {
                    target = child;
                    break;
                }
            }
        }
        target->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_screenView && m_screenView->isViewLoaded()) {
        QWidget* screen = m_screenView->view();
        // The canvas takes focus when there is one; otherwise the screen view's own view does.
        QWidget* target = m_screenView->canvas() ? static_cast<QWidget*>(m_screenView->canvas()) : screen;
        target->setFocus(Qt::OtherFocusReason);
    }
}

bool ScreenSplitViewController::canShowPrevious() const
{
    // A closed page allows no moves; otherwise the navigation helper decides from the order and
    // the current identifiers.
    return !m_isClosed && ScreenNavigation::canShowPrevious(m_screens, m_identifiers);
}

bool ScreenSplitViewController::canShowNext() const
{
    return !m_isClosed && ScreenNavigation::canShowNext(m_screens, m_identifiers);
}

void ScreenSplitViewController::showPrevious()
{
    if (!canShowPrevious())
        return;
    if (const auto screen = ScreenNavigation::previousScreen(m_screens, m_identifiers)) {
        // A move in the order starts a new way through prototype links.
        m_stack->screens.clear();
        m_identifiers = ScreenNavigation::identifiersShowing(*screen);
        installScreenView();
        // Emitted only after a move through the order, not after a variant switch or a followed
        // link.
        Q_EMIT movedThroughOrder();
    }
}

void ScreenSplitViewController::showNext()
{
    if (!canShowNext())
        return;
    if (const auto screen = ScreenNavigation::nextScreen(m_screens, m_identifiers)) {
        // As in showPrevious, the prototype-link stack is emptied before the move.
        m_stack->screens.clear();
        m_identifiers = ScreenNavigation::identifiersShowing(*screen);
        installScreenView();
        Q_EMIT movedThroughOrder();
    }
}

void ScreenSplitViewController::showVersion(const std::shared_ptr<Quendle::Version>& version)
{
    const auto screen = displayedScreen();
    // Ignored when the page is closed, when the version is null or already shown, or when it
    // belongs to another screen.
    if (m_isClosed || !version || !screen || version == m_shownVersion
        || version->collection() != screen)
        return;
    m_shownVersion = version;
    // Before the view loads, the version is simply stored; installScreenView keeps it, since it
    // belongs to the displayed screen.
    if (isViewLoaded())
        installScreenView();
}

bool ScreenSplitViewController::showScreen(const Quendle::Identifier& identifier)
{
    if (m_isClosed)
        return false;
    const auto resolved = ScreenNavigation::resolve(m_screens, identifier);
    // An identifier the window's order cannot resolve returns false and leaves the shown screen
    // unchanged.
    if (!resolved)
        return false;
    m_identifiers = *resolved;
    if (isViewLoaded())
        installScreenView();
    return true;
}

bool ScreenSplitViewController::validateCommand(Command command) const
{
    if (m_isClosed)
        return false;
    const auto* canvas = m_screenView ? m_screenView->canvas() : nullptr;
    // Without a canvas, magnification counts as 1, but every zoom command is disabled then anyway.
    const double magnification = canvas ? canvas->magnification() : 1;
    switch (command) {
    case Command::zoomIn:
        // Zoom in stops at the largest level and zoom out at the smallest; the comparison is
        // exact, so any other magnification keeps both enabled.
        return canvas && magnification != ScreenZoom::zoomLevels.back();
    case Command::zoomOut:
        return canvas && magnification != ScreenZoom::zoomLevels.front();
    case Command::actualSize:
        return canvas && magnification != 1;
    case Command::zoomToSelection:
        return canvas && canvas->layersView() && canvas->layersView()->selectedLayer();
    case Command::zoomToFit:
        return canvas != nullptr;
    case Command::versions:
        return true;
    case Command::screenGrid: {
        // The grid check reads the displayed screen's latest version and its snapshot's grid.
        const auto screen = displayedScreen();
        const auto& version = screen ? screen->latestVersion() : nullptr;
        return version && version->snapshot() && version->snapshot()->grid();
    }
    }
    return false;
}

QString ScreenSplitViewController::commandTitle(Command command) const
{
    switch (command) {
    case Command::zoomIn:
        return tr("Zoom In");
    case Command::zoomOut:
        return tr("Zoom Out");
    case Command::actualSize:
        return tr("Actual Size");
    case Command::zoomToSelection:
        return tr("Zoom to Selection");
    case Command::zoomToFit:
        return tr("Zoom to Fit");
    case Command::versions:
        // Reads Show while the pane is collapsed or compact, and Hide while it is open at full
        // width.
        return m_isVersionsPaneCollapsed || isVersionsPaneCompact() ? QStringLiteral("Show Versions")
                                                                    : tr("Hide Versions");
    case Command::screenGrid:
        return tr("Show Layout Grid");
    }
    return {};
}

bool ScreenSplitViewController::commandState(Command command) const
{
    // Only the grid command is checkable; it reads checked while the grid is visible.
    return command == Command::screenGrid && m_screenView && !m_screenView->isGridHidden();
}

void ScreenSplitViewController::performCommand(Command command)
{
    if (!m_screenView)
        return;
    switch (command) {
    case Command::zoomIn:
        m_screenView->zoomIn();
        break;
    case Command::zoomOut:
        m_screenView->zoomOut();
        break;
    case Command::actualSize:
        m_screenView->zoomToActualSize();
        break;
    case Command::zoomToSelection: {
        auto* canvas = m_screenView->canvas();
        const auto layer = canvas && canvas->layersView() ? canvas->layersView()->selectedLayer() : nullptr;
        if (!layer)
            return;
        const Quendle::Rect frame = layer->absoluteFrame();
        // The snapshot lies inset in the canvas's document.
        canvas->magnifyToFit(QRectF(frame.origin.x + ScreenCanvasView::documentMargin,
            frame.origin.y + ScreenCanvasView::documentMargin, frame.size.width, frame.size.height));
        break;
    }
    case Command::zoomToFit:
        m_screenView->zoomToFit();
        break;
    case Command::versions:
        // An older version keeps the pane open: the command switches the list's form instead.
        if (!m_isVersionsPaneCollapsed && !showsLatestVersion() && compacting())
            compacting()->setCompact(!compacting()->isCompact());
        else
            setVersionsPaneCollapsed(!m_isVersionsPaneCollapsed);
        break;
    case Command::screenGrid:
        m_screenView->setGridHidden(!m_screenView->isGridHidden());
        break;
    }
}

void ScreenSplitViewController::refreshCommandsMenu()
{
    if (!m_commandsMenu)
        return;
    // Runs as the menu opens, so titles, enablement and the grid's check reflect the state at that
    // moment.
    for (QAction* action : m_commandsMenu->actions()) {
        if (action->isSeparator())
            continue;
        const auto command = static_cast<Command>(action->data().toInt());
        action->setText(commandTitle(command));
        action->setEnabled(validateCommand(command));
        if (action->isCheckable())
            action->setChecked(commandState(command));
    }
}

void ScreenSplitViewController::setVersionsPaneCollapsed(bool collapsed)
{
    // The list opens at full width the next time.
    if (collapsed && isVersionsPaneCompact())
        compacting()->setCompact(false);
    m_isVersionsPaneCollapsed = collapsed;
    applyVersionsPaneVisibility();
    // Then moves focus into the pane when it opens, or back to the canvas when it closes.
    updateFirstResponder();
}

void ScreenSplitViewController::applyVersionsPaneVisibility()
{
    if (m_versionsButton)
        m_versionsButton->setChecked(!m_isVersionsPaneCollapsed);
    if (m_screenView)
        m_screenView->setDisplaysVersionsButton(m_isVersionsPaneCollapsed);
    if (!m_splitter)
        return;
    placeGrabStrip();
    QList<int> sizes = m_splitter->sizes();
    // The pane is shown or hidden before the sizes are reapplied, and the sizes are only adjusted
    // when all three panes are there.
    m_splitter->widget(0)->setVisible(!m_isVersionsPaneCollapsed);
    if (sizes.size() != 3)
        return;
    // The screen gives and takes the versions pane's width; the inspector keeps its own.
    if (m_isVersionsPaneCollapsed) {
        // For example, sizes 220, 800, 320 become 0, 1020, 320.
        sizes[1] += sizes[0];
        sizes[0] = 0;
    } else if (sizes[0] < 100) {
        // A pane stored while hidden comes back with no width; it opens at the width it asks for.
        const int width = versionsPaneWidth(220);
        // For example, stored sizes 0, 1020, 320 with no usable hint open at the fallback: 220,
        // 800, 320.
        sizes[1] = qMax(0, sizes[1] - (width - sizes[0]));
        sizes[0] = width;
    }
    m_splitter->setSizes(sizes);
}

int ScreenSplitViewController::versionsPaneWidth(int fallback) const
{
    // A pane that remembers its own width asks for it through its size hint.
    const int hint = m_splitter ? m_splitter->widget(0)->sizeHint().width() : 0;
    // Clamped to 160 through 420; for example, a hint of 600 gives 420, and no hint with fallback
    // 220 gives 220.
    return std::clamp(hint > 0 ? hint : fallback, 160, 420);
}

void ScreenSplitViewController::toggleVersions()
{
    // Opening the pane counts as a visit to the version panel; closing it logs nothing.
    if (m_isVersionsPaneCollapsed) {
        TrackerEvents::trackVisitedApp(TrackerValues::VisitedAppLocation::screenVersionPanel,
            m_project ? std::optional(analyticsGroup(*m_project)) : std::nullopt);
    }
    setVersionsPaneCollapsed(!m_isVersionsPaneCollapsed);
}

void ScreenSplitViewController::copyScreenName()
{
    const auto screen = displayedScreen();
    if (!screen)
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(screen->name()));
    Toast::showFrom(*this, screenNameCopiedMessage, nullptr, 0, 300);
    Tracker::track(QStringLiteral("Copied screen name"), {},
        m_project ? std::optional(analyticsGroup(*m_project)) : std::nullopt);
}

void ScreenSplitViewController::openStageMode()
{
    const auto screen = displayedScreen();
    if (!screen || !m_project)
        return;
    // Built from the screen's route with no version, then stage is appended as a final path
    // segment after a slash is ensured.
    QUrl url = Route::screenVersion(QString::fromStdString(m_project->identifier.rawValue),
        QString::fromStdString(screen->identifier().rawValue), std::nullopt)
                   ->webURL(true);
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("stage"));
    LinkPolicy::open(url);
    Tracker::track(QStringLiteral("Enabled stage mode"),
        { { QStringLiteral("source"), QStringLiteral("Keyboard shortcut") } });
}

void ScreenSplitViewController::checkProjectAvailability()
{
    // Skipped when the page is closed, while a check is pending, or when no loaded-check service
    // is given.
    if (m_isClosed || m_isCheckingProject || !m_services.isProjectLoaded)
        return;
    if (m_services.isProjectLoaded(m_projectIdentifier))
        return;
    // The project object stays ours while we ask, so the canvas keeps a whole model.
    if (!m_services.refetchProject) {
        closePage(projectUnavailableMessage);
        return;
    }
    // Set before the request, so a later appearance does not start a second check while this one
    // is pending.
    m_isCheckingProject = true;
    QPointer<ScreenSplitViewController> guard(this);
    m_services.refetchProject(m_projectIdentifier, this, [guard](bool isAvailable) {
        // A late answer after this controller is gone does nothing; an unavailable project closes
        // the page.
        if (!guard)
            return;
        guard->m_isCheckingProject = false;
        if (!isAvailable)
            guard->closePage(projectUnavailableMessage);
    });
}

void ScreenSplitViewController::closePage(const QString& message, bool showsAlert)
{
    if (m_isClosed)
        return;
    // Marked closed first, so the navigation update disables previous and next, and repeat calls
    // return at once.
    m_isClosed = true;
    updateNavigationControls();
    Q_EMIT closed(message);
    if (!showsAlert)
        return;
    Dialogs::Alert alert;
    alert.messageText = message;
    alert.informativeText = tr("It was probably deleted, please contact the owner.");
    // Shown on the view's window when the view is loaded, otherwise with no parent window.
    Dialogs::shared().showAlert(isViewLoaded() ? view()->window() : nullptr, alert, nullptr, {});
}

bool ScreenSplitViewController::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is stripped, so keypad keys and main keyboard keys are treated alike.
    const auto plain = modifiers & ~Qt::KeypadModifier;
    // Control shortcuts work even while text is being edited, and they are consumed even when the
    // command is disabled.
    if (plain == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Left:
            showPrevious();
            return true;
        case Qt::Key_Right:
            showNext();
            return true;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            if (validateCommand(Command::zoomIn))
                performCommand(Command::zoomIn);
            return true;
        case Qt::Key_Minus:
            if (validateCommand(Command::zoomOut))
                performCommand(Command::zoomOut);
            return true;
        case Qt::Key_0:
            if (validateCommand(Command::actualSize))
                performCommand(Command::actualSize);
            return true;
        default:
            break;
        }
        // Other Control combinations are left to other handlers.
        return false;
    }
    if (isEditingText())
        return false;
    // Slash alone or with Shift, and with no other modifier.
    if (key == Qt::Key_Slash && (plain & ~Qt::ShiftModifier) == Qt::NoModifier) {
        openStageMode();
        // The key goes on to whoever else listens.
        return false;
    }
    // Variant keys need Alt alone and a selection in the navigator; without a selection, Alt with
    // an arrow falls through to screen navigation below.
    if (plain == Qt::AltModifier && m_variantsNavigator && m_variantsNavigator->selectedIndex()) {
        const auto base = baseScreen();
        const auto group = base ? base->variantGroup() : nullptr;
        const int count = group ? static_cast<int>(group->screens.size()) : 0;
        if (count > 0) {
            const int selected = *m_variantsNavigator->selectedIndex();
            std::optional<int> index;
            // Arrows wrap around; for example, with selection 0 of 3, left gives 2 and right gives
            // 1. Digit keys pick a variant directly, counting from one.
            if (key == Qt::Key_Left)
                index = (selected + count - 1) % count;
            else if (key == Qt::Key_Right)
                index = (selected + 1) % count;
            else if (const auto digit = digitOf(key))
                index = *digit - 1;
            else
                return false;
            showVariant(*index, true);
            return true;
        }
    }
    // Plain or Alt arrows move through the order; with Alt this is reached only when no variant is
    // selected or the group has no screens.
    if (plain == Qt::NoModifier || plain == Qt::AltModifier) {
        if (key == Qt::Key_Right) {
            showNext();
            return true;
        }
        if (key == Qt::Key_Left) {
            showPrevious();
            return true;
        }
    }
    return false;
}

bool ScreenSplitViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The strips sit outside the splitter, so they are placed again whenever it moves or resizes.
    if (watched == m_splitter && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeGrabStrip();
    // A left-button drag over the versions divider reports the pointer's x in splitter
    // coordinates, even when the divider is held back by the pane's width cap.
    if (event->type() == QEvent::MouseMove && m_splitter && watched == m_splitter->handle(1)) {
        auto* move = static_cast<QMouseEvent*>(event);
        if (move->buttons() & Qt::LeftButton)
            firstDividerMoved(m_splitter->handle(1)->mapTo(m_splitter, move->position().toPoint()).x());
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A handled key stops here; all others continue to the base filter.
        if (handleKey(key->key(), key->modifiers()))
            return true;
    }
    return ViewController::eventFilter(watched, event);
}

} // namespace Moxary

namespace Moxary {

ClickTextField* ScreenSplitViewController::titleField() const
{
    return m_titleView ? m_titleView->textField() : nullptr;
}

void ScreenSplitViewController::placeGrabStrip()
{
    if (!m_versionsGrabStrip || !m_splitter)
        return;
    // While dragged the strip stays under the pointer until the button is released.
    if (m_versionsGrabStrip->isDragging())
        return;
    const QRect area = m_splitter->geometry();
    // The versions strip covers the splitter's left edge and shows only while that pane is
    // collapsed and the page is open.
    m_versionsGrabStrip->setGeometry(area.x(), area.y(), ScreenPaneGrabStrip::stripWidth, area.height());
    m_versionsGrabStrip->setVisible(m_isVersionsPaneCollapsed && !m_isClosed);
    m_versionsGrabStrip->raise();
    if (m_inspectorGrabStrip && !m_inspectorGrabStrip->isDragging()) {
        // The inspector strip covers the right edge; for example, a splitter whose right edge is
        // at 1339 puts the 10-wide strip at x 1330.
        m_inspectorGrabStrip->setGeometry(area.right() + 1 - ScreenPaneGrabStrip::stripWidth, area.y(),
            ScreenPaneGrabStrip::stripWidth, area.height());
        m_inspectorGrabStrip->setVisible(isInspectorCollapsed() && !m_isClosed);
        m_inspectorGrabStrip->raise();
    }
}

bool ScreenSplitViewController::isInspectorCollapsed() const
{
    if (!m_splitter || m_splitter->count() != 3)
        return false;
    // Collapsed means hidden, or dragged to zero width.
    return m_splitter->widget(2)->isHidden() || m_splitter->sizes().value(2) == 0;
}

void ScreenSplitViewController::dragInspectorOpen(int x)
{
    if (!m_splitter || m_splitter->count() != 3)
        return;
    // As for the versions pane: a short pull is not yet an opening.
    constexpr int openingDistance = 40;
    // The distance from the splitter's right edge to the pointer becomes the inspector's width;
    // for example, width 1340 and x 1000 give 340.
    const int fromEdge = m_splitter->width() - x;
    // While collapsed, a pull of less than 40 does nothing; once the pane is open, it follows the
    // pointer.
    if (isInspectorCollapsed() && fromEdge < openingDistance)
        return;
    m_splitter->widget(2)->show();
    QList<int> sizes = m_splitter->sizes();
    // Clamped to 260 through 420 and taken from the screen column; the versions pane keeps its
    // width.
    const int width = std::clamp(fromEdge, 260, 420);
    const int total = sizes[1] + sizes[2];
    sizes[2] = width;
    sizes[1] = qMax(0, total - width);
    m_splitter->setSizes(sizes);
}

void ScreenSplitViewController::dragVersionsPaneOpen(int x)
{
    if (!m_splitter || m_splitter->count() != 3)
        return;
    // A short pull is not yet an opening; past it the pane follows the pointer within its limits.
    constexpr int openingDistance = 40;
    if (m_isVersionsPaneCollapsed) {
        // Opening sets the same button and view state as applyVersionsPaneVisibility, but the
        // pointer, not a stored width, decides the size.
        if (x < openingDistance)
            return;
        m_isVersionsPaneCollapsed = false;
        if (m_versionsButton)
            m_versionsButton->setChecked(true);
        if (m_screenView)
            m_screenView->setDisplaysVersionsButton(false);
        m_splitter->widget(0)->setVisible(true);
    }
    QList<int> sizes = m_splitter->sizes();
    // For example, x 300 with sizes 0, 1020, 320 gives 300, 720, 320; an x of 600 is capped at
    // 420.
    const int width = std::clamp(x, 160, 420);
    const int total = sizes[0] + sizes[1];
    sizes[0] = width;
    sizes[1] = qMax(0, total - width);
    m_splitter->setSizes(sizes);
}

void ScreenSplitViewController::handleScreenViewRoute(const std::shared_ptr<Route>& route)
{
    // A prototype link to a screen of this window stays here, with its way back on the stack.
    if (route && canRoute(*route)) {
        this->route(route);
        return;
    }
    // Routes the window does not handle itself go up to its owner unchanged.
    Q_EMIT routeRequested(route);
}

bool ScreenSplitViewController::canRoute(const Route& route) const
{
    using Destination = Route::Destination;
    const auto destination = route.destination();
    // Only screen, annotation and dot routes that carry a screen identifier qualify, and none once
    // the page is closed.
    if (m_isClosed || !route.screenIdentifier
        || (destination != Destination::screen && destination != Destination::annotation
            && destination != Destination::dot))
        return false;
    // A route naming another project is refused; a route with no project is accepted.
    if (route.barrelIdentifier && route.barrelIdentifier->identifier != m_projectIdentifier)
        return false;
    const std::string identifier = route.screenIdentifier->toStdString();
    // The screen must be in the window's order, compared by raw identifier.
    return std::any_of(m_screens.begin(), m_screens.end(),
        [&](const auto& screen) { return screen && screen->identifier().rawValue == identifier; });
}

void ScreenSplitViewController::route(const std::shared_ptr<Route>& route)
{
    if (!route || !canRoute(*route))
        return;
    const auto resolved
        = ScreenNavigation::resolve(m_screens, Quendle::Identifier(route->screenIdentifier->toStdString()));
    if (!resolved)
        return;
    // A link to the screen already shown keeps the view and its shown version.
    const bool isOtherScreen = !(*resolved == m_identifiers);
    m_identifiers = *resolved;
    if (isOtherScreen) {
        // Another screen starts at its latest version.
        m_shownVersion = nullptr;
        if (isViewLoaded())
            installScreenView();
    }
    // A screen route naming a version opens the versions pane and leaves picking the version to
    // the service.
    if (route->destination() == Route::Destination::screen && route->versionIdentifier) {
        if (m_isVersionsPaneCollapsed)
            setVersionsPaneCollapsed(false);
        if (m_services.showVersionRoute)
            m_services.showVersionRoute(route);
        return;
    }
    // Any other route sends the inspector back to its first page.
    if (auto* column = dynamic_cast<ScreenInspectorColumn*>(m_services.inspectorColumn.get())) {
        const auto pages = column->pages();
        if (!pages.isEmpty())
            column->popTo(pages.front());
    }
}

std::shared_ptr<Route> ScreenSplitViewController::currentRoute() const
{
    const auto screen = displayedScreen();
    // Returns no route without a displayed screen or a known project identifier.
    if (!screen || m_projectIdentifier.isEmpty())
        return nullptr;
    const QString screenIdentifier = QString::fromStdString(screen->identifier().rawValue);
    const auto& latest = screen->latestVersion();
    // An older version on the canvas is named; the latest is the screen itself.
    if (m_shownVersion && latest && m_shownVersion->identifier() != latest->identifier()) {
        return Route::screenVersion(m_projectIdentifier, screenIdentifier,
            QString::fromStdString(m_shownVersion->identifier().rawValue));
    }
    return Route::screen(m_projectIdentifier, screenIdentifier);
}

QWidget* ScreenSplitViewController::onboardingAnchor(ScreenOnboardingTooltips::Anchor anchor) const
{
    using Anchor = ScreenOnboardingTooltips::Anchor;
    switch (anchor) {
    case Anchor::variantsNavigator: {
        // A hidden navigator has no anchor; otherwise the tip points at the second variant button
        // when it is visible, or else at the whole navigator.
        if (!m_variantsNavigator || !m_variantsNavigator->isVisible())
            return nullptr;
        const auto& buttons = m_variantsNavigator->variantButtons();
        if (buttons.size() > 1 && buttons[1]->isVisible())
            return buttons[1];
        return m_variantsNavigator;
    }
    case Anchor::versionsList:
        // The versions list serves as an anchor only while the pane is open.
        return m_isVersionsPaneCollapsed ? nullptr : m_services.versionsPane->paneWidget();
    case Anchor::assetsView: {
        auto* column = dynamic_cast<ScreenInspectorColumn*>(m_services.inspectorColumn.get());
        auto* information = column ? column->informationViewController() : nullptr;
        return information ? static_cast<QWidget*>(information->assetsView()) : nullptr;
    }
    // For the remaining anchors, the constructor's wrapper asks any function set earlier in the
    // services.
    default:
        return nullptr;
    }
}

} // namespace Moxary

namespace Moxary {

void ScreenSplitViewController::localConnectedComponentsConfigurationDidChange(bool enabled)
{
    // The toast ends with "enabled" or "disabled" after the shared prefix.
    Toast::showFrom(*this, localConfigurationToastPrefix + (enabled ? QStringLiteral("enabled") : QStringLiteral("disabled")),
        nullptr, 0, 300);
    if (enabled) {
        fetchLocalConnectedComponents();
        Tracker::track(QStringLiteral("Enabled local configuration for connected components"), {},
            m_project ? std::optional(analyticsGroup(*m_project)) : std::nullopt);
        return;
    }
    // Turning it off drops every locally fetched connected component and posts the barrel change,
    // so the views rebuild without them.
    LocalConnectedComponentsController::shared().connectedComponentsByBarrelIdentifier.clear();
    ModelChangeNotification::post(m_services.screenView.context.notifications(), BarrelNotification::didChange,
        QStringList { BarrelNotification::KeyPath::connectedComponents }, m_project.get());
}

void ScreenSplitViewController::fetchLocalConnectedComponents()
{
    if (!m_project)
        return;
    QPointer<ScreenSplitViewController> guard(this);
    const auto project = m_project;
    // The barrel change is posted on success and on failure; a failure first clears the local
    // components, and it is logged after the post.
    const auto done = [guard, project](const std::optional<Error>& error) {
        if (!guard)
            return;
        if (error)
            LocalConnectedComponentsController::shared().connectedComponentsByBarrelIdentifier.clear();
        // The screen view and the inspector rebuild their components from the barrel's change.
        ModelChangeNotification::post(guard->m_services.screenView.context.notifications(),
            BarrelNotification::didChange, QStringList { BarrelNotification::KeyPath::connectedComponents },
            project.get());
        if (error)
            Logger::log(Logger::Level::error, QStringLiteral("Fetching local connected components failed"), *error);
    };
    // A fetch service given in the services replaces the built-in pair of requests.
    if (m_services.fetchLocalConnectedComponents) {
        m_services.fetchLocalConnectedComponents(project, this, done);
        return;
    }
    // Both requests run at once; the answer waits for the second, or comes with the first failure.
    struct Join
    {
        int pending = 2;
        bool answered = false;
    };
    // Shared by both callbacks, so whichever finishes last sees the pending count reach zero.
    auto join = std::make_shared<Join>();
    const auto part = [join, done](const std::optional<Error>& error) {
        if (join->answered)
            return;
        // For example: the first request succeeds, 2 becomes 1, and nothing is sent; the second
        // succeeds, 1 becomes 0, and done runs with no error. A failure answers at once, and any
        // later result is dropped.
        if (error || --join->pending == 0) {
            join->answered = true;
            done(error);
        }
    };
    BarrelController::shared().fetchLocalConnectedComponents(project, part);
    BarrelController::shared().loadAncestorStyleguides(project, part);
}

} // namespace Moxary

namespace Moxary {

ScreenVersionsCompacting* ScreenSplitViewController::compacting() const
{
    // Null when the versions pane cannot switch form, as with the placeholder pane.
    return dynamic_cast<ScreenVersionsCompacting*>(m_services.versionsPane.get());
}

bool ScreenSplitViewController::isVersionsPaneCompact() const
{
    const auto* pane = compacting();
    return pane && pane->isCompact();
}

bool ScreenSplitViewController::showsLatestVersion() const
{
    const auto collection = m_shownVersion ? m_shownVersion->collection() : nullptr;
    const auto latest = collection ? collection->latestVersion() : nullptr;
    // False with no shown version or no collection; otherwise the shown version is compared with
    // its collection's latest by identifier.
    return latest && latest->identifier() == m_shownVersion->identifier();
}

void ScreenSplitViewController::firstDividerMoved(int position)
{
    auto* pane = compacting();
    if (!pane || m_isVersionsPaneCollapsed)
        return;
    // With the latest version the full list cannot be narrowed by dragging, only a compact one
    // widened.
    if (showsLatestVersion() && !pane->isCompact())
        return;
    // Below the threshold the list turns compact, and above it the list turns full; a position
    // exactly at the threshold changes nothing.
    if (position > ScreenVersionsCompacting::compactThreshold && pane->isCompact())
        pane->setCompact(false);
    else if (position < ScreenVersionsCompacting::compactThreshold && !pane->isCompact())
        pane->setCompact(true);
}

} // namespace Moxary

namespace Moxary {

void ScreenSplitViewController::revealInspectorForResolvedDots()
{
    const auto& hints = m_services.screenView.hints;
    // Acts only while the resolved-dots hint is still due, and hides it at the end, so later
    // resolved dots do not reopen the inspector.
    if (!hints || !hints->shouldShowHint(resolvedDotsHint))
        return;
    if (isInspectorCollapsed()) {
        // A collapsed inspector opens at 320, taken from the screen; for example, 0, 1340, 0
        // becomes 0, 1020, 320.
        m_splitter->widget(2)->show();
        QList<int> sizes = m_splitter->sizes();
        constexpr int inspectorWidth = 320;
        sizes[1] = qMax(0, sizes[1] - inspectorWidth);
        sizes[2] = inspectorWidth;
        m_splitter->setSizes(sizes);
        placeGrabStrip();
    }
    if (auto* column = dynamic_cast<ScreenInspectorColumn*>(m_services.inspectorColumn.get())) {
        const auto pages = column->pages();
        if (!pages.isEmpty())
            column->popTo(pages.front());
    }
    hints->hideHint(resolvedDotsHint);
}

} // namespace Moxary
