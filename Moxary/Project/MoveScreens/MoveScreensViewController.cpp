/*
 * Shows the move-screens popover as a fixed-size scrolling list of rows and carries out the move
 * to the row the user confirms. The constructor builds the candidate groups once. reloadCellTypes
 * rebuilds the row list while keeping the selection, and rebuildRows replaces the row widgets to
 * match. A click, Return or Space on an electable row asks for confirmation; after Move, m_elected
 * marks the chosen row, which then shows a spinner and blocks further choices. runMove creates a
 * project or sets the target's density when needed, and transfer moves the section or screens,
 * refreshes the target and emits the dismiss and route signals. Failures go through fail or
 * failWith, which dismiss the popover and show an alert.
 */
#include "MoveScreensViewController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/Project+Additions.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Organizations/Project+SectionActions.h>
#include <Moxary/Controllers/Screens/Project+ScreenActions.h>
#include <Moxary/Foundation/AttributedString.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/ProgressIndicator.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// A row that reports a click and the pointer coming over it; information and header rows never do.
class MoveScreensRowView : public QWidget
{
public:
    MoveScreensRowView(std::function<void()> clicked, std::function<void()> hovered, QWidget* parent)
        : QWidget(parent)
        , m_clicked(std::move(clicked))
        , m_hovered(std::move(hovered))
    {
        setAttribute(Qt::WA_Hover, static_cast<bool>(m_hovered));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The click fires on release and only while the pointer is still inside the row, so a
        // press dragged off the row is dropped.
        if (event->button() == Qt::LeftButton && m_clicked && rect().contains(event->position().toPoint()))
            m_clicked();
    }
    // Moving the pointer onto an electable row selects it, just as the arrow keys do.
    void enterEvent(QEnterEvent* event) override
    {
        QWidget::enterEvent(event);
        if (m_hovered)
            m_hovered();
    }

private:
    std::function<void()> m_clicked;
    std::function<void()> m_hovered;
};

// Turns on background painting with the color as the window role. updateRowSelection uses it for
// the accent and for the project-row shading.
void fill(QWidget* widget, const ColorRef& color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color.resolve());
    widget->setPalette(palette);
}

} // namespace

MoveScreensViewController::MoveScreensViewController(std::shared_ptr<Quendle::Project> sourceProject,
    std::vector<std::shared_ptr<Quendle::Screen>> screens, const MoveScreensCandidates& candidates, BarrelController& barrels,
    QWidget* parent)
    : QWidget(parent)
    , m_sourceProject(std::move(sourceProject))
    , m_screens(std::move(screens))
    , m_candidates(candidates)
    , m_barrels(barrels)
{
    setObjectName(QStringLiteral("moveScreens"));
    setFocusPolicy(Qt::StrongFocus);
    // The groups are built once here from the candidates given. Later reloads reuse them, and
    // without a source project there are no groups and no rows.
    if (m_sourceProject)
        m_groups = moveScreensGroups(*m_sourceProject, m_candidates);
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    m_rowsLayout = new QVBoxLayout(list);
    // The 12-pixel bottom margin matches the 12 that moveScreensPopoverHeight adds to the rows.
    m_rowsLayout->setContentsMargins(0, 0, 0, 12);
    m_rowsLayout->setSpacing(0);
    // The trailing stretch keeps the rows packed at the top. rebuildRows inserts the rows before
    // it by index.
    m_rowsLayout->addStretch(1);
    scrollArea->setWidget(list);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea);
    reloadCellTypes();
    // The height is fixed once, from the first rows. A reload that only marks the chosen row keeps
    // the same row count.
    setFixedSize(320, moveScreensPopoverHeight(m_cellTypes));
}

MoveScreensViewController::~MoveScreensViewController() = default;

// Every error other than unknownProjectKind gets the density text.
QString MoveScreensViewController::moveErrorText(MoveError error)
{
    return error == MoveError::unknownProjectKind ? QStringLiteral("Project type isn't recognized. Please update your app and try again.")
                                                  : QStringLiteral("Project density isn't available. Please select a density and try again.");
}

