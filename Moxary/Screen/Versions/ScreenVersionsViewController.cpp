/*
 * Runs the versions sidebar of one screen: it turns the screen's versions into cell types through
 * ScreenVersionsRows, makes one row widget per cell type, and lays the rows out by hand inside a
 * scroll area. Data goes from reloadVersions (new cell types and a chosen selection) to
 * rebuildRows (widgets) to layoutRows (heights from rowHeight); rows and cell types are matched by
 * index, and m_selectedRow indexes both. Most geometry is placed in eventFilter when the view,
 * content, header or hint container is resized. The compact toggle switches between a narrow strip
 * and an expanded width that is stored in settings once the first restore has run. The controller
 * is also the version cells' delegate for message edits, colors, links and deletion.
 */
#include "ScreenVersionsViewController.h"

#include "VersionDeletionRules.h"
#include "VersionFooterCell.h"
#include "VersionHeaderCell.h"
#include "ScreenVersionsLoadingContentView.h"

#include <Moxary/Controllers/Analytics/Tracker+EventOperations.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Network/ShortLinks.h>
#include <Moxary/Controllers/Screens/Project+ScreenActions.h>
#include <Moxary/Controllers/Screens/Screen+CommandTexts.h>
#include <Moxary/Controllers/Screens/VersionCollection+ModelUpdates.h>
#include <Moxary/Controllers/Screens/VersionCollection+VersionActions.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Alerts/ScreenDeletionConfirmation.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/States/LoadingView.h>
#include <Moxary/Views/States/TextBadgeView.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Screen.h>
#include <Quendle/User.h>
#include <Quendle/Commit.h>
#include <Quendle/Version.h>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QUrlQuery>

#include <algorithm>
#include <set>

