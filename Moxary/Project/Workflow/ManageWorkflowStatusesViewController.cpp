/*
 * Shows an organization's workflow statuses in a fixed-width popover that has two states: a normal
 * one, where a click on a row picks that status, and a customizing one, where rows turn into
 * editable names, colour pickers and remove buttons. reload() rebuilds every row from the
 * organization's list, the mode and m_state. Model notifications call reload() or reloadRow()
 * again. Edits reach the service through the create, update and delete calls, and each reply goes
 * through a QPointer, so a popover that is gone ignores it. Renames, recolours and deletes of a
 * status whose create has not returned are held in m_pendingEdits and sent from createReturned().
 */
#include "ManageWorkflowStatusesViewController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Organizations/WorkflowStatus+PseudoStatuses.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/ColorPicker.h>
#include <Moxary/Views/Controls/ColorPickerButton.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Tables/WorkflowStatusCell.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <Quendle/Barrel.h>
#include <Quendle/Color.h>
#include <Quendle/Organization.h>
#include <Quendle/WorkflowStatus.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace Moxary {

namespace {

// Every row, the empty-state text and the footer are laid out inside this fixed width.
constexpr int popoverWidth = 186;

// One colour object, made on the first call, is shared by every status that add() creates.
const std::shared_ptr<Quendle::Color>& defaultWorkflowStatusColor()
{
    static const auto color = std::make_shared<Quendle::Color>(Quendle::Identifier::local(), std::nullopt, std::nullopt, 254, 207, 51, 1);
    return color;
}

// All three footer buttons share this look: an accent title on a clear background that highlights
// when pressed, with 12-point title margins and a fixed height of 24.
Button* footerButton(const QString& title, const QString& name, QWidget* parent)
{
    auto* button = new Button(parent);
    button->setObjectName(name);
    button->setTitle(title);
    button->setTitleFont(systemFont(13, QFont::Medium));
    button->setTitleColor(Colors::controlAccent());
    button->setBackgroundColor(ColorRef());
    button->setHighlightedBackgroundColor(Colors::controlBackgroundColor());
    button->setTitleMarginLeft(12);
    button->setTitleMarginRight(12);
    button->setFixedHeight(24);
    // A title is never cut short: the gap at the row's left gives way first.
    button->setMinimumWidth(button->sizeHint().width());
    return button;
}

// Channels are rounded to whole numbers. Alpha is scaled from 0–1 to 0–255, so 0.5 gives
// lround(127.5) = 128. A status with no colour reads as transparent.
QColor colorOf(const Quendle::WorkflowStatus& status)
{
    if (!status.color)
        return QColor(Qt::transparent);
    return QColor(int(std::lround(status.color->red())), int(std::lround(status.color->green())),
        int(std::lround(status.color->blue())), int(std::lround(status.color->alpha() * 255)));
}

} // namespace

