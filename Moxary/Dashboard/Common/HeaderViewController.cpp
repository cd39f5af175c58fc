/*
 * Builds and runs the strip above a dashboard list: a horizontal stack view holds a sorting
 * drop-down, an optional "Tags" button, a search field and up to three accessory views supplied by
 * the owner. User actions reach the owner only through the delegate. Typing restarts a single-shot
 * timer, and only a pause in typing reports the trimmed text. Menu choices are mapped back through
 * a saved copy of the entries that were shown. `m_containerStackView` stays null until `loadView`
 * runs, so every install and update helper returns early before then, and `loadView` itself
 * installs any accessories set earlier.
 */
#include "HeaderViewController.h"

#include "MenuText.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/DottedButton.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Kit/AnchorLayout.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Motion.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/StackView.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <Quendle/TagGroup.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace Moxary {

namespace {

// Every style shares this height; only the width differs.
constexpr int searchHeight = 24;

QSize searchSize(HeaderViewController::Style style)
{
    switch (style) {
    case HeaderViewController::Style::normal:
        return { 124, searchHeight };
    case HeaderViewController::Style::center:
        return { 240, searchHeight };
    case HeaderViewController::Style::compact:
        return { 175, searchHeight };
    }
    return { 124, searchHeight };
}

// The search field keeps its style's width unless its placeholder needs more: a cut-off "Filter
// by na…" tells nobody what the field does. QLineEdit keeps 2 pixels beside its text on either
// side and one more for the caret.
int searchWidth(HeaderViewController::Style style, const QLineEdit& field, const QString& placeholder)
{
    const QMargins margins = field.textMargins();
    // For example, with text margins of 20 and 0 and a placeholder 110 pixels wide, needed is 20 +
    // 0 + 110 + 4 + 1 = 135. The normal style grows from 124 to 135, while the center style keeps
    // its 240.
    const int needed = margins.left() + margins.right() + field.fontMetrics().horizontalAdvance(placeholder) + 2 * 2 + 1;
    return std::max(searchSize(style).width(), needed);
}

// The live header and `makePlaceholderView` both use these, so a placeholder lines up with the
// header that replaces it.
int leftInsetOf(HeaderViewController::Style style) { return style == HeaderViewController::Style::compact ? 12 : 24; }
int gapOf(HeaderViewController::Style style) { return style == HeaderViewController::Style::normal ? 14 : 24; }

// The fixed and intrinsic heights of 24 match `searchHeight`, so the drop-downs and the search
// field share one row height.
void applyDropdownLook(Button* button)
{
    button->applyDropdownLook(QStringLiteral("icChevronDown"), std::nullopt);
    button->setTitleColor(Colors::labelColor());
    button->setImageMarginHorizontal(12);
    button->setTitleMarginLeft(12);
    button->setTitleMarginRight(6);
    button->setDrawsBackground(false);
    button->setIntrinsicHeight(24);
    button->setFixedHeight(24);
}

} // namespace

// Sorting kinds

HeaderViewController::SortingKind::SortingKind(Kind kind)
    : m_kind(kind)
{
}

HeaderViewController::SortingKind HeaderViewController::SortingKind::tagGroup(std::shared_ptr<const Quendle::TagGroup> group)
{
    // The identifier is copied before `group` is moved into the member. A null group leaves the
    // identifier at its default and makes `title()` empty.
    SortingKind made(Kind::tagGroup);
    if (group)
        made.m_groupIdentifier = group->identifier;
    made.m_group = std::move(group);
    return made;
}

QString HeaderViewController::SortingKind::title() const
{
    switch (m_kind) {
    case Kind::tagGroup:
        // The name is read on each call, so a renamed group shows its new name without a new
        // `SortingKind`.
        return m_group ? QString::fromStdString(m_group->name) : QString();
    case Kind::created:
        return QStringLiteral("Created");
    case Kind::hierarchy:
        return QStringLiteral("Hierarchy");
    case Kind::lastExported:
        return QStringLiteral("Last Exported");
    case Kind::lastUpdated:
        return QStringLiteral("Last Updated");
    case Kind::name:
        return QStringLiteral("A-Z");
    case Kind::sections:
        return QStringLiteral("Sections");
    case Kind::tree:
        return QStringLiteral("Tree");
    }
    return QString();
}