namespace Moxary {

namespace {

// Height of the title strip at the top of the content view, and the offset of the hint container
// and loading view below it; it is separate from ScreenVersionsRows::headerHeight, which sizes a
// day header row.
constexpr int headerHeight = 30;
// The list scrolls under the title bar and the hint; the first header leaves room for both.
constexpr int hintHeight = 132;
// Side of the square toggle button and of its background box, also used to place the box in the
// view's bottom right corner.
constexpr int toggleSize = 30;

// Entry in the hints map for the "Show differences" hint; once it is true, the New badge is no
// longer emphasized.
const QString highlightChangesHint = QStringLiteral("HighlightChangesHintBadge");
// Settings key whose value maps hint names to a dismissed flag.
const QString hintsKey = QStringLiteral("Hints");

// Reads the settings again on every call; a missing map or a missing entry gives false, so a hint
// counts as not dismissed until dismissHint has run for it.
bool isHintDismissed(const QString& hint)
{
    return QSettings().value(hintsKey).toMap().value(hint).toBool();
}

// Reads, changes and writes back the whole map so the other hints' flags are kept; calling it
// again for the same hint just stores true again.
void dismissHint(const QString& hint)
{
    QSettings settings;
    QVariantMap hints = settings.value(hintsKey).toMap();
    hints.insert(hint, true);
    settings.setValue(hintsKey, hints);
}

// Gives the analytics group of the screen's barrel, or nullopt when there is no screen or no
// barrel; every tracking call here passes this value.
std::optional<Tracker::GroupSource> groupOf(const Quendle::Screen* screen)
{
    if (screen) {
        if (const auto barrel = screen->barrel())
            return analyticsGroup(*barrel);
    }
    return std::nullopt;
}

// Returns an empty string when the version has no commit or the commit has no message; it is the
// starting text of an edit and the baseline an edit is compared with.
QString commitMessage(const Quendle::Version& version)
{
    if (version.commit() && version.commit()->message)
        return QString::fromStdString(*version.commit()->message);
    return {};
}

// The sidebar's own view: a splitter that lays it out gives it its remembered width.
class SidebarView : public QWidget
{
public:
    // Set by loadView; it reads the compact state and expanded width at the time of the call, so
    // the size hint follows later toggles.
    std::function<int()> preferredWidth;
    // Without a callback the hint falls back to 250 wide, the same value as
    // ScreenVersionsRows::minimumWidth.
    QSize sizeHint() const override { return { preferredWidth ? preferredWidth() : 250, 600 }; }
};

} // namespace

// Observers are registered before the first reload. The view is not loaded yet, so reloadVersions
// builds the cell types and picks the latest version, but rebuildRows makes no widgets until
// viewDidLoad.
ScreenVersionsViewController::ScreenVersionsViewController(
    std::shared_ptr<Quendle::Screen> screen, Services services, QObject* parent)
    : ViewController(parent)
    , m_services(std::move(services))
    , m_screen(std::move(screen))
{
    setTitle(tr("Versions"));
    registerObservers();
    if (m_screen)
        reloadVersions(true);
}

ScreenVersionsViewController::~ScreenVersionsViewController()
{
    // A fetch still running is cancelled; its completion also checks a QPointer guard, so it does
    // nothing once the controller is gone.
    if (m_versionsTask)
        m_versionsTask->cancel();
    // The view goes after this part of the controller: a row still editing must not report
    // the end of its edit to it.
    for (QWidget* row : m_rows) {
        if (auto* cell = qobject_cast<VersionCell*>(row))
            cell->setDelegate(nullptr);
        row->removeEventFilter(this);
    }
    if (m_listView)
        m_listView->removeEventFilter(this);
}

QDate ScreenVersionsViewController::today() const
{
    // The injected clock, when given, decides which headers read "Today" or "Yesterday"; otherwise
    // the system date does.
    return m_services.today ? m_services.today() : QDate::currentDate();
}

const Quendle::User* ScreenVersionsViewController::signedInUser() const
{
    // An injected user takes precedence; otherwise the shared UserController's user is used, and
    // null is returned when nobody is signed in.
    if (m_services.signedInUser)
        return m_services.signedInUser();
    const auto& user = UserController::shared().user();
    return user ? &user->user : nullptr;
}

// MARK: - Views

QWidget* ScreenVersionsViewController::loadView()
{
    // The size hint reads the controller's width state live, so a splitter laying out the view
    // gets 43 while compact and the expanded width otherwise.
    auto* view = new SidebarView;
    view->preferredWidth = [this] {
        return int(m_isCompact ? ScreenVersionsRows::compactWidth : m_expandedWidth);
    };
    view->setObjectName(QStringLiteral("ScreenVersionsView"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Colors::backgroundColor().resolve());
    view->setPalette(palette);
    // A missing settings entry passes nullopt, so initialWidth alone decides the starting width.
    const auto stored = QSettings().value(widthKey);
    m_expandedWidth = ScreenVersionsRows::initialWidth(
        stored.isValid() ? std::optional<double>(stored.toDouble()) : std::nullopt);
    view->resize(int(m_expandedWidth), 600);

    // The content view keeps the expanded width even while the sidebar is compact (see the Resize
    // handling), so the narrow strip shows only its left part.
    m_contentView = new QWidget(view);
    m_scrollView = new QScrollArea(m_contentView);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list is not resized by the scroll area; layoutRows sets its height to the sum of the row
    // heights.
    m_scrollView->setWidgetResizable(false);
    m_listView = new QWidget;
    m_listView->setObjectName(QStringLiteral("ScreenVersionsList"));
    // Strong focus lets the list receive the Up and Down keys that eventFilter handles.
    m_listView->setFocusPolicy(Qt::StrongFocus);
    m_listView->installEventFilter(this);
    m_scrollView->setWidget(m_listView);
    // Resizing the viewport re-lays the rows to its new width.
    m_scrollView->viewport()->installEventFilter(this);

    // The overlay and title are kept as dynamic properties on the header box, so the Resize
    // handling can find them without members of their own.
    m_headerBox = makeBox<Box>({ Colors::backgroundColor(), {} }, m_contentView);
    auto* overlay = makeBox<Box>({ Colors::tertiaryBackgroundColor(), {} }, m_headerBox);
    // The overlay lets clicks pass through to the header beneath it.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* title = makeLabel(systemFont(13), Colors::labelColor(), m_headerBox);
    title->setPlainText(tr("Versions"));
    m_headerBox->installEventFilter(this);
    m_headerBox->setProperty("overlay", QVariant::fromValue<QObject*>(overlay));
    m_headerBox->setProperty("title", QVariant::fromValue<QObject*>(title));

    // The hint container lies under the header strip; its "parts" property lists hint, image and
    // description in that order, and the Resize handling reads them by index 0, 1 and 2.
    m_highlightChangesContainerView = makeBox<Box>({ Colors::backgroundColor(), {} }, m_contentView);
    auto* hint = makeBox<Box>({ Colors::controlBackgroundColor(), {}, false, 0, 6 },
        m_highlightChangesContainerView);
    hint->setObjectName(QStringLiteral("HighlightChangesHint"));
    auto* hintImage = new QLabel(hint);
    hintImage->setPixmap(AppImages::pixmap(QStringLiteral("icHighlightVersionChanges"),
        AppImages::naturalSize(QStringLiteral("icHighlightVersionChanges")), view->devicePixelRatioF()));
    m_hintActionButton = new Button(Button::BackgroundStyle::none(), Button::TitleStyle::accentSmall(),
        std::nullopt, Qt::PointingHandCursor, hint);
    m_hintActionButton->setTitle(tr("Show differences"));
    m_hintActionButton->setTitleFont(systemFont(13, QFont::Medium));
    auto* hintDescription = makeLabel(systemFont(13), Colors::secondaryLabelColor(), hint);
    hintDescription->setWordWrap(true);
    hintDescription->setPlainText(tr("Compare selected version with previous"));
    // The New badge sits in the container, not in the hint box, so it is placed against the
    // container's right edge.
    m_newBadgeView = new TextBadgeView(tr("New"), m_highlightChangesContainerView);
    connect(m_hintActionButton, &Button::clicked, this,
        &ScreenVersionsViewController::highlightChangesHintActionButtonClicked);
    m_highlightChangesContainerView->installEventFilter(this);
    m_highlightChangesContainerView->setProperty("parts",
        QVariantList { QVariant::fromValue<QObject*>(hint), QVariant::fromValue<QObject*>(hintImage),
            QVariant::fromValue<QObject*>(hintDescription) });

    // The toggle's box belongs to the sidebar view rather than the content view, so it stays in
    // the visible strip while compact and is raised above everything else.
    m_toggleButtonBackgroundBox
        = makeBox<Box>({ Colors::backgroundColor(), {}, false, 0, 2 }, view);
    m_toggleButton = new Button(Button::BackgroundStyle::none(), Button::TitleStyle::standard(),
        Button::ImageStyle::secondary(), std::nullopt, m_toggleButtonBackgroundBox);
    m_toggleButton->setObjectName(QStringLiteral("VersionsToggleButton"));
    m_toggleButton->setImage(QStringLiteral("icVersion"), QSizeF(16, 16));
    m_toggleButton->setGeometry(0, 0, toggleSize, toggleSize);
    connect(m_toggleButton, &Button::clicked, this, &ScreenVersionsViewController::toggleButtonClicked);

    // The separator takes the view's rightmost pixel column; this is why the expanded content view
    // is one pixel narrower than the view.
    auto* separator = makeBox<Box>({ Colors::separatorColor(), {} }, view);
    separator->setObjectName(QStringLiteral("VersionsSeparator"));
    view->setProperty("separator", QVariant::fromValue<QObject*>(separator));
    // The view and content filters are installed last, once every widget their Resize branches
    // place exists.
    view->installEventFilter(this);
    m_contentView->installEventFilter(this);
    return view;
}

void ScreenVersionsViewController::viewDidLoad()
{
    // The badge stays emphasized until the hint has been dismissed.
    m_newBadgeView->setEmphasized(!isHintDismissed(highlightChangesHint));
    // This applies the width limits and runs the first geometry pass before any row exists.
    layoutForCompactState();
    // Creates the widgets for the cell types built while the view was not loaded.
    rebuildRows();
    if (m_screen) {
        fetchVersionsIfNeeded();
        // The constructor may already have set m_selectedRow with no widget to mark; setting it
        // again now marks the cell and scrolls it into view.
        if (const auto version = selectedVersion()) {
            if (const auto row = ScreenVersionsRows::rowOf(m_cellTypes, *version))
                setSelectedRow(*row);
        }
    }
    updateToggleButton();
    updateHighlightChangesContainer();
}

void ScreenVersionsViewController::viewDidLayout()
{
    layoutRows();
}

void ScreenVersionsViewController::viewDidAppear()
{
    // Passing false records the newest version whether or not a value was already recorded, since
    // the list is now on screen.
    recordLastSeenVersion(false);
}

// Handles geometry for several widgets, the restore of the remembered width, arrow-key navigation
// and row clicks; only the handled Up and Down keys are consumed, and every other event is passed
// on.
bool ScreenVersionsViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        auto* view = viewIfLoaded();
        if (watched == view) {
            const int width = view->width();
            const int height = view->height();
            // While compact, the content keeps the expanded width and is clipped by the narrow
            // view; otherwise it stops one pixel short of the right edge to leave room for the
            // separator.
            const int contentWidth = m_isCompact ? int(m_expandedWidth) : width - 1;
            m_contentView->setGeometry(0, 0, std::max(0, contentWidth), height);
            if (auto* separator = qobject_cast<QWidget*>(view->property("separator").value<QObject*>()))
                separator->setGeometry(width - 1, 0, 1, height);
            // Example: a compact view 43 wide and 600 high puts the 30-pixel toggle at x = 43 - 7
            // - 30 = 6 and y = 600 - 12 - 30 = 558.
            const int right = m_isCompact ? 7 : 12;
            m_toggleButtonBackgroundBox->setGeometry(
                width - right - toggleSize, height - 12 - toggleSize, toggleSize, toggleSize);
            m_toggleButtonBackgroundBox->raise();
            // Widths are stored only after the first restore and only while expanded, so neither
            // the splitter's first layout nor a collapsed pane of one pixel or less overwrites the
            // remembered width.
            if (!m_isCompact && width > 1 && m_widthRestored)
                storeWidth();
        } else if (watched == m_contentView) {
            const int width = m_contentView->width();
            const int height = m_contentView->height();
            m_scrollView->setGeometry(0, 0, width, height);
            // Header and hint are children of the content view created after the scroll area, so
            // they sit above it and the rows scroll beneath them.
            m_headerBox->setGeometry(0, 0, width, headerHeight);
            m_highlightChangesContainerView->setGeometry(0, headerHeight, width, hintHeight);
            if (m_loadingView)
                m_loadingView->setGeometry(0, headerHeight, width, std::max(0, height - headerHeight));
        } else if (watched == m_headerBox) {
            const QSize size = m_headerBox->size();
            if (auto* overlay = qobject_cast<QWidget*>(m_headerBox->property("overlay").value<QObject*>()))
                overlay->setGeometry(QRect(QPoint(), size));
            if (auto* title = qobject_cast<QWidget*>(m_headerBox->property("title").value<QObject*>())) {
                const int titleHeight = title->sizeHint().height();
                // Centers the title vertically, one pixel higher, with 12-pixel insets; a 30-high
                // header and a 16-high title give y = (30 - 16) / 2 - 1 = 6.
                title->setGeometry(12, (size.height() - titleHeight) / 2 - 1,
                    std::max(0, size.width() - 24), titleHeight);
            }
        } else if (watched == m_highlightChangesContainerView) {
            const auto parts = m_highlightChangesContainerView->property("parts").toList();
            auto* hint = qobject_cast<QWidget*>(parts.value(0).value<QObject*>());
            auto* image = qobject_cast<QWidget*>(parts.value(1).value<QObject*>());
            auto* description = qobject_cast<QWidget*>(parts.value(2).value<QObject*>());
            // The hint box is inset 6 on every side; with the container 132 high, the frame is 120
            // high.
            const QRect frame = m_highlightChangesContainerView->rect().adjusted(6, 6, -6, -6);
            hint->setGeometry(frame);
            image->setGeometry(12, 12, image->sizeHint().width(), image->sizeHint().height());
            const int textLeft = 12;
            // The button goes 8 pixels under the image and the description 26 under the button;
            // with a 40-high image, top is 60, the description starts at 86 and gets at most 120 -
            // 60 - 26 = 34, so longer text is cut off.
            const int top = 12 + image->sizeHint().height() + 8;
            m_hintActionButton->setGeometry(
                textLeft - 4, top, m_hintActionButton->sizeHint().width(), 22);
            const int textWidth = std::max(0, frame.width() - 2 * textLeft);
            description->setGeometry(textLeft, top + 26, textWidth,
                std::min(frame.height() - top - 26, description->heightForWidth(textWidth)));
            m_newBadgeView->adjustSize();
            // adjustSize first, so the badge's width is known before it is placed 24 pixels from
            // the container's right edge.
            m_newBadgeView->move(m_highlightChangesContainerView->width() - 24 - m_newBadgeView->width(), 24);
            m_newBadgeView->raise();
        } else if (m_scrollView && watched == m_scrollView->viewport()) {
            layoutRows();
        }
    } else if (event->type() == QEvent::Show && watched == viewIfLoaded() && !m_widthRestored) {
        // The window lays its panes out first; then the sidebar takes its remembered width from
        // the pane beside it. Widths are remembered only from then on.
        QMetaObject::invokeMethod(
            this,
            [this] {
                auto* view = viewIfLoaded();
                if (!view || m_widthRestored)
                    return;
                // Example: splitter sizes [300, 900] with a wanted width of 260 give [260, 940];
                // the neighbour absorbs the difference, so the total stays 1200. While compact the
                // sizes are left alone.
                if (auto* splitter = qobject_cast<QSplitter*>(view->parentWidget()); splitter && !m_isCompact) {
                    QList<int> sizes = splitter->sizes();
                    const int index = splitter->indexOf(view);
                    if (index >= 0 && index + 1 < sizes.size()) {
                        const int wanted = int(m_expandedWidth);
                        sizes[index + 1] = std::max(0, sizes[index + 1] + sizes[index] - wanted);
                        sizes[index] = wanted;
                        splitter->setSizes(sizes);
                    }
                }
                // Set whether or not a splitter was found, so the restore runs once and storeWidth
                // may run from now on.
                m_widthRestored = true;
            },
            Qt::QueuedConnection);
    } else if (event->type() == QEvent::KeyPress && watched == m_listView) {
        // Up and Down walk the versions, skipping headers and the footer.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Acts only with a selection and while no message is being edited. At the first or last
        // version the loop finds no row, but the key is still consumed.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && m_selectedRow && m_mode.editingIndex == std::nullopt) {
            const int step = key == Qt::Key_Up ? -1 : 1;
            for (int row = *m_selectedRow + step; row >= 0 && row < int(m_cellTypes.size()); row += step) {
                if (m_cellTypes[row].kind == CellType::Kind::version) {
                    selectRow(row);
                    break;
                }
            }
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // Every row widget has this filter, and its index in m_rows is its index in m_cellTypes;
        // presses on headers, on the footer or on the selected row change nothing.
        const auto found = std::find(m_rows.cbegin(), m_rows.cend(), watched);
        if (found != m_rows.cend()) {
            const int row = int(found - m_rows.cbegin());
            if (m_cellTypes[row].kind == CellType::Kind::version && m_selectedRow != row)
                selectRow(row);
        }
    }
    return ViewController::eventFilter(watched, event);
}

