/*
 * Runs the create-styleguide sheet. It offers platform tiles in two groups (platform-free base;
 * platform-specific web, iOS, Android and macOS) plus an optional parent choice shown as a tree.
 * The parent box appears only while candidateParents finds active styleguides for the source.
 * Checking the row fills m_cells from makeStyleguideHierarchy and mirrors them into a
 * QStandardItemModel whose items carry each styleguide's address under styleguideRole.
 * Notifications about the styleguide list or a shown styleguide rebuild the tree and keep its
 * expansion and selection. Submitting may first show a platform warning whose answer picks the
 * kind or aborts; send then creates the styleguide, and finish, guarded by m_sending, reports the
 * result or dismisses.
 */
#include "CreateStyleguideViewController.h"

#include "BarrelKindView.h"
#include "CreateSheetRootView.h"
#include "CreateSheetSupport.h"
#include "CreateStyleguideViewControllerDelegate.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Common/BarrelSecondaryKindView.h>
#include <Moxary/Dashboard/Common/CreateSheetRules.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Kit/Toolbar.h>
#include <Moxary/Views/Tables/OutlineView.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Moxary {

namespace {

using Kind = Quendle::Barrel::Kind;

// The item data role that holds a styleguide's address as a quintptr; indexOf and selectedParent
// match items through it.
constexpr int styleguideRole = Qt::UserRole + 1;

QLabel* makeLabel(const QString& text, QFont::Weight weight, const ColorRef& color)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(systemFont(13, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.resolve());
    label->setPalette(palette);
    return label;
}

// Both boxes of the sheet share this look: secondary background, no visible border and corner
// radius 3.
Box* makeFilledBox()
{
    Box::Style style;
    style.fillColor = Colors::secondaryBackgroundColor();
    style.borderColor = ColorRef(Qt::transparent);
    style.cornerRadius = 3;
    return makeBox(style);
}

// The thin line between the platform-free and the platform-specific tiles.
class SeparatorLine : public QWidget
{
public:
    SeparatorLine() { setFixedWidth(12); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The line is at most 176 pixels long and centred vertically; in a shorter widget it spans
        // the full height.
        const int length = std::min(176, height());
        painter.fillRect(QRect(width() / 2, (height() - length) / 2, 1, length), Colors::separatorColor().resolve());
    }
};

// The row of the child-styleguide choice: an invisible button under the whole row, so that a
// click anywhere on it (except on the check box itself) toggles the choice.
class ClickableRow : public QWidget
{
public:
    ClickableRow()
    {
        // The button is lowered below the row's other children, so the check box keeps its own
        // clicks while the rest of the row reaches the button.
        m_button = new Button(Button::BackgroundStyle::none(), Button::TitleStyle::standard(), std::nullopt, std::nullopt, this);
        m_button->setDrawsBackground(false);
        m_button->setDrawsBackgroundWhenHighlighted(false);
        m_button->setFocusPolicy(Qt::NoFocus);
        m_button->lower();
    }
    Button* button() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The button follows the row's size; lowering it again keeps it below children that the
        // layout added after construction.
        m_button->setGeometry(rect());
        m_button->lower();
    }

private:
    Button* m_button;
};

// A row reads as the styleguide's name and its platform: "Demo Design System, iOS".
QString rowText(const Quendle::Styleguide& styleguide)
{
    QString text = QString::fromStdString(styleguide.name);
    if (styleguide.kind)
        text += QStringLiteral(", ") + CreateSheetRules::displayName(*styleguide.kind);
    return text;
}

// Searches each root and then its descendants by pointer identity. Answers nullptr when no cell
// holds that styleguide, as after a reload has dropped it.
const CreateStyleguideViewController::Cell* findCell(
    const std::vector<CreateStyleguideViewController::Cell>& cells, const Quendle::Styleguide* styleguide)
{
    for (const auto& root : cells) {
        if (root.styleguide.get() == styleguide)
            return &root;
        for (const auto* descendant : root.descendants())
            if (descendant->styleguide.get() == styleguide)
                return descendant;
    }
    return nullptr;
}

} // namespace

