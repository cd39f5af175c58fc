#include "ScreenSplitViewController.h"

#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Screen/ScreenPane.h>
#include <Moxary/Screen/ScreenPlaceholderPane.h>
#include <Moxary/Views/Kit/Dialogs.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Version.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSettings>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace Moxary {

namespace {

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
    m_identifiers = ScreenNavigation::resolve(m_screens, screenIdentifier)
                        .value_or(ScreenIdentifiers { screenIdentifier, std::nullopt });
    if (!m_services.versionsPane)
        m_services.versionsPane = std::make_unique<ScreenPlaceholderPane>(tr("Versions"));
    if (!m_services.inspectorColumn)
        m_services.inspectorColumn = std::make_unique<ScreenPlaceholderPane>(tr("Inspector"));
    if (const auto screen = displayedScreen())
        setTitle(QString::fromStdString(screen->name()));
}

ScreenSplitViewController::~ScreenSplitViewController()
{
    if (m_splitter)
        QSettings().setValue(QLatin1String(splitterStateKey), m_splitter->saveState());
}

std::shared_ptr<Quendle::Screen> ScreenSplitViewController::displayedScreen() const
{
    if (!m_project)
        return nullptr;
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
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 4, 8, 4);
    m_previousButton = new QToolButton(bar);
    m_previousButton->setText(QStringLiteral("‹"));
    m_previousButton->setToolTip(tr("Previous Screen"));
    m_previousButton->setAutoRaise(true);
    m_nextButton = new QToolButton(bar);
    m_nextButton->setText(QStringLiteral("›"));
    m_nextButton->setToolTip(tr("Next Screen"));
    m_nextButton->setAutoRaise(true);
    m_positionLabel = new QLabel(bar);
    m_positionLabel->setTextFormat(Qt::PlainText);
    barLayout->addWidget(m_previousButton);
    barLayout->addWidget(m_positionLabel);
    barLayout->addWidget(m_nextButton);
    barLayout->addStretch();
    layout->addWidget(bar);

    m_splitter = new QSplitter(Qt::Horizontal, view);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    m_splitter->addWidget(m_services.versionsPane->paneWidget());
    m_splitter->addWidget(new QWidget); // the screen view's place
    m_splitter->addWidget(m_services.inspectorColumn->paneWidget());
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setStretchFactor(2, 0);
    m_splitter->setSizes({ 220, 800, 280 });
    const QByteArray state = QSettings().value(QLatin1String(splitterStateKey)).toByteArray();
    if (!state.isEmpty())
        m_splitter->restoreState(state);
    layout->addWidget(m_splitter, 1);

    connect(m_previousButton, &QToolButton::clicked, this, &ScreenSplitViewController::showPrevious);
    connect(m_nextButton, &QToolButton::clicked, this, &ScreenSplitViewController::showNext);
    view->installEventFilter(this);
    return view;
}

void ScreenSplitViewController::viewDidLoad()
{
    installScreenView();
}

void ScreenSplitViewController::viewDidAppear()
{
    // The lists may have been reset while another page was in front.
    checkProjectAvailability();
}

void ScreenSplitViewController::installScreenView()
{
    const auto screen = displayedScreen();
    if (!screen || !m_shownVersion || m_shownVersion->collection() != screen)
        m_shownVersion = screen ? screen->latestVersion() : nullptr;
    const auto version = m_shownVersion;
    auto* controller = new ScreenViewController(screen, version, m_services.screenView);
    auto* old = m_screenView.data();
    m_screenView = controller;
    addChild(controller);
    if (m_splitter) {
        const QList<int> sizes = m_splitter->sizes();
        QWidget* previous = m_splitter->widget(1);
        m_splitter->replaceWidget(1, controller->view());
        if (!old)
            delete previous;
        m_splitter->setSizes(sizes);
    }
    if (old) {
        old->removeFromParent();
        old->deleteLater();
    }
    connect(controller, &ScreenViewController::layerSelected, this,
        [this](const std::shared_ptr<Quendle::Layer>& layer,
            const std::shared_ptr<Quendle::Snapshot>& snapshot) {
            m_services.inspectorColumn->showLayer(layer.get(), snapshot);
        });
    connect(controller, &ScreenViewController::layerDeselected, this,
        [this] { m_services.inspectorColumn->showLayer(nullptr, nullptr); });
    m_services.versionsPane->showScreen(screen, version);
    m_services.inspectorColumn->showScreen(screen, version);
    if (screen)
        setTitle(QString::fromStdString(screen->name()));
    updateNavigationControls();
    Q_EMIT displayedScreenChanged(screen);
}