void ScreenVersionsViewController::storeWidth()
{
    // The content width plus one is the view width: a 301-wide view has 300 of content and stores
    // 301. The stored value is not clamped, but m_expandedWidth never falls below 250.
    const double width = m_contentView ? m_contentView->width() : 0;
    if (width <= 0)
        return;
    m_expandedWidth = std::max(ScreenVersionsRows::minimumWidth, width + 1);
    QSettings().setValue(widthKey, width + 1);
}

// MARK: - Rows

void ScreenVersionsViewController::rebuildRows()
{
    // Before the view loads there is nowhere to put widgets; the cell types are kept until
    // viewDidLoad rebuilds.
    if (!m_listView)
        return;
    // All old widgets are deleted, so the onboarding pointer, which may have pointed to one of
    // them, is cleared too.
    for (QWidget* row : m_rows)
        delete row;
    m_rows.clear();
    m_onboardingSourceView = nullptr;
    for (const CellType& cell : m_cellTypes) {
        QWidget* widget = nullptr;
        switch (cell.kind) {
        case CellType::Kind::header: {
            auto* header = new VersionHeaderCell(m_listView);
            header->configure(cell.date, cell.hasPrevious, today());
            widget = header;
            break;
        }
        case CellType::Kind::version: {
            auto* versionCell = new VersionCell(cell.version, m_listView);
            versionCell->setDelegate(this);
            versionCell->configure(cell.version, cell.displaysProfile, cell.hasPrevious);
            // m_onboardingSourceView ends as the first version cell with a row above it, or null
            // when there is none.
            if (cell.hasPrevious && !m_onboardingSourceView)
                m_onboardingSourceView = versionCell;
            widget = versionCell;
            break;
        }
        case CellType::Kind::footer: {
            auto* footer = new VersionFooterCell(m_listView);
            footer->lineBox()->setVisible(cell.hasPrevious);
            widget = footer;
            break;
        }
        }
        // Each row reports its mouse presses to eventFilter, which maps the widget back to its row
        // by position in m_rows.
        widget->installEventFilter(this);
        widget->show();
        m_rows.push_back(widget);
    }
    layoutRows();
}