QString HeaderViewController::SortingKind::menuTitle() const
{
    // Only the name kind reads "Sort from A-Z"; every other kind reads "Sort by <title>".
    return (m_kind == Kind::name ? QStringLiteral("Sort from ") : QStringLiteral("Sort by ")) + title();
}

bool operator==(const HeaderViewController::SortingKind& a, const HeaderViewController::SortingKind& b)
{
    if (a.m_kind != b.m_kind)
        return false;
    // For the same kind, only tag groups compare further, and they compare by identifier alone,
    // never by the group pointer or its name.
    return a.m_kind != HeaderViewController::SortingKind::Kind::tagGroup || a.m_groupIdentifier == b.m_groupIdentifier;
}

// Header

HeaderViewController::HeaderViewController(std::vector<SortingKind> sortingKinds, QString searchTextFieldPlaceholderString,
    Style style, bool displaysBackground, bool insetsBackground, QObject* parent)
    : ViewController(parent)
    , m_sortingKinds(std::move(sortingKinds))
    , m_selectedSortingKind(m_sortingKinds.empty() ? SortingKind(SortingKind::Kind::name) : m_sortingKinds.front())
    , m_placeholder(std::move(searchTextFieldPlaceholderString))
    , m_style(style)
    , m_displaysBackground(displaysBackground)
    , m_insetsBackground(insetsBackground)
{
    // The initializer above already fell back to the name kind, so `front()` was never called on
    // an empty vector before this abort. That fallback only works because `m_sortingKinds` is
    // declared, and so initialized, before `m_selectedSortingKind`.
    if (m_sortingKinds.empty())
        qFatal("A list header needs at least one sorting kind");
    // The timer is parented to this controller. It is restarted on every edit, so
    // `invokeDidSearch` fires once per pause in typing, not once per keystroke.
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    connect(m_searchTimer, &QTimer::timeout, this, &HeaderViewController::invokeDidSearch);
}

HeaderViewController::~HeaderViewController() = default;

void HeaderViewController::setSortingKinds(std::vector<SortingKind> kinds)
{
    if (kinds.empty())
        qFatal("A list header needs at least one sorting kind");
    // The selected kind and the button title are left as they were, even if the selected kind is
    // not in the new list.
    m_sortingKinds = std::move(kinds);
}

