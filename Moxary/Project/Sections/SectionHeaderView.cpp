/*
 * A widget that shows one section header. It holds a name and a description that can be edited in
 * place, an item count when collapsed, issue rows or an issue count when expanded, toggle and
 * settings buttons, a drag handle and drop lines. configure stores the content and options, reload
 * rebuilds every child's state from them, and layoutContent places the children using fixed
 * metrics. An edit ends through a field's editingChanged signal, is committed through
 * endSectionNameEdit or endSectionDescriptionEdit, and is reported by signals; Escape cancels,
 * with m_isCancelling suppressing that commit. A drag leaves through the handle, and incoming
 * drags use the SectionHeaderDrops helpers, with the drop handed to m_dropHandler.
 */
#include "SectionHeaderView.h"

#include <Moxary/Dashboard/Common/MenuText.h>
#include <Moxary/Dashboard/Common/SectionNameMatchesOverlay.h>
#include <Moxary/Dashboard/Inspector/JiraAttachmentView.h>
#include <Moxary/Foundation/AttributedString+Links.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Image+Helpers.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/Views/Text/ExpandingFocusTextField.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace Moxary {

namespace {

// Pixel metrics shared by sizeHint and layoutContent. The name row spans y 29 to 72, and the
// description row starts 7 pixels above its end, at 65.
constexpr int nameTop = 29;
constexpr int nameHeight = 43;
constexpr int descriptionHeight = 31;
constexpr int buttonSize = 24;
constexpr int buttonSpacing = 24;
constexpr int dragHandleWidth = 16;

// A hidden 2-pixel accent bar used as a drop line; it lets clicks and hovers fall through to the
// header beneath.
Box* line(QWidget* parent)
{
    auto* box = makeBox({ Colors::controlAccent(), ColorRef(), false, 0, 1, 1 }, parent);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->hide();
    return box;
}

// A borderless 24×24 icon button; a corner radius of half its side makes it round.
Button* iconButton(const QString& image, QWidget* parent)
{
    auto* button = new Button(parent);
    button->setImage(image);
    button->setDrawsBackground(false);
    button->setImageMarginHorizontal(0);
    button->setCornerRadius(12);
    button->setFixedSize(buttonSize, buttonSize);
    return button;
}

ColorRef levelColor(bool isTopLevel) { return isTopLevel ? Colors::labelColor() : Colors::secondaryLabelColor(); }


} // namespace