void MoveScreensViewController::reloadCellTypes()
{
    if (!m_sourceProject)
        return;
    auto rows = moveScreensCellTypes(*m_sourceProject, m_groups, m_candidates.workspaces.value_or(std::vector<MoveScreensCandidates::Workspace> {}),
        static_cast<int>(m_screens.size()));
    // A density without a name leaves the rows as they are.
    if (rows.empty())
        return;
    // The selection is carried by value, not by index. The old selected row is looked up in the
    // new rows through operator==, so it survives a change of position, and it is cleared when no
    // equal row exists.
    std::optional<MoveScreensCellType> selected;
    if (m_selectedRow >= 0 && m_selectedRow < static_cast<int>(m_cellTypes.size()))
        selected = m_cellTypes[static_cast<size_t>(m_selectedRow)];
    m_cellTypes = std::move(rows);
    m_selectedRow = -1;
    if (selected) {
        const auto found = std::find(m_cellTypes.begin(), m_cellTypes.end(), *selected);
        if (found != m_cellTypes.end())
            m_selectedRow = static_cast<int>(found - m_cellTypes.begin());
    }
    rebuildRows();
}

void MoveScreensViewController::rebuildRows()
{
    // Old row widgets are hidden and removed from the layout now. deleteLater leaves their
    // deletion to the event loop, so a row whose handler is still running is not destroyed under
    // it.
    for (QWidget* row : std::as_const(m_rowViews)) {
        m_rowsLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rowViews.clear();
    int index = 0;
    for (const auto& cell : m_cellTypes) {
        const int row = index;
        const bool electable = cell.isElectable();
        // The click and hover callbacks capture the row index. It stays valid because m_cellTypes
        // is replaced only in reloadCellTypes, which always rebuilds these views afterwards.
        // Non-electable rows get no callbacks.
        auto* view = new MoveScreensRowView(electable ? std::function<void()>([this, row] { chooseTarget(row); }) : nullptr,
            electable ? std::function<void()>([this, row] { selectRow(row); }) : nullptr, nullptr);
        view->setFixedHeight(cell.height());
        auto* layout = new QHBoxLayout(view);
        layout->setContentsMargins(16, 0, 16, 0);
        switch (cell.kind) {
        case MoveScreensCellType::Kind::information: {
            view->setObjectName(QStringLiteral("information"));
            auto* label = makeLabel(systemFont(13), Colors::labelColor(), view);
            label->setWordWrap(true);
            AttributedString text(cell.text, TextAttributes { systemFont(13), {}, {}, {}, {} });
            for (const TextRange& range : cell.emphasis)
                text.setFont(systemFont(13, QFont::Medium), range);
            label->setAttributedText(text);
            // The explanation takes the whole row, wrapped over its lines.
            label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // 320 is the popover width and 32 is the two 16-pixel margins, so the word wrap breaks
            // inside the row.
            label->setFixedWidth(320 - 32);
            layout->addWidget(label);
            break;
        }
        case MoveScreensCellType::Kind::header: {
            view->setObjectName(QStringLiteral("header"));
            auto* label = makeLabel(systemFont(13, QFont::Medium), Colors::secondaryLabelColor(), view);
            label->setPlainText(cell.text);
            layout->addWidget(label, 0, Qt::AlignBottom);
            break;
        }
        case MoveScreensCellType::Kind::create: {
            view->setObjectName(QStringLiteral("create"));
            auto* texts = new QVBoxLayout;
            auto* title = makeLabel(systemFont(13), Colors::labelColor(), view);
            title->setPlainText(cell.text);
            auto* detail = makeLabel(systemFont(13), Colors::secondaryLabelColor(), view);
            detail->setPlainText(cell.detail);
            texts->setSpacing(0);
            texts->addWidget(title);
            texts->addWidget(detail);
            auto* add = new Button(view);
            add->setObjectName(QStringLiteral("createButton"));
            add->setImage(QStringLiteral("icAddTag"));
            add->setBackgroundColor(Colors::controlBackgroundColor());
            add->setCornerRadius(12);
            add->setFixedSize(24, 24);
            const auto source = cell.source;
            // The + button finds its row by source when it is clicked rather than keeping the
            // index from the build.
            connect(add, &Button::clicked, this, [this, source] {
                const auto found = std::find_if(m_cellTypes.begin(), m_cellTypes.end(), [&](const auto& candidate) {
                    return candidate.kind == MoveScreensCellType::Kind::create && candidate.source == source;
                });
                if (found != m_cellTypes.end())
                    chooseTarget(static_cast<int>(found - m_cellTypes.begin()));
            });
            layout->addWidget(add);
            layout->addSpacing(8);
            layout->addLayout(texts, 1);
            break;
        }
        case MoveScreensCellType::Kind::project: {
            view->setObjectName(QStringLiteral("project"));
            auto* name = makeLabel(systemFont(13), Colors::labelColor(), view);
            name->setObjectName(QStringLiteral("projectName"));
            name->setPlainText(cell.project ? QString::fromStdString(cell.project->name) : QString());
            layout->addWidget(name, 1);
            break;
        }
        }
        // The chosen row gets a spinner. It is matched by value, so the spinner appears on the
        // rebuilt row too.
        if (m_elected && *m_elected == cell) {
            auto* progress = new ProgressIndicator(Colors::secondaryLabelColor(), view);
            progress->setObjectName(QStringLiteral("moveProgress"));
            layout->addWidget(progress);
        }
        // Each row is inserted at its index, which keeps it ahead of the trailing stretch.
        m_rowsLayout->insertWidget(index++, view);
        m_rowViews.append(view);
    }
    updateRowSelection();
}

void MoveScreensViewController::selectRow(int row)
{
    // -1 clears the selection. Out-of-range rows and rows that are not electable are ignored.
    if (row < -1 || row >= static_cast<int>(m_cellTypes.size()) || (row >= 0 && !m_cellTypes[static_cast<size_t>(row)].isElectable()))
        return;
    if (row == m_selectedRow)
        return;
    m_selectedRow = row;
    updateRowSelection();
}

void MoveScreensViewController::updateRowSelection()
{
    // Both sizes bound the loop, so neither list is read past its end.
    for (int index = 0; index < m_rowViews.size() && index < static_cast<int>(m_cellTypes.size()); ++index) {
        QWidget* view = m_rowViews[index];
        const MoveScreensCellType& cell = m_cellTypes[static_cast<size_t>(index)];
        const bool selected = index == m_selectedRow;
        // The selected row takes the accent and its texts turn light; otherwise project rows alternate.
        if (selected)
            fill(view, Colors::controlAccent());
        else if (cell.kind == MoveScreensCellType::Kind::project)
            fill(view, cell.isDark ? Colors::tertiaryBackgroundColor() : ColorRef());
        else
            view->setAutoFillBackground(false);
        // Labels are recoloured on every selection change. The create row's detail label is told
        // apart by its text matching cell.detail, so it stays secondary unless selected.
        for (Label* label : view->findChildren<Label*>()) {
            const bool secondary = cell.kind == MoveScreensCellType::Kind::create && label->fullText() == cell.detail;
            label->setTextColor(selected ? Colors::selectedLabelColor() : secondary ? Colors::secondaryLabelColor() : Colors::labelColor());
        }
    }
}

void MoveScreensViewController::keyPressEvent(QKeyEvent* event)
{
    // The arrows move to the nearest electable row in that direction, skipping the information and
    // header rows, and stop at the ends. From no selection (-1), Down starts the search at row 0
    // and Up finds nothing. Once a target is chosen, the arrows do nothing.
    if ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && !m_elected) {
        const int step = event->key() == Qt::Key_Down ? 1 : -1;
        for (int row = m_selectedRow + step; row >= 0 && row < static_cast<int>(m_cellTypes.size()); row += step) {
            if (m_cellTypes[static_cast<size_t>(row)].isElectable()) {
                selectRow(row);
                break;
            }
        }
        return;
    }
    // Only unmodified Return, Enter or Space choose. With modifiers the key falls through to
    // QWidget.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && event->modifiers() == Qt::NoModifier) {
        if (m_selectedRow >= 0)
            chooseTarget(m_selectedRow);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MoveScreensViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The list takes the keys as soon as it shows, so the arrows and Return work without a click.
    setFocus(Qt::PopupFocusReason);
}