// Copies the hierarchy node by node; each cell shares its node's styleguide pointer.
CreateStyleguideViewController::Cell CreateStyleguideViewController::Cell::make(
    const TreeNode<std::shared_ptr<Quendle::Styleguide>>& node)
{
    Cell cell { node.item, {} };
    cell.children.reserve(node.children.size());
    for (const auto& child : node.children)
        cell.children.push_back(make(child));
    return cell;
}

// Depth-first, each parent before its subtree. For a child A with grandchild B and a second child
// C, the result is A, B, C; the cell itself is not included.
std::vector<const CreateStyleguideViewController::Cell*> CreateStyleguideViewController::Cell::descendants() const
{
    std::vector<const Cell*> all;
    for (const Cell& child : children) {
        all.push_back(&child);
        for (const Cell* below : child.descendants())
            all.push_back(below);
    }
    return all;
}

CreateStyleguideViewController::CreateStyleguideViewController(
    BarrelSource source, CreateSheetServices services, QObject* parent)
    : ViewController(parent)
    , m_source(std::move(source))
    , m_services(std::move(services))
{
    // Observers go through the barrel controller's notification centre, so an injected
    // controller's notifications reach the sheet.
    setNotificationCenter(barrels().notificationCenter());
    auto& observers = notificationObservers();
    observers.observe({ BarrelController::styleguidesDidChangeNotification }, nullptr, this,
        [this](const Notification&) { reloadParentStyleguides(false); });
    observers.observe({ QStringLiteral("BarrelDidChangeNotification") }, nullptr, this,
        [this](const Notification& notification) { styleguideDidChange(notification.object); });
}

CreateStyleguideViewController::~CreateStyleguideViewController() = default;

BarrelController& CreateStyleguideViewController::barrels() const
{
    return m_services.barrels ? *m_services.barrels : BarrelController::shared();
}

std::optional<Quendle::Identifier> CreateStyleguideViewController::signedInUser() const
{
    // An injected source wins, even when it answers nullopt.
    if (m_services.signedInUser)
        return m_services.signedInUser();
    if (const auto& user = UserController::shared().user())
        return user->user.identifier;
    return std::nullopt;
}