QWidget* HeaderViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("listHeader"));
    auto* anchors = new AnchorLayout(view);
    constexpr Qt::Edges allEdges = Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge;
    // With `insetsBackground`, the background stops 24 pixels short of the right edge.
    if (m_displaysBackground) {
        auto* background = makeBox({ Colors::backgroundColor(), ColorRef() }, view);
        background->setObjectName(QStringLiteral("listHeaderBackground"));
        anchors->pin(background, allEdges, QMargins(0, 0, m_insetsBackground ? 24 : 0, 0));
    }

    // Each button sits inside a focus view, whose focus changes drive whether the button draws its
    // background.
    m_sortingFocusView = new FocusView;
    m_sortingKindButton = makeDropdownButton(m_sortingFocusView);
    m_sortingKindButton->setObjectName(QStringLiteral("sortingKindButton"));
    // A tag group's name is shown as typed.
    m_sortingKindButton->setTitleUsesMarkup(false);
    auto* sortingLayout = new QHBoxLayout(m_sortingFocusView);
    sortingLayout->setContentsMargins(0, 0, 0, 0);
    sortingLayout->addWidget(m_sortingKindButton);

    m_tagsFocusView = new FocusView;
    m_tagsButton = makeDropdownButton(m_tagsFocusView);
    m_tagsButton->setObjectName(QStringLiteral("tagsButton"));
    m_tagsButton->setDrawsBackgroundWhenHighlighted(false);
    m_tagsButton->setTitle(QStringLiteral("Tags"));
    auto* tagsLayout = new QHBoxLayout(m_tagsFocusView);
    tagsLayout->setContentsMargins(0, 0, 0, 0);
    tagsLayout->addWidget(m_tagsButton);

    // The stack view is created before any install or update call below, since they all do nothing
    // while it is null.
    m_containerStackView = new StackView(Qt::Horizontal, view);
    m_containerStackView->setDistribution(StackView::Distribution::gravityAreas);
    m_containerStackView->setAlignment(StackView::Alignment::center);
    anchors->pin(m_containerStackView, allEdges);
    m_containerStackView->addView(m_sortingFocusView, StackView::Gravity::leading);
    m_containerStackView->addView(m_tagsFocusView, StackView::Gravity::leading);
    // The tags button starts hidden; `updateTagsButtonVisibility` at the end shows it and sets its
    // spacing.
    m_tagsFocusView->hide();
    m_containerStackView->setEdgeInsets(QMargins(leftInset(), 0, 0, 0));
    m_containerStackView->setCustomSpacing(styleGap(), m_sortingFocusView);

    m_searchTextField = new FocusTextField;
    m_searchTextField->setObjectName(QStringLiteral("searchTextField"));
    m_searchTextField->setTextColor(Colors::labelColor());
    m_searchTextField->setFont(systemFont(13));
    m_searchTextField->setImage(QStringLiteral("icSearch"));
    m_searchTextField->setImageColor(Colors::secondaryLabelColor());
    m_searchTextField->setFocused(true);
    m_searchTextField->setTintColor(Colors::controlAccent());
    m_searchTextField->setFixedSize(searchSize(m_style));
    switch (m_style) {
    case Style::normal:
        m_containerStackView->addView(m_searchTextField, StackView::Gravity::leading);
        break;
    case Style::center:
        m_containerStackView->addView(m_searchTextField, StackView::Gravity::center);
        break;
    case Style::compact:
        m_containerStackView->addView(m_searchTextField, StackView::Gravity::trailing);
        // The compact style places the search field at the trailing end and overrides the insets
        // to 12 and 24.
        m_containerStackView->setEdgeInsets(QMargins(12, 0, 24, 0));
        break;
    }
    // Accessories set before the view loaded are installed here. The left edge accessory goes
    // first, because it takes index 0 and may zero the left inset; the left accessory then goes
    // right after the sorting view.
    if (m_style != Style::compact)
        installRightAccessoryView();
    installLeftEdgeAccessoryView();
    installLeftAccessoryView();
    m_searchTextField->setPlaceholderText(m_placeholder);
    // The width is computed only now, after the font and placeholder are set, because it measures
    // with the field's own font metrics.
    m_searchTextField->setFixedWidth(searchWidth(m_style, *m_searchTextField, m_placeholder));

    connect(m_sortingFocusView, &FocusView::focusChanged, this, [this](bool focused) {
        m_sortingKindButton->setDrawsBackground(focused);
    });
    connect(m_tagsFocusView, &FocusView::focusChanged, this, [this](bool) { updateTagsButtonBackground(); });
    connect(m_sortingKindButton, &Button::clicked, this, &HeaderViewController::showSortingMenu);
    connect(m_tagsButton, &Button::clicked, this, [this] {
        if (m_delegate)
            m_delegate->headerViewControllerDidClickTagsButton(this, m_tagsButton);
    });
    // `textEdited` fires only for user edits, not for `clear()`. The code paths that clear the
    // field therefore call `invokeDidSearch` themselves.
    connect(m_searchTextField, &QLineEdit::textEdited, this,
        [this] { m_searchTimer->start(Motion::durationMs(searchDelayMilliseconds)); });
    // The filter lets Escape and Down reach the delegate before the field handles them.
    m_searchTextField->installEventFilter(this);

    // These calls bring visibility, titles and enabled states in line with settings made before
    // the view loaded.
    updateSortingKindButton();
    updateTagsButtonVisibility();
    updateTagsButtonBackground();
    updateSearchDependentControls();
    return view;
}

int HeaderViewController::leftInset() const { return leftInsetOf(m_style); }
int HeaderViewController::styleGap() const { return gapOf(m_style); }

void HeaderViewController::updateSortingKindButton()
{
    if (m_sortingKindButton)
        m_sortingKindButton->setTitle(m_selectedSortingKind.title());
}

void HeaderViewController::setDisplaysSortingKindButton(bool displays)
{
    m_displaysSortingKindButton = displays;
    updateSearchDependentControls();
}

