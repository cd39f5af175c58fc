/*
 * Builds and drives the header widget of a workspace section: a vertical stack of rows (drag
 * handle, name field, toggle and settings buttons; the summary line; the description; "Show more"
 * / "Show less"), each wrapped in its own row so its insets can follow the list's margin. reload()
 * and reloadDescription() read the section that setSection() gave. Nearly every user action
 * (rename, collapse, description edits, settings entries, link sheets, drags and drops) goes to
 * the delegate; the header itself only sets the section's description-editing state. Hover state
 * gates the drag handle, description editing and the summary's clickable pieces. Two accent lines,
 * placed by hand over the top and bottom edges, show where a dragged section or dragged cards
 * would land.
 */
#include "WorkspaceSectionHeaderView.h"

#include "SectionDescriptionMarkdownView.h"
#include "WorkspaceSectionHeaderLinkViewController.h"
#include "WorkspaceSectionHeaderSummaryView.h"

#include <Moxary/Dashboard/Common/BarrelItem.h>
#include <Moxary/Dashboard/Common/SectionNameMatchesOverlay.h>
#include <Moxary/Dashboard/Common/ServiceURLOpening.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/DragView.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/ViewController.h>
#include <Moxary/Views/Text/CharacterLimits.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QDrag>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// These titles are both what the settings menu shows and the keys chooseSettingsEntry compares
// against, so a menu entry and its branch must use the same constant.
const QString addDescriptionTitle = QStringLiteral("Add Description");
const QString copyWebLinkTitle = QStringLiteral("Copy Section Web Link");
const QString copyAppURITitle = QStringLiteral("Copy Section App URI");
const QString createProjectTitle = QStringLiteral("Create Project in Section");
const QString deleteSectionTitle = QStringLiteral("Delete Section");

// A row of the header whose left inset follows the list's margin.
QWidget* makeRow(QWidget* content, QWidget* parent)
{
    // applyMargins later reaches this row through content->parentWidget(), which holds because
    // adding content to the row's layout reparents it into the row; stretch 1 lets the content
    // take the full width.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content, 1);
    return row;
}

// Only works on rows made by makeRow, which have a layout. The doubles are truncated, so a margin
// of 29.7 gives a 29-pixel inset.
void setLeft(QWidget* row, double left, double right)
{
    row->layout()->setContentsMargins(int(left), 0, int(right), 0);
}


} // namespace