QWidget* CreateStyleguideViewController::loadView()
{
    auto* view = new CreateSheetRootView([this](QKeyEvent* event) { return handleKeyDown(event); });
    view->setObjectName(QStringLiteral("createStyleguideSheet"));
    view->setFixedWidth(812);
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* stack = new QVBoxLayout;
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(12);

    // The platforms.
    Box* kindBox = makeFilledBox();
    auto* kindContent = new QWidget;
    auto* kindColumn = new QVBoxLayout(kindContent);
    kindColumn->setContentsMargins(12, 24, 12, 12);
    kindColumn->setSpacing(0);
    QLabel* title = makeLabel(tr("Choose a type"), QFont::Normal, Colors::labelColor());
    title->setAlignment(Qt::AlignHCenter);
    kindColumn->addWidget(title);
    kindColumn->addSpacing(24);
    auto* allKinds = new QHBoxLayout;
    allKinds->setSpacing(12);

    auto* platformFree = new QVBoxLayout;
    platformFree->setSpacing(12);
    platformFree->addWidget(makeLabel(tr("Platform-free"), QFont::Medium, Colors::labelColor()));
    // The tiles are created without a parent; adding them to layouts reparents them into the
    // sheet.
    m_baseView = new BarrelKindView(Kind::base);
    platformFree->addWidget(m_baseView, 1);

    auto* platformSpecific = new QVBoxLayout;
    platformSpecific->setSpacing(12);
    platformSpecific->addWidget(makeLabel(tr("Platform-specific"), QFont::Medium, Colors::labelColor()));
    auto* primary = new QHBoxLayout;
    primary->setSpacing(12);
    m_webView = new BarrelKindView(Kind::web);
    m_iOSView = new BarrelKindView(Kind::iOS);
    m_androidView = new BarrelKindView(Kind::android);
    for (BarrelKindView* tile : { m_webView, m_iOSView, m_androidView })
        primary->addWidget(tile, 1);
    platformSpecific->addLayout(primary, 1);
    m_macOSView = new BarrelSecondaryKindView(Kind::macOS);
    platformSpecific->addWidget(m_macOSView);

    allKinds->addLayout(platformFree, 1);
    allKinds->addWidget(new SeparatorLine);
    // Stretch 1 against 3 gives the single base tile about a quarter of the width left beside the
    // fixed-width separator.
    allKinds->addLayout(platformSpecific, 3);
    kindColumn->addLayout(allKinds);
    kindBox->setContentView(kindContent);
    stack->addWidget(kindBox);

    // All five options feed select, which alone decides which option shows as selected.
    for (BarrelKindView* tile : { m_baseView, m_webView, m_iOSView, m_androidView })
        tile->didSelect = [this](Kind kind) { select(kind); };
    m_macOSView->didSelect = [this](Kind kind) { select(kind); };

    // The parent styleguide.
    Box* childBox = makeFilledBox();
    m_childStyleguidesBox = childBox;
    auto* childContent = new QWidget;
    auto* childColumn = new QVBoxLayout(childContent);
    childColumn->setContentsMargins(24, 0, 24, 12);
    childColumn->setSpacing(12);
    auto* row = new ClickableRow;
    row->setFixedHeight(58);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 12, 0, 0);
    rowLayout->setSpacing(12);
    m_checkbox = new QCheckBox;
    m_checkbox->setObjectName(QStringLiteral("showChildStyleguides"));
    rowLayout->addWidget(m_checkbox, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel* childTitle = makeLabel(tr("Create as child styleguide"), QFont::Normal, Colors::labelColor());
    QLabel* childDetail = makeLabel(
        tr("Creating as child styleguide will inherit colors, text styles and components from the parent styleguide."),
        QFont::Normal, Colors::secondaryLabelColor());
    childDetail->setWordWrap(true);
    for (QLabel* label : { childTitle, childDetail }) {
        // Clicks on the texts reach the row's button underneath.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(label);
    }
    texts->addStretch(1);
    rowLayout->addLayout(texts, 1);
    // The row's clicks come through its hidden button; the check box's own clicks are connected
    // separately below.
    m_rowButton = row->button();
    m_rowButton->setObjectName(QStringLiteral("showChildStyleguidesRow"));
    childColumn->addWidget(row);
    m_information = makeLabel(tr("Choose a parent styleguide:"), QFont::Normal, Colors::labelColor());
    childColumn->addWidget(m_information);
    m_scrollView = new QWidget;
    // The fixed height lets the tree scroll within 210 pixels, room for about seven rows of 28
    // pixels.
    m_scrollView->setFixedHeight(210);
    auto* scrollLayout = new QVBoxLayout(m_scrollView);
    scrollLayout->setContentsMargins(0, 0, 0, 0);
    m_outlineView = new OutlineView;
    m_outlineView->setObjectName(QStringLiteral("parentStyleguides"));
    m_model = new QStandardItemModel(this);
    m_outlineView->setModel(m_model);
    m_outlineView->setHeaderHidden(true);
    m_outlineView->setIndentation(12);
    m_outlineView->setUniformRowHeights(true);
    m_outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outlineView->setSelectionMode(QAbstractItemView::SingleSelection);
    // The row height of 28 is set both by this style sheet and by each item's size hint in
    // makeItem.
    m_outlineView->setStyleSheet(QStringLiteral("QTreeView::item { height: 28px; }"));
    scrollLayout->addWidget(m_outlineView);
    childColumn->addWidget(m_scrollView);
    childBox->setContentView(childContent);
    stack->addWidget(childBox);
    outer->addLayout(stack);

    m_toolbar = new Toolbar(false, view);
    m_toolbar->submitButton()->setTitle(tr("Create"));
    outer->addWidget(m_toolbar);

    connect(m_toolbar->submitButton(), &QAbstractButton::clicked, this, &CreateStyleguideViewController::submitButtonClicked);
    connect(m_toolbar->cancelButton(), &QAbstractButton::clicked, this, &CreateStyleguideViewController::cancelButtonClicked);
    // The check box toggles itself before clicked fires, while the row button toggles it in code.
    // Both paths reload the tree and expand every parent when it is checked.
    connect(m_checkbox, &QCheckBox::clicked, this, &CreateStyleguideViewController::showChildStyleguidesCheckboxClicked);
    connect(m_rowButton, &QAbstractButton::clicked, this, &CreateStyleguideViewController::showChildStyleguidesButtonClicked);
    // Decides whether the parent box shows at all before the sheet first appears.
    reloadParentStyleguides(false);
    // Marks the preselected kind and moves focus if the view is already visible.
    updateKindViews();
    return view;
}