SectionHeaderView::SectionHeaderView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sectionHeaderView"));
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover);
    // This background is shown only while dragging, or when the header is collapsed and hovered,
    // and in both cases only when shouldCropFocusBackground asks for a cropped fill.
    m_backgroundBox = makeBox({ Colors::controlBackgroundColor(), ColorRef(), false, 0, 2, 1 }, this);
    m_backgroundBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_backgroundBox->hide();

    m_nameField = new ExpandingFocusTextField(this);
    m_nameField->setObjectName(QStringLiteral("sectionName"));
    m_nameField->setFont(systemFont(24, QFont::Light));
    m_nameField->setTextColor(Colors::labelColor());
    m_nameField->setMaxLength(sectionNameMaximumLength);
    // Routes the name field's hover and key events to eventFilter.
    m_nameField->installEventFilter(this);
    m_nameHighlight = new SectionNameMatchesOverlay(m_nameField, QStringLiteral("sectionNameMatches"));

    m_descriptionField = new ExpandingFocusTextField(this);
    m_descriptionField->setObjectName(QStringLiteral("sectionDescription"));
    m_descriptionField->setFont(systemFont(13));
    m_descriptionField->setTextColor(Colors::labelColor());
    m_descriptionField->installEventFilter(this);

    m_descriptionLengthLabel = makeLabel(systemFont(12), Colors::secondaryLabelColor(), this);
    m_descriptionLengthLabel->setObjectName(QStringLiteral("descriptionLength"));
    m_descriptionLengthLabel->hide();
    m_numberOfItemsLabel = makeLabel(systemFont(13), Colors::secondaryLabelColor(), this);
    m_numberOfItemsLabel->setObjectName(QStringLiteral("numberOfItems"));
    m_jiraLabel = makeLabel(systemFont(12), Colors::secondaryLabelColor(), this);
    m_jiraLabel->hide();

    m_dragHandle = iconButton(QStringLiteral("icSectionDrag"), this);
    m_dragHandle->setObjectName(QStringLiteral("dragHandle"));
    m_dragHandle->setFixedSize(dragHandleWidth, nameHeight);
    m_dragHandle->setImageColor(Colors::labelColor());
    m_dragHandle->setAttribute(Qt::WA_Hover);
    m_dragHandle->installEventFilter(this);
    m_dragHandle->hide();

    m_toggleButton = iconButton(QStringLiteral("icDisclosureTriangle"), this);
    m_toggleButton->setObjectName(QStringLiteral("toggleButton"));
    m_settingsButton = iconButton(QStringLiteral("icChevronDown"), this);
    m_settingsButton->setObjectName(QStringLiteral("settingsButton"));
    m_topLine = line(this);
    m_bottomLine = line(this);

    connect(m_toggleButton, &Button::clicked, this, &SectionHeaderView::toggleClicked);
    connect(m_settingsButton, &Button::clicked, this, &SectionHeaderView::showSettingsMenu);
    // Only the end of a name edit matters: losing editing commits through endNameEditing.
    connect(m_nameField, &ExpandingFocusTextField::editingChanged, this, [this](bool editing) {
        if (!editing)
            endNameEditing();
    });
    connect(m_descriptionField, &ExpandingFocusTextField::editingChanged, this, [this](bool editing) {
        if (editing)
            beginDescriptionEditing();
        else
            endDescriptionEditing();
    });
    // Runs on each user keystroke, so the remaining-characters counter stays current while typing.
    connect(m_descriptionField, &QLineEdit::textEdited, this, &SectionHeaderView::updateDescriptionLength);
    // A click on an address in the description opens it (through the link gate) instead of editing.
    connect(m_descriptionField, &ExpandingFocusTextField::mouseDown, this, [this](QMouseEvent* event) {
        if (event->button() != Qt::LeftButton || !m_descriptionField->isClickable())
            return;
        const QList<QRect> rects = m_descriptionField->clickableRects();
        const QList<TextRange>& ranges = m_descriptionField->clickableRanges();
        // Rectangles and ranges are paired by index, and the loop stops at the shorter list. The
        // first rectangle under the click decides, and the handler returns after it even if its
        // address is not a valid URL.
        for (qsizetype index = 0; index < rects.size() && index < ranges.size(); ++index) {
            if (!rects[index].contains(event->position().toPoint()))
                continue;
            const QString address = m_description.mid(ranges[index].location, ranges[index].length);
            const QUrl url = QUrl::fromUserInput(address);
            if (url.isValid())
                LinkPolicy::open(url);
            return;
        }
    });
    // Sets every child's initial visibility from whatever content is held at construction.
    reload();
}

SectionHeaderView::~SectionHeaderView() = default;

void SectionHeaderView::configure(std::optional<SectionHeaderContent> content, const Options& options)
{
    // This is compared before m_options is overwritten, so the handle's icon and colour are reset
    // only when the small-icon option actually flips.
    const bool iconChanged = options.shouldUseSmallerDragIcon != m_options.shouldUseSmallerDragIcon;
    m_content = std::move(content);
    m_options = options;
    if (iconChanged) {
        m_dragHandle->setImage(options.shouldUseSmallerDragIcon ? QStringLiteral("icSectionDragElevator") : QStringLiteral("icSectionDrag"));
        m_dragHandle->setImageColor(options.shouldUseSmallerDragIcon ? ColorRef(QColor(151, 145, 151)) : Colors::labelColor());
    }
    reload();
}

void SectionHeaderView::setTopLevel(bool isTopLevel)
{
    // Returning early when nothing changes avoids restyling and a relayout.
    if (isTopLevel == m_isTopLevel)
        return;
    m_isTopLevel = isTopLevel;
    m_nameField->setFont(isTopLevel ? systemFont(24, QFont::Light) : systemFont(18, QFont::Medium));
    const ColorRef color = levelColor(isTopLevel);
    m_nameField->setTextColor(color);
    m_descriptionField->setTextColor(color);
    m_toggleButton->setImageColor(color);
    m_settingsButton->setImageColor(color);
    layoutContent();
}

void SectionHeaderView::updateHorizontalMargin(int margin)
{
    // Until this is first called, layoutContent works with a zero margin.
    m_margin = margin;
    m_hasMargin = true;
    layoutContent();
}