void HeaderViewController::setDisplaysTagsButton(bool displays)
{
    m_displaysTagsButton = displays;
    updateTagsButtonVisibility();
}

void HeaderViewController::setDrawsTagsButtonBackground(bool draws)
{
    m_drawsTagsButtonBackground = draws;
    updateTagsButtonBackground();
}

void HeaderViewController::updateTagsButtonBackground()
{
    // The background is drawn when the owner forces it or while the button's focus view has focus.
    if (m_tagsButton)
        m_tagsButton->setDrawsBackground(m_drawsTagsButtonBackground || m_tagsFocusView->isFocused());
}

void HeaderViewController::setRightAccessoryView(QWidget* view)
{
    // Setting the same view again does not delete it and only installs it again. `QPointer`
    // becomes null if the old view was deleted elsewhere.
    if (m_rightAccessoryView && m_rightAccessoryView != view)
        m_rightAccessoryView->deleteLater();
    m_rightAccessoryView = view;
    installRightAccessoryView();
}

void HeaderViewController::setLeftAccessoryView(QWidget* view)
{
    if (m_leftAccessoryView && m_leftAccessoryView != view)
        m_leftAccessoryView->deleteLater();
    m_leftAccessoryView = view;
    installLeftAccessoryView();
}

void HeaderViewController::setLeftEdgeAccessoryView(QWidget* view)
{
    if (m_leftEdgeAccessoryView && m_leftEdgeAccessoryView != view)
        m_leftEdgeAccessoryView->deleteLater();
    m_leftEdgeAccessoryView = view;
    installLeftEdgeAccessoryView();
}

void HeaderViewController::installRightAccessoryView()
{
    if (!m_containerStackView)
        return;
    // On the compact style a right accessory aborts the program. Without one, the method returns
    // before touching the insets that `loadView` set for compact.
    if (m_style == Style::compact) {
        if (m_rightAccessoryView)
            qFatal("rightAccessoryView not supported on compact style");
        return;
    }
    QMargins insets = m_containerStackView->edgeInsets();
    if (m_rightAccessoryView) {
        m_containerStackView->addView(m_rightAccessoryView, StackView::Gravity::trailing);
        // The right inset is 36 when there is an accessory and 24 when there is none.
        insets.setRight(36);
    } else {
        insets.setRight(24);
    }
    m_containerStackView->setEdgeInsets(insets);
}

void HeaderViewController::installLeftEdgeAccessoryView()
{
    if (!m_containerStackView)
        return;
    QMargins insets = m_containerStackView->edgeInsets();
    if (m_leftEdgeAccessoryView) {
        // The view sits flush at the left edge, so the stack's left inset drops to 0. Without such
        // a view, the inset goes back to the style's 12 or 24.
        m_containerStackView->insertView(m_leftEdgeAccessoryView, 0, StackView::Gravity::leading);
        insets.setLeft(0);
        // It is hidden while a non-empty search is active, matching what `invokeDidSearch` does
        // later.
        m_leftEdgeAccessoryView->setVisible(!searchText());
    } else {
        insets.setLeft(leftInset());
    }
    m_containerStackView->setEdgeInsets(insets);
}

void HeaderViewController::installLeftAccessoryView()
{
    if (!m_containerStackView || !m_leftAccessoryView)
        return;
    const QList<QWidget*> leading = m_containerStackView->views(StackView::Gravity::leading);
    const qsizetype sortingIndex = leading.indexOf(m_sortingFocusView);
    if (sortingIndex >= 0) {
        // The accessory goes just after the sorting view, whose spacing drops to 0 so the two sit
        // together. For example, with the sorting view at index 1 (after a left edge accessory),
        // the accessory lands at index 2 and carries the style gap.
        m_containerStackView->insertView(m_leftAccessoryView, sortingIndex + 1, StackView::Gravity::leading);
        m_containerStackView->setCustomSpacing(0, m_sortingFocusView);
    } else {
        m_containerStackView->insertView(m_leftAccessoryView, 0, StackView::Gravity::leading);
    }
    m_containerStackView->setCustomSpacing(styleGap(), m_leftAccessoryView);
    updateSearchDependentControls();
}