void CreateStyleguideViewController::viewDidAppear()
{
    updateFirstResponder();
}

void CreateStyleguideViewController::select(Kind kind)
{
    m_selectedKind = kind;
    updateKindViews();
}

void CreateStyleguideViewController::updateKindViews()
{
    if (!m_baseView)
        return;
    for (BarrelKindView* tile : { m_baseView, m_androidView, m_iOSView, m_webView })
        tile->setSelected(tile->kind() == m_selectedKind);
    m_macOSView->setSelected(m_selectedKind == Kind::macOS);
    updateFirstResponder();
}

void CreateStyleguideViewController::updateFirstResponder()
{
    // Focus moves only once the view exists and is visible; until then, viewDidAppear calls this
    // again.
    if (!m_checkbox || !isViewLoaded() || !view()->isVisible())
        return;
    // With the parent tree open, the tree takes focus so the arrow keys move through the parents;
    // otherwise the root view takes them for the platforms.
    if (m_checkbox->isChecked())
        m_outlineView->setFocus(Qt::OtherFocusReason);
    else
        view()->setFocus(Qt::OtherFocusReason);
}

bool CreateStyleguideViewController::handleKeyDown(QKeyEvent* event)
{
    const auto arrow = CreateSheetSupport::arrow(*event);
    if (!arrow)
        return false;
    const auto next = CreateSheetRules::kindAfterArrow(CreateSheetRules::Sheet::styleguide, m_selectedKind, *arrow);
    if (!next)
        return false;
    select(*next);
    return true;
}

std::vector<std::shared_ptr<Quendle::Styleguide>> CreateStyleguideViewController::candidateParents() const
{
    const auto lists = barrels().styleguidesBySource();
    const auto list = lists.find(m_source);
    // A source without a loaded list offers no parents.
    if (list == lists.end())
        return {};
    // A source without an organization identifier is the personal space.
    const bool personal = !m_source.organizationIdentifier();
    // The user is looked up only for the personal space, the only case that needs it.
    const auto user = personal ? signedInUser() : std::nullopt;
    std::vector<std::shared_ptr<Quendle::Styleguide>> candidates;
    for (const auto& styleguide : list->second) {
        // Null entries and styleguides whose status is not active never become parents.
        if (!styleguide || styleguide->status != Quendle::Barrel::Status::active)
            continue;
        if (personal) {
            // Only the user's own styleguides: the first owner among the members decides.
            const auto& members = styleguide->members();
            const auto owner = std::find_if(members.begin(), members.end(), [](const auto& member) {
                return member && member->role == Quendle::BarrelMember::Role::owner;
            });
            // Skipped when no user is signed in, no member is an owner, or the first owner's user
            // is missing or someone else. Example: with members [editor X, owner Y, owner Z],
            // signed-in Y keeps the styleguide, while Z loses it because only Y is looked at.
            if (!user || owner == members.end() || !(*owner)->user || (*owner)->user->identifier != *user)
                continue;
        }
        candidates.push_back(styleguide);
    }
    return candidates;
}