void SectionHeaderView::setDraggingAppearance(bool isDragging)
{
    m_isDragging = isDragging;
    // While dragging, either the cropped box or the whole widget is filled, depending on
    // shouldCropFocusBackground; reload then hides the fields because m_isDragging is set.
    if (isDragging) {
        m_backgroundBox->setVisible(m_options.shouldCropFocusBackground);
        setAutoFillBackground(!m_options.shouldCropFocusBackground);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Colors::controlBackgroundColor().resolve());
        setPalette(palette);
    } else {
        m_backgroundBox->hide();
        setAutoFillBackground(false);
    }
    reload();
}

QSize SectionHeaderView::sizeHint() const
{
    // A description the content would show also counts while the field is hidden, for example
    // during a drag, so the height does not jump.
    const bool hasDescription = m_descriptionField->isVisible() || (m_content && shownSectionDescription(*m_content));
    const int jira = m_jiraRows ? m_jiraRows->sizeHint().height() + 2 : m_jiraLabel->isVisibleTo(this) ? 20 : 0;
    // Traced: with a description and no issues, 29 + 43 + 24 + 8 = 104. With no description, it is
    // 80. With only the issue-count label, it is 72 + 20 + 8 = 100.
    return { 600, nameTop + nameHeight + (hasDescription ? descriptionHeight - 7 : 0) + jira + 8 };
}

void SectionHeaderView::reload()
{
    // With no content, updateAppearance(false) also hides the drag handle.
    if (!m_content) {
        updateAppearance(false);
        m_toggleButton->hide();
        m_settingsButton->hide();
        return;
    }
    const SectionHeaderContent& content = *m_content;
    const bool collapsed = content.isCollapsed;
    const std::optional<QString> description = shownSectionDescription(content);
    m_description = description.value_or(QString());
    // While the user is editing, their typed text is left in place rather than replaced by the
    // stored description.
    if (!m_descriptionField->isEditing())
        showDescriptionDisplayForm(m_description);
    m_descriptionField->setVisible(description.has_value() && !m_isDragging);
    updateDescriptionLength();

    // Issue rows are rebuilt on every reload. hide removes the old rows from view at once, and
    // deleteLater defers their destruction to the event loop.
    if (m_jiraRows) {
        m_jiraRows->hide();
        m_jiraRows->deleteLater();
        m_jiraRows = nullptr;
    }
    if (collapsed) {
        QString text;
        // The provider's text wins when it is non-empty; otherwise the text falls back to
        // collapsedItemsText.
        if (m_collapsedTextProvider)
            text = m_collapsedTextProvider(content).value_or(QString());
        if (text.isEmpty())
            text = collapsedItemsText(content);
        m_numberOfItemsLabel->setPlainText(text);
        m_numberOfItemsLabel->setVisible(!m_isDragging);
        m_toggleButton->setImage(QStringLiteral("icDisclosureTriangleCollapsed"));
        m_jiraLabel->hide();
    } else {
        m_numberOfItemsLabel->setPlainText(QString());
        m_numberOfItemsLabel->hide();
        m_toggleButton->setImage(QStringLiteral("icDisclosureTriangle"));
        if (!content.jiraAttachments.empty()) {
            m_jiraLabel->hide();
            m_jiraRows = makeJiraRows(content);
            m_jiraRows->setVisible(!m_isDragging);
        } else if (content.jiraAttachmentCount > 0) {
            // The singular is used for exactly one issue; any other count is prefixed to the
            // plural, for example "3 Jira issues".
            m_jiraLabel->setPlainText(content.jiraAttachmentCount == 1 ? QStringLiteral("1 Jira issue")
                                                                       : QString::number(content.jiraAttachmentCount) + QStringLiteral(" Jira issues"));
            m_jiraLabel->setVisible(!m_isDragging);
        } else {
            m_jiraLabel->hide();
        }
    }
    m_toggleButton->setToolTip(collapsed ? tr("Expand Section") : tr("Collapse Section"));
    m_settingsButton->setToolTip(tr("Section Settings"));

    // A collapsed header is never editable, because a click on it expands the section instead.
    // NoFocus keeps clicks from focusing a read-only field.
    const bool editable = m_options.isEditable && content.isBarrelSection && !collapsed;
    m_nameField->setReadOnly(!editable);
    m_nameField->setFocusPolicy(editable ? Qt::ClickFocus : Qt::NoFocus);
    if (!m_nameField->isEditing()) {
        // A longer name stored elsewhere is shown whole, so that ending an edit does not cut it.
        m_nameField->setMaxLength(std::max<int>(sectionNameMaximumLength, content.name.size()));
        m_nameField->setText(content.name);
    }
    // Puts the caret at the start so that a long name shows its beginning.
    m_nameField->setCursorPosition(0);
    // A missing highlight list clears the overlay. The cast matches the overlay type created in
    // the constructor.
    static_cast<SectionNameMatchesOverlay*>(m_nameHighlight)->setRanges(content.nameHighlightRanges.value_or(QList<TextRange> {}));
    m_nameField->setVisible(!m_isDragging);
    m_descriptionField->setReadOnly(!editable);
    m_descriptionField->setFocusPolicy(editable ? Qt::ClickFocus : Qt::NoFocus);
    m_toggleButton->setVisible(content.isBarrelSection && !m_isDragging);
    m_settingsButton->setVisible(content.isBarrelSection && !m_isDragging);
    // Re-reads the hover state, so the handle and the background match the mouse after any reload.
    updateAppearance(underMouse());
    layoutContent();
    updateGeometry();
}