std::optional<QString> HeaderViewController::searchText() const
{
    if (!m_searchTextField)
        return std::nullopt;
    // "  logo " gives "logo", and a whitespace-only text gives nothing.
    const QString trimmed = m_searchTextField->text().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

void HeaderViewController::invokeDidSearch()
{
    // The timer is stopped so that a direct call, such as Escape or a reset, is not reported a
    // second time when a pending timeout fires.
    m_searchTimer->stop();
    const QString trimmed = m_searchTextField ? m_searchTextField->text().trimmed() : QString();
    updateSearchDependentControls();
    if (m_leftEdgeAccessoryView)
        m_leftEdgeAccessoryView->setVisible(trimmed.isEmpty());
    if (m_delegate)
        m_delegate->headerViewControllerDidSearch(this, trimmed);
}

void HeaderViewController::updateSearchDependentControls()
{
    if (!m_containerStackView)
        return;
    const bool searching = searchText().has_value();
    // The accessory shows and hides with the sorting button. During a search, the sorting button
    // and the accessory's direct child buttons are disabled.
    m_sortingFocusView->setVisible(m_displaysSortingKindButton);
    if (m_leftAccessoryView) {
        m_leftAccessoryView->setVisible(m_displaysSortingKindButton);
        for (auto* button : m_leftAccessoryView->findChildren<Button*>(QString(), Qt::FindDirectChildrenOnly))
            button->setEnabled(!searching);
    }
    m_sortingKindButton->setEnabled(!searching);
}

void HeaderViewController::updateTagsButtonVisibility()
{
    if (!m_containerStackView)
        return;
    const QList<QWidget*> leading = m_containerStackView->views(StackView::Gravity::leading);
    const qsizetype index = leading.indexOf(m_tagsFocusView);
    // An index below 0 means the tags view is not in the stack; an index of 0 means it has no
    // predecessor whose spacing could be adjusted.
    if (index <= 0)
        return;
    QWidget* before = leading.at(index - 1);
    m_tagsFocusView->setVisible(m_displaysTagsButton);
    // The gap before the search field stays the same with or without the button.
    m_containerStackView->setCustomSpacing(m_displaysTagsButton ? styleGap() : 0, m_tagsFocusView);
    // For example, in the normal style (gap 14): when shown, predecessor→tags is 0 and tags→search
    // is 14; when hidden, predecessor→search is 14.
    m_containerStackView->setCustomSpacing(m_displaysTagsButton ? 0 : styleGap(), before);
}

bool HeaderViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchTextField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only unmodified keys are taken. Escape first clears a non-empty field and reports that
        // at once; on an already empty field it asks the delegate to cancel. Both keys are
        // consumed.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            if (!m_searchTextField->text().isEmpty()) {
                m_searchTextField->clear();
                invokeDidSearch();
            } else if (m_delegate) {
                m_delegate->headerViewControllerDidCancelSearch(this);
            }
            return true;
        }
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
            if (m_delegate)
                m_delegate->headerViewControllerDidMoveDown(this);
            return true;
        }
    }
    return ViewController::eventFilter(watched, event);
}

std::vector<MenuItem> HeaderViewController::additionalMenuItems() const
{
    // The delegate API takes a non-const header, hence the const_cast.
    return m_delegate ? m_delegate->headerViewControllerAdditionalSortingMenuItems(const_cast<HeaderViewController*>(this))
                      : std::vector<MenuItem>();
}

std::vector<MenuItem> HeaderViewController::sortingMenuEntries(qsizetype* extraCount) const
{
    std::vector<MenuItem> entries;
    // Kinds come first, in list order, and only the one equal to the selection is checked. Extras
    // follow after a separator only when there are any.
    for (const SortingKind& kind : m_sortingKinds)
        entries.push_back(MenuItem::item(menuText(kind.menuTitle()), kind == m_selectedSortingKind));
    const std::vector<MenuItem> extra = additionalMenuItems();
    if (!extra.empty()) {
        entries.push_back(MenuItem::separator());
        entries.insert(entries.end(), extra.begin(), extra.end());
    }
    if (extraCount)
        *extraCount = qsizetype(extra.size());
    return entries;
}