// Out-of-range rows are 0 high. Headers and the footer take fixed heights from ScreenVersionsRows,
// where the first header depends on the hint. Version rows are measured at the viewport width,
// with the text being typed for the row under edit, so that row grows while typing.
double ScreenVersionsViewController::rowHeight(int row) const
{
    if (row < 0 || row >= int(m_cellTypes.size()))
        return 0;
    const CellType& cell = m_cellTypes[row];
    if (cell.kind != CellType::Kind::version)
        return ScreenVersionsRows::height(cell, isDifferencesHintShown());
    // Before the scroll area exists, rows are measured at the minimum width of 250.
    const double width = m_scrollView ? m_scrollView->viewport()->width() : ScreenVersionsRows::minimumWidth;
    const std::optional<QString> edited
        = m_mode.editingIndex == row ? std::optional<QString>(m_mode.message) : std::nullopt;
    return VersionCell::rowHeight(*cell.version, edited, width, cell.displaysProfile, signedInUser());
}

void ScreenVersionsViewController::layoutRows()
{
    if (!m_listView || !m_scrollView)
        return;
    const int width = m_scrollView->viewport()->width();
    int y = 0;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        // Heights are rounded up so every row starts on a whole pixel: 33.2 and 40.5 become 34 and
        // 41, giving offsets 0, 34 and 75 and a list 75 high.
        const int height = int(std::ceil(rowHeight(int(row))));
        m_rows[row]->setGeometry(0, y, width, height);
        y += height;
    }
    m_listView->resize(width, y);
}

// Reconfigures only version cells and sets their selected state again from m_selectedRow; the
// row's height is unchanged here, so callers lay rows out again when the text changed.
void ScreenVersionsViewController::reloadRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    const CellType& cell = m_cellTypes[row];
    if (auto* versionCell = qobject_cast<VersionCell*>(m_rows[row])) {
        versionCell->configure(cell.version, cell.displaysProfile, cell.hasPrevious);
        versionCell->setSelected(m_selectedRow == row);
    }
}

QWidget* ScreenVersionsViewController::rowWidget(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[row] : nullptr;
}

// Looks up by widget identity first; a cell that is not in m_rows is matched through its version's
// identifier.
std::optional<int> ScreenVersionsViewController::rowOf(const VersionCell& cell) const
{
    const auto found = std::find(m_rows.cbegin(), m_rows.cend(), &cell);
    if (found != m_rows.cend())
        return int(found - m_rows.cbegin());
    // A cell that is not one of ours names its version.
    return cell.version() ? ScreenVersionsRows::rowOf(m_cellTypes, *cell.version()) : std::nullopt;
}

// MARK: - Selection

std::shared_ptr<Quendle::Version> ScreenVersionsViewController::selectedVersion() const
{
    // With no selected row, or one that is not a version, the latest version stands in, so a
    // screen with a latest version always gives a non-null result.
    if (m_selectedRow && *m_selectedRow < int(m_cellTypes.size())
        && m_cellTypes[*m_selectedRow].kind == CellType::Kind::version)
        return m_cellTypes[*m_selectedRow].version;
    return m_screen ? m_screen->latestVersion() : nullptr;
}

void ScreenVersionsViewController::setSelectedRow(std::optional<int> row)
{
    // Moves the selection mark from the old cell to the new one and scrolls it into view with no
    // margin; it emits no signal. Before the widgets exist only the index is stored.
    if (m_selectedRow && *m_selectedRow < int(m_rows.size())) {
        if (auto* cell = qobject_cast<VersionCell*>(m_rows[*m_selectedRow]))
            cell->setSelected(false);
    }
    m_selectedRow = row;
    if (row && *row < int(m_rows.size())) {
        if (auto* cell = qobject_cast<VersionCell*>(m_rows[*row]))
            cell->setSelected(true);
        if (m_scrollView)
            m_scrollView->ensureWidgetVisible(m_rows[*row], 0, 0);
    }
}