void SectionHeaderView::layoutContent()
{
    // Traced at width 600 with no margin: left = 22, right = 592, settingsX = 568, toggleX = 520,
    // buttonY = 29 + 19/2 = 38, and the name may grow to 520 − 22 = 498.
    const int margin = m_hasMargin ? m_margin : 0;
    const int left = 6 + margin + dragHandleWidth;
    const int right = width() - (m_hasMargin ? margin + 8 : 8);
    const int settingsX = right - buttonSize;
    // isVisibleTo gives the right answer even before the header itself is on screen. With the
    // settings button hidden, the toggle takes its slot.
    const int toggleX = m_settingsButton->isVisibleTo(this) ? settingsX - buttonSpacing - buttonSize : settingsX;
    const int buttonsLeft = m_toggleButton->isVisibleTo(this) ? toggleX : right;
    const int buttonY = nameTop + (nameHeight - buttonSize) / 2;
    m_settingsButton->move(settingsX, buttonY);
    m_toggleButton->move(toggleX, buttonY);

    // The inner max keeps clamp's upper bound at least 48, which std::clamp requires; a narrow
    // header still gives the name 48 pixels.
    const int nameWidth = std::clamp(m_nameField->sizeHint().width(), 48, std::max(48, buttonsLeft - left));
    m_nameField->setGeometry(left + 3, nameTop + 3, nameWidth, nameHeight - 6);
    m_dragHandle->move(left - dragHandleWidth, nameTop);
    const int countX = left + nameWidth + 12;
    // The count starts 12 past the name and may reach 18 past the buttons' left edge.
    m_numberOfItemsLabel->setGeometry(countX, nameTop, std::max(0, buttonsLeft + 18 - countX), nameHeight);

    const int descriptionTop = nameTop + nameHeight - 7;
    // The description leaves 40 pixels beside it for the length label placed right after it.
    const int descriptionWidth = std::clamp(m_descriptionField->sizeHint().width(), 48, std::max(48, buttonsLeft - left - 40));
    m_descriptionField->setGeometry(left + 3, descriptionTop + 3, descriptionWidth, descriptionHeight - 6);
    m_descriptionLengthLabel->setGeometry(left + descriptionWidth + 12, descriptionTop, 40, descriptionHeight);
    // Issues sit just under the description when it shows, and otherwise 2 below the name row.
    const int jiraTop = m_descriptionField->isVisibleTo(this) ? descriptionTop + descriptionHeight - 4 : nameTop + nameHeight + 2;
    m_jiraLabel->setGeometry(left + 6, jiraTop, std::max(0, buttonsLeft - left), 20);
    if (m_jiraRows)
        m_jiraRows->setGeometry(left, jiraTop, std::max(0, buttonsLeft - left), m_jiraRows->sizeHint().height());

    // Drop lines are inset 12 plus the margin on each side; the top line lies at y 0 and the
    // bottom line on the last 2 rows.
    const int lineInset = 12 + margin;
    const int lineWidth = std::max(0, width() - 2 * lineInset);
    m_topLine->setGeometry(lineInset, 0, lineWidth, 2);
    m_bottomLine->setGeometry(lineInset, height() - 2, lineWidth, 2);
    // With no margin this is 22 − 16 − 6 = 0, so the fill starts at the header's left edge, below
    // y 28.
    const int backgroundLeft = left - dragHandleWidth - 6;
    m_backgroundBox->setGeometry(backgroundLeft, 28, std::max(0, right + 20 - backgroundLeft), std::max(0, height() - 32));
    // Kept beneath every other child so the fields and buttons draw over it.
    m_backgroundBox->lower();
}