// Walks every cell, roots included, and answers the styleguides whose rows are expanded now. It is
// read before the model is cleared, so the expansion can be restored afterwards.
std::vector<std::shared_ptr<Quendle::Styleguide>> CreateStyleguideViewController::expandedStyleguides() const
{
    std::vector<std::shared_ptr<Quendle::Styleguide>> expanded;
    if (!m_outlineView)
        return expanded;
    for (const Cell& root : m_cells) {
        std::vector<const Cell*> all { &root };
        for (const Cell* descendant : root.descendants())
            all.push_back(descendant);
        for (const Cell* cell : all) {
            const QModelIndex index = indexOf(*cell->styleguide);
            if (index.isValid() && m_outlineView->isExpanded(index))
                expanded.push_back(cell->styleguide);
        }
    }
    return expanded;
}

QModelIndex CreateStyleguideViewController::indexOf(const Quendle::Styleguide& styleguide) const
{
    if (!m_model)
        return {};
    // A recursive search from the first top-level row that stops at the first hit, since the role
    // holds the object's address.
    const auto matches = m_model->match(m_model->index(0, 0), styleguideRole,
        QVariant::fromValue(quintptr(&styleguide)), 1, Qt::MatchExactly | Qt::MatchRecursive);
    return matches.isEmpty() ? QModelIndex() : matches.first();
}

QStandardItem* CreateStyleguideViewController::makeItem(const Cell& cell)
{
    // Builds this item and, recursively, every item under it; the model takes ownership once the
    // item is appended.
    auto* item = new QStandardItem(rowText(*cell.styleguide));
    item->setData(QVariant::fromValue(quintptr(cell.styleguide.get())), styleguideRole);
    item->setSizeHint(QSize(0, 28));
    for (const Cell& child : cell.children)
        item->appendRow(makeItem(child));
    return item;
}

void CreateStyleguideViewController::fillModel()
{
    // Clearing drops every item, and with them the tree's expansion and selection; callers restore
    // these afterwards where needed.
    m_model->clear();
    for (const Cell& cell : m_cells)
        m_model->appendRow(makeItem(cell));
}

void CreateStyleguideViewController::reloadParentStyleguides(bool expandingAll)
{
    // Notifications can arrive before the sheet is shown, so loading the view first makes sure the
    // widgets used below exist. loadView sets m_checkbox before its own call here, so this does
    // not recurse.
    if (!m_checkbox)
        loadViewIfNeeded();
    const auto candidates = candidateParents();
    // With no candidates, the whole parent box hides and the check box is reset, so a later list
    // with candidates starts unchecked.
    if (candidates.empty()) {
        m_cells.clear();
        fillModel();
        m_checkbox->setChecked(false);
        m_childStyleguidesBox->hide();
        updateFirstResponder();
        return;
    }
    m_childStyleguidesBox->show();
    // Unchecked: the explanatory text and the tree hide and the model empties, so selectedParent
    // finds nothing.
    if (!m_checkbox->isChecked()) {
        m_information->hide();
        m_scrollView->hide();
        m_cells.clear();
        fillModel();
    } else {
        m_information->show();
        m_scrollView->show();
        // Both values are captured before m_cells and the model are rebuilt, since they read the
        // current tree. With expandingAll, every candidate is a target, and those without children
        // are skipped below.
        const auto toExpand = expandingAll ? candidates : expandedStyleguides();
        const auto selected = selectedParent();
        m_cells.clear();
        // makeStyleguideHierarchy arranges the candidates into trees, and each root becomes a
        // top-level cell.
        for (const auto& node : makeStyleguideHierarchy(candidates))
            m_cells.push_back(Cell::make(node));
        fillModel();
        for (const auto& styleguide : toExpand) {
            const QModelIndex index = indexOf(*styleguide);
            if (index.isValid() && m_model->hasChildren(index))
                m_outlineView->expand(index);
        }
        // The parent chosen before stays chosen while it is still offered.
        if (selected) {
            const QModelIndex index = indexOf(*selected);
            if (index.isValid())
                m_outlineView->setCurrentIndex(index);
        }
    }
    updateFirstResponder();
}