// Ignores out-of-range rows, non-version rows and the current row; otherwise it selects and
// reports the change through didChangeSelection.
void ScreenVersionsViewController::selectRow(int row)
{
    if (row < 0 || row >= int(m_cellTypes.size()) || m_cellTypes[row].kind != CellType::Kind::version)
        return;
    if (m_selectedRow == row)
        return;
    setSelectedRow(row);
    didChangeSelection();
}

// Selects from outside without emitting selectionDidChange or tracking a visit; returns false when
// the version is not listed.
bool ScreenVersionsViewController::selectVersion(const Quendle::Version& version)
{
    const auto row = ScreenVersionsRows::rowOf(m_cellTypes, version);
    if (!row)
        return false;
    if (m_selectedRow != row) {
        setSelectedRow(*row);
        updateToggleButton();
        updateHighlightChangesContainer();
    }
    return true;
}

void ScreenVersionsViewController::didChangeSelection()
{
    updateToggleButton();
    Q_EMIT selectionDidChange();
    // Every selection change made by the user is tracked as a visit to a screen version.
    TrackerEvents::trackVisitedApp(TrackerValues::VisitedAppLocation::screenVersion, groupOf(m_screen.get()));
    updateHighlightChangesContainer();
}

// MARK: - Loading

void ScreenVersionsViewController::setScreen(std::shared_ptr<Quendle::Screen> screen)
{
    // A postponed route targeted the old screen and an edit index pointed into the old rows, so
    // both are dropped before the new list is loaded with its latest version selected.
    m_screen = std::move(screen);
    m_postponedRoute.reset();
    setMode({});
    reloadVersions(true);
    TrackerEvents::trackVisitedApp(TrackerValues::VisitedAppLocation::screen, groupOf(m_screen.get()));
}

void ScreenVersionsViewController::registerObservers()
{
    auto& observers = notificationObservers();
    // Listens for changes to any version and matches the sender against the listed versions by
    // pointer. Only message and color changes matter, and a message change lays rows out again
    // because a row's height depends on its text.
    observers.addObservers({ VersionNotification::versionDidChange }, nullptr, this,
        [this](const Notification& notification) {
            if (!m_screen)
                return;
            const auto paths = ModelChangeNotification::keyPaths(notification).value_or(QStringList());
            const bool messageChanged = paths.contains(VersionKeyPath::commitMessage);
            if (!messageChanged && !paths.contains(VersionKeyPath::commitColor))
                return;
            for (std::size_t row = 0; row < m_cellTypes.size(); ++row) {
                const auto& cell = m_cellTypes[row];
                if (cell.version && cell.version.get() == notification.object) {
                    reloadRow(int(row));
                    if (messageChanged)
                        layoutRows();
                }
            }
        });
    observers.addObservers({ QString::fromLatin1(UserController::userDidChangeNotification) }, nullptr,
        this, [this](const Notification& notification) {
            // Only changes to the username, full name, emotar or avatar URL reload rows, and only
            // those whose version's creator has the changed user's identifier; heights are left as
            // they are.
            const auto* user = static_cast<const Quendle::User*>(notification.object);
            if (!user)
                return;
            const auto paths = ModelChangeNotification::keyPaths(notification).value_or(QStringList());
            static const QStringList shown { QStringLiteral("username"), QStringLiteral("fullName"),
                QStringLiteral("emotar"), QStringLiteral("avatarURL") };
            if (std::none_of(shown.cbegin(), shown.cend(), [&](const QString& path) { return paths.contains(path); }))
                return;
            for (std::size_t row = 0; row < m_cellTypes.size(); ++row) {
                const auto& cell = m_cellTypes[row];
                if (cell.version && cell.version->creator()
                    && cell.version->creator()->identifier == user->identifier)
                    reloadRow(int(row));
            }
        });
}

// Runs on every reloadVersions with a screen, so subscriptions are made with the current screen
// and its barrel as senders.
void ScreenVersionsViewController::observeScreen()
{
    auto& observers = notificationObservers();
    observers.observe({ VersionNotification::screenVersionsDidChange }, m_screen.get(), this,
        [this](const Notification&) {
            // Keep following the newest version only while it is the one shown.
            const auto first = ScreenVersionsRows::firstVersionRow(m_cellTypes);
            // Example: with a header at row 0, the newest version is row 1; if row 1 is selected,
            // the reload follows the new latest version, otherwise it keeps the version that was
            // selected.
            reloadVersions(!first || m_selectedRow == first);
        });
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    // A change of the barrel's members reloads the list but keeps the current selection.
    observers.observe({ BarrelNotification::membersDidChange }, barrel.get(), this,
        [this](const Notification&) { reloadVersions(false); });
}

void ScreenVersionsViewController::reloadVersions(bool selectingLatest)
{
    // Without a screen the list is emptied; no selection change is emitted.
    if (!m_screen) {
        m_cellTypes.clear();
        rebuildRows();
        return;
    }
    observeScreen();
    // The selected version is noted before m_cellTypes is replaced, because m_selectedRow indexes
    // the old list.
    const auto noted = m_selectedRow && *m_selectedRow < int(m_cellTypes.size())
            && m_cellTypes[*m_selectedRow].kind == CellType::Kind::version
        ? m_cellTypes[*m_selectedRow].version
        : nullptr;
    m_cellTypes = ScreenVersionsRows::makeCellTypes(ScreenVersionsRows::listedVersions(*m_screen));
    // An edit whose row no longer exists in the new list is abandoned.
    if (m_mode.editingIndex && *m_mode.editingIndex >= int(m_cellTypes.size()))
        m_mode = {};
    if (isViewLoaded())
        fetchVersionsIfNeeded();
    // The newest version only counts as seen when the list is on screen; otherwise a value is
    // recorded only if none is stored yet.
    recordLastSeenVersion(!isViewLoaded() || !viewIfLoaded()->isVisible());
    // The index is cleared directly rather than through setSelectedRow, since rebuildRows deletes
    // the old widgets anyway.
    m_selectedRow.reset();
    rebuildRows();
    const auto chosen = ScreenVersionsRows::versionToSelect(*m_screen, selectingLatest, noted);
    if (chosen) {
        if (const auto row = ScreenVersionsRows::rowOf(m_cellTypes, *chosen))
            setSelectedRow(*row);
    }
    updateToggleButton();
    // The signal is skipped only when the same version, compared by identifier, is selected again;
    // with nothing noted before, it is always emitted.
    if (!noted || !chosen || noted->identifier() != chosen->identifier())
        Q_EMIT selectionDidChange();
    updateHighlightChangesContainer();
}