// Builds the list, the empty-state label and the footer, then wires the buttons and does a first
// reload. The state that shows on screen is settled by showEvent() on the first show, which
// reloads again.
ManageWorkflowStatusesViewController::ManageWorkflowStatusesViewController(
    Mode mode, WorkflowStatusContext context, QWidget* parent)
    : QWidget(parent)
    , m_mode(std::move(mode))
    , m_context(context)
{
    setObjectName(QStringLiteral("manageWorkflowStatuses"));
    setFixedWidth(popoverWidth);
    setAutoFillBackground(true);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list follows the viewport's width, and the horizontal bar stays off, so rows never
    // scroll sideways.
    m_scrollArea->setWidgetResizable(true);
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // This stretch stays last. reload() inserts rows at indices 0 to n-1 ahead of it, so the rows
    // pack at the top of the list.
    m_listLayout->addStretch(1);
    m_scrollArea->setWidget(m_list);

    auto* emptyState = makeLabel(systemFont(13), Colors::labelColor(), this);
    emptyState->setObjectName(QStringLiteral("emptyState"));
    emptyState->setWordWrap(true);
    // This label shows only while customizing with no statuses at all. It takes the list's place.
    emptyState->setPlainText(QStringLiteral("No status yet. 🤷‍♀️\n\nYou can create status by\nclicking on “Add” button"));
    emptyState->setFixedHeight(68);
    m_emptyStateLabel = emptyState;

    // All three buttons are made here. reload() shows Add and Done while customizing and Customize
    // otherwise, so only one set is ever visible.
    m_addButton = footerButton(tr("Add"), QStringLiteral("addButton"), this);
    m_doneButton = footerButton(tr("Done"), QStringLiteral("doneButton"), this);
    m_customizeButton = footerButton(tr("Customize"), QStringLiteral("customizeButton"), this);
    auto* buttons = new QHBoxLayout;
    // The buttons keep to the right, 57 points from the left edge where their titles leave room;
    // "Add" and "Done" side by side in our fonts need more, and then the gap shrinks to 12.
    buttons->setContentsMargins(12, 0, 12, 0);
    buttons->setSpacing(12);
    buttons->addSpacerItem(new QSpacerItem(57 - 12, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    buttons->addStretch(1);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_doneButton);
    buttons->addWidget(m_customizeButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 12);
    layout->setSpacing(0);
    layout->addWidget(m_scrollArea);
    // These gaps stay in the layout even when the list or the label is hidden, so the content
    // height computed in reload() counts on them.
    layout->addSpacing(24);
    auto* emptyRow = new QHBoxLayout;
    emptyRow->setContentsMargins(12, 0, 12, 0);
    emptyRow->addWidget(m_emptyStateLabel);
    layout->addLayout(emptyRow);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    connect(m_addButton, &Button::clicked, this, &ManageWorkflowStatusesViewController::add);
    connect(m_doneButton, &Button::clicked, this, &ManageWorkflowStatusesViewController::done);
    connect(m_customizeButton, &Button::clicked, this, &ManageWorkflowStatusesViewController::customize);
    observeModel();
    reload();
}

ManageWorkflowStatusesViewController::~ManageWorkflowStatusesViewController() = default;

void ManageWorkflowStatusesViewController::setStatusLimit(std::optional<int> limit)
{
    // The limit only affects whether Add is enabled and what its tooltip says, so a reload brings
    // the button up to date.
    m_limit = effectiveWorkflowStatusLimit(limit);
    reload();
}

WorkflowStatusList ManageWorkflowStatusesViewController::statuses() const
{
    // Returns a copy. It is empty both without an organization and for an organization that has
    // never had a list.
    if (!m_mode.organization || !m_mode.organization->workflowStatuses)
        return {};
    return *m_mode.organization->workflowStatuses;
}

bool ManageWorkflowStatusesViewController::mayCustomize() const
{
    if (!m_mode.organization)
        return false;
    // When no profile is found, the role stays empty and isActionPermitted decides for an unknown
    // role. Without an organization the answer is always false.
    std::optional<Quendle::BarrelMember::Role> role;
    const auto profiles = m_context.organizations.memberProfilesByOrganizationIdentifier();
    const auto found = profiles.find(m_mode.organization->identifier);
    if (found != profiles.end() && found->second)
        role = found->second->role;
    return isActionPermitted(MemberAction::manageWorkflowStatuses, role);
}

void ManageWorkflowStatusesViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show picks the state. Later shows keep whatever state the user left.
    if (m_hasAppeared)
        return;
    m_hasAppeared = true;
    // In assign mode with no statuses yet, the popover opens straight into customizing so that Add
    // is at hand.
    m_state = m_mode.kind == WorkflowStatusesMode::assign && statuses().empty() ? WorkflowStatusesState::customizing
                                                                                 : WorkflowStatusesState::normal;
    reload();
}

QList<WorkflowStatusCell*> ManageWorkflowStatusesViewController::cells() const
{
    // reload() detaches old rows before creating new ones in m_rows order. Because of that,
    // positions in this list match indices into m_rows, which pick() and eventFilter() rely on.
    return m_list->findChildren<WorkflowStatusCell*>(QString(), Qt::FindDirectChildrenOnly);
}

WorkflowStatusCell* ManageWorkflowStatusesViewController::cell(const Quendle::WorkflowStatus* status) const
{
    // Matches on the object's address, not its identifier. A status with no current row gives
    // nullptr.
    for (WorkflowStatusCell* candidate : cells()) {
        if (candidate->workflowStatus().get() == status)
            return candidate;
    }
    return nullptr;
}