void SectionHeaderView::updateAppearance(bool isHighlighted)
{
    m_isHighlighted = isHighlighted;
    if (!m_content) {
        m_dragHandle->hide();
        return;
    }
    const bool collapsed = m_content->isCollapsed;
    // During a drag the background stays as setDraggingAppearance set it.
    if (!m_isDragging) {
        // Only a collapsed header that is being hovered gets filled.
        const bool filled = collapsed && isHighlighted;
        m_backgroundBox->setVisible(m_options.shouldCropFocusBackground && filled);
        setAutoFillBackground(!m_options.shouldCropFocusBackground && filled);
        if (autoFillBackground()) {
            QPalette palette = this->palette();
            palette.setColor(QPalette::Window, Colors::controlBackgroundColor().resolve());
            setPalette(palette);
        }
    }
    // A header whose section is not draggable shows the elevator's handle on every hover.
    const bool showsHandle = isHighlighted && !m_isDragging && (m_options.isDraggingEnabled || !m_options.isDraggable);
    m_dragHandle->setVisible(showsHandle);
    // Collapsed fields cannot be edited, so they get no focused background.
    const ColorRef fieldBackground = collapsed ? ColorRef() : Colors::controlBackgroundColor();
    m_nameField->setFocusedBackgroundColor(fieldBackground);
    m_descriptionField->setFocusedBackgroundColor(fieldBackground);
}

void SectionHeaderView::updateDescriptionLength()
{
    if (m_descriptionField->isEditing() && !m_descriptionField->isReadOnly()) {
        // Shows how many characters are left. Editing a stored description longer than the maximum
        // gives a negative difference, which is floored at 0.
        m_descriptionLengthLabel->setPlainText(QString::number(std::max<qsizetype>(0, sectionDescriptionMaximumLength - m_descriptionField->text().size())));
        m_descriptionLengthLabel->show();
    } else {
        m_descriptionLengthLabel->setPlainText(QString());
        m_descriptionLengthLabel->hide();
    }
}

void SectionHeaderView::showDescriptionDisplayForm(const QString& text)
{
    // A longer description stored elsewhere is shown whole, so that ending an edit does not cut it.
    m_descriptionField->setMaxLength(std::max<int>(sectionDescriptionMaximumLength, text.size()));
    m_descriptionField->setText(text);
    const QList<TextRange> links = linkRanges(text);
    m_descriptionField->setClickableRanges(links);
    // Addresses are live only when linkRanges finds at least one.
    m_descriptionField->setClickable(!links.isEmpty());
}

void SectionHeaderView::showDescriptionEditForm()
{
    // What the user has typed since editing began stays; otherwise the field starts again from
    // the description as the header holds it.
    if (!m_descriptionField->isModified()) {
        m_descriptionField->setMaxLength(std::max<int>(sectionDescriptionMaximumLength, m_description.size()));
        m_descriptionField->setText(m_description);
    }
    // Plain text: a click on an address now places the caret instead of following it.
    m_descriptionField->setClickable(false);
    m_descriptionField->setClickableRanges({});
    updateDescriptionLength();
}

bool SectionHeaderView::isDescriptionEditable() const
{
    return m_content && m_options.isEditable && m_content->isBarrelSection && !m_content->isCollapsed;
}

void SectionHeaderView::beginDescriptionEditing()
{
    // A longer description stored elsewhere stays whole; it can only get shorter here.
    m_descriptionField->setMaxLength(std::max<int>(sectionDescriptionMaximumLength, m_descriptionField->text().size()));
    updateDescriptionLength();
}

void SectionHeaderView::endNameEditing()
{
    // Set by cancelEditing, this flag stops the focus loss that Escape causes from committing the
    // text.
    if (!m_content || m_isCancelling)
        return;
    const SectionTextEdit edit = endSectionNameEdit(*m_content, m_nameField->text());
    // An uncommitted edit leaves the field's text and emits nothing.
    if (!edit.isCommitted)
        return;
    m_nameField->setText(edit.shownText);
    const Quendle::Identifier identifier = m_content->identifier;
    // A rename is reported only when the text actually changed, but every committed edit ends with
    // nameEditingEnded.
    if (edit.newText)
        Q_EMIT renamed(identifier, *edit.newText);
    Q_EMIT nameEditingEnded(identifier);
}