// Each call cancels a fetch in progress. A screen whose versions are already loaded just loses the
// loading view; otherwise the loading view shows while the versions are fetched.
void ScreenVersionsViewController::fetchVersionsIfNeeded()
{
    if (m_versionsTask) {
        m_versionsTask->cancel();
        m_versionsTask.reset();
    }
    if (!m_screen || m_screen->versions()) {
        removeLoadingView();
        return;
    }
    presentLoadingView();
    QPointer<ScreenVersionsViewController> guard(this);
    const auto screen = m_screen;
    m_versionsTask = fetchVersions(
        screen,
        [guard, screen](const std::optional<Error>& error) {
            // A completion is ignored once the controller is gone or another screen has been set
            // meanwhile.
            if (!guard || guard->m_screen != screen)
                return;
            // The task is cleared first, so a retry's fetchVersionsIfNeeded finds nothing to
            // cancel.
            guard->m_versionsTask.reset();
            if (error) {
                // A cancelled fetch leaves the loading view as it is; the call that cancelled it
                // decides what shows next.
                if (error->isCancelled())
                    return;
                if (guard->m_loadingView) {
                    guard->m_loadingView->setStatus(LoadingView::FailedWithError { *error,
                        tr("Fetching versions failed"), [guard] {
                            if (!guard)
                                return;
                            guard->removeLoadingView();
                            guard->fetchVersionsIfNeeded();
                        } });
                }
                return;
            }
            // A success that still leaves the screen without versions keeps the loading view
            // showing.
            if (!screen->versions())
                return;
            guard->removeLoadingView();
            // The postponed route is taken out before routing, so it runs only once.
            if (auto route = std::exchange(guard->m_postponedRoute, nullptr))
                guard->route(route);
        },
        m_services.actions);
}

void ScreenVersionsViewController::presentLoadingView()
{
    if (!m_contentView)
        return;
    // The loading view is created once, below the title strip, with the header raised above it;
    // every call sets its status back to pending, including after an error.
    if (!m_loadingView) {
        m_loadingView = new LoadingView(new ScreenVersionsLoadingContentView, m_contentView);
        m_loadingView->setGeometry(
            0, headerHeight, m_contentView->width(), std::max(0, m_contentView->height() - headerHeight));
        m_loadingView->show();
        m_headerBox->raise();
    }
    m_loadingView->setStatus(LoadingView::Pending {});
}

void ScreenVersionsViewController::removeLoadingView()
{
    if (m_loadingView)
        delete m_loadingView.data();
}

// Records the newest listed version's creation time as UTC milliseconds under the screen's raw
// identifier. Nothing is recorded without the service, without a loaded list, or when the list is
// empty or its first version has no collection.
void ScreenVersionsViewController::recordLastSeenVersion(bool onlyIfUnset)
{
    if (!m_screen || !m_services.recordLastSeenVersion)
        return;
    const auto& versions = m_screen->versions();
    if (!versions || versions->empty() || !versions->front() || !versions->front()->collection())
        return;
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
        versions->front()->createDate().time_since_epoch())
                                  .count();
    m_services.recordLastSeenVersion(QString::fromStdString(m_screen->identifier().rawValue),
        QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone::utc()), onlyIfUnset);
}

// MARK: - Compact state and "Show differences"

QString ScreenVersionsViewController::toggleImageName() const
{
    const auto selected = selectedVersion();
    // The latest version counts as selected only when the selected version has a collection and
    // both identifiers match; null values on either side make it false.
    const bool isLatest = selected && m_screen && m_screen->latestVersion()
        && selected->collection() && selected->identifier() == m_screen->latestVersion()->identifier();
    return ScreenVersionsRows::toggleImageName(m_isCompact, isLatest);
}

void ScreenVersionsViewController::updateToggleButton()
{
    if (m_toggleButton)
        m_toggleButton->setImage(toggleImageName(), QSizeF(16, 16));
}

// Three cases: a compact strip expands and is tracked; while the latest version shows, the sidebar
// is closed through the service or by collapsing its splitter pane; while an older version shows,
// the sidebar shrinks to the strip.
void ScreenVersionsViewController::toggleButtonClicked()
{
    if (m_isCompact) {
        m_isCompact = false;
        layoutForCompactState();
        TrackerEvents::trackVisitedApp(
            TrackerValues::VisitedAppLocation::screenVersionPanel, groupOf(m_screen.get()));
        return;
    }
    if (toggleImageName() == QLatin1String("icVersionClose")) {
        if (m_services.collapse) {
            m_services.collapse();
        } else if (auto* view = viewIfLoaded()) {
            if (auto* splitter = qobject_cast<QSplitter*>(view->parentWidget())) {
                QList<int> sizes = splitter->sizes();
                const int index = splitter->indexOf(view);
                if (index >= 0 && index + 1 < sizes.size()) {
                    // Example: sizes [300, 900] become [0, 1200]; the neighbour takes the whole
                    // width.
                    sizes[index + 1] += sizes[index];
                    sizes[index] = 0;
                    splitter->setCollapsible(index, true);
                    splitter->setSizes(sizes);
                }
            }
        }
        return;
    }
    // An older version never collapses the list away: it shrinks to the strip.
    m_isCompact = true;
    layoutForCompactState();
}

void ScreenVersionsViewController::setCompact(bool compact)
{
    // Setting the current state again does nothing.
    if (compact == m_isCompact)
        return;
    m_isCompact = compact;
    layoutForCompactState();
}