void MoveScreensViewController::chooseTarget(int row)
{
    // Once m_elected is set, every later choice returns here, whether it comes from a click, a key
    // or the + button.
    if (m_elected || row < 0 || row >= static_cast<int>(m_cellTypes.size()) || !m_sourceProject)
        return;
    // The row is copied because the dialog callback runs later, when m_cellTypes may already have
    // been rebuilt.
    const MoveScreensCellType target = m_cellTypes[static_cast<size_t>(row)];
    if (!target.isElectable())
        return;
    selectRow(row);
    Dialogs::Alert alert;
    alert.style = Dialogs::Alert::Style::warning;
    alert.messageText = moveScreensQuestion(static_cast<int>(m_screens.size()), QString::fromStdString(m_sourceProject->name), target);
    alert.buttonTitles = { tr("Move"), tr("Keep") };
    // Button 0 is Move. m_elected is checked again because a choice may have been made while this
    // dialog was open.
    Dialogs::shared().showAlert(window(), alert, this, [this, target](int button) {
        if (button != 0 || m_elected)
            return;
        m_elected = target;
        // Setting m_elected and reloading before the request starts makes the chosen row show its
        // spinner right away.
        reloadCellTypes();
        runMove(target);
    });
}

void MoveScreensViewController::runMove(const MoveScreensCellType& target)
{
    const auto source = m_sourceProject;
    QPointer<MoveScreensViewController> self(this);
    if (target.kind == MoveScreensCellType::Kind::create) {
        // A new project takes the source's kind and density, so both must be known before anything
        // is created.
        if (!source->kind)
            return failWith(MoveError::unknownProjectKind);
        if (!source->densityScale)
            return failWith(MoveError::unknownProjectDensityScale);
        BarrelController::NewBarrel barrel;
        // A moved section lends its name to the new project, and plain screens go into "Untitled".
        barrel.name = m_section ? m_section->name : std::string("Untitled");
        barrel.kind = source->kind;
        barrel.densityScale = source->densityScale;
        barrel.workspace = target.source ? target.source->organizationIdentifier() : std::nullopt;
        m_barrels.createProject(barrel, std::nullopt, [self](const std::shared_ptr<Quendle::Project>& created, const std::optional<Error>& error) {
            if (!self)
                return;
            // A missing project without an error still counts as a failure. Nothing was created
            // that needs deleting, hence the nullptr.
            if (error || !created)
                return self->fail(error.value_or(Error::findingFailed(QStringLiteral("created project"))), nullptr);
            // Passing true marks the project as made for this move, so a later failure deletes it
            // again.
            self->transfer(created, true);
        });
        return;
    }
    const auto project = target.project;
    if (!project)
        return;
    // A target that already has a density passed eligibility only by matching the source's, so the
    // screens move straight in.
    if (project->densityScale)
        return transfer(project, false);
    if (!source->densityScale)
        return failWith(MoveError::unknownProjectDensityScale);
    // The target takes the source's density on the service before the screens arrive; setting it
    // only here would let the refresh after the move take it away again.
    auto task = m_barrels.changeDensityScale(project, *source->densityScale, [self, project](const std::optional<Error>& error) {
        if (!self)
            return;
        if (error)
            return self->fail(*error, nullptr);
        self->transfer(project, false);
    });
    // No request goes out for a project no loaded list holds, and no answer would come.
    if (!task)
        fail(Error::findingFailed(QStringLiteral("project to move to")), nullptr);
}