void SectionHeaderView::endDescriptionEditing()
{
    // This runs before the early returns, so every end of a description edit refreshes the
    // counter.
    updateDescriptionLength();
    if (!m_content || m_isCancelling)
        return;
    const SectionTextEdit edit = endSectionDescriptionEdit(*m_content, m_descriptionField->text());
    if (!edit.isCommitted) {
        // Nothing is committed for a section the service does not know yet; the text typed stays,
        // with its addresses live again.
        showDescriptionDisplayForm(m_descriptionField->text());
        return;
    }
    m_description = edit.shownText;
    showDescriptionDisplayForm(edit.shownText);
    const Quendle::Identifier identifier = m_content->identifier;
    if (edit.newText)
        Q_EMIT descriptionChanged(identifier, *edit.newText);
    Q_EMIT descriptionEditingEnded(identifier);
}

void SectionHeaderView::cancelEditing(ExpandingFocusTextField* field)
{
    // This dereferences m_content without a check. eventFilter calls it only after confirming the
    // content and its service identifier exist.
    const Quendle::Identifier identifier = m_content->identifier;
    m_isCancelling = true;
    if (field == m_nameField) {
        m_nameField->setText(m_content->name);
    } else {
        m_description = m_content->description;
        showDescriptionDisplayForm(m_description);
    }
    // Focus moves to the header while m_isCancelling is set, so the field's end-of-editing handler
    // sees the flag and skips the commit; the flag is cleared only afterwards.
    setFocus(Qt::OtherFocusReason);
    field->clearFocus();
    m_isCancelling = false;
    if (field == m_nameField) {
        // Only the name has a cancel signal; a cancelled description reports just the end of
        // editing.
        Q_EMIT renameCancelled(identifier);
        Q_EMIT nameEditingEnded(identifier);
    } else {
        Q_EMIT descriptionEditingEnded(identifier);
    }
    updateDescriptionLength();
}

bool SectionHeaderView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dragHandle) {
        if (m_content && (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave))
            Q_EMIT dragHandleFocusChanged(m_content->identifier, event->type() == QEvent::HoverEnter);
        // The press is consumed, so the button never sees it. beginDraggingSection runs the whole
        // drag before this returns.
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            beginDraggingSection();
            return true;
        }
        return false;
    }
    if ((watched == m_nameField || watched == m_descriptionField)
        && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        // Hovering a field that can be edited shows its background, inviting a click.
        const bool hovered = event->type() == QEvent::Enter;
        static_cast<ExpandingFocusTextField*>(watched)->setFocused(
            hovered && m_options.isEditable && m_content && m_content->isBarrelSection);
        return false;
    }
    if (watched == m_descriptionField && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // A right click edits the description, whose menu then works on plain text; members who
        // may not edit it keep it as it is.
        if (isDescriptionEditable()) {
            if (!m_descriptionField->hasFocus())
                m_descriptionField->setFocus(Qt::MouseFocusReason);
            showDescriptionEditForm();
        }
        return false;
    }
    if ((watched == m_nameField || watched == m_descriptionField) && event->type() == QEvent::KeyPress) {
        // Keys keep their usual meaning for a section the service does not know yet.
        if (!m_content || !m_content->barrelSectionIdentifier)
            return false;
        auto* field = static_cast<ExpandingFocusTextField*>(watched);
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
            cancelEditing(field);
            return true;
        // These keys end editing by moving focus to the header; the commit then follows through
        // editingChanged.
        case Qt::Key_Tab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            setFocus(Qt::OtherFocusReason);
            field->clearFocus();
            return true;
        default:
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SectionHeaderView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    updateAppearance(true);
}

void SectionHeaderView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    updateAppearance(false);
}

void SectionHeaderView::mousePressEvent(QMouseEvent* event)
{
    // A collapsed header is one clickable bar that opens the section.
    if (event->button() == Qt::LeftButton && m_content && m_content->isCollapsed) {
        Q_EMIT expandRequested(m_content->identifier, ExpansionSource::focus);
        return;
    }
    QWidget::mousePressEvent(event);
}

void SectionHeaderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void SectionHeaderView::toggleClicked()
{
    if (!m_content)
        return;
    if (m_content->isCollapsed)
        Q_EMIT expandRequested(m_content->identifier, ExpansionSource::toggle);
    else
        Q_EMIT collapseRequested(m_content->identifier);
}

void SectionHeaderView::showSettingsMenu()
{
    if (!m_content || !m_content->isBarrelSection)
        return;
    // Emitted before the menu is built or shown.
    Q_EMIT settingsButtonClicked(m_content->identifier);
    m_menuEntries = sectionHeaderMenuEntries(
        *m_content, m_options.isEditable, m_options.isSubsectionCreationEnabled, m_options.isDashboardSection);
    std::vector<MenuItem> items;
    // menuChosen reads the chosen position as an index into m_menuEntries, so the menu keeps
    // exactly one item per entry, in order, with separators included.
    for (const SectionHeaderMenuEntry& entry : m_menuEntries) {
        if (entry.kind == SectionHeaderMenuEntry::Kind::separator) {
            items.push_back(MenuItem::separator());
        } else if (!entry.flowNames.isEmpty()) {
            std::vector<MenuItem> flows;
            // Flow names are the users' own: an "&" in one is shown, not taken for a shortcut mark.
            for (const QString& name : entry.flowNames)
                flows.push_back(MenuItem::item(menuText(name)));
            items.push_back(MenuItem::menu(entry.title, std::move(flows)));
        } else {
            items.push_back(MenuItem::item(entry.title));
        }
    }
    m_menu = std::make_unique<MenuController>(items);
    // Aligns the menu's right edge with the button's and opens it 8 pixels below the button.
    const QPoint point(m_settingsButton->width() - m_menu->menu()->sizeHint().width(), m_settingsButton->height() + 8);
    m_menu->popUp(point, m_settingsButton, this, [this](int index, std::optional<std::vector<int>> path) {
        menuChosen(index, std::move(path));
    });
}

void SectionHeaderView::menuChosen(int index, std::optional<std::vector<int>> path)
{
    // A non-empty path means a submenu choice: its first element is the top-level position, and
    // index is the flow within it. For example, path {0} with index 2 picks entry 0 and flow 2,
    // while index 5 with no path picks entry 5.
    const int position = path && !path->empty() ? path->front() : index;
    if (!m_content || position < 0 || position >= static_cast<int>(m_menuEntries.size()))
        return;
    const SectionHeaderMenuEntry& entry = m_menuEntries[static_cast<size_t>(position)];
    if (entry.kind == SectionHeaderMenuEntry::Kind::separator)
        return;
    std::optional<int> flowIndex;
    if (entry.kind == SectionHeaderMenuEntry::Kind::addScreensToFlow)
        flowIndex = path && !path->empty() ? index : 0;
    Q_EMIT menuEntryChosen(m_content->identifier, entry.kind, flowIndex, m_settingsButton);
}

void SectionHeaderView::beginDraggingSection()
{
    // A drag needs both dragging enabled and a draggable section; a null image also aborts it.
    if (!m_content || !m_options.isDraggingEnabled || !m_options.isDraggable)
        return;
    const Quendle::Identifier identifier = m_content->identifier;
    const QPixmap image = makeDraggingImage();
    if (image.isNull())
        return;
    auto* data = new QMimeData;
    // The type only marks what is dragged: the owner knows the section from `draggingWillBegin`,
    // and nothing about it is handed to whoever else takes the drag.
    data->setData(sectionPasteboardType(), QByteArray());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(image);
    // exec blocks until the drag finishes. The appearance and both signals bracket it, and
    // draggingDidEnd is emitted whatever the outcome.
    setDraggingAppearance(true);
    Q_EMIT draggingWillBegin(identifier);
    drag->exec(Qt::MoveAction);
    setDraggingAppearance(false);
    Q_EMIT draggingDidEnd(identifier);
}

QPixmap SectionHeaderView::makeDraggingImage()
{
    if (!m_content || width() <= 0 || height() <= 0)
        return {};
    constexpr int snapshotHeight = 77;
    // The image always shows the collapsed header, also for an expanded section, which is
    // expanded again at once.
    const bool wasCollapsed = m_content->isCollapsed;
    // Temporarily marks the section collapsed and reloads, then restores the state and reloads
    // again, so the visible header ends up unchanged.
    m_content->isCollapsed = true;
    reload();
    // The name's field background would show as a grey slab on the plate.
    const ColorRef fieldBackground = m_nameField->focusedBackgroundColor();
    m_nameField->setFocusedBackgroundColor(ColorRef());
    // The snapshot is cut to at most 77 pixels, which covers the collapsed name row.
    const QPixmap snapshot = grab(QRect(0, 0, width(), std::min(snapshotHeight, height())));
    m_nameField->setFocusedBackgroundColor(fieldBackground);
    m_content->isCollapsed = wasCollapsed;
    reload();
    return accentDragPlate(snapshot, width(), snapshotHeight);
}