void ScreenVersionsViewController::layoutForCompactState()
{
    auto* view = viewIfLoaded();
    if (!view)
        return;
    if (m_isCompact) {
        // Entering compact remembers the current width, at least 250, so expanding returns to it;
        // the view is then fixed at 43.
        m_expandedWidth = std::max(ScreenVersionsRows::minimumWidth, double(view->width()));
        view->setMinimumWidth(int(ScreenVersionsRows::compactWidth));
        view->setMaximumWidth(int(ScreenVersionsRows::compactWidth));
        m_headerBox->hide();
        m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        // Leaving compact lets the view grow freely but not below 250.
        view->setMinimumWidth(int(ScreenVersionsRows::minimumWidth));
        view->setMaximumWidth(QWIDGETSIZE_MAX);
        m_headerBox->show();
        m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    view->resize(m_isCompact ? int(ScreenVersionsRows::compactWidth) : int(m_expandedWidth), view->height());
    // Runs the view's Resize branch straight away, so content, separator and toggle are placed for
    // the new state without waiting for a resize event.
    QResizeEvent resize(view->size(), view->size());
    eventFilter(view, &resize);
    updateHighlightChangesContainer();
    updateToggleButton();
}

bool ScreenVersionsViewController::isDifferencesHintShown() const
{
    if (!m_screen)
        return false;
    // The hint is offered only when the screen's barrel is a project.
    const bool isProject = std::dynamic_pointer_cast<Quendle::Project>(m_screen->barrel()) != nullptr;
    const auto selected = selectedVersion();
    return ScreenVersionsRows::showsDifferencesHint(*m_screen, isProject, m_isCompact, selected.get());
}

// The raise order sets the stacking: hint above the rows, header above the hint, toggle above all.
// Rows are laid out again because the first header's height depends on whether the hint shows.
void ScreenVersionsViewController::updateHighlightChangesContainer()
{
    if (!m_highlightChangesContainerView)
        return;
    const bool shown = isDifferencesHintShown();
    m_highlightChangesContainerView->setVisible(shown);
    m_highlightChangesContainerView->raise();
    m_headerBox->raise();
    m_toggleButtonBackgroundBox->raise();
    layoutRows();
}

// Opens the selected version's web page with diff=true added to its query, then dismisses the hint
// for good and stops emphasizing the badge; without a route or a valid URL nothing is dismissed.
void ScreenVersionsViewController::highlightChangesHintActionButtonClicked()
{
    const auto version = selectedVersion();
    if (!m_screen || !version)
        return;
    const auto route = screenRoute(*m_screen, version.get());
    if (!route)
        return;
    QUrl url = route->webURL(true);
    if (!url.isValid())
        return;
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("diff"), QStringLiteral("true"));
    url.setQuery(query);
    LinkPolicy::open(url);
    dismissHint(highlightChangesHint);
    if (m_newBadgeView)
        m_newBadgeView->setEmphasized(false);
    Tracker::track(QStringLiteral("Enabled version diff"),
        { { QStringLiteral("Source"), QStringLiteral("Versions sidebar") } }, groupOf(m_screen.get()));
}

// MARK: - Routing

bool ScreenVersionsViewController::canRoute(const Route& route) const
{
    // Accepts only screen routes that name this screen, by raw identifier, and carry a version
    // identifier.
    return m_screen && route.destination() == Route::Destination::screen && route.screenIdentifier
        && *route.screenIdentifier == QString::fromStdString(m_screen->identifier().rawValue)
        && route.versionIdentifier.has_value();
}

void ScreenVersionsViewController::route(const std::shared_ptr<Route>& route)
{
    if (!route || !m_screen || route->destination() != Route::Destination::screen
        || !route->versionIdentifier)
        return;
    // Until the versions are loaded the route is kept, replacing any earlier one; the fetch
    // completion routes it later.
    if (!m_screen->versions()) {
        m_postponedRoute = route;
        return;
    }
    for (std::size_t row = 0; row < m_cellTypes.size(); ++row) {
        const auto& cell = m_cellTypes[row];
        if (cell.kind == CellType::Kind::version
            && QString::fromStdString(cell.version->identifier().rawValue) == *route->versionIdentifier) {
            selectRow(int(row));
            return;
        }
    }
    // No listed version has the identifier, so an alert is shown instead of changing the
    // selection.
    Dialogs::Alert alert;
    alert.messageText = tr("Version not available");
    alert.informativeText = tr("This version was deleted or you do not have access to it.");
    Dialogs::shared().showAlert(viewIfLoaded() ? viewIfLoaded()->window() : nullptr, alert, this, {});
}

std::shared_ptr<Route> ScreenVersionsViewController::currentRoute() const
{
    if (!m_screen)
        return nullptr;
    // Falls back to the latest version when nothing is selected.
    const auto version = selectedVersion();
    return screenRoute(*m_screen, version.get());
}

// MARK: - Editing

void ScreenVersionsViewController::setMode(Mode mode)
{
    // Rows are laid out again only when an edit was or is active, since only the edited row's
    // height depends on the mode's text.
    const Mode previous = std::exchange(m_mode, std::move(mode));
    if (previous.editingIndex || m_mode.editingIndex)
        layoutRows();
}

void ScreenVersionsViewController::beginEditingCommitMessage(const Quendle::Version& version)
{
    for (std::size_t row = 0; row < m_cellTypes.size(); ++row) {
        const auto& cell = m_cellTypes[row];
        // The version is matched by object identity; a version not in the list starts no edit.
        if (cell.kind == CellType::Kind::version && cell.version.get() == &version) {
            selectRow(int(row));
            // The row is selected first, then editing starts with the stored message as its text.
            setMode({ int(row), commitMessage(version) });
            return;
        }
    }
}

void ScreenVersionsViewController::versionCellDidBeginEditing(VersionCell& cell)
{
    if (cell.version())
        beginEditingCommitMessage(*cell.version());
}

void ScreenVersionsViewController::versionCellDidChangeMessage(VersionCell& cell, const QString& text)
{
    // Each text change is stored in the mode, so layoutRows measures the row with what is being
    // typed.
    if (const auto row = rowOf(cell))
        setMode({ *row, text });
}

void ScreenVersionsViewController::versionCellDidEndEditing(VersionCell&)
{
    setMode({});
}

void ScreenVersionsViewController::versionCellDidClickMessage(VersionCell& cell)
{
    if (const auto row = rowOf(cell); row && m_selectedRow != row)
        selectRow(*row);
}

void ScreenVersionsViewController::versionCellCommitMessage(VersionCell& cell, const QString& message)
{
    const auto version = cell.version();
    if (!version || !m_screen)
        return;
    // A text that differs from the stored one only around its ends is no edit.
    const QString trimmed = message.trimmed();
    // Editing ends before the comparison, so an unchanged message also leaves edit mode.
    setMode({});
    // Example: "  Fix  " against a stored "Fix" sends nothing; an edit trimmed to empty sends
    // nullopt as the new message.
    if (trimmed == commitMessage(*version).trimmed())
        return;
    QPointer<ScreenVersionsViewController> guard(this);
    updateCommitMessage(
        version, trimmed.isEmpty() ? std::nullopt : std::optional<std::string>(trimmed.toStdString()),
        m_screen,
        [guard](const std::optional<Error>& error) {
            if (guard)
                guard->finishVersionAction(error, tr("Updating version commit message failed"),
                    QStringLiteral("Updated version commit message"));
        },
        m_services.actions);
}