WorkspaceSectionHeaderView::WorkspaceSectionHeaderView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("workspaceSectionHeader"));
    // Without this, drag events never reach dragEnterEvent, dragMoveEvent or dropEvent.
    setAcceptDrops(true);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 32, 0, 12);
    stack->setSpacing(0);

    auto* title = new QWidget(this);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_dragView = new DragView(QStringLiteral("icSectionDrag"), Colors::labelColor(), title);
    m_dragView->setObjectName(QStringLiteral("sectionDragHandle"));
    titleLayout->addWidget(m_dragView);
    m_nameField = new FocusTextField(title);
    m_nameField->setObjectName(QStringLiteral("sectionName"));
    QFont nameFont = m_nameField->font();
    nameFont.setPointSizeF(24);
    nameFont.setWeight(QFont::Light);
    m_nameField->setFont(nameFont);
    m_nameField->setFixedHeight(43);
    // Routes the field's key presses through eventFilter to handleNameKey before the field handles
    // them.
    m_nameField->installEventFilter(this);
    // Kept as a plain QWidget pointer; reload() and shownNameHighlightRanges() cast it back to set
    // and read the marked ranges.
    m_nameHighlight = new SectionNameMatchesOverlay(m_nameField, QStringLiteral("sectionNameHighlight"));
    titleLayout->addWidget(m_nameField, 1);
    m_toggleButton = new Button(title);
    m_toggleButton->setObjectName(QStringLiteral("sectionToggle"));
    m_toggleButton->setCornerRadius(12);
    m_toggleButton->setFixedSize(24, 24);
    titleLayout->addWidget(m_toggleButton);
    titleLayout->addSpacing(24);
    m_settingsButton = new Button(title);
    m_settingsButton->setObjectName(QStringLiteral("sectionSettings"));
    m_settingsButton->setImage(QStringLiteral("icSettings"));
    m_settingsButton->setCornerRadius(12);
    m_settingsButton->setFixedSize(24, 24);
    titleLayout->addWidget(m_settingsButton);
    m_titleRow = makeRow(title, this);
    stack->addWidget(m_titleRow);
    stack->addSpacing(3);

    m_summaryView = new WorkspaceSectionHeaderSummaryView(this);
    m_summaryView->setFixedHeight(20);
    stack->addWidget(makeRow(m_summaryView, this));
    stack->addSpacing(5);
    m_descriptionView = new SectionDescriptionMarkdownView(
        SectionDescriptionMarkdownView::MarkdownKind::lightweight,
        SectionDescriptionMarkdownView::Kind::shortKind, this);
    // Starts hidden; reloadDescription() and updateShowMoreAndLess() decide when the description
    // and "Show more" appear.
    m_descriptionView->hide();
    stack->addWidget(makeRow(m_descriptionView, this));
    stack->addSpacing(16);
    m_showMoreAndLess = new ClickTextField(QStringLiteral("Show more"), this);
    m_showMoreAndLess->setObjectName(QStringLiteral("showMoreAndLess"));
    m_showMoreAndLess->setFixedHeight(16);
    m_showMoreAndLess->hide();
    stack->addWidget(makeRow(m_showMoreAndLess, this));

    // The lines are children of the header but not in its layout, so placeLines() sets their
    // geometry and showIndicator() shows them.
    m_topLine = new QWidget(this);
    m_bottomLine = new QWidget(this);
    for (QWidget* line : { m_topLine, m_bottomLine }) {
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        QColor accent = palette.color(QPalette::Highlight);
        accent.setAlphaF(0.8f);
        palette.setColor(QPalette::Window, accent);
        line->setPalette(palette);
        line->hide();
    }

    connect(m_toggleButton, &QAbstractButton::clicked, this,
        &WorkspaceSectionHeaderView::toggleButtonClicked);
    connect(m_settingsButton, &QAbstractButton::clicked, this,
        &WorkspaceSectionHeaderView::settingsButtonClicked);
    connect(m_showMoreAndLess, &ClickTextField::clicked, this,
        &WorkspaceSectionHeaderView::showMoreAndLessClicked);
    connect(m_nameField, &QLineEdit::editingFinished, this,
        &WorkspaceSectionHeaderView::nameEditingDidEnd);
    connect(m_summaryView, &WorkspaceSectionHeaderSummaryView::addLinkRequested, this,
        &WorkspaceSectionHeaderView::requestAddLink);
    connect(m_summaryView, &WorkspaceSectionHeaderSummaryView::editLinkRequested, this,
        &WorkspaceSectionHeaderView::requestEditLink);
    connect(m_dragView, &DragView::pressed, this, &WorkspaceSectionHeaderView::startSectionDrag);
    // Hovering the handle opens the floating section list after dragHandleDelayMilliseconds (200
    // ms). When the timer fires, delegate and section are checked again because either may have
    // been cleared in the meantime.
    connect(m_dragView, &FocusView::focusChanged, this, [this](bool hovered) {
        if (!hovered || !m_section)
            return;
        QPointer<WorkspaceSectionHeaderView> guard(this);
        QTimer::singleShot(dragHandleDelayMilliseconds, this, [guard] {
            if (guard && guard->m_delegate && guard->m_section)
                guard->m_delegate->showSectionList(*guard->m_section);
        });
    });
    connect(m_descriptionView, &SectionDescriptionMarkdownView::learnMoreClicked, this,
        [this] { openServiceURL(m_markdownHelpURL, m_opener); });
    // The draft and the editing flag are cleared before the delegate gets the text, which is read
    // from the editor's text field at that moment.
    connect(m_descriptionView, &SectionDescriptionMarkdownView::submitted, this, [this] {
        if (!m_section)
            return;
        m_section->setEditedDescription(std::nullopt);
        m_section->setEditingDescription(false);
        if (m_delegate)
            m_delegate->submitSectionDescription(
                *m_section, m_descriptionView->descriptionTextField()->toPlainText());
    });
    connect(m_descriptionView, &SectionDescriptionMarkdownView::cancelled, this, [this] {
        if (!m_section)
            return;
        // willBeginEditing hid "Show more", so a cancel restores it only when the description lays
        // out more than two lines.
        if (m_descriptionView->laidOutLineCount() > 2)
            m_showMoreAndLess->show();
        m_section->setEditedDescription(std::nullopt);
        m_section->setEditingDescription(false);
        if (m_delegate)
            m_delegate->cancelEditingSectionDescription(*m_section);
    });
    connect(m_descriptionView, &SectionDescriptionMarkdownView::willBeginEditing, this, [this] {
        if (!m_section)
            return;
        m_showMoreAndLess->hide();
        if (m_delegate)
            m_delegate->beginEditingSectionDescription(*m_section);
    });
    // The draft, or nullopt, is stored on the section as its edited description before the
    // delegate hears of the change.
    connect(m_descriptionView, &SectionDescriptionMarkdownView::layoutChanged, this,
        [this](const std::optional<QString>& text) {
            if (!m_section)
                return;
            m_section->setEditedDescription(text);
            if (m_delegate)
                m_delegate->sectionDescriptionDidChange(*m_section);
        });
    // Applies the default insets (29, 36, 15, right 30) until updateHorizontalMargin is called.
    // With no section yet, setHovered only hides the drag handle.
    applyMargins();
    setHovered(false);
}