std::shared_ptr<Quendle::Styleguide> CreateStyleguideViewController::selectedParent() const
{
    // No parent is answered while the choice is unchecked, even if a row is still selected.
    if (!m_checkbox || !m_checkbox->isChecked() || !m_outlineView->selectionModel())
        return nullptr;
    const auto rows = m_outlineView->selectionModel()->selectedIndexes();
    if (rows.isEmpty())
        return nullptr;
    // The address stored under styleguideRole is checked against the current cells by findCell, so
    // an address no longer in m_cells yields nullptr.
    const auto* chosen = reinterpret_cast<const Quendle::Styleguide*>(rows.first().data(styleguideRole).value<quintptr>());
    const Cell* cell = findCell(m_cells, chosen);
    return cell ? cell->styleguide : nullptr;
}

void CreateStyleguideViewController::styleguideDidChange(const void* object)
{
    if (!object || !m_outlineView)
        return;
    // Only a styleguide shown as a row can change what the tree offers.
    const Cell* cell = nullptr;
    for (const Cell& root : m_cells) {
        std::vector<const Cell*> all { &root };
        for (const Cell* descendant : root.descendants())
            all.push_back(descendant);
        for (const Cell* candidate : all) {
            const Quendle::Barrel* barrel = candidate->styleguide.get();
            if (barrel == object || static_cast<const void*>(candidate->styleguide.get()) == object)
                cell = candidate;
        }
    }
    // A styleguide found among the cells whose item is also in the model triggers a reload without
    // expanding everything.
    if (cell && indexOf(*cell->styleguide).isValid())
        reloadParentStyleguides(false);
}

void CreateStyleguideViewController::showChildStyleguidesCheckboxClicked()
{
    reloadParentStyleguides(true);
}

void CreateStyleguideViewController::showChildStyleguidesButtonClicked()
{
    loadViewIfNeeded();
    // The row button toggles the check box in code, then reloads as the check box would, expanding
    // everything only when the choice turns on.
    m_checkbox->setChecked(!m_checkbox->isChecked());
    reloadParentStyleguides(m_checkbox->isChecked());
}

void CreateStyleguideViewController::setControlsEnabled(bool enabled)
{
    // Base is included here as well, so every tile and the submit button follow the sending state.
    for (BarrelKindView* tile : { m_baseView, m_androidView, m_iOSView, m_webView })
        tile->setOptionEnabled(enabled);
    m_macOSView->setOptionEnabled(enabled);
    m_toolbar->submitButton()->setEnabled(enabled);
}

// Shared by finish and by the warning's abort answer; it undoes what submitButtonClicked set
// before sending or asking.
void CreateStyleguideViewController::endSending()
{
    m_sending = false;
    m_task.reset();
    m_toolbar->submitButton()->setTitle(tr("Create"));
    m_toolbar->setInProgress(false);
    setControlsEnabled(true);
}