// Emits willMoveScreens before any request. The completion below runs once the section or screens
// move has ended.
void MoveScreensViewController::transfer(const std::shared_ptr<Quendle::Project>& target, bool created)
{
    Q_EMIT willMoveScreens();
    QPointer<MoveScreensViewController> self(this);
    // Only a project made for this move is handed to fail, so a failure never deletes an existing
    // target.
    const auto createdProject = created ? target : nullptr;
    // The section's depth before it leaves the source, for the analytics.
    std::optional<int> previousSectionLevel;
    if (m_section && m_sourceProject)
        previousSectionLevel = sectionDepth(*m_sourceProject, *m_section);
    // One completion serves both the section and the screens path. The section path also calls it
    // directly with an error when nothing is sent.
    auto completion = [self, target, createdProject, previousSectionLevel](const std::optional<Error>& error) {
        if (!self)
            return;
        if (error)
            return self->fail(*error, createdProject);
        // A refresh that fails leaves the moved screens where they are: the target is kept.
        self->m_barrels.fetchBarrel(target, nullptr, false, [self, target, previousSectionLevel](const std::optional<Error>&) {
            if (!self)
                return;
            // The analytics level is the section depth plus one, so depth 0 reports "L1".
            Tracker::Properties properties { { QStringLiteral("Screen count"), static_cast<int>(self->m_screens.size()) } };
            if (previousSectionLevel)
                properties.insert(QStringLiteral("Level"), QStringLiteral("L%1").arg(*previousSectionLevel + 1));
            Tracker::track(self->m_section ? QStringLiteral("Moved section to project") : QStringLiteral("Moved screens to project"),
                properties,
                Tracker::GroupSource { Tracker::GroupSource::Kind::project, QString::fromStdString(target->identifier.rawValue), std::nullopt, std::nullopt });
            // Null screens are left out of the identifiers handed to routing.
            std::vector<Quendle::Identifier> moved;
            for (const auto& screen : self->m_screens) {
                if (screen)
                    moved.push_back(screen->identifier());
            }
            // The order is fixed: dismiss first, then route to the target with the moved screens,
            // then report the end.
            Q_EMIT self->dismissRequested();
            Q_EMIT self->routeRequested(target->identifier, moved);
            Q_EMIT self->didEndMovingScreens();
        });
    };
    if (m_section) {
        const ProjectSectionContext context { m_actionContext.notifications(), m_actionContext.client, this, &m_barrels };
        // A section the service cannot take (one not stored yet) sends nothing: say so instead of waiting.
        if (!transferSection(m_sourceProject, m_section, target, context, completion))
            completion(Error::findingFailed(QStringLiteral("section to move")));
        return;
    }
    // The completion is moved in because nothing here uses it afterwards.
    transferScreens(m_sourceProject, m_screens, target, std::move(completion), m_actionContext);
}

void MoveScreensViewController::fail(const Error& error, const std::shared_ptr<Quendle::Project>& created)
{
    // On any failure the popover is dismissed and the move reported as ended, and then the alert
    // shows on its window.
    Q_EMIT dismissRequested();
    Q_EMIT didEndMovingScreens();
    if (created) {
        // A project made for this move is deleted again. A failed deletion is only logged, not
        // shown.
        m_barrels.deleteProject(created, [](const std::optional<Error>& deletion) {
            if (deletion)
                Logger::log(Logger::Level::error, QStringLiteral("Deleting created project for move screens failed: ")
                        + deletion->localizedDescription().value_or(QString()));
        });
    }
    showErrorAlert(window(), tr("Moving screens failed"), error, this);
}

// Used for problems found before any request is sent, so nothing needs undoing. The reason goes in
// the informative text.
void MoveScreensViewController::failWith(MoveError error)
{
    Q_EMIT dismissRequested();
    Q_EMIT didEndMovingScreens();
    Dialogs::Alert alert;
    alert.style = Dialogs::Alert::Style::warning;
    alert.messageText = tr("Cannot move screens");
    alert.informativeText = moveErrorText(error);
    Dialogs::shared().showAlert(window(), alert, this, {});
}

} // namespace Moxary