// The description's "Learn more" and the summary's links then open URLs through the same function;
// it is copied here before being moved into the summary.
void WorkspaceSectionHeaderView::setOpener(std::function<void(const QUrl&)> opener)
{
    m_opener = opener;
    m_summaryView->setOpener(std::move(opener));
}

// Summary and "Show more" share one inset and the description has its own. The lines are placed
// again afterwards because they depend on m_titleLeft and m_right.
void WorkspaceSectionHeaderView::applyMargins()
{
    setLeft(m_titleRow, m_titleLeft, m_right);
    setLeft(m_summaryView->parentWidget(), m_summaryLeft, m_right);
    setLeft(m_descriptionView->parentWidget(), m_descriptionLeft, m_right);
    setLeft(m_showMoreAndLess->parentWidget(), m_summaryLeft, m_right);
    placeLines();
}

// Example: margin 24 gives title 29, summary 36, description 9 and right 24. Margin 10 clamps the
// description to 0. Margin -5 gives title 0, summary 7, description 0 and right 0.
void WorkspaceSectionHeaderView::updateHorizontalMargin(double margin)
{
    m_titleLeft = margin + 5;
    m_summaryLeft = margin + 12;
    m_descriptionLeft = std::max(margin - 15, 0.0);
    m_right = std::max(margin, 0.0);
    applyMargins();
}

void WorkspaceSectionHeaderView::reload()
{
    if (!m_section)
        return;
    m_nameField->setReadOnly(!m_isEditable);
    m_nameField->setFocusPolicy(m_isEditable ? Qt::StrongFocus : Qt::NoFocus);
    // A read-only name gets 32767, QLineEdit's default maximum, so any stored name shows in full.
    m_nameField->setMaxLength(m_isEditable
            ? int(CharacterLimits::limit(CharacterLimits::Kind::organizationSectionName))
            : 32767);
    m_nameField->setText(m_section->name());
    // Puts the cursor at the start so that a long name shows its beginning.
    m_nameField->setCursorPosition(0);
    // When the section has no highlight ranges, an empty list clears the overlay.
    static_cast<SectionNameMatchesOverlay*>(m_nameHighlight)->setRanges(m_section->nameHighlightRanges().value_or(QList<TextRange> {}));

    WorkspaceSectionSummary::Input summary;
    summary.barrelItemCount = m_section->barrelItemCount();
    summary.linkedStyleguideIdentifiers = m_section->linkedStyleguideIdentifiers();
    summary.links = m_section->links();
    summary.areLinksEditable = m_isEditable;
    summary.isRestricted = m_isRestricted;
    summary.linksMaxCount = m_linksMaxCount;
    m_summaryView->configure(summary);
    // The summary row is hidden when the summary has no items, so no blank 20-pixel line remains.
    m_summaryView->parentWidget()->setVisible(!m_summaryView->isEmpty());

    const bool collapsed = m_section->isCollapsed();
    m_toggleButton->setImage(collapsed ? QStringLiteral("icDisclosureTriangleCollapsed")
                                       : QStringLiteral("icChevronDown"));
    m_toggleButton->setToolTip(collapsed ? tr("Expand") : tr("Collapse"));
    // Only updateShowMoreAndLess (queued by reloadDescription) or a cancelled edit shows it again.
    m_showMoreAndLess->hide();
    // Reapplies the stored hover state, so the drag handle and editability follow the section and
    // flags just loaded.
    setHovered(m_hovered);
}