void ManageWorkflowStatusesViewController::reload()
{
    // Set for the whole rebuild. While it is set, rename() drops a taken name without raising its
    // alert.
    m_isReloading = true;
    const WorkflowStatusList all = statuses();
    const bool customizing = m_state == WorkflowStatusesState::customizing;
    const bool showsEmptyState = customizing && all.empty();
    m_addButton->setVisible(customizing);
    m_doneButton->setVisible(customizing);
    m_customizeButton->setVisible(!customizing);
    m_scrollArea->setVisible(!showsEmptyState);
    m_emptyStateLabel->setVisible(showsEmptyState);
    // Customizing keeps the vertical bar off.
    m_scrollArea->setVerticalScrollBarPolicy(customizing ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);

    const auto limitTip = workflowStatusLimitToolTip(all.size(), m_limit);
    // A tooltip here means the limit is reached: Add is disabled and the tooltip explains why. No
    // tooltip clears the old one.
    m_addButton->setEnabled(!limitTip);
    m_addButton->setToolTip(limitTip.value_or(QString()));
    const bool permitted = mayCustomize();
    m_customizeButton->setEnabled(permitted);
    std::optional<Quendle::BarrelMember::Role> role;
    // The role is looked up again only when customizing is refused, to choose the message that
    // explains the refusal.
    if (!permitted) {
        const auto profiles = m_context.organizations.memberProfilesByOrganizationIdentifier();
        if (m_mode.organization) {
            const auto found = profiles.find(m_mode.organization->identifier);
            if (found != profiles.end() && found->second)
                role = found->second->role;
        }
    }
    const auto restriction = permitted ? std::nullopt : roleRestrictionMessage(MemberAction::manageWorkflowStatuses, role);
    m_customizeButton->setToolTip(restriction ? restriction->arg(QStringLiteral("customize statuses.")) : QString());

    const bool projectHasStatus = m_mode.barrel && m_mode.barrel->workflowStatus;
    // The rows can differ from the organization's list. Pseudo statuses may be added, depending on
    // the mode, the state, whether counts exist and whether the project has a status.
    m_rows = workflowStatusRows(m_mode.kind, m_state, all, !m_mode.countsByIdentifier.empty(), projectHasStatus);
    // Rows are rebuilt rather than reused: a row keeps its status object for good.
    // A row may be the one whose key press led here: it goes once the event is done.
    for (WorkflowStatusCell* old : cells()) {
        old->hide();
        m_listLayout->removeWidget(old);
        // Reparenting at once takes the row out of cells() and cell(), so later lookups see only
        // the new rows, even though the object lives until the event loop deletes it.
        old->setParent(nullptr);
        old->deleteLater();
    }
    int index = 0;
    for (const auto& status : m_rows) {
        auto* row = new WorkflowStatusCell(status, m_list);
        row->setFixedHeight(workflowStatusRowHeight);
        configureCell(row, status);
        // Inserting by index keeps the rows in m_rows order, ahead of the trailing stretch.
        m_listLayout->insertWidget(index++, row);
    }
    // Both heights depend only on the number of rows and the empty state. The widget's fixed
    // height follows them, so the popover grows or shrinks with the list.
    m_contentHeight = workflowStatusContentHeight(m_rows.size(), showsEmptyState);
    m_scrollArea->setFixedHeight(workflowStatusTableHeight(m_rows.size()));
    setFixedHeight(m_contentHeight);
    m_isReloading = false;
}