void ScreenVersionsViewController::versionCellPickColor(
    VersionCell& cell, const std::shared_ptr<Quendle::Color>& color)
{
    const auto version = cell.version();
    if (!version || !m_screen)
        return;
    QPointer<ScreenVersionsViewController> guard(this);
    // The color is sent as picked; nothing here compares it with the current one.
    updateCommitColor(
        version, color, m_screen,
        [guard](const std::optional<Error>& error) {
            if (guard)
                guard->finishVersionAction(error, tr("Updating version color failed"),
                    QStringLiteral("Updated version color"));
        },
        m_services.actions);
}

void ScreenVersionsViewController::finishVersionAction(
    const std::optional<Error>& error, const QString& failureTitle, const QString& event)
{
    // A failure shows an alert on the sidebar's window; a success is tracked under the given event
    // name.
    if (error) {
        showErrorAlert(viewIfLoaded() ? viewIfLoaded()->window() : nullptr, failureTitle, *error, this);
        return;
    }
    Tracker::track(event, {}, groupOf(m_screen.get()));
}

// MARK: - Links

void ScreenVersionsViewController::versionCellCopyWebLink(VersionCell& cell)
{
    copyWebLink(cell.version());
}

void ScreenVersionsViewController::versionCellCopyAppURI(VersionCell& cell)
{
    copyAppURI(cell.version(), &cell);
}

void ScreenVersionsViewController::copyWebLink(const std::shared_ptr<Quendle::Version>& version)
{
    if (!m_screen || !version)
        return;
    const auto route = screenRoute(*m_screen, version.get());
    if (!route)
        return;
    const QUrl link = route->webURL(false);
    const auto group = groupOf(m_screen.get());
    QPointer<ScreenVersionsViewController> guard(this);
    // The closure holds the long link and the analytics group from the time of the request; the
    // clipboard and tracking still run if the controller is gone, only the toast is skipped.
    const auto copy = [guard, link, group](const std::optional<QUrl>& shortLink) {
        const QString text = (shortLink ? *shortLink : link).toString(QUrl::FullyEncoded);
        if (guard)
            Toast::showFrom(*guard, tr("Copied to clipboard"), nullptr, 0, 300);
        QApplication::clipboard()->setText(text);
        TrackerEvents::trackCopiedLink(false, TrackerValues::CopiedLinkTarget::version,
            TrackerValues::CopiedLinkSource::versionsPanel, {}, group);
    };
    // A failed exchange still copies the long link.
    ShortLinks::shortened(link, m_services.actions.network(), this,
        [copy](std::optional<QUrl> shortLink, std::optional<Error>) { copy(shortLink); });
}

void ScreenVersionsViewController::copyAppURI(
    const std::shared_ptr<Quendle::Version>& version, QWidget* sourceView)
{
    if (!m_screen || !version)
        return;
    const auto route = screenRoute(*m_screen, version.get());
    if (!route)
        return;
    // The app URL needs no network exchange, so it is copied at once, with the toast anchored at
    // the cell that asked.
    Toast::showFrom(*this, tr("Copied to clipboard"), sourceView, 0, 300);
    QApplication::clipboard()->setText(route->url());
    TrackerEvents::trackCopiedLink(true, TrackerValues::CopiedLinkTarget::version,
        TrackerValues::CopiedLinkSource::versionsPanel, {}, groupOf(m_screen.get()));
}

// MARK: - Deletion

void ScreenVersionsViewController::versionCellDeleteVersion(VersionCell& cell)
{
    deleteVersion(cell.version());
}

void ScreenVersionsViewController::deleteVersion(const std::shared_ptr<Quendle::Version>& version)
{
    if (!m_screen || !version)
        return;
    // VersionDeletionRules decides from the screen alone, not from the version: skip, delete the
    // whole screen, or confirm deleting this version.
    switch (VersionDeletionRules::stepForDeletingVersion(*m_screen)) {
    case VersionDeletionRules::Step::none:
        // Without a loaded list the count the service gave decides; a guess never deletes.
        Logger::log(Logger::Level::warning,
            QStringLiteral("Deleting version skipped: the screen's versions are not known"));
        return;
    case VersionDeletionRules::Step::deleteScreen:
        deleteScreen();
        return;
    case VersionDeletionRules::Step::confirmVersionDeletion:
        break;
    }
    Dialogs::Alert alert;
    alert.style = Dialogs::Alert::Style::warning;
    alert.messageText = tr("Delete version?");
    alert.informativeText = tr("Deleted versions cannot be restored.");
    alert.buttonTitles = { tr("Delete"), tr("Cancel") };
    QPointer<ScreenVersionsViewController> guard(this);
    const auto screen = m_screen;
    Dialogs::shared().showAlert(viewIfLoaded() ? viewIfLoaded()->window() : nullptr, alert, this,
        [guard, screen, version](int button) {
            // Index 0 is the first button title, "Delete"; the request uses the screen captured
            // when the dialog opened, even if another screen has been set meanwhile.
            if (button != 0 || !guard)
                return;
            Moxary::deleteVersion(
                version, screen,
                [guard](const std::optional<Error>& error) {
                    if (guard)
                        guard->finishVersionAction(
                            error, tr("Deleting version failed"), QStringLiteral("Deleted version"));
                },
                guard->m_services.actions);
        });
}

void ScreenVersionsViewController::deleteScreen()
{
    const auto project = m_screen ? std::dynamic_pointer_cast<Quendle::Project>(m_screen->barrel()) : nullptr;
    // Only a screen in a project can be deleted from here; anything else is logged and skipped.
    if (!project) {
        Logger::log(Logger::Level::error, QStringLiteral("Retrieving project data from screen failed"));
        return;
    }
    // The window is held by a QPointer, so the confirmation gets null if that window has been
    // destroyed by the time it asks.
    QPointer<QWidget> window = viewIfLoaded() ? viewIfLoaded()->window() : nullptr;
    ScreenDeletionConfirmation::run([window]() -> QWidget* { return window.data(); }, project, { m_screen }, this,
        m_services.actions);
}

} // namespace Moxary