void WorkspaceSectionHeaderView::reloadDescription()
{
    if (!m_section)
        return;
    // While the section is editing its description, the editor stays shown whatever the hover
    // state. setEditing is called only when editing is not already on, so a running edit is not
    // restarted.
    if (m_section->isEditingDescription()) {
        m_showMoreAndLess->hide();
        m_descriptionView->parentWidget()->show();
        m_descriptionView->show();
        if (!m_descriptionView->isEditing())
            m_descriptionView->setEditing(true, false);
        return;
    }
    // Outside editing, the description is editable only for an expanded, editable, hovered
    // section, and an edit that is already on continues only under the same condition.
    const bool hovered = !m_section->isCollapsed() && m_isEditable && m_hovered;
    const auto description = m_section->description();
    m_descriptionView->setEditable(hovered);
    m_descriptionView->setCollapsed(m_section->isDescriptionCollapsed());
    m_descriptionView->setDescriptionText(description.value_or(QString()));
    m_descriptionView->setEditing(hovered && m_descriptionView->isEditing(), true);
    // Only a present but empty description hides the view. A missing description (nullopt) leaves
    // the view shown with empty text.
    const bool hidden = description && description->isEmpty();
    m_descriptionView->setVisible(!hidden);
    m_descriptionView->parentWidget()->setVisible(!hidden);
    QPointer<WorkspaceSectionHeaderView> guard(this);
    // The zero-delay timer runs after control returns to the event loop, so the line count is read
    // after the new text was set. The guard skips the call if the header is gone.
    QTimer::singleShot(0, this, [guard] {
        if (guard)
            guard->updateShowMoreAndLess();
    });
}

// Never hides the field; it only shows it when the description is limited to two lines or lays out
// three or more. For example, a five-line description reads "Show more" while collapsed and "Show
// less" while expanded.
void WorkspaceSectionHeaderView::updateShowMoreAndLess()
{
    if (!m_section || m_section->isEditingDescription())
        return;
    const auto description = m_section->description();
    if (!description || description->isEmpty())
        return;
    const bool truncatable
        = m_descriptionView->isLimitedToTwoLines() || m_descriptionView->laidOutLineCount() >= 3;
    if (!truncatable)
        return;
    m_showMoreAndLess->setText(
        m_section->isDescriptionCollapsed() ? tr("Show more") : tr("Show less"));
    m_showMoreAndLess->show();
}

void WorkspaceSectionHeaderView::setHovered(bool hovered)
{
    m_hovered = hovered;
    // The handle is shown only with a section set, the pointer over the header and dragging
    // enabled.
    m_dragView->setVisible(m_section && hovered && m_isDraggingEnabled);
    if (!m_section)
        return;
    const bool expanded = !m_section->isCollapsed();
    m_descriptionView->setEditable(expanded && m_isEditable && hovered);
    m_summaryView->setHovered(hovered);
}

void WorkspaceSectionHeaderView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void WorkspaceSectionHeaderView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

// Commands

void WorkspaceSectionHeaderView::toggleButtonClicked()
{
    // An expanded section whose description lays out more than two lines also has its description
    // collapsed, before the section itself collapses.
    if (!m_section || !m_delegate)
        return;
    if (m_section->isCollapsed()) {
        m_delegate->expandSection(*m_section);
        return;
    }
    if (m_descriptionView->laidOutLineCount() > 2)
        m_delegate->collapseSectionDescription(*m_section);
    m_delegate->collapseSection(*m_section);
}