void ManageWorkflowStatusesViewController::configureCell(WorkflowStatusCell* row, const std::shared_ptr<Quendle::WorkflowStatus>& status)
{
    const bool customizing = m_state == WorkflowStatusesState::customizing;
    const Quendle::WorkflowStatus* raw = status.get();
    row->nameTextField()->setText(QString::fromStdString(status->name));
    // A name can be edited only while customizing, and never for a pseudo status. Outside
    // customizing the field cannot take focus, so a click falls through to the row.
    row->nameTextField()->setReadOnly(!customizing || isPseudoWorkflowStatus(raw));
    row->nameTextField()->setFocusPolicy(customizing ? Qt::ClickFocus : Qt::NoFocus);
    // The controller watches each name field for Escape and Tab.
    row->nameTextField()->installEventFilter(this);
    row->setEditing(customizing);
    row->removeButton()->setVisible(customizing);
    // Counts appear only in filter mode. A status with no entry in the counts map shows a blank
    // count.
    if (m_mode.kind == WorkflowStatusesMode::filter && !isPseudoWorkflowStatus(raw)) {
        const auto count = m_mode.countsByIdentifier.find(status->identifier.rawValue);
        row->countTextField()->setPlainText(count == m_mode.countsByIdentifier.end() ? QString() : QString::number(count->second));
    }
    // In filter mode the current status is the active filter. Otherwise it is the project's own
    // status, or none without a project.
    const auto& current = m_mode.kind == WorkflowStatusesMode::filter ? m_mode.currentWorkflowStatus
                                                                      : (m_mode.barrel ? m_mode.barrel->workflowStatus : nullptr);
    // The match is by identifier, so a different object for the same status still marks its row.
    const bool isCurrent = current && current->identifier == status->identifier;
    row->setClicked(isCurrent && !customizing);
    row->colorPicker()->setSelectedColor(ColorRef(colorOf(*status)));
    row->colorPicker()->setEnabled(customizing && canChangeColor(raw));
    // The row's own swatch is made before it knows a colour; this one shows the status's, under
    // the palette that changes it.
    if (status->color) {
        auto* swatch = new ColorPickerButton(ColorRef(colorOf(*status)), std::nullopt, 2, row);
        swatch->setObjectName(QStringLiteral("statusSwatch"));
        // The swatch lets the mouse through and sits under the picker, so the picker still
        // receives clicks.
        swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The swatch takes the built-in button's place once that button is laid out, meaning a
        // valid geometry away from the left edge. Otherwise it is a 20×20 square 8 in from the
        // left, centred vertically: y = (row height − 20) / 2.
        swatch->setGeometry(row->colorPickerButton()->geometry().isValid() && row->colorPickerButton()->x() > 0
                ? row->colorPickerButton()->geometry()
                : QRect(8, (workflowStatusRowHeight - 20) / 2, 20, 20));
        swatch->stackUnder(row->colorPicker());
        row->colorPickerButton()->hide();
    }
    // Only outside customizing does a row take mouse releases, through eventFilter(), to pick its
    // status.
    if (!customizing)
        row->installEventFilter(this);

    // The handlers hold the status weakly, so a connection never keeps a status alive. The field's
    // parent is the row, as eventFilter() also relies on. A read-only field sends nothing on.
    connect(row->nameTextField(), &FocusTextField::editingFinished, this, [this, weak = std::weak_ptr(status), row] {
        const auto held = weak.lock();
        if (held && !row->nameTextField()->isReadOnly())
            rename(held, row->nameTextField()->text());
    });
    connect(row->colorPicker(), &ColorPicker::colorSelected, this, [this, weak = std::weak_ptr(status)](const ColorRef& color) {
        if (const auto held = weak.lock())
            recolor(held, color.resolve());
    });
    connect(row->removeButton(), &Button::clicked, this, [this, weak = std::weak_ptr(status)] {
        if (const auto held = weak.lock())
            remove(held);
    });
}

// Updates one row in place after a single status changes, without rebuilding the list.
void ManageWorkflowStatusesViewController::reloadRow(const Quendle::WorkflowStatus* status)
{
    WorkflowStatusCell* row = cell(status);
    if (!row)
        return;
    // The row is touched only when the status is among the current rows.
    for (const auto& candidate : m_rows) {
        if (candidate.get() == status) {
            // The text is not overwritten while the user is typing in the field, so their edit
            // survives a change that arrives meanwhile.
            if (!row->nameTextField()->isEditing())
                row->nameTextField()->setText(QString::fromStdString(status->name));
            row->colorPicker()->setSelectedColor(ColorRef(colorOf(*status)));
            // A swatch exists only for a row that was built with a colour. It is rebuilt with the
            // new colour at the same place and layer. A row without one only has its picker's
            // selection updated.
            if (auto* swatch = row->findChild<ColorPickerButton*>(QStringLiteral("statusSwatch"))) {
                const QRect place = swatch->geometry();
                delete swatch;
                auto* fresh = new ColorPickerButton(ColorRef(colorOf(*status)), std::nullopt, 2, row);
                fresh->setObjectName(QStringLiteral("statusSwatch"));
                fresh->setAttribute(Qt::WA_TransparentForMouseEvents);
                fresh->setGeometry(place);
                fresh->stackUnder(row->colorPicker());
                fresh->show();
            }
        }
    }
}