void HeaderViewController::showSortingMenu()
{
    // Entries are rebuilt on each click and kept, so the answer is mapped against what was shown.
    // The previous menu controller is destroyed here.
    m_shownEntries = sortingMenuEntries(&m_shownExtraCount);
    m_menu = std::make_unique<MenuController>(m_shownEntries);
    m_menu->popUp(QPoint(0, m_sortingKindButton->height()), m_sortingKindButton, this,
        [this](int index, auto) { didChooseSortingMenuItem(index); });
}

void HeaderViewController::didChooseSortingMenuItem(int index)
{
    // A dismissed menu reports -1 and changes nothing.
    if (index < 0)
        return;
    if (std::size_t(index) < m_sortingKinds.size()) {
        m_selectedSortingKind = m_sortingKinds[std::size_t(index)];
        updateSortingKindButton();
        if (m_delegate)
            m_delegate->headerViewControllerDidSelectSortingKind(this, m_selectedSortingKind);
        return;
    }
    const qsizetype count = qsizetype(m_shownEntries.size());
    if (index < count && m_shownExtraCount > 0) {
        // For example, with 3 kinds and 2 extras the entries are kinds 0–2, the separator at 3 and
        // extras at 4–5, so count is 6. Index 4 gives 4 − (6 − 2) = 0, and the separator's index 3
        // gives −1 and is ignored.
        const qsizetype extraIndex = index - (count - m_shownExtraCount);
        if (extraIndex >= 0 && m_delegate)
            m_delegate->headerViewControllerDidSelectAdditionalMenuItem(
                this, m_shownEntries[std::size_t(index)], int(extraIndex));
    }
}

void HeaderViewController::resetSortingAndSearch()
{
    // `front()` holds because the constructor and `setSortingKinds` abort on an empty list.
    m_selectedSortingKind = m_sortingKinds.front();
    updateSortingKindButton();
    resetSearch();
}

void HeaderViewController::resetSearch()
{
    if (m_searchTextField) {
        m_searchTextField->clear();
        // Focus is dropped, then the empty search is reported right away instead of after the
        // typing delay.
        if (m_searchTextField->hasFocus())
            m_searchTextField->clearFocus();
    }
    invokeDidSearch();
}

QWidget* HeaderViewController::makePlaceholderView(Style style, int height, QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("listHeaderPlaceholder"));
    view->setFixedHeight(height);
    // The first box stands in for the sorting button (120×15) and the second for the search field
    // at its style's base size.
    const Box::Style boxStyle { Colors::secondaryBackgroundColor(), ColorRef(), false, 0, 2, 1 };
    auto* first = makeBox(boxStyle, view);
    auto* second = makeBox(boxStyle, view);
    first->setFixedSize(120, 15);
    second->setFixedSize(searchSize(style));
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(leftInsetOf(style), 0, 24, 0);
    layout->setSpacing(0);
    layout->addWidget(first, 0, Qt::AlignVCenter);
    layout->addSpacing(gapOf(style));
    if (style == Style::compact) {
        layout->addStretch(1);
        layout->addWidget(second, 0, Qt::AlignVCenter);
    } else {
        // Centred in the whole view as far as the first box leaves room.
        layout->addStretch(1);
        layout->addWidget(second, 0, Qt::AlignVCenter);
        layout->addStretch(1);
        // This right margin replaces the one set above. Making it 24 + 120 + gap mirrors the first
        // box, so the stretches centre the second box in the whole view; in the normal style that
        // is a left margin of 24 and a right margin of 158.
        layout->setContentsMargins(leftInsetOf(style), 0, 24 + 120 + gapOf(style), 0);
    }
    return view;
}

Button* HeaderViewController::makeDropdownButton(QWidget* parent)
{
    // The header builds its own sorting and tags buttons with this same function, so owners'
    // buttons match them.
    auto* button = new Button(parent);
    applyDropdownLook(button);
    return button;
}

DottedButton* HeaderViewController::makeDottedDropdownButton(QWidget* parent)
{
    auto* button = new DottedButton(parent);
    applyDropdownLook(button);
    return button;
}

} // namespace Moxary