// A background click only expands; it never collapses the section.
void WorkspaceSectionHeaderView::backgroundClicked()
{
    if (m_section && m_delegate && m_section->isCollapsed())
        m_delegate->expandSection(*m_section);
}

// The base handling runs first, then the press counts as a background click.
void WorkspaceSectionHeaderView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    backgroundClicked();
}

// Expanding the description also expands a collapsed section, and in that case no reloadSection is
// asked for here. Every other path ends with reloadSection.
void WorkspaceSectionHeaderView::showMoreAndLessClicked()
{
    if (!m_section || !m_delegate)
        return;
    if (m_section->isDescriptionCollapsed()) {
        m_delegate->expandSectionDescription(*m_section);
        if (m_section->isCollapsed()) {
            m_delegate->expandSection(*m_section);
            return;
        }
        m_delegate->reloadSection(*m_section);
        return;
    }
    m_delegate->collapseSectionDescription(*m_section);
    m_delegate->reloadSection(*m_section);
}

// Empty strings mark separators. An editable section without a description gives: Add Description,
// separator, the two copy entries, separator, (Create Project, separator), Delete Section.
QStringList WorkspaceSectionHeaderView::settingsMenuTitles() const
{
    if (!m_section)
        return {};
    if (!m_isEditable)
        return { copyWebLinkTitle, copyAppURITitle };
    QStringList titles;
    const auto description = m_section->description();
    if (!description || description->isEmpty())
        titles << addDescriptionTitle << QString();
    titles << copyWebLinkTitle << copyAppURITitle << QString();
    if (m_section->shouldPerformCreateProject())
        titles << createProjectTitle << QString();
    titles << deleteSectionTitle;
    return titles;
}

// Any title that matches none of the constants, including an empty one, does nothing.
void WorkspaceSectionHeaderView::chooseSettingsEntry(const QString& title)
{
    if (!m_section || !m_delegate)
        return;
    if (title == deleteSectionTitle)
        m_delegate->deleteSection(*m_section);
    else if (title == addDescriptionTitle)
        m_delegate->addSectionDescription(*m_section);
    else if (title == copyWebLinkTitle)
        m_delegate->copySectionWebLink(*m_section);
    else if (title == copyAppURITitle)
        m_delegate->copySectionAppURI(*m_section);
    else if (title == createProjectTitle)
        m_delegate->createProjectInSection(*m_section);
}

void WorkspaceSectionHeaderView::settingsButtonClicked()
{
    if (!m_section)
        return;
    // The delegate is told before the menu is built, even though building the menu here does not
    // wait on it.
    if (m_delegate)
        m_delegate->prepareSectionLinks(*m_section);
    auto* menu = new QMenu(this);
    // The menu deletes itself when closed. Each action holds a guard and its own title, so a click
    // after the header is gone does nothing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString& title : settingsMenuTitles()) {
        if (title.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QPointer<WorkspaceSectionHeaderView> guard(this);
        connect(menu->addAction(title), &QAction::triggered, this, [guard, title] {
            if (guard)
                guard->chooseSettingsEntry(title);
        });
    }
    // The menu's right edge lines up with the button's right edge, 8 pixels below it. For example,
    // a 24-pixel button and a 180-pixel menu give x = -156.
    const QSize size = menu->sizeHint();
    menu->popup(m_settingsButton->mapToGlobal(
        QPoint(m_settingsButton->width() - size.width(), m_settingsButton->height() + 8)));
}