void ScreenSplitViewController::updateNavigationControls()
{
    if (!m_previousButton)
        return;
    m_previousButton->setEnabled(canShowPrevious());
    m_nextButton->setEnabled(canShowNext());
    const auto position = ScreenNavigation::position(m_screens, m_identifiers);
    m_positionLabel->setText(position ? tr("%1 of %2").arg(*position + 1).arg(m_screens.size())
                                      : QString());
}

bool ScreenSplitViewController::canShowPrevious() const
{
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
        m_identifiers = ScreenNavigation::identifiersShowing(*screen);
        installScreenView();
    }
}

void ScreenSplitViewController::showNext()
{
    if (!canShowNext())
        return;
    if (const auto screen = ScreenNavigation::nextScreen(m_screens, m_identifiers)) {
        m_identifiers = ScreenNavigation::identifiersShowing(*screen);
        installScreenView();
    }
}

void ScreenSplitViewController::showVersion(const std::shared_ptr<Quendle::Version>& version)
{
    const auto screen = displayedScreen();
    if (m_isClosed || !version || !screen || version == m_shownVersion
        || version->collection() != screen)
        return;
    m_shownVersion = version;
    if (isViewLoaded())
        installScreenView();
}

bool ScreenSplitViewController::showScreen(const Quendle::Identifier& identifier)
{
    if (m_isClosed)
        return false;
    const auto resolved = ScreenNavigation::resolve(m_screens, identifier);
    if (!resolved)
        return false;
    m_identifiers = *resolved;
    if (isViewLoaded())
        installScreenView();
    return true;
}

void ScreenSplitViewController::checkProjectAvailability()
{
    if (m_isClosed || m_isCheckingProject || !m_services.isProjectLoaded)
        return;
    if (m_services.isProjectLoaded(m_projectIdentifier))
        return;
    // The project object stays ours while we ask, so the canvas keeps a whole model.
    if (!m_services.refetchProject) {
        closePage(projectUnavailableMessage);
        return;
    }
    m_isCheckingProject = true;
    QPointer<ScreenSplitViewController> guard(this);
    m_services.refetchProject(m_projectIdentifier, this, [guard](bool isAvailable) {
        if (!guard)
            return;
        guard->m_isCheckingProject = false;
        if (!isAvailable)
            guard->closePage(projectUnavailableMessage);
    });
}

void ScreenSplitViewController::closePage(const QString& message)
{
    if (m_isClosed)
        return;
    m_isClosed = true;
    updateNavigationControls();
    Q_EMIT closed(message);
    Dialogs::Alert alert;
    alert.messageText = message;
    alert.informativeText = tr("It was probably deleted, please contact the owner.");
    Dialogs::shared().showAlert(isViewLoaded() ? view()->window() : nullptr, alert, nullptr, {});
}

bool ScreenSplitViewController::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const auto plain = modifiers & ~Qt::KeypadModifier;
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
            if (m_screenView)
                m_screenView->zoomIn();
            return true;
        case Qt::Key_Minus:
            if (m_screenView)
                m_screenView->zoomOut();
            return true;
        case Qt::Key_0:
            if (m_screenView)
                m_screenView->zoomToActualSize();
            return true;
        default:
            break;
        }
    }
    return false;
}

bool ScreenSplitViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && handleKey(key->key(), key->modifiers()))
            return true;
    }
    return ViewController::eventFilter(watched, event);
}

} // namespace Moxary
