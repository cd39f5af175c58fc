/*
 * A fixed-size sheet that puts a density selection above a toolbar and, on "Change", asks the
 * barrel controller to apply the selected scale to the barrel. It requests its own dismissal right
 * after sending the request, so the completion may run after the sheet is gone. The completion
 * therefore reports a failure against the window that held the sheet and sends the analytics event
 * only while the sheet still exists.
 */
#include "ChangeDensityViewController.h"

#include "DensitySelectionViewController.h"
#include "DensityTexts.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Toolbar.h>

#include <QPointer>
#include <QVBoxLayout>

namespace Moxary {

ChangeDensityViewController::ChangeDensityViewController(
    std::shared_ptr<Quendle::Barrel> barrel, BarrelController& barrels, QWidget* parent)
    : QWidget(parent)
    , m_barrel(std::move(barrel))
    , m_barrels(barrels)
{
    setObjectName(QStringLiteral("changeDensity"));
    setFixedSize(540, 370);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colors::sheetBackgroundColor().resolve());
    setPalette(palette);
    // No source application is given, so the explanation ends with the generic closing phrase and
    // the pictures draw no logo.
    m_selection = new DensitySelectionViewController(m_barrel, std::nullopt, this);
    m_toolbar = new Toolbar(false, this);
    m_toolbar->submitButton()->setTitle(tr("Change"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_selection, 1);
    layout->addWidget(m_toolbar);
    connect(m_toolbar->submitButton(), &Button::clicked, this, &ChangeDensityViewController::submit);
    connect(m_toolbar->cancelButton(), &Button::clicked, this, &ChangeDensityViewController::dismissRequested);
}

void ChangeDensityViewController::submit()
{
    // Without a barrel there is nothing to change, and the sheet stays open.
    if (!m_barrel)
        return;
    const auto barrel = m_barrel;
    const QString title = densityChangeFailureTitle(*barrel);
    QWidget* window = this->window();
    // When the sheet is its own top-level window, the alert gets no parent because that window is
    // about to be dismissed; otherwise the QPointer turns null if the holding window is destroyed
    // meanwhile.
    QPointer<QWidget> heldWindow(window == this ? nullptr : window);
    QPointer<ChangeDensityViewController> self(this);
    m_barrels.changeDensityScale(barrel, m_selection->selectedDensityScale(), [self, barrel, title, heldWindow](const std::optional<Error>& error) {
        if (error) {
            showErrorAlert(heldWindow, title, *error);
            return;
        }
        // The sheet has usually closed by now; the event is only sent while it still exists.
        if (self)
            Tracker::track(QStringLiteral("Changed density"), { { QStringLiteral("Type"), densityPlatformName(barrel->kind) } },
                Tracker::GroupSource { classKind(*barrel).singularName() == QStringLiteral("styleguide") ? Tracker::GroupSource::Kind::styleguide
                                                                                                        : Tracker::GroupSource::Kind::project,
                    QString::fromStdString(barrel->identifier.rawValue), std::nullopt, std::nullopt });
    });
    Q_EMIT dismissRequested();
}

} // namespace Moxary
