/*
 * Shows one tag group as a box: its name, then pills for the group's tags, pills for suggested
 * values, an optional pill offering to create a tag, and the add pill. layoutPills wraps these
 * pills into rows and returns the box's height; it serves both for placing the pills and for
 * heightForWidth. A line edit laid over a pill takes the name of a new tag or the new name of a
 * tag being renamed, and an editable variant group gets a field for its own name. An event filter
 * installed on the name, the pills and the fields turns keys, clicks, hovers and drags into
 * signals. Drops are handed to host callbacks, with drop lines marking where a dropped group will
 * land.
 */
#include "TagGroupView.h"

#include <Moxary/Views/Kit/Image+Helpers.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/CharacterLimits.h>

#include <Quendle/Color.h>
#include <Quendle/Tag.h>

#include <Moxary/Foundation/ApplicationIdentity.h>

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Moxary {

namespace {

// The name line of a normal box is 20 points high, pills are 22 points high, and pills sit 10
// points in from the left with 6 points between them across and down.
constexpr int nameHeight = 20;
constexpr int inset = 10;
constexpr int spacing = 6;
constexpr int pillHeight = 22;

// The status colour in front of a status group's pill.
class TagStatusDot : public QWidget
{
public:
    TagStatusDot(const QColor& color, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
    {
        setObjectName(QStringLiteral("tagStatusDot"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A 12-point dot 5 points from the pill's left end, centred on the pill's height: (22 −
        // 12) / 2 = 5. It lets mouse events through to the pill.
        setGeometry(5, (pillHeight - 12) / 2, 12, 12);
    }
    const QColor& color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

// The mark of a suggested status or member: a large and a small four-pointed spark in the label
// colour, 18 points square, 6 points in from the pill's right end. Painted here until the icon
// set has one.
class TagSuggestionIcon : public QWidget
{
public:
    static constexpr int side = 18;
    static constexpr int rightInset = 6;

    explicit TagSuggestionIcon(QWidget* pill)
        : QWidget(pill)
    {
        setObjectName(QStringLiteral("tagSuggestionIcon"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The icon watches its pill's resizes, so it stays at the right end when the pill's width
        // changes.
        pill->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            place();
        // Resize events are only observed here; they still reach the pill.
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::labelColor().resolve());
        // The large spark with radius 5.5 spans x 2 to 13; the small one with radius 3 spans x
        // 10.5 to 16.5 and y 1.5 to 7.5; both fit within the 18-point square.
        painter.drawPath(spark(QPointF(7.5, 10.5), 5.5));
        painter.drawPath(spark(QPointF(13.5, 4.5), 3));
    }

private:
    // A star of four points whose sides curve inwards, as the kit's sparks are drawn.
    static QPainterPath spark(const QPointF& centre, qreal radius)
    {
        // Starts at the top tip and runs clockwise through the right, bottom, left and top tips,
        // with each side's control point at the centre, which bends every side inwards.
        QPainterPath path(centre + QPointF(0, -radius));
        const QPointF tips[] = { { radius, 0 }, { 0, radius }, { -radius, 0 }, { 0, -radius } };
        for (const QPointF& tip : tips)
            path.quadTo(centre, centre + tip);
        path.closeSubpath();
        return path;
    }

    void place()
    {
        const auto* pill = parentWidget();
        // Right-aligned and vertically centred: on a pill 100 wide and 22 high the icon sits at x
        // = 100 − 6 − 18 = 76 and y = (22 − 18) / 2 = 2.
        setGeometry(pill->width() - rightInset - side, (pill->height() - side) / 2, side, side);
    }
};

// What stays of a pill or a group while it is dragged away: an empty slot of its shape in the
// control colour, whatever it showed, so the list shows where the dragged thing came from.
class TagDragSlot : public QWidget
{
public:
    TagDragSlot(QWidget* dragged, qreal cornerRadius)
        : QWidget(dragged)
        , m_cornerRadius(cornerRadius)
    {
        setObjectName(QStringLiteral("tagDragSlot"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child covering the whole dragged widget, raised above that widget's own children so
        // that nothing of them shows through. It is deleted once the drag ends.
        setGeometry(dragged->rect());
        show();
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::controlBackgroundColor().resolve());
        painter.drawRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    }

private:
    qreal m_cornerRadius;
};

// Status pills lead with their colour, member pills with "@"; both make room for it.
void decorate(TagButton* button, TagGroupView::Group::Kind kind, const std::shared_ptr<Quendle::Tag>& tag)
{
    using Kind = TagGroupView::Group::Kind;
    // Only status and member groups get a leading sign; the pills of other groups keep their
    // margins.
    if (kind != Kind::status && kind != Kind::assignee)
        return;
    // A 22-point left margin clears the dot (5 + 12) and the "@" (6 + 12) with a little space
    // after it.
    button->setTitleMarginLeft(22);
    if (kind == Kind::status) {
        QColor color(193, 190, 193);
        // The untagged tag, and any tag without a colour, keep the neutral grey. The alpha channel
        // is clamped to the range 0 to 1.
        if (tag && tag->color && tag->identifier != TagButton::untaggedTag()->identifier)
            color = QColor::fromRgbF(float(tag->color->red() / 255), float(tag->color->green() / 255), float(tag->color->blue() / 255),
                float(std::clamp(tag->color->alpha(), 0.0, 1.0)));
        new TagStatusDot(color, button);
    } else {
        // The colour follows the pill's on state at this moment, so setOn has to be called before
        // decorate.
        auto* at = makeLabel(TagButton::tagFont(), button->isOn() ? Colors::selectedLabelColor() : Colors::secondaryLabelColor(), button);
        at->setObjectName(QStringLiteral("tagMemberSign"));
        // Its own colour, not the button's text role it would inherit (dark on a selected pill).
        at->setForegroundRole(QPalette::WindowText);
        at->setAttribute(Qt::WA_TransparentForMouseEvents);
        at->setPlainText(QStringLiteral("@"));
        // 16 points high, centred on the pill: (22 − 16) / 2 = 3.
        at->setGeometry(6, (pillHeight - 16) / 2, 12, 16);
    }
}

} // namespace

TagGroupView::TagGroupView(Group group, bool isEditable, AddTagButtonDisplay addTagButtonDisplay, QWidget* parent)
    : TagGroupView(std::move(group), isEditable, addTagButtonDisplay, Kind::normal, parent)
{
}

TagGroupView::TagGroupView(Group group, bool isEditable, AddTagButtonDisplay addTagButtonDisplay, Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_group(std::move(group))
    , m_isEditable(isEditable)
    , m_kind(kind)
    , m_addDisplay(addTagButtonDisplay)
{
    setObjectName(QStringLiteral("tagGroupView"));
    m_focusDelayTimer.setSingleShot(true);
    // With this interval of 0, enterEvent focuses the box at once; the timer only runs if an
    // interval above 0 is set.
    m_focusDelayTimer.setInterval(0);
    connect(&m_focusDelayTimer, &QTimer::timeout, this, [this] { setFocused(true); });
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height for width lets the parent layout ask layoutPills how tall the wrapped rows are for a
    // given width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const bool isCompact = m_kind == Kind::compact;
    m_nameLabel = makeLabel(isCompact ? systemFont(13, QFont::Medium) : systemFont(11, QFont::Medium), Colors::secondaryLabelColor(), this);
    m_nameLabel->setObjectName(QStringLiteral("tagGroupName"));
    // A compact box shows the name as it is in a 13-point font; a normal box shows it in capitals
    // at 11 points.
    m_nameLabel->setPlainText(isCompact ? m_group.name : m_group.name.toUpper());
    // Watched so that dragging the name drags the whole group, and releasing it asks for the
    // group's settings.
    m_nameLabel->installEventFilter(this);
    if (m_isEditable)
        m_nameLabel->setCursor(Qt::PointingHandCursor);

    // Matches by identifier, so a selected tag held in a different object still counts; a null on
    // either side never matches.
    const auto isSelected = [this](const std::shared_ptr<Quendle::Tag>& tag) {
        return std::any_of(m_group.selectedTags.begin(), m_group.selectedTags.end(),
            [&](const auto& selected) { return selected && tag && selected->identifier == tag->identifier; });
    };
    for (const auto& tag : m_group.tags) {
        if (!tag)
            continue;
        // The shared untagged tag becomes the "Untagged" pill, which drags and drops skip.
        const bool isUntagged = tag->identifier == TagButton::untaggedTag()->identifier;
        auto* button = new TagButton(isUntagged ? TagButton::Kind::untagged() : TagButton::Kind::screenTag(tag), this);
        // The on state is set before decorate, whose "@" colour depends on it.
        button->setOn(isSelected(tag));
        decorate(button, m_group.kind, tag);
        // Hover events are needed for tagHovered; without this attribute the filter never sees
        // HoverEnter or HoverLeave.
        button->setAttribute(Qt::WA_Hover);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position is in the pill's coordinates.
        connect(button, &QWidget::customContextMenuRequested, this, [this, button](const QPoint& position) { Q_EMIT tagMenuRequested(button, position); });
        button->installEventFilter(this);
        connect(button, &Button::clicked, this, [this, button] { Q_EMIT tagClicked(button->kind()); });
        m_tagButtons.push_back(button);
    }
    for (const auto& tag : m_group.suggestionTags) {
        if (!tag)
            continue;
        // Suggestions become plain named pills, not tag pills, so they can neither be renamed nor
        // dragged.
        auto* button = new TagButton(TagButton::Kind::normal(QString::fromStdString(tag->name)), this);
        button->setObjectName(QStringLiteral("suggestionTag"));
        button->setTitleColor(Colors::secondaryLabelColor());
        decorate(button, m_group.kind, tag);
        if (m_group.kind == Group::Kind::status || m_group.kind == Group::Kind::assignee) {
            // The spark at its right end tells an offered value from one the project has.
            new TagSuggestionIcon(button);
            // 30 points clear the 18-point spark, its 6-point inset and 6 points of space.
            button->setTitleMarginRight(30);
        }
        connect(button, &Button::clicked, this, [this, tag] { Q_EMIT suggestionClicked(tag); });
        m_suggestionButtons.push_back(button);
    }
    // Two 2-point accent strips, hidden until a group is dragged over the box, mark whether it
    // will land above or below.
    for (QWidget** line : { &m_topLine, &m_bottomLine }) {
        *line = new QWidget(this);
        (*line)->setAttribute(Qt::WA_TransparentForMouseEvents);
        (*line)->setAutoFillBackground(true);
        QPalette palette = (*line)->palette();
        palette.setColor(QPalette::Window, Colors::controlAccent().resolve());
        (*line)->setPalette(palette);
        (*line)->hide();
    }
    m_topLine->setObjectName(QStringLiteral("topDropLine"));
    m_bottomLine->setObjectName(QStringLiteral("bottomDropLine"));
    if (m_group.kind == Group::Kind::variant) {
        if (m_isEditable) {
            m_nameField = new QLineEdit(this);
            m_nameField->setObjectName(QStringLiteral("tagGroupNameField"));
            m_nameField->setFrame(false);
            m_nameField->setFont(systemFont(13));
            // The name's length is capped by the limit for variant property names.
            m_nameField->setMaxLength(int(CharacterLimits::limit(CharacterLimits::Kind::componentVariantPropertyName)));
            m_nameField->setText(m_group.name);
            m_nameField->setCursorPosition(0);
            m_nameField->installEventFilter(this);
            m_nameLabel->hide();
            // A group that has not been saved yet takes focus at once, so its name can be typed
            // straight away.
            if (m_group.identifier.isLocal())
                m_nameField->setFocus(Qt::OtherFocusReason);
        }
        // A variant group without values shows a note in the row where pills would be.
        if (m_group.tags.empty()) {
            m_noValuesLabel = makeLabel(systemFont(13), Colors::secondaryLabelColor(), this);
            m_noValuesLabel->setObjectName(QStringLiteral("tagGroupNoValues"));
            m_noValuesLabel->setPlainText(m_isEditable ? QStringLiteral("No value yet, select components to assign values.")
                                                       : QStringLiteral("No value yet."));
        }
    }
    // A variant group's values are set from the components, never typed here.
    if (m_isEditable && m_addDisplay != AddTagButtonDisplay::never && m_group.kind != Group::Kind::variant) {
        // Only editable, non-variant groups get the pill. It shows from the start only in the
        // always mode; in the hover mode setFocused shows and hides it.
        m_addButton = new TagButton(TagButton::Kind::add(), this);
        m_addButton->setObjectName(QStringLiteral("addTagButton"));
        m_addButton->setVisible(m_addDisplay == AddTagButtonDisplay::always);
        if (isCompact) {
            m_addButton->setImage(QStringLiteral("icAddTag"));
            m_addButton->setImageMarginHorizontal(12);
            // In a compact box the pill carries the add-tag image.
            m_addButton->setTitleMarginLeft(6);
            // The pill's own width leaves out its image; the plain button's counts it.
            m_addButton->setFixedWidth(m_addButton->Button::sizeHint().width());
        }
        // Each click emits addTagClicked first and then opens the field for the new tag's name.
        connect(m_addButton, &Button::clicked, this, &TagGroupView::addTagClicked);
        connect(m_addButton, &Button::clicked, this, &TagGroupView::beginNewTag);
    }
}

void TagGroupView::showCreateTagButton(const QString& name)
{
    // There is at most one create pill, and variant groups never get one.
    if (m_createButton || m_group.kind == Group::Kind::variant)
        return;
    m_createButton = new TagButton(TagButton::Kind::createNew(name), this);
    m_createButton->setObjectName(QStringLiteral("createTagButton"));
    m_createButton->show();
    connect(m_createButton, &Button::clicked, this, [this] {
        const QString offered = m_createButton->kind().name;
        // A create pill without a name opens the field for typing one; a named one asks the host
        // to create that tag.
        if (offered.isEmpty())
            beginNewTag();
        else
            Q_EMIT newTagRequested(offered);
    });
    // The new pill adds to the rows, so the box is laid out again and its height hint refreshed.
    layoutPills(width(), true);
    updateGeometry();
}

// Finds where the text occurs in the title when accents and case are ignored, and returns the
// start and length counted in the title's own characters, or nothing for an empty text or no
// match.
std::optional<std::pair<int, int>> TagGroupView::foldedOccurrence(const QString& text, const QString& title)
{
    // Fold both, remembering where each folded character came from in the title.
    const auto fold = [](const QString& source, std::vector<int>* origins) {
        QString folded;
        for (int index = 0; index < source.size(); ++index) {
            const QString decomposed = QString(source.at(index)).normalized(QString::NormalizationForm_D);
            for (const QChar character : decomposed) {
                if (character.category() == QChar::Mark_NonSpacing)
                    continue;
                const QString caseFolded = QString(character).toCaseFolded();
                folded += caseFolded;
                if (origins)
                    origins->insert(origins->end(), caseFolded.size(), index);
            }
        }
        return folded;
    };
    const QString wanted = fold(text, nullptr);
    if (wanted.isEmpty())
        return std::nullopt;
    std::vector<int> origins;
    const QString folded = fold(title, &origins);
    const qsizetype found = folded.indexOf(wanted);
    if (found < 0)
        return std::nullopt;
    const int start = origins[static_cast<std::size_t>(found)];
    int end = origins[static_cast<std::size_t>(found + wanted.size() - 1)] + 1;
    // A mark that follows the last matched letter belongs to it.
    while (end < title.size() && title.at(end).category() == QChar::Mark_NonSpacing)
        ++end;
    return std::pair(start, end - start);
}

void TagGroupView::highlightTags(const QString& text)
{
    for (TagButton* button : m_tagButtons) {
        // Pills that are on get no highlight; the others highlight the first folded match of the
        // typed text.
        const auto range = button->isOn() ? std::nullopt : foldedOccurrence(text, button->title());
        button->setTitleHighlightRanges(range ? QList<std::pair<int, int>> { *range } : QList<std::pair<int, int>> {});
    }
    // In a compact box the group's name is highlighted as well.
    if (m_kind == Kind::compact) {
        const auto range = foldedOccurrence(text, m_group.name);
        m_nameLabel->setHighlightedText(m_group.name,
            range ? std::optional(std::vector<Label::Range> { { range->first, range->second } }) : std::nullopt);
    }
}

void TagGroupView::nameEditingDidEnd()
{
    // The flag is set while Escape clears the field's focus, so the focus-out that follows is
    // skipped. Reading the flag also resets it.
    if (std::exchange(m_skipsNameEditingEnd, false) || !m_nameField)
        return;
    const QString name = m_nameField->text().trimmed();
    // An empty name renames nothing.
    if (name.isEmpty()) {
        Q_EMIT groupNameEditingCancelled();
    } else if (name == m_updatedGroupName.value_or(m_group.name) && !m_group.identifier.isLocal()) {
        // Compared with the name shown, so that going back to the first name after a rename is
        // reported too.
        m_nameField->setText(name);
    } else {
        m_updatedGroupName = name;
        m_nameField->setText(name);
        Q_EMIT groupRenamed(name);
    }
    m_nameField->setCursorPosition(0);
    Q_EMIT groupNameEditingEnded();
}

void TagGroupView::setNameHidden(bool hidden)
{
    m_isNameHidden = hidden;
    // The label shows only when the name is visible and no editable field stands in for it.
    m_nameLabel->setVisible(!hidden && !m_nameField);
    if (m_nameField)
        m_nameField->setVisible(!hidden);
    layoutPills(width(), true);
    updateGeometry();
}

void TagGroupView::setTitle(TagButton* button, const QString& title)
{
    button->setTitle(title);
    // The width is measured for the new title with the pill's current margins, so the space made
    // for a dot, "@" or spark is kept.
    button->setFixedWidth(TagButton::size(TagButton::Kind::normal(title), button->titleMarginLeft(), button->titleMarginRight()).width());
    layoutPills(width(), true);
}

// Places the pills left to right and starts a new row when the next pill does not fit. It returns
// the bottom of the box, and sets geometries only when apply is true. addTagButtonShown measures
// the box as if the add pill were shown or hidden, without changing it.
int TagGroupView::layoutPills(int width, bool apply, std::optional<bool> addTagButtonShown) const
{
    using Compact = CompactMetrics;
    const bool isCompact = m_kind == Kind::compact;
    const int left = isCompact ? Compact::horizontalOuter : inset;
    const int across = isCompact ? Compact::horizontalInner : spacing;
    const int down = isCompact ? Compact::verticalInner : spacing;
    const int nameLine = isCompact ? Compact::nameLineHeight : nameHeight;
    // At least 40 points are left for the pills, however narrow the box.
    const int available = std::max(40, width - 2 * left);
    int x = 0;
    // A normal box starts its pills below the 20-point name line plus 6 points, or 8 points down
    // when the name is hidden.
    int y = isCompact ? (m_isNameHidden ? 0 : nameLine) + Compact::verticalOuter : m_isNameHidden ? 8 : nameHeight + 6;
    const auto place = [&](TagButton* button) {
        // A fixed width, which sets the minimum width, takes precedence over the size hint. A pill
        // wider than the row is cut to the row's width.
        const int pillWidth = std::min(available, button->minimumWidth() > 0 ? button->minimumWidth() : button->sizeHint().width());
        // x includes the spacing after the previous pill. At width 240 there are 220 points for
        // pills: pills of 100, 80 and 60 put the third at x = 192, and 252 > 220 sends it to the
        // next row.
        if (x > 0 && x + pillWidth > available) {
            x = 0;
            y += pillHeight + down;
        }
        if (apply)
            button->setGeometry(left + x, y, pillWidth, pillHeight);
        x += pillWidth + across;
    };
    // The order is: tags, suggestions, the create pill, then the add pill.
    for (TagButton* button : m_tagButtons)
        place(button);
    for (TagButton* button : m_suggestionButtons)
        place(button);
    if (m_createButton)
        place(m_createButton);
    if (m_addButton && addTagButtonShown.value_or(!m_addButton->isHidden()))
        place(m_addButton);
    // The new tag's field sits over the pill that opened it.
    TagButton* anchor = m_addButton ? m_addButton : m_createButton;
    // While a tag is being renamed, the field stays over the renamed pill where beginRenaming put
    // it.
    if (m_newTagField && apply && anchor && !m_renamedTag)
        m_newTagField->setGeometry(anchor->geometry().adjusted(0, 0, 60, 0));
    // A compact row keeps a little air under its last line of pills.
    const int bottom = y + pillHeight + (isCompact ? Compact::verticalOuter + Compact::bottomPadding : 8);
    if (apply) {
        if (isCompact) {
            // The name sits a little below the middle of its line.
            const int labelHeight = m_nameLabel->sizeHint().height();
            m_nameLabel->setGeometry(left, (nameLine - labelHeight) / 2 + 3, available, labelHeight);
        } else {
            // The label fills the name line from 4 points down.
            m_nameLabel->setGeometry(inset, 4, available, nameHeight - 4);
        }
        if (m_nameField)
            m_nameField->setGeometry(m_nameLabel->geometry().adjusted(0, -3, 0, 3));
        if (m_noValuesLabel)
            m_noValuesLabel->setGeometry(left, y + 3, available, pillHeight - 6);
        m_topLine->setGeometry(0, 0, width, 2);
        // The bottom line sits 3 points above the returned bottom; both lines span the full width.
        m_bottomLine->setGeometry(0, bottom - 3, width, 2);
    }
    return bottom;
}

int TagGroupView::heightForWidth(int width) const { return layoutPills(width, false); }

int TagGroupView::heightForWidth(int width, bool addTagButtonShown) const { return layoutPills(width, false, addTagButtonShown); }

QSize TagGroupView::sizeHint() const { return { 240, heightForWidth(240) }; }

void TagGroupView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rows are laid out again for every new width, since the number of pills per row depends
    // on it.
    layoutPills(width(), true);
}

void TagGroupView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (m_focusDelayTimer.interval() > 0)
        m_focusDelayTimer.start();
    else
        setFocused(true);
}

void TagGroupView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A pending delayed focus is dropped, so leaving before it fires never leaves the box focused.
    m_focusDelayTimer.stop();
    setFocused(false);
}

void TagGroupView::setFocused(bool focused)
{
    // Only real changes go on, so hovering in and out repeatedly never re-lays the box out or
    // re-emits the signal.
    if (focused == m_isFocused)
        return;
    m_isFocused = focused;
    // "Add tag" stays while a new tag is typed over it.
    if (m_addButton && m_addDisplay == AddTagButtonDisplay::onHover && !m_newTagField) {
        m_addButton->setVisible(focused);
        layoutPills(width(), true);
        updateGeometry();
    }
    Q_EMIT focusChanged(focused);
}

void TagGroupView::beginNewTag()
{
    // Only one field at a time: a rename or new tag already being typed blocks another.
    if (!m_isEditable || m_newTagField)
        return;
    m_newTagField = new QLineEdit(this);
    m_newTagField->setObjectName(QStringLiteral("newTagField"));
    m_newTagField->setFont(TagButton::tagFont());
    m_newTagField->setMaxLength(100);
    m_newTagField->installEventFilter(this);
    if (m_addButton) {
        // The add pill is shown and laid out first, so its geometry is final before the field is
        // placed over it, 60 points wider.
        m_addButton->show();
        layoutPills(width(), true);
        updateGeometry();
        m_newTagField->setGeometry(m_addButton->geometry().adjusted(0, 0, 60, 0));
    } else if (m_createButton) {
        m_newTagField->setGeometry(m_createButton->geometry().adjusted(0, 0, 60, 0));
    }
    m_newTagField->show();
    m_newTagField->raise();
    m_newTagField->setFocus(Qt::OtherFocusReason);
    // Typed text is passed on as it changes; it ends in the key handling of the event filter.
    connect(m_newTagField, &QLineEdit::textChanged, this, &TagGroupView::newTagTextChanged);
}

void TagGroupView::beginRenaming(TagButton* button)
{
    // Only pills standing for project tags can be renamed; suggestion, untagged, create and add
    // pills cannot.
    if (!m_isEditable || m_newTagField || !button || !button->kind().tag || button->kind().kind != TagButton::Kind::Case::screenTag)
        return;
    m_renamedTag = button->kind().tag;
    m_newTagField = new QLineEdit(this);
    m_newTagField->setObjectName(QStringLiteral("renameTagField"));
    m_newTagField->setFont(TagButton::tagFont());
    m_newTagField->setMaxLength(100);
    m_newTagField->setText(QString::fromStdString(m_renamedTag->name));
    // The current name is selected, so typing replaces it.
    m_newTagField->selectAll();
    m_newTagField->installEventFilter(this);
    m_newTagField->setGeometry(button->geometry().adjusted(0, 0, 40, 0));
    m_newTagField->show();
    m_newTagField->raise();
    m_newTagField->setFocus(Qt::OtherFocusReason);
}

QString TagGroupView::tagGroupPasteboardType()
{
    // Both formats include the application's bundle identifier. hasFormat matches the whole
    // string, so a dragged tag's format, which adds ".value", never counts as a group's.
    return QStringLiteral("application/x-") + ApplicationIdentity::bundleIdentifier() + QStringLiteral(".tagGroup.property");
}

QString TagGroupView::tagPasteboardType()
{
    return QStringLiteral("application/x-") + ApplicationIdentity::bundleIdentifier() + QStringLiteral(".tagGroup.property.value");
}

void TagGroupView::setDropHandlers(std::function<bool(bool)> groupDropped, std::function<bool(int)> tagDropped)
{
    m_groupDropped = std::move(groupDropped);
    m_tagDropped = std::move(tagDropped);
    // Drops are accepted only by editable boxes. The group callback gets true for a drop below
    // this box; the tag callback gets the drop's index, counted as in tagIndexAt.
    setAcceptDrops(m_isEditable);
}

bool TagGroupView::startsDrag(const QPoint& translation)
{
    constexpr int dragDistance = 4;
    // A move of 4 points along either axis starts a drag: (3, 3) does not, (0, −4) does.
    return std::abs(translation.x()) >= dragDistance || std::abs(translation.y()) >= dragDistance;
}

QPixmap TagGroupView::groupDragImage()
{
    constexpr int stripHeight = 34;
    // A box with no size yields a null picture, and the caller then cancels the drag.
    if (width() <= 0 || height() <= 0)
        return {};
    // A field's own background would show as a slab on the plate. Its palette is handed back as
    // it was, inherited ones included, so that it still follows the appearance.
    const bool fieldHadPalette = m_nameField && m_nameField->testAttribute(Qt::WA_SetPalette);
    // The field is given a clear base so its background does not show on the picture. Its own
    // palette is restored afterwards; without one it gets an empty palette back, so it inherits
    // again.
    const QPalette fieldPalette = m_nameField ? m_nameField->palette() : QPalette();
    if (m_nameField) {
        QPalette clear = fieldPalette;
        clear.setColor(QPalette::Base, Qt::transparent);
        m_nameField->setPalette(clear);
    }
    // The strip reaches a little into the first row of pills: only the box and its name are
    // drawn, so the picture shows no cut pills.
    const qreal ratio = devicePixelRatioF();
    QPixmap strip(QSize(width(), stripHeight) * ratio);
    strip.setDevicePixelRatio(ratio);
    strip.fill(Qt::transparent);
    // Only the box's background is drawn at first, none of its children. The name label or field
    // is drawn on top at its own position, so the strip shows no pills.
    render(&strip, QPoint(), QRegion(0, 0, width(), stripHeight), QWidget::DrawWindowBackground);
    for (QWidget* name : { static_cast<QWidget*>(m_nameLabel), static_cast<QWidget*>(m_nameField) }) {
        if (name && name->isVisibleTo(this))
            name->render(&strip, name->pos(), QRegion(), QWidget::DrawChildren);
    }
    if (m_nameField)
        m_nameField->setPalette(fieldHadPalette ? fieldPalette : QPalette());
    return accentDragPlate(strip, width(), stripHeight);
}

// The index is counted among the pills other than "Untagged". The point falls before the first
// pill whose row it is above, or whose row it is in while left of the pill's centre. With A and B
// in one row, a point in that row left of B's centre gives 1; past every pill it gives the count.
int TagGroupView::tagIndexAt(const QPoint& point) const
{
    int index = 0;
    for (TagButton* button : m_tagButtons) {
        // "Untagged" keeps its place at the front.
        if (button->kind().kind == TagButton::Kind::Case::untagged)
            continue;
        const QRect frame = button->geometry();
        if (point.y() < frame.top() || (point.y() <= frame.bottom() && point.x() < frame.center().x()))
            return index;
        ++index;
    }
    return index;
}

void TagGroupView::contextMenuEvent(QContextMenuEvent* event)
{
    // Always accepted, so the event never reaches the parent. Groups with suggestions and variant
    // groups offer no group menu.
    event->accept();
    if (!m_group.suggestionTags.empty() || m_group.kind == Group::Kind::variant)
        return;
    Q_EMIT groupMenuRequested(event->pos());
}

// Entering is handled as a move, so the drop line shows at once.
void TagGroupView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TagGroupView::dragMoveEvent(QDragMoveEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data->hasFormat(tagGroupPasteboardType())) {
        // Group drags are refused outside the box, when it is not editable, or when it refuses
        // group drops; the lines are hidden then.
        if (!m_isEditable || m_refusesGroupDrops || !rect().contains(event->position().toPoint())) {
            showDropLine(std::nullopt);
            event->ignore();
            return;
        }
        // The lower half (the middle included) puts the group below this one.
        showDropLine(event->position().y() >= height() / 2.0);
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    // Tags can be dropped anywhere in an editable box; no line is shown for them.
    if (m_isEditable && data->hasFormat(tagPasteboardType())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    event->ignore();
}

void TagGroupView::dragLeaveEvent(QDragLeaveEvent* event)
{
    showDropLine(std::nullopt);
    QWidget::dragLeaveEvent(event);
}

void TagGroupView::showDropLine(std::optional<bool> below)
{
    // Nothing shows both lines hidden; raising them keeps them over the pills.
    m_topLine->setVisible(below && !*below);
    m_bottomLine->setVisible(below && *below);
    m_topLine->raise();
    m_bottomLine->raise();
}

void TagGroupView::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    const QPoint point = event->position().toPoint();
    // The lines go before the drop is handled, whatever the outcome.
    showDropLine(std::nullopt);
    bool accepted = false;
    // The group's side is worked out as in dragMoveEvent, the tag's place by tagIndexAt. The drop
    // counts only when the host callback accepts it.
    if (data->hasFormat(tagGroupPasteboardType()) && m_groupDropped && !m_refusesGroupDrops)
        accepted = m_groupDropped(point.y() >= height() / 2.0);
    else if (data->hasFormat(tagPasteboardType()) && m_tagDropped)
        accepted = m_tagDropped(tagIndexAt(point));
    if (accepted) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

bool TagGroupView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nameField && event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            // Giving up keeps the saved name; the editing that ends with it renames nothing.
            m_nameField->setText(m_updatedGroupName.value_or(m_group.name));
            m_nameField->setCursorPosition(0);
            Q_EMIT groupNameEditingCancelled();
            // clearFocus sends the focus-out right away, and the flag makes nameEditingDidEnd skip
            // it; resetting the flag afterwards keeps it from skipping a later focus-out.
            m_skipsNameEditingEnd = true;
            m_nameField->clearFocus();
            m_skipsNameEditingEnd = false;
            Q_EMIT groupNameEditingEnded();
            return true;
        }
        if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Tab and Return end the editing through the focus-out. The key is consumed, so Tab
            // moves focus no further.
            m_nameField->clearFocus();
            return true;
        }
    }
    // Leaving the field ends the editing, whether or not the text changed.
    if (watched == m_nameField && event->type() == QEvent::FocusOut)
        nameEditingDidEnd();
    if (watched == m_newTagField && event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QString name = m_newTagField->text().trimmed();
            m_newTagField->hide();
            // deleteLater, because the field's own event is still being delivered. The pointer is
            // cleared first, so the relayout and setFocused already treat the field as gone.
            m_newTagField->deleteLater();
            m_newTagField = nullptr;
            // In the hover mode the add pill, kept while the field was open, goes away unless the
            // mouse is over the box.
            if (m_addButton && m_addDisplay == AddTagButtonDisplay::onHover && !m_isFocused) {
                m_addButton->hide();
                layoutPills(width(), true);
                updateGeometry();
            }
            const auto renamed = std::exchange(m_renamedTag, nullptr);
            if (renamed) {
                // A rename is reported only when confirmed, not empty, and different from the
                // tag's name. Renames never emit newTagEnded.
                if (key != Qt::Key_Escape && !name.isEmpty() && name.toStdString() != renamed->name)
                    Q_EMIT tagRenamed(renamed, name);
                return true;
            }
            // Escape or an empty name creates nothing, yet newTagEnded comes in every case.
            if (key != Qt::Key_Escape && !name.isEmpty())
                Q_EMIT newTagNamed(name);
            Q_EMIT newTagEnded();
            return true;
        }
    }
    if (m_isEditable && event->type() == QEvent::MouseButtonPress) {
        m_pressed = watched;
        // The global position lets the move be measured the same way whichever watched widget sees
        // it.
        m_pressPosition = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    }
    if (m_isEditable && event->type() == QEvent::MouseMove && m_pressed == watched
        && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)
        && startsDrag(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_pressPosition)) {
        // Cleared before anything else, so a press on something that cannot be dragged is not
        // tested again on later moves.
        m_pressed = nullptr;
        QWidget* source = nullptr;
        auto* pill = qobject_cast<TagButton*>(watched);
        if (watched == m_nameLabel)
            source = this;
        else if (pill && pill->kind().tag && pill->kind().kind == TagButton::Kind::Case::screenTag)
            source = pill;
        else
            return false;
        auto* data = new QMimeData;
        if (source == this) {
            // The group is carried by its identifier, a tag by the tag's identifier.
            data->setData(tagGroupPasteboardType(), QByteArray::fromStdString(m_group.identifier.rawValue));
        } else {
            data->setData(tagPasteboardType(), QByteArray::fromStdString(pill->kind().tag->identifier.rawValue));
            // The press is over once the pill is dragged: the drag takes its release (or Escape
            // ends it first), so the pill would never hear that it was let go and stay held down.
            // Lifted before the pill's picture is taken, which then shows it as it rests.
            pill->setDown(false);
            // The count badge is hidden before the picture is taken.
            pill->updateCount(0, true);
        }
        const QPixmap picture = source == this ? groupDragImage() : source->grab();
        if (picture.isNull()) {
            delete data;
            // Without a picture there is no drag. The move is still consumed.
            return true;
        }
        // A drop may rebuild the host's groups while the drag runs, this box and the pill with them.
        const QPointer<TagGroupView> self(this);
        // The slot is a child of the dragged widget. If a drop destroys that widget, the slot goes
        // too and this pointer becomes null, so deleting it does nothing. A group's slot is
        // square; a pill's corners are 11 points round.
        const QPointer<TagDragSlot> slot(new TagDragSlot(source, source == this ? 0 : pillHeight / 2.0));
        if (source == this)
            Q_EMIT tagGroupDragStarted();
        else
            Q_EMIT tagDragStarted(pill->kind().tag);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->setPixmap(picture);
        // exec blocks until the drop or the cancel, while the host may rebuild its groups.
        drag->exec(Qt::MoveAction);
        delete slot.data();
        // dragEnded is emitted only if this box survived the drag.
        if (self)
            Q_EMIT dragEnded();
        return true;
    }
    // A release reaching the label is a press that did not become a drag, since a drag takes the
    // release, and asks for the group's settings.
    if (watched == m_nameLabel && event->type() == QEvent::MouseButtonRelease && m_isEditable) {
        m_pressed = nullptr;
        Q_EMIT settingsRequested();
        return true;
    }
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        // Hover comes only from tag pills, the pills that had hover turned on and this filter
        // installed.
        if (auto* button = qobject_cast<TagButton*>(watched))
            Q_EMIT tagHovered(button, event->type() == QEvent::HoverEnter);
    }
    // Everything else reaches its widget as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace Moxary
