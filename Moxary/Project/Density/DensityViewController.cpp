/*
 * Builds the density page as a fixed-size widget with the density choices stacked over a toolbar,
 * and runs one density change at a time through the barrel controller. submit marks the page busy
 * and swaps the submit title for the toolbar's progress before it starts the change. finish runs
 * from the change's callback, or directly when no task was started. It restores the button and
 * then either shows an error alert, or records the analytics event and emits popRequested followed
 * by densityUpdated. cancel stops any running task and asks the window to close. The guide button
 * exists only when densityGuideAddress gives an address for the barrel's kind.
 */
#include "DensityViewController.h"

#include "DensitySelectionViewController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Foundation/CancelableTask.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Toolbar.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <QUrl>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// Builds the analytics group for the barrel. It is styleguide when the class kind's singular name
// is "styleguide" and project for anything else, and the last two fields stay empty.
std::optional<Tracker::GroupSource> groupSource(const Quendle::Barrel& barrel)
{
    const bool isStyleguide = classKind(barrel).singularName() == QStringLiteral("styleguide");
    return Tracker::GroupSource { isStyleguide ? Tracker::GroupSource::Kind::styleguide : Tracker::GroupSource::Kind::project,
        QString::fromStdString(barrel.identifier.rawValue), std::nullopt, std::nullopt };
}

} // namespace

DensityViewController::DensityViewController(std::shared_ptr<Quendle::Barrel> barrel,
    std::optional<DensitySourceApplication> source, BarrelController& barrels, QWidget* parent)
    : QWidget(parent)
    , m_barrel(std::move(barrel))
    , m_barrels(barrels)
{
    setObjectName(QStringLiteral("densityStep"));
    setWindowTitle(tr("Select density"));
    setFixedSize(540, 410);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colors::backgroundColor().resolve());
    setPalette(palette);

    // The selection works on the same shared barrel. Its chosen scale is what submit sends.
    m_selection = new DensitySelectionViewController(m_barrel, source, this);
    m_toolbar = new Toolbar(false, this);
    m_toolbar->submitButton()->setTitle(tr("Change"));
    // The button is created only when an address exists, so guideButton() stays null otherwise. A
    // page without a barrel asks with no kind.
    if (densityGuideAddress(m_barrel ? m_barrel->kind : std::nullopt)) {
        m_guideButton = new Button;
        m_guideButton->setObjectName(QStringLiteral("guideButton"));
        m_guideButton->setImage(QStringLiteral("icLifesaver"));
        m_guideButton->setTitle(tr("Need help?"));
        m_guideButton->setTitleColor(Colors::secondaryLabelColor());
        m_guideButton->setDrawsBackground(false);
        m_guideButton->setDrawsBackgroundWhenHighlighted(false);
        m_toolbar->setInfoView(m_guideButton);
        connect(m_guideButton, &Button::clicked, this, &DensityViewController::openGuide);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch factor 1 gives the selection all the height the toolbar leaves free.
    layout->addWidget(m_selection, 1);
    layout->addWidget(m_toolbar);
    connect(m_toolbar->submitButton(), &Button::clicked, this, &DensityViewController::submit);
    connect(m_toolbar->cancelButton(), &Button::clicked, this, &DensityViewController::cancel);
}

DensityViewController::~DensityViewController() = default;

void DensityViewController::submit()
{
    // A second click while a change runs does nothing, and neither does a click on a page without
    // a barrel. Only finish clears m_isUpdating.
    if (m_isUpdating || !m_barrel)
        return;
    m_isUpdating = true;
    Button* submit = m_toolbar->submitButton();
    // The title is kept because it is blanked while the spinner shows. finish puts it back.
    m_submitTitle = submit->title();
    m_toolbar->setInProgress(true);
    submit->setTitle(QString());
    submit->setEnabled(false);
    // The guard makes a callback that arrives after the page is gone do nothing.
    QPointer<DensityViewController> self(this);
    // If the callback runs before changeDensityScale returns, finish has already cleared
    // m_isUpdating. The check below then does not finish a second time.
    m_task = m_barrels.changeDensityScale(m_barrel, m_selection->selectedDensityScale(), [self](const std::optional<Error>& error) {
        if (self)
            self->finish(error);
    });
    // No request goes out for a barrel that is not loaded, and no answer would ever come: say so
    // now instead of spinning until Cancel.
    if (!m_task && m_isUpdating)
        finish(Error::findingFailed(classKind(*m_barrel).singularName()));
}

void DensityViewController::finish(const std::optional<Error>& error)
{
    // Dropping the task first means a later cancel finds nothing to stop.
    m_task.reset();
    m_isUpdating = false;
    m_toolbar->setInProgress(false);
    m_toolbar->submitButton()->setTitle(m_submitTitle);
    m_toolbar->submitButton()->setEnabled(true);
    // On failure the page stays, with the button usable again, so the user can retry or cancel.
    if (error) {
        showErrorAlert(window(), densityChangeFailureTitle(*m_barrel), *error, this);
        return;
    }
    Tracker::track(QStringLiteral("Set density while exporting"), {}, groupSource(*m_barrel));
    // The barrel is copied and the page guarded because a slot of popRequested can delete the
    // page. densityUpdated then goes out only while the page still exists, and it carries the
    // copy.
    const auto barrel = m_barrel;
    QPointer<DensityViewController> self(this);
    Q_EMIT popRequested();
    if (self)
        Q_EMIT densityUpdated(barrel);
}

void DensityViewController::cancel()
{
    // A running change is cancelled before the page asks to close. With no task, only the close is
    // requested.
    if (m_task)
        m_task->cancel();
    m_task.reset();
    Q_EMIT closeRequested();
}

void DensityViewController::openGuide()
{
    // The address is looked up again on each click, so nothing opens when the kind gives none.
    if (const auto address = densityGuideAddress(m_barrel ? m_barrel->kind : std::nullopt))
        LinkPolicy::open(QUrl(*address));
}

} // namespace Moxary