void CreateStyleguideViewController::submitButtonClicked()
{
    loadViewIfNeeded();
    // Return on a sheet that is already sending (or asking) sends nothing more.
    if (m_sending)
        return;
    m_sending = true;
    m_toolbar->submitButton()->setTitle(QString());
    m_toolbar->setInProgress(true);
    setControlsEnabled(false);
    // A warning is looked up only when a parent is chosen, from the selected kind and the parent's
    // kind.
    const auto parent = selectedParent();
    const auto warning = parent ? CreateSheetRules::platformWarning(m_selectedKind, parent->kind) : std::nullopt;
    if (!warning) {
        send(m_selectedKind, parent);
        return;
    }
    Dialogs::Alert alert;
    alert.style = Dialogs::Alert::Style::warning;
    alert.messageText = warning->message;
    alert.informativeText = warning->informativeText;
    alert.buttonTitles = warning->buttons;
    const Kind selected = m_selectedKind;
    // Copies are taken now, so the alert's answer uses the kinds as they were when Create was
    // pressed.
    const Kind parentKind = *parent->kind;
    Dialogs::shared().showAlert(view()->window(), alert, this, [this, selected, parentKind, parent](int button) {
        // kindAfterWarning turns the pressed button into the kind to create, or into nullopt to
        // abort; aborting restores the controls without sending.
        const auto kind = CreateSheetRules::kindAfterWarning(selected, parentKind, button);
        if (!kind) {
            endSending();
            return;
        }
        send(*kind, parent);
    });
}

void CreateStyleguideViewController::send(Kind kind, const std::shared_ptr<Quendle::Styleguide>& parent)
{
    BarrelController::NewBarrel values;
    values.name = "Untitled";
    values.kind = kind;
    values.workspace = m_source.organizationIdentifier();
    // hadParent is recorded for the tracking event's Child property, independent of what the
    // answer contains.
    const bool hadParent = parent != nullptr;
    std::optional<Quendle::Identifier> parentIdentifier;
    if (parent)
        parentIdentifier = parent->identifier;
    // The QPointer turns an answer that arrives after the sheet is gone into a no-op.
    QPointer<CreateStyleguideViewController> guard(this);
    m_task = barrels().createStyleguide(values, parentIdentifier,
        [guard, hadParent](const std::shared_ptr<Quendle::Styleguide>& styleguide, const std::optional<Error>& error) {
            if (guard)
                guard->finish(styleguide, hadParent, error);
        });
    // Nobody signed in: nothing was sent and no answer will come.
    if (!m_task && m_sending)
        finish(nullptr, hadParent, Error::findingFailed(QStringLiteral("signed-in user")));
}

void CreateStyleguideViewController::finish(
    const std::shared_ptr<Quendle::Styleguide>& styleguide, bool hadParent, const std::optional<Error>& error)
{
    // A cancelled sheet takes no answer, not even the cancellation's.
    if (!m_sending)
        return;
    // The controls come back before the error alert, so the user can change the choice and try
    // again.
    endSending();
    if (error || !styleguide) {
        showErrorAlert(view()->window(), tr("Creating styleguide failed"),
            error ? *error : Error::findingFailed(QStringLiteral("created styleguide")), this);
        return;
    }
    // Example: a base styleguide created under a parent is tracked with Child set to true and Type
    // set to the base kind's display name.
    const QVariantMap properties { { QStringLiteral("Child"), hadParent },
        { QStringLiteral("Type"), styleguide->kind ? CreateSheetRules::displayName(*styleguide->kind) : QString() } };
    if (m_services.track)
        m_services.track(QStringLiteral("Created styleguide"), properties, *styleguide);
    else
        Tracker::trackToTargets(QStringLiteral("Created styleguide"), properties, analyticsGroup(*styleguide),
            { Tracker::Target::mixpanel, Tracker::Target::intercom });
    // Called before dismiss, while the sheet still exists.
    if (m_delegate)
        m_delegate->createStyleguideViewController(this, styleguide);
    dismiss();
}

void CreateStyleguideViewController::cancelButtonClicked()
{
    // Cancel clears m_sending after taking the task, so finish ignores any answer still on its
    // way.
    if (auto task = std::exchange(m_task, nullptr))
        task->cancel();
    m_sending = false;
    dismiss();
}

} // namespace Moxary