void WorkspaceSectionHeaderView::nameEditingDidEnd()
{
    // The flag set by an Escape swallows exactly one end of editing and is then cleared.
    if (m_skipsEndEditing) {
        m_skipsEndEditing = false;
        return;
    }
    if (!m_section)
        return;
    // Example: "  Design " becomes "Design" and renames the section when it differs from the
    // stored name. An empty or unchanged name restores the stored one, and renaming just ends.
    const QString name = m_nameField->text().trimmed();
    if (!name.isEmpty() && name != m_section->name()) {
        m_nameField->setText(name);
        if (m_delegate) {
            m_delegate->renameSection(*m_section, name);
            m_delegate->endRenamingSection(*m_section);
        }
        return;
    }
    m_nameField->setText(m_section->name());
    if (m_delegate)
        m_delegate->endRenamingSection(*m_section);
}

bool WorkspaceSectionHeaderView::handleNameKey(int key)
{
    if (!m_section)
        return false;
    switch (key) {
    case Qt::Key_Escape: {
        m_nameField->setText(m_section->name());
        // Read before focus moves, because leaving the field can end the editing.
        const bool isNew = m_section->isNew();
        // Ending the editing below must not rename, and a deleted section is not touched again.
        m_skipsEndEditing = true;
        setFocus(Qt::OtherFocusReason);
        if (m_nameField->hasFocus())
            m_nameField->clearFocus();
        // Cleared again in case no editingFinished arrived, so that the next real end of editing
        // is not swallowed.
        m_skipsEndEditing = false;
        if (m_delegate) {
            if (isNew)
                m_delegate->deleteSection(*m_section);
            else
                m_delegate->endRenamingSection(*m_section);
        }
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Leaving the field commits the name.
        setFocus(Qt::OtherFocusReason);
        if (m_nameField->hasFocus())
            m_nameField->clearFocus();
        // Returning true swallows the key, so Tab does not move focus on and Return reaches
        // nothing else.
        return true;
    default:
        return false;
    }
}

bool WorkspaceSectionHeaderView::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the name field are looked at; handled keys stop here, and everything
    // else goes to the base filter.
    if (watched == m_nameField && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleNameKey(key->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void WorkspaceSectionHeaderView::requestAddLink()
{
    // A null link opens the link sheet for adding rather than editing.
    requestEditLink(nullptr);
}

void WorkspaceSectionHeaderView::requestEditLink(const std::shared_ptr<Section::Link>& link)
{
    if (!m_section || !m_delegate)
        return;
    // The personal workspace has no sections to link from, and a workspace must be loaded.
    const auto organization = m_delegate->sourceOrganization();
    ViewController* presenting = m_delegate->presentingViewController();
    if (!organization || !presenting)
        return;
    // The sheet gets the section's identifier, the organization and the link, or null to add one.
    presenting->presentAsSheet(
        new WorkspaceSectionHeaderLinkViewController(m_section->identifier(), organization, link));
}

// Drops

void WorkspaceSectionHeaderView::setDragged(bool dragged)
{
    // Repeated calls with the same value do nothing. The background colour is set every time, but
    // filled only while the header is dragged.
    if (m_isDragged == dragged)
        return;
    m_isDragged = dragged;
    QPalette shade = palette();
    shade.setColor(QPalette::Window, Colors::controlBackgroundColor().resolve());
    setPalette(shade);
    setAutoFillBackground(dragged);
    update();
}

void WorkspaceSectionHeaderView::startSectionDrag()
{
    if (!m_isDraggingEnabled || !m_section || !m_delegate)
        return;
    // The drag carries no data: the list knows which section it dragged.
    auto* data = new QMimeData;
    // The section type with empty data is enough for draggedItem to recognise a section drag.
    data->setData(sectionPasteboardType(), {});
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(grab());
    // The delegate is copied before exec, which blocks while the drag runs; the header may be
    // destroyed or given another delegate before exec returns.
    WorkspaceSectionHeaderViewDelegate* delegate = m_delegate;
    QPointer<WorkspaceSectionHeaderView> guard(this);
    delegate->beginDraggingSection(*m_section);
    drag->exec(Qt::MoveAction);
    // A header reused or gone meanwhile no longer speaks for the drag; the list ends it on drop.
    if (guard && guard->m_delegate == delegate)
        delegate->endDraggingSection();
}

QString WorkspaceSectionHeaderView::sectionPasteboardType()
{
    // Application-specific, so only drags started by this application's headers match.
    return ApplicationIdentity::bundleIdentifier() + QStringLiteral(".workspace.section");
}

std::optional<WorkspaceSectionHeaderView::DraggedItem> WorkspaceSectionHeaderView::draggedItem(
    const QMimeData* data) const
{
    // Nothing is recognised while dragging is disabled or there is no data.
    if (!m_isDraggingEnabled || !data)
        return std::nullopt;
    // Cards win over sections when a drag carries both.
    if (data->hasFormat(BarrelItem::pasteboardType()))
        return DraggedItem::item;
    if (data->hasFormat(sectionPasteboardType()))
        return DraggedItem::section;
    return std::nullopt;
}

void WorkspaceSectionHeaderView::showIndicator(std::optional<DraggedItem> kind)
{
    // A non-editable header never shows an indicator. A section shows the top line, cards show the
    // bottom one.
    if (!kind || !m_isEditable) {
        m_topLine->hide();
        m_bottomLine->hide();
        return;
    }
    placeLines();
    m_topLine->setVisible(*kind == DraggedItem::section);
    m_bottomLine->setVisible(*kind == DraggedItem::item);
    // Raised so the lines paint above the row widgets they overlap.
    m_topLine->raise();
    m_bottomLine->raise();
}

bool WorkspaceSectionHeaderView::isTopLineShown() const
{
    // isVisibleTo(this) reports the line's own state, whether or not the header itself is on
    // screen.
    return m_topLine->isVisibleTo(this);
}

bool WorkspaceSectionHeaderView::isBottomLineShown() const
{
    return m_bottomLine->isVisibleTo(this);
}

void WorkspaceSectionHeaderView::placeLines()
{
    const int left = int(m_titleLeft);
    // Example: an 800-pixel header with title inset 29 and right 30 gives lines at x 29, 741 wide;
    // the width never goes below 0.
    const int width = std::max(0, this->width() - left - int(m_right));
    m_topLine->setGeometry(left, 0, width, 2);
    // Below the header, over the top of the cards that follow; the header does not clip it.
    m_bottomLine->setGeometry(left, height() - 2, width, 2);
}

void WorkspaceSectionHeaderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeLines();
}

void WorkspaceSectionHeaderView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only recognised data at a point inside the header is accepted; anything else is ignored and
    // leaves the indicator as it was.
    const auto kind = rect().contains(event->position().toPoint()) ? draggedItem(event->mimeData())
                                                                   : std::nullopt;
    if (!kind) {
        event->ignore();
        return;
    }
    showIndicator(kind);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void WorkspaceSectionHeaderView::dragMoveEvent(QDragMoveEvent* event)
{
    // Re-checked on each move so the indicator follows the kind being dragged.
    const auto kind = rect().contains(event->position().toPoint()) ? draggedItem(event->mimeData())
                                                                   : std::nullopt;
    if (!kind) {
        event->ignore();
        return;
    }
    showIndicator(kind);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void WorkspaceSectionHeaderView::dragLeaveEvent(QDragLeaveEvent* event)
{
    // Hides both lines when the drag leaves the header.
    showIndicator(std::nullopt);
    QWidget::dragLeaveEvent(event);
}

void WorkspaceSectionHeaderView::dropEvent(QDropEvent* event)
{
    // Cards are delivered wherever they drop, but a section only when the drop point lies inside
    // the header. The drop is accepted only when the delegate reports it took it.
    showIndicator(std::nullopt);
    const auto kind = draggedItem(event->mimeData());
    bool dropped = false;
    if (m_section && m_delegate && kind) {
        if (*kind == DraggedItem::item)
            dropped = m_delegate->dropDraggedProjects(*m_section);
        else if (rect().contains(event->position().toPoint()))
            dropped = m_delegate->dropDraggedSection(*m_section);
    }
    if (dropped) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

QList<TextRange> WorkspaceSectionHeaderView::shownNameHighlightRanges() const
{
    // An overlay that is not visible reports no ranges, even if ranges were set.
    if (!m_nameHighlight->isVisible())
        return {};
    return static_cast<SectionNameMatchesOverlay*>(m_nameHighlight)->ranges();
}

} // namespace Moxary