QWidget* SectionHeaderView::makeJiraRows(const SectionHeaderContent& content)
{
    constexpr int lineHeight = 24;
    auto* rows = new QWidget(this);
    rows->setObjectName(QStringLiteral("sectionJiraRows"));
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // sectionJiraRowsShown decides how many attachments are listed, and the rest are summed up on
    // one button. For example, with 5 attachments and 3 shown, the button reads "2 more issues".
    const int shown = sectionJiraRowsShown(content.jiraAttachments.size());
    std::vector<std::shared_ptr<Quendle::JiraAttachment>> listed(content.jiraAttachments.begin(), content.jiraAttachments.begin() + shown);
    auto* list = new JiraAttachmentView(std::move(listed), [](const QUrl& url) { LinkPolicy::open(url); }, rows);
    // The grid keeps 24 points a line for a section's issues.
    for (QWidget* row : list->findChildren<QWidget*>(QStringLiteral("jiraAttachmentRow"), Qt::FindDirectChildrenOnly))
        row->setFixedHeight(lineHeight);
    layout->addWidget(list);
    const int others = static_cast<int>(content.jiraAttachments.size()) - shown;
    if (others > 0) {
        auto* more = new Button(rows);
        more->setObjectName(QStringLiteral("moreJiraAttachments"));
        more->setTitle(others == 1 ? tr("1 more issue") : tr("%1 more issues").arg(others));
        more->setTitleFont(systemFont(12, QFont::Medium));
        more->setTitleColor(Colors::controlAccent());
        more->setDrawsBackground(false);
        more->setFixedHeight(lineHeight);
        connect(more, &Button::clicked, this, &SectionHeaderView::moreJiraAttachmentsClicked);
        layout->addWidget(more, 0, Qt::AlignLeft);
    }
    rows->show();
    return rows;
}

QList<TextRange> SectionHeaderView::shownNameHighlightRanges() const
{
    return static_cast<const SectionNameMatchesOverlay*>(m_nameHighlight)->shownRanges();
}

void SectionHeaderView::showLines(const SectionHeaderDropFeedback& feedback)
{
    m_topLine->setVisible(feedback.showsTopLine);
    m_bottomLine->setVisible(feedback.showsBottomLine);
    // Raised so the lines draw above the fields and the background.
    m_topLine->raise();
    m_bottomLine->raise();
}

// Handling entry as a move gives feedback as soon as a drag arrives.
void SectionHeaderView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void SectionHeaderView::dragMoveEvent(QDragMoveEvent* event)
{
    const auto item = sectionHeaderDraggedItem(event->mimeData()->formats(), m_options.isDraggingEnabled);
    // A position outside the header yields the empty feedback, so the drag is ignored.
    const auto feedback = rect().contains(event->position().toPoint())
        ? sectionHeaderDropFeedback(m_content ? &*m_content : nullptr, item, m_options.isEditable)
        : SectionHeaderDropFeedback {};
    if (!feedback.acceptsMove) {
        event->ignore();
        return;
    }
    showLines(feedback);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void SectionHeaderView::dragLeaveEvent(QDragLeaveEvent*) { showLines({}); }

void SectionHeaderView::dropEvent(QDropEvent* event)
{
    // The lines go away before anything else, whether the drop is taken or not.
    showLines({});
    const auto item = sectionHeaderDraggedItem(event->mimeData()->formats(), m_options.isDraggingEnabled);
    // Recomputed here rather than reusing the last hover result. acceptsMove implies both the kind
    // and the content are present, which makes the dereferences below valid.
    const auto feedback = sectionHeaderDropFeedback(m_content ? &*m_content : nullptr, item, m_options.isEditable);
    if (!feedback.acceptsMove || !m_dropHandler) {
        event->ignore();
        return;
    }
    // The handler's result decides whether the drop counts as a move.
    if (m_dropHandler(*item, m_content->identifier)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace Moxary