bool ManageWorkflowStatusesViewController::eventFilter(QObject* watched, QEvent* event)
{
    // A release on a row in the normal state picks it and consumes the event.
    if (event->type() == QEvent::MouseButtonRelease && m_state == WorkflowStatusesState::normal) {
        if (auto* row = qobject_cast<WorkflowStatusCell*>(watched)) {
            pick(static_cast<int>(cells().indexOf(row)));
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        // Only key presses in a name field that sits directly on a row are handled. The status is
        // found by address among the current rows.
        auto* field = qobject_cast<FocusTextField*>(watched);
        auto* row = field ? qobject_cast<WorkflowStatusCell*>(field->parentWidget()) : nullptr;
        if (row) {
            const auto key = static_cast<QKeyEvent*>(event)->key();
            std::shared_ptr<Quendle::WorkflowStatus> status;
            for (const auto& candidate : m_rows) {
                if (candidate.get() == row->workflowStatus().get())
                    status = candidate;
            }
            // Escape puts back the stored name. For a status just made by Add, Escape also deletes
            // it.
            if (key == Qt::Key_Escape && status) {
                cancelEditing(status);
                return true;
            }
            if (key == Qt::Key_Tab && status) {
                // The index is taken before rename(), which may lead to a reload that replaces the
                // rows.
                const int index = static_cast<int>(cells().indexOf(row));
                rename(status, field->text());
                // Tab commits the typed name and moves to the next row's name. On the last row the
                // index is past the end, so the focus leaves the list.
                focusName(index + 1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ManageWorkflowStatusesViewController::focusName(int row)
{
    const auto all = cells();
    // An index in range scrolls the row into view, focuses its name and selects it all, so typing
    // replaces the name. An index out of range, such as −1 from add() with no rows or n after Tab
    // on the last row, hands the focus to the scroll area, which ends any edit.
    if (row >= 0 && row < all.size()) {
        m_scrollArea->ensureWidgetVisible(all[row]);
        all[row]->nameTextField()->setFocus(Qt::TabFocusReason);
        all[row]->nameTextField()->selectAll();
    } else {
        m_scrollArea->setFocus(Qt::OtherFocusReason);
    }
}

void ManageWorkflowStatusesViewController::pick(int row)
{
    // Ignored while customizing and for indices outside m_rows. A pick emits the status first and
    // then asks for the popover to close.
    if (m_state != WorkflowStatusesState::normal || row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    const auto status = m_rows[static_cast<size_t>(row)];
    Q_EMIT statusSelected(status);
    Q_EMIT closeRequested();
}

void ManageWorkflowStatusesViewController::customize()
{
    // Permission is checked here again, not only through the button's enabled state.
    if (!mayCustomize())
        return;
    m_state = WorkflowStatusesState::customizing;
    reload();
}

void ManageWorkflowStatusesViewController::done()
{
    // When customizing leaves no statuses, Done closes the popover instead of going back to an
    // empty normal list.
    if (m_emptyStateLabel->isVisible() || (m_state == WorkflowStatusesState::customizing && statuses().empty())) {
        Q_EMIT closeRequested();
        return;
    }
    m_state = WorkflowStatusesState::normal;
    reload();
}

void ManageWorkflowStatusesViewController::add()
{
    const auto organization = m_mode.organization;
    if (!organization || m_state != WorkflowStatusesState::customizing)
        return;
    const WorkflowStatusList all = statuses();
    // At the limit, Add does nothing even if it is triggered while disabled.
    if (workflowStatusLimitToolTip(all.size(), m_limit))
        return;
    std::vector<std::string> names;
    for (const auto& status : all) {
        if (status)
            names.push_back(status->name);
    }
    // The new name is chosen against the existing names, and every new status starts with the
    // shared default colour.
    auto status = std::make_shared<Quendle::WorkflowStatus>(Quendle::Identifier::local(), newWorkflowStatusName(names), defaultWorkflowStatusColor());
    // Remembered so that Escape on this status's name, through cancelEditing(), deletes it again.
    m_newWorkflowStatus = status;
    // A workspace that never had statuses has no list yet; the new one starts it.
    if (!organization->workflowStatuses)
        organization->workflowStatuses.emplace();
    WorkflowStatusContext context = m_context;
    context.replyContext = this;
    // The reply checks the QPointer, so a reply that arrives after the popover is destroyed is
    // dropped.
    QPointer<ManageWorkflowStatusesViewController> self(this);
    createWorkflowStatus(organization, status, context, [self, status](const std::optional<Error>& error) {
        if (self)
            self->createReturned(status, error);
    });
    // Reloads only when the create has not already put the status into a row.
    if (!cell(status.get()))
        reload();
    // The last row's name gets the focus, selected, so it can be typed over at once.
    focusName(static_cast<int>(m_rows.size()) - 1);
}

void ManageWorkflowStatusesViewController::createReturned(const std::shared_ptr<Quendle::WorkflowStatus>& status, const std::optional<Error>& error)
{
    // On failure, edits held for the status are dropped and it stops counting as the newly added
    // one before the alert shows.
    if (error) {
        m_pendingEdits.discard(*status);
        if (m_newWorkflowStatus == status)
            m_newWorkflowStatus.reset();
        showErrorAlert(window(), tr("Creating status failed"), *error, this);
        return;
    }
    track(QStringLiteral("Created status"), *status);
    // What the user did to the status while it waited for its identifier goes out now.
    const auto edits = m_pendingEdits.take(*status);
    // A delete made while waiting wins over everything else, so no name or colour is sent for that
    // status.
    if (edits.isDeleted) {
        deleteStatus(status);
        return;
    }
    if (edits.name)
        sendName(status, *edits.name);
    if (edits.color)
        sendColor(status, edits.color);
}

void ManageWorkflowStatusesViewController::rename(const std::shared_ptr<Quendle::WorkflowStatus>& status, const QString& typedName)
{
    if (!status || !m_mode.organization || isPseudoWorkflowStatus(status.get()))
        return;
    // The typed text is trimmed first, so "  Done " becomes "Done". An empty or unchanged name
    // only puts the stored name back in the field.
    const std::string name = typedName.trimmed().toStdString();
    if (name.empty() || name == status->name) {
        if (WorkflowStatusCell* row = cell(status.get()))
            row->nameTextField()->setText(QString::fromStdString(status->name));
        return;
    }
    // A name another status already has raises an alert. After OK, the field shows the stored name
    // again, looked up weakly in case the status is gone.
    if (isTakenWorkflowStatusName(statuses(), status.get(), name)) {
        if (m_isReloading)
            return;
        Dialogs::Alert alert;
        alert.messageText = QStringLiteral("“") + QString::fromStdString(name) + QStringLiteral("” already exists");
        alert.informativeText = tr("Please enter another name for this status.");
        alert.buttonTitles = { tr("OK") };
        Dialogs::shared().showAlert(window(), alert, this, [this, weak = std::weak_ptr(status)](int) {
            const auto held = weak.lock();
            if (WorkflowStatusCell* row = held ? cell(held.get()) : nullptr)
                row->nameTextField()->setText(QString::fromStdString(held->name));
        });
        return;
    }
    // A status whose create has not returned is renamed through the overload without a reply. The
    // name is also held so that createReturned() sends it.
    if (PendingWorkflowStatusEdits::isPending(*status)) {
        m_pendingEdits.rename(*status, name);
        updateWorkflowStatus(*m_mode.organization, *status, name, m_context);
        return;
    }
    sendName(status, name);
}

void ManageWorkflowStatusesViewController::sendName(const std::shared_ptr<Quendle::WorkflowStatus>& status, const std::string& name)
{
    // The old name is taken before the update so the tracking event can report what the name was
    // changed from.
    const std::string oldName = status->name;
    WorkflowStatusContext context = m_context;
    context.replyContext = this;
    QPointer<ManageWorkflowStatusesViewController> self(this);
    updateWorkflowStatus(m_mode.organization, status, name, context, [self, status, oldName](const std::optional<Error>& error) {
        if (!self)
            return;
        if (error)
            showErrorAlert(self->window(), tr("Changing status name failed"), *error, self);
        else
            self->track(QStringLiteral("Changed status name"), *status, { { QStringLiteral("From Name"), QString::fromStdString(oldName) } });
    });
}

bool ManageWorkflowStatusesViewController::canChangeColor(const Quendle::WorkflowStatus* status) const
{
    // Colours follow the same permission as customizing, and pseudo statuses keep theirs.
    return mayCustomize() && status && !isPseudoWorkflowStatus(status);
}

void ManageWorkflowStatusesViewController::recolor(const std::shared_ptr<Quendle::WorkflowStatus>& status, const QColor& picked)
{
    if (!m_mode.organization || !canChangeColor(status.get()))
        return;
    // Picked channels are 0–1 values scaled to 0–255 and rounded, with alpha left at 0–1. This
    // mirrors colorOf(): redF 0.5 gives round(127.5) = 128.
    auto color = std::make_shared<Quendle::Color>(Quendle::Identifier::local(), std::nullopt, std::nullopt,
        std::round(picked.redF() * 255), std::round(picked.greenF() * 255), std::round(picked.blueF() * 255), picked.alphaF());
    // As with renames, a status still being created gets the change without a reply. The colour is
    // held for createReturned().
    if (PendingWorkflowStatusEdits::isPending(*status)) {
        m_pendingEdits.recolor(*status, color);
        updateWorkflowStatus(*m_mode.organization, *status, color, m_context);
        return;
    }
    sendColor(status, color);
}

void ManageWorkflowStatusesViewController::sendColor(const std::shared_ptr<Quendle::WorkflowStatus>& status, const std::shared_ptr<Quendle::Color>& color)
{
    // The old colour is taken before the update, for the "From Color" property of the tracking
    // event.
    const QColor old = status->color ? colorOf(*status) : QColor();
    WorkflowStatusContext context = m_context;
    context.replyContext = this;
    QPointer<ManageWorkflowStatusesViewController> self(this);
    updateWorkflowStatus(m_mode.organization, status, color, context, [self, status, old](const std::optional<Error>& error) {
        if (!self)
            return;
        if (error)
            showErrorAlert(self->window(), tr("Changing status color failed"), *error, self);
        else
            self->track(QStringLiteral("Changed status color"), *status, { { QStringLiteral("From Color"), old.name(QColor::HexRgb) } });
    });
}

void ManageWorkflowStatusesViewController::remove(const std::shared_ptr<Quendle::WorkflowStatus>& status)
{
    // Pseudo statuses are never removed.
    if (!status || isPseudoWorkflowStatus(status.get()))
        return;
    const auto count = m_mode.countsByIdentifier.find(status->identifier.rawValue);
    // The question depends on how many items carry the status. When there is no question, the
    // status is deleted without asking.
    const auto question = workflowStatusDeletionQuestion(
        count == m_mode.countsByIdentifier.end() ? std::nullopt : std::optional<int>(count->second));
    if (!question) {
        deleteStatus(status);
        return;
    }
    Dialogs::Alert alert;
    alert.messageText = tr("Delete status?");
    alert.informativeText = *question;
    alert.buttonTitles = { tr("Delete"), tr("Cancel") };
    Dialogs::shared().showAlert(window(), alert, this, [this, status](int button) {
        // Button 0 is "Delete". Any other answer leaves the status in place.
        if (button == 0)
            deleteStatus(status);
    });
}

void ManageWorkflowStatusesViewController::cancelEditing(const std::shared_ptr<Quendle::WorkflowStatus>& status)
{
    // The field gets the stored name back first, so that losing the focus changes nothing.
    if (WorkflowStatusCell* row = status ? cell(status.get()) : nullptr)
        row->nameTextField()->setText(QString::fromStdString(status->name));
    // Only the status Add just made is deleted on cancel. Any other status only gets its name
    // back.
    if (status && status == m_newWorkflowStatus) {
        m_newWorkflowStatus.reset();
        deleteStatus(status);
    }
    // Moving the focus to the list ends the edit in the name field.
    m_scrollArea->setFocus(Qt::OtherFocusReason);
}

void ManageWorkflowStatusesViewController::deleteStatus(const std::shared_ptr<Quendle::WorkflowStatus>& status)
{
    if (!m_mode.organization)
        return;
    // The service cannot delete what it has not made yet: the delete waits for the create.
    if (PendingWorkflowStatusEdits::isPending(*status)) {
        // The delete is recorded, and createReturned() carries it out once the identifier arrives.
        m_pendingEdits.remove(*status);
        return;
    }
    WorkflowStatusContext context = m_context;
    context.replyContext = this;
    QPointer<ManageWorkflowStatusesViewController> self(this);
    deleteWorkflowStatus(m_mode.organization, status, context, [self, status](const std::optional<Error>& error) {
        if (!self)
            return;
        if (error)
            showErrorAlert(self->window(), tr("Deleting status failed"), *error, self);
        else
            self->track(QStringLiteral("Removed status"), *status);
    });
}

void ManageWorkflowStatusesViewController::track(const QString& event, const Quendle::WorkflowStatus& status, const QVariantMap& extra)
{
    QVariantMap properties = trackerProperties(status);
    // Extra properties replace base properties that have the same key.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        properties.insert(it.key(), it.value());
    std::optional<Tracker::GroupSource> source;
    // Filter mode with an organization reports the organization as the source. Otherwise a project
    // reports the project, and with neither there is no source.
    if (m_mode.kind == WorkflowStatusesMode::filter && m_mode.organization)
        source = Tracker::GroupSource { Tracker::GroupSource::Kind::organization, QString::fromStdString(m_mode.organization->identifier.rawValue), std::nullopt, std::nullopt };
    else if (m_mode.barrel)
        source = Tracker::GroupSource { Tracker::GroupSource::Kind::project, QString::fromStdString(m_mode.barrel->identifier.rawValue), std::nullopt, std::nullopt };
    Tracker::track(event, properties, source);
}

void ManageWorkflowStatusesViewController::observeModel()
{
    m_observers = std::make_unique<NotificationObserverCollection>(m_context.center);
    if (m_mode.organization) {
        // List changes are observed only for this popover's organization.
        m_observers->addObservers({ workflowStatusesDidChangeNotification }, m_mode.organization.get(), this,
            [this](const Notification& notification) { statusesChanged(notification); });
    }
    // Single-status changes are taken from any sender. reloadRow() ignores statuses that have no
    // row.
    m_observers->addObservers({ workflowStatusDidChangeNotification }, nullptr, this,
        [this](const Notification& notification) { reloadRow(static_cast<const Quendle::WorkflowStatus*>(notification.object)); });
}

void ManageWorkflowStatusesViewController::statusesChanged(const Notification& notification)
{
    // Anything but a removal simply rebuilds the list.
    if (ModelChangeNotification::changeType(notification) != ChangeType::remove) {
        reload();
        return;
    }
    const auto* removed = static_cast<const Quendle::WorkflowStatus*>(
        notification.userInfo.value(QString::fromLatin1(ModelChangeNotification::childKey)).value<const void*>());
    // When the removed status is the active filter, the filter falls back to the "all" pseudo
    // status and the popover closes. The match is by identifier.
    if (m_mode.kind == WorkflowStatusesMode::filter && removed && m_mode.currentWorkflowStatus
        && m_mode.currentWorkflowStatus->identifier == removed->identifier) {
        Q_EMIT statusSelected(allWorkflowStatus());
        Q_EMIT closeRequested();
        return;
    }
    // In assign mode, an emptied list switches to customizing so that the empty state and Add
    // show.
    if (m_mode.kind == WorkflowStatusesMode::assign && statuses().empty())
        m_state = WorkflowStatusesState::customizing;
    reload();
}

} // namespace Moxary
