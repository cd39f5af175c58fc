/*
 * Runs the create-project sheet. loadView builds three primary platform tiles, a compact macOS
 * option and a toolbar, and routes each tile's didSelect and the arrow keys into select, which
 * stores m_selectedKind and repaints the tiles. submitButtonClicked locks the controls and asks
 * the barrel controller to create an "Untitled" project. The answer, or an immediate failure when
 * no task comes back, goes to finish. finish restores the controls, then either shows an error or
 * tracks the event, tells the delegate and dismisses. m_sending ties these steps together: it
 * blocks repeated submits and makes finish ignore answers that arrive after cancel.
 */
#include "CreateProjectViewController.h"

#include "BarrelKindView.h"
#include "CreateProjectViewControllerDelegate.h"
#include "CreateSheetRootView.h"
#include "CreateSheetSupport.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Dashboard/Common/BarrelSecondaryKindView.h>
#include <Moxary/Dashboard/Common/CreateSheetRules.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Toolbar.h>
#include <Quendle/Project.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace Moxary {

using Kind = Quendle::Barrel::Kind;

CreateProjectViewController::CreateProjectViewController(BarrelSource source,
    std::optional<Quendle::Identifier> organizationSectionIdentifier, CreateSheetServices services, QObject* parent)
    : ViewController(parent)
    , m_source(std::move(source))
    , m_sectionIdentifier(std::move(organizationSectionIdentifier))
    , m_services(std::move(services))
{ }

CreateProjectViewController::~CreateProjectViewController() = default;

BarrelController& CreateProjectViewController::barrels() const
{
    // Services may inject a controller; without one, the shared controller serves the sheet.
    return m_services.barrels ? *m_services.barrels : BarrelController::shared();
}

QWidget* CreateProjectViewController::loadView()
{
    // The root view forwards key presses to handleKeyDown, so the arrow keys change the platform
    // while the sheet has focus.
    auto* view = new CreateSheetRootView([this](QKeyEvent* event) { return handleKeyDown(event); });
    view->setObjectName(QStringLiteral("createProjectSheet"));
    view->setFixedSize(600, 320);
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* stack = new QVBoxLayout;
    stack->setContentsMargins(18, 18, 18, 12);
    stack->setSpacing(18);
    auto* primary = new QHBoxLayout;
    primary->setSpacing(18);
    m_webView = new BarrelKindView(Kind::web, view);
    m_iOSView = new BarrelKindView(Kind::iOS, view);
    m_androidView = new BarrelKindView(Kind::android, view);
    for (BarrelKindView* tile : { m_webView, m_iOSView, m_androidView }) {
        primary->addWidget(tile, 1);
        // Tiles only report the click; the controller alone decides, through select, which tile
        // shows as selected.
        tile->didSelect = [this](Kind kind) { select(kind); };
    }
    stack->addLayout(primary, 1);
    m_macOSView = new BarrelSecondaryKindView(Kind::macOS, view);
    m_macOSView->didSelect = [this](Kind kind) { select(kind); };
    stack->addWidget(m_macOSView);
    outer->addLayout(stack, 1);

    m_toolbar = new Toolbar(false, view);
    m_toolbar->submitButton()->setTitle(tr("Create"));
    connect(m_toolbar->submitButton(), &QAbstractButton::clicked, this, &CreateProjectViewController::submitButtonClicked);
    connect(m_toolbar->cancelButton(), &QAbstractButton::clicked, this, &CreateProjectViewController::cancelButtonClicked);
    outer->addWidget(m_toolbar);
    // Marks the preselected Web tile now that the tiles exist.
    updateKindViews();
    return view;
}

void CreateProjectViewController::viewDidAppear()
{
    if (isViewLoaded())
        view()->setFocus(Qt::OtherFocusReason);
}

void CreateProjectViewController::select(Kind kind)
{
    m_selectedKind = kind;
    updateKindViews();
}

void CreateProjectViewController::updateKindViews()
{
    // select can run before loadView; without tiles, only the stored kind changes.
    if (!m_webView)
        return;
    for (BarrelKindView* tile : { m_androidView, m_iOSView, m_webView })
        tile->setSelected(tile->kind() == m_selectedKind);
    m_macOSView->setSelected(m_selectedKind == Kind::macOS);
}

bool CreateProjectViewController::handleKeyDown(QKeyEvent* event)
{
    const auto arrow = CreateSheetSupport::arrow(*event);
    if (!arrow)
        return false;
    // A nullopt means the rules offer no move from this kind in this direction, and the key goes
    // on to the root view's default handling.
    const auto next = CreateSheetRules::kindAfterArrow(CreateSheetRules::Sheet::project, m_selectedKind, *arrow);
    if (!next)
        return false;
    select(*next);
    return true;
}

void CreateProjectViewController::setControlsEnabled(bool enabled)
{
    for (BarrelKindView* tile : { m_androidView, m_iOSView, m_webView })
        tile->setOptionEnabled(enabled);
    m_macOSView->setOptionEnabled(enabled);
    m_toolbar->submitButton()->setEnabled(enabled);
}

void CreateProjectViewController::submitButtonClicked()
{
    // Submitting can come before the sheet is shown, and the toolbar and tiles must exist before
    // they can be disabled.
    loadViewIfNeeded();
    // Return on a sheet that is already sending sends nothing more.
    if (m_sending)
        return;
    m_sending = true;
    m_toolbar->submitButton()->setTitle(QString());
    m_toolbar->setInProgress(true);
    setControlsEnabled(false);
    BarrelController::NewBarrel values;
    values.name = "Untitled";
    values.kind = m_selectedKind;
    values.workspace = m_source.organizationIdentifier();
    // The callback may arrive after the sheet is destroyed; the QPointer turns such an answer into
    // a no-op.
    QPointer<CreateProjectViewController> guard(this);
    m_task = barrels().createProject(values, m_sectionIdentifier,
        [guard](const std::shared_ptr<Quendle::Project>& project, const std::optional<Error>& error) {
            if (guard)
                guard->finish(project, error);
        });
    // Nobody signed in: nothing was sent and no answer will come.
    if (!m_task && m_sending)
        finish(nullptr, Error::findingFailed(QStringLiteral("signed-in user")));
}

void CreateProjectViewController::finish(const std::shared_ptr<Quendle::Project>& project, const std::optional<Error>& error)
{
    // A cancelled sheet takes no answer, not even the cancellation's.
    if (!m_sending)
        return;
    m_sending = false;
    // Dropping the task here means a later cancel has nothing left to cancel.
    m_task.reset();
    m_toolbar->submitButton()->setTitle(tr("Create"));
    m_toolbar->setInProgress(false);
    setControlsEnabled(true);
    // A missing project without an error still counts as a failure and is reported as a finding
    // failure for the created project.
    if (error || !project) {
        showErrorAlert(view()->window(), tr("Creating project failed"),
            error ? *error : Error::findingFailed(QStringLiteral("created project")), this);
        return;
    }
    // Example: a new project from the section menu is tracked with Type set to its kind's display
    // name and From set to "Project section menu". A project with no kind sends an empty Type.
    QVariantMap properties { { QStringLiteral("Type"),
        project->kind ? CreateSheetRules::displayName(*project->kind) : QString() } };
    if (m_sectionIdentifier)
        properties.insert(QStringLiteral("From"), QStringLiteral("Project section menu"));
    if (m_services.track)
        m_services.track(QStringLiteral("Created project"), properties, *project);
    else
        Tracker::trackToTargets(QStringLiteral("Created project"), properties, analyticsGroup(*project),
            { Tracker::Target::mixpanel, Tracker::Target::intercom });
    // The delegate hears of the project before dismiss, so the sheet still exists during that
    // call.
    if (m_delegate)
        m_delegate->createProjectViewController(this, project);
    dismiss();
}

void CreateProjectViewController::cancelButtonClicked()
{
    // std::exchange clears m_task before cancelling, so m_task holds nothing after this point,
    // whatever cancel does.
    if (auto task = std::exchange(m_task, nullptr))
        task->cancel();
    // Cleared so that finish drops any answer that still arrives, including the cancellation's.
    m_sending = false;
    dismiss();
}

} // namespace Moxary
