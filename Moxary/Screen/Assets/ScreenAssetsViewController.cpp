/*
 * Drives the Assets tab of a screen version. reloadAssets chooses between a placeholder, the empty
 * state and a table. For the table it rebuilds m_cellTypes through RowsModel::reset, then lays a
 * download panel, separator or export view over each row; the model hides its own text wherever
 * such a widget sits. Selection drives the download button, the rows' format controls and the
 * preview window. Downloads, drags and previews ask chosenFormat which files an asset contributes.
 * Exports go through m_pickDestination, then ExportController, and end in an alert or in tracking
 * plus the assetsExported signal.
 */
#include "ScreenAssetsViewController.h"

#include "AssetImageController.h"
#include "AssetPlatform.h"
#include "AssetSettingsMenu.h"
#include "ExportFolderPicker.h"
#include "ExportController.h"
#include "InspectorAssetExportView.h"
#include "InspectorSeparatorView.h"
#include "ScreenAssetsEmptyStateView.h"

#include <Moxary/Controllers/Analytics/Tracker+EventOperations.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+SupportEvents.h>
#include <Moxary/Controllers/Barrels/Barrel+MemberLookup.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Dashboard/Common/DashboardImages.h>
#include <Moxary/Controllers/Screens/Asset+ExportNames.h>
#include <Moxary/Controllers/Screens/Version+Assets.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/Background.h>
#include <Moxary/Foundation/ErrorException.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Preview/PreviewWindow.h>
#include <Quendle/Asset.h>
#include <Quendle/Barrel.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace Moxary {

namespace {

using Format = Quendle::AssetContent::Format;
using CellKind = ScreenAssetsViewController::CellKind;

QString temporaryFolderTemplate()
{
    // The root is created first, because the template names a folder inside it; the XXXXXX ending
    // is the placeholder for a unique suffix.
    const QString root = ApplicationIdentity::temporaryDirectoryPath();
    QDir().mkpath(root);
    return QDir(root).filePath(QStringLiteral("assets-XXXXXX"));
}

// The barrel's preferred formats share their order with the model's formats.
std::optional<Format> modelFormat(std::optional<AssetFormat> format)
{
    if (!format)
        return std::nullopt;
    return static_cast<Format>(static_cast<int>(*format));
}

std::shared_ptr<Quendle::Barrel> barrelOf(const Quendle::Version& version)
{
    // Either link can be missing, which gives no barrel; most callers then do nothing.
    const auto collection = version.collection();
    return collection ? collection->barrel() : nullptr;
}

void processThroughService(const AssetsExportPanelRules::Contents& contents,
    const std::shared_ptr<Quendle::Asset>& asset, const std::shared_ptr<Quendle::Version>& version)
{
    // The contents show their progress themselves; only a failure is worth a line in the log.
    processAssetContents(contents, version, asset).onFailed([](const ErrorException& exception) {
        logAssetOptimizationFailure(exception.error());
    });
}

// "Download selected assets": the accent-filled button of the tab's foot, its title in the
// colour for text on the accent; darker while pressed.
class AccentPushButton : public QPushButton
{
public:
    AccentPushButton(const QString& title, QWidget* parent)
        : QPushButton(title, parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFont(systemFont(13, QFont::Medium));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const ColorRef fill = Colors::controlAccent();
        // The whole button is painted here, so no style frame or focus ring is drawn. The title is
        // centred in the rect, inset 8 points on each side.
        painter.setBrush((isDown() ? fill.pressed() : fill).resolve());
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
        painter.setPen(Colors::selectedLabelColor().resolve());
        painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignCenter, text());
    }
};

// Selected rows are tinted at 15 % over their whole width, under the row's own view: with the
// accent colour while the rows have the focus or the preview shows over the active application,
// with the unemphasised selection colour otherwise.
class AssetRowSelectionDelegate : public QStyledItemDelegate
{
public:
    AssetRowSelectionDelegate(QTableView& table, std::function<bool()> previewShows)
        : QStyledItemDelegate(&table)
        , m_table(table)
        , m_previewShows(std::move(previewShows))
    { }

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        if (option.state & QStyle::State_Selected) {
            // This is true while any window of the application is active, which ties the preview
            // case to the active application.
            const bool active = QApplication::activeWindow() != nullptr;
            const bool emphasized = m_table.hasFocus() && m_table.isActiveWindow();
            const ColorRef tint = (active && m_previewShows()) || emphasized
                ? Colors::controlAccent()
                : Colors::unemphasizedSelectedContentBackgroundColor();
            painter->fillRect(option.rect, tint.withAlpha(0.15).resolve());
            // The selected state is cleared so the base delegate does not paint its own selection
            // over the tint. The focus state is cleared for every row, so no focus frame ever
            // appears.
            plain.state &= ~QStyle::State_Selected;
        }
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
    }

private:
    QTableView& m_table;
    std::function<bool()> m_previewShows;
};

} // namespace

// The rows of the table; it resets whenever the controller rebuilds its rows, so the table never
// asks for a row that is gone.
class ScreenAssetsViewController::RowsModel : public QAbstractListModel
{
public:
    explicit RowsModel(ScreenAssetsViewController& owner)
        : QAbstractListModel(&owner)
        , m_owner(owner)
    { }

    void reset(std::vector<CellType> rows)
    {
        // Swapping the rows between beginResetModel and endResetModel stops the views from reading
        // m_cellTypes while it changes. Every earlier index is invalid afterwards.
        beginResetModel();
        m_owner.m_cellTypes = std::move(rows);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_owner.m_cellTypes.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount({}))
            return {};
        const CellType& cell = m_owner.m_cellTypes[static_cast<size_t>(index.row())];
        if (role == Qt::SizeHintRole) {
            // The heights are looked up by CellKind's numeric value, so this array's order must
            // follow the order of that enumeration.
            const int heights[] = { 36, 42, 54, 19 };
            return QSize(0, heights[static_cast<int>(cell.kind)]);
        }
        if (role == Qt::FontRole && cell.kind == CellKind::title) {
            QFont font;
            font.setWeight(QFont::DemiBold);
            return font;
        }
        if (role != Qt::DisplayRole)
            return {};
        switch (cell.kind) {
        case CellKind::title:
            return cell.title;
        case CellKind::assets:
            // When a download panel covers the row, no text is returned, so nothing shows through
            // it. The text is only a fallback, such as "<format> · 1 file" or "<format> · 3
            // files".
            if (m_owner.assetsExportView(index.row()))
                return {};
            return (cell.assetContents.size() == 1 ? QStringLiteral("%1 · %2 file")
                                                   : QStringLiteral("%1 · %2 files"))
                .arg(AssetPlatform::displayName(cell.assetContents.front()->format))
                .arg(cell.assetContents.size());
        case CellKind::asset: {
            // The export row shows the asset over its table row.
            if (m_owner.assetExportView(index.row()))
                return {};
            // An export view covering the row hides this text the same way. Otherwise the row
            // reads as the name alone, or "name · format" when chosenFormat finds a format.
            const auto format = m_owner.chosenFormat(*cell.asset);
            const QString name = QString::fromStdString(cell.asset->displayName());
            return format ? name + QStringLiteral(" · ") + AssetPlatform::displayName(format)
                          : name;
        }
        case CellKind::separator:
            return {};
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid() || index.row() >= rowCount({}))
            return Qt::NoItemFlags;
        // Only single-asset rows can be selected or dragged, so the selection and every drag
        // concern assets alone.
        if (m_owner.m_cellTypes[static_cast<size_t>(index.row())].kind == CellKind::asset)
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
        return Qt::ItemIsEnabled;
    }

    QStringList mimeTypes() const override { return { QStringLiteral("text/uri-list") }; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        // Only the first index counts, so a drag carries one asset's folder even when several rows
        // are selected.
        return indexes.isEmpty() ? nullptr : m_owner.dragData(indexes.front().row());
    }

private:
    ScreenAssetsViewController& m_owner;
};

ScreenAssetsViewController::ScreenAssetsViewController(
    std::shared_ptr<Quendle::Version> version, QObject* parent)
    : ViewController(parent)
    , m_version(std::move(version))
    , m_temporaryFolder(temporaryFolderTemplate())
    , m_pickDestination(pickExportFolder)
    , m_processContents(processThroughService)
{
    setTitle(QStringLiteral("Assets"));
    // The observers capture a QPointer instead of this. A notification that arrives after the
    // controller is gone then does nothing.
    const QPointer<ScreenAssetsViewController> self(this);
    auto reload = [self](const Notification&) {
        if (self)
            self->reloadAssets();
    };
    notificationObservers().addObservers({ AssetNotification::assetDidChange }, nullptr, this,
        [self](const Notification& notification) {
            if (!self || !self->m_version || !self->m_version->snapshot())
                return;
            // Only an asset of the version on display matters.
            const auto& assets = self->m_version->snapshot()->assets();
            const bool ours
                = assets && std::any_of(assets->begin(), assets->end(), [&](const auto& asset) {
                      // The notification carries the changed asset as an untyped pointer, so the
                      // check compares addresses against the snapshot's assets.
                      return static_cast<const void*>(asset.get()) == notification.object;
                  });
            if (ours)
                self->reloadAssets();
        });
    const auto barrel = m_version ? barrelOf(*m_version) : nullptr;
    // Observed for this barrel only: a change to its naming convention rebuilds the rows.
    notificationObservers().addObservers(
        { QString::fromLatin1(
            BarrelPreferencesController::assetNamingConventionDidChangeNotification) },
        barrel.get(), this, reload);
    // A new role of the signed-in member can open or close the tab to them.
    if (const auto& user = UserController::shared().user(); user && barrel) {
        // Only the signed-in user's own member record is watched. Without a signed-in user, a
        // barrel or a matching member, role changes are not followed.
        if (const auto signedIn = member(*barrel, user->user.identifier))
            notificationObservers().addObservers(
                { QStringLiteral("BarrelMemberDidChangeNotification") }, signedIn.get(), this,
                reload);
    }
}

ScreenAssetsViewController::~ScreenAssetsViewController()
{
    // The preview shows files of this tab's folder, which goes with the tab.
    delete m_preview.data();
}

QWidget* ScreenAssetsViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("screenAssets"));
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);

    // The Back button shows its background only while the pointer is over it.
    auto* backContainer = new FocusView(root);
    auto* backLayout = new QHBoxLayout(backContainer);
    backLayout->setContentsMargins(0, 0, 0, 0);
    auto* back = new Button(backContainer);
    back->setObjectName(QStringLiteral("backButton"));
    back->setDrawsBackground(false);
    back->setTitleColor(Colors::secondaryLabelColor());
    back->setTitleFont(systemFont(13, QFont::Medium));
    back->setImage(QStringLiteral("icPrevious"));
    back->setTitleUsesMarkup(false);
    back->setTitle(QStringLiteral("Back"));
    backLayout->addWidget(back, 0, Qt::AlignVCenter);
    connect(backContainer, &FocusView::focusChanged, back, &Button::setDrawsBackground);
    connect(back, &QAbstractButton::clicked, this, &ScreenAssetsViewController::backRequested);

    auto* titleRow = new QWidget(root);
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Assets"), titleRow);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(systemFont(13, QFont::Medium));
    titleLayout->addWidget(title, 1);
    // The menu is passed as a factory, not built once here. Each use builds it from the barrel as
    // it stands then, and the factory gives null without a barrel.
    m_settingsButton = AssetSettingsMenu::makeSettingsButton(titleRow, [this] { return makeSettingsMenu(); });
    titleLayout->addWidget(m_settingsButton);
    auto* separator = new QFrame(root);
    separator->setFixedHeight(1);
    separator->setAutoFillBackground(true);
    QPalette separatorPalette = separator->palette();
    separatorPalette.setColor(QPalette::Window, Colors::separatorColor().resolve());
    separator->setPalette(separatorPalette);
    m_densityWarning = new QLabel(QStringLiteral("Project density changed after this screen was "
                                                 "exported. Asset sizes might be incorrect, please "
                                                 "re-export it to make sure."),
        root);
    m_densityWarning->setObjectName(QStringLiteral("densityWarning"));
    m_densityWarning->setTextFormat(Qt::PlainText);
    m_densityWarning->setWordWrap(true);
    // The warning stays hidden until reloadAssets finds that the densities differ.
    m_densityWarning->hide();

    m_stack = new QStackedWidget(root);
    m_placeholder = new QLabel(m_stack);
    m_placeholder->setObjectName(QStringLiteral("placeholder"));
    m_placeholder->setTextFormat(Qt::PlainText);
    m_placeholder->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_placeholder->setWordWrap(true);
    m_model = new RowsModel(*this);
    m_table = new QTableView(m_stack);
    m_table->setObjectName(QStringLiteral("assetsTable"));
    m_table->setModel(m_model);
    m_table->horizontalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    // Each row takes its height from the model's SizeHintRole.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setShowGrid(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setDragEnabled(true);
    m_table->setDragDropMode(QAbstractItemView::DragOnly);
    m_table->setDefaultDropAction(Qt::CopyAction);
    // The filter catches Escape and Space on the table; see eventFilter.
    m_table->installEventFilter(this);
    // The delegate reads the preview's visibility at paint time. Whatever opens or closes the
    // preview must therefore repaint the viewport for the tint to change.
    m_table->setItemDelegate(new AssetRowSelectionDelegate(*m_table, [this] {
        return m_preview && m_preview->isVisible();
    }));
    // The style's own selection would paint the row solid before the tint: it draws nothing.
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::All, QPalette::Highlight, Qt::transparent);
    palette.setColor(
        QPalette::All, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
    m_table->setPalette(palette);
    m_table->setFrameShape(QFrame::NoFrame);
    connect(m_table, &QTableView::pressed, this, [this](const QModelIndex& index) {
        // Pressing a title, panel or separator row drops the earlier selection instead of keeping
        // it.
        if (!(m_model->flags(index) & Qt::ItemIsSelectable))
            m_table->clearSelection();
    });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // On an asset row, a double click exports that asset in its chosen format. On a group row,
        // it downloads every asset in the format of the group's first content.
        const CellType* cell = index.row() < static_cast<int>(m_cellTypes.size())
            ? &m_cellTypes[static_cast<size_t>(index.row())]
            : nullptr;
        if (cell && cell->kind == CellKind::asset) {
            if (const auto format = chosenFormat(*cell->asset))
                exportAssets(AssetExportRules::formatRequest(*format, { cell->asset }));
        } else if (cell && cell->kind == CellKind::assets) {
            downloadAllAssets(*cell->assetContents.front()->format);
        }
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ScreenAssetsViewController::selectionChanged);
    m_stack->addWidget(m_placeholder);
    m_stack->addWidget(m_table);

    // The button stays hidden until selectionChanged finds a selection.
    m_downloadButton = new AccentPushButton(QStringLiteral("Download selected assets"), root);
    m_downloadButton->setObjectName(QStringLiteral("downloadButton"));
    m_downloadButton->setFixedHeight(30);
    m_downloadButton->hide();
    connect(m_downloadButton, &QPushButton::clicked, this,
        &ScreenAssetsViewController::downloadSelectedAssets);

    layout->addWidget(backContainer, 0, Qt::AlignLeft);
    layout->addWidget(titleRow);
    layout->addWidget(separator);
    layout->addWidget(m_densityWarning);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_downloadButton);
    return root;
}

QMenu* ScreenAssetsViewController::makeSettingsMenu()
{
    const auto barrel = m_version ? barrelOf(*m_version) : nullptr;
    if (!barrel)
        return nullptr;
    return AssetSettingsMenu::make(barrel, true, BarrelPreferencesController::shared(), view());
}

void ScreenAssetsViewController::viewDidLoad()
{
    reloadAssets();
}

void ScreenAssetsViewController::viewDidAppear()
{
    reloadAssets();
}

void ScreenAssetsViewController::reloadAssets()
{
    // The preview closes first, before any early return, because its items come from rows that
    // this call replaces.
    if (m_preview)
        m_preview->close();
    if (!isViewLoaded() || !m_version)
        return;
    const auto barrel = barrelOf(*m_version);
    if (!barrel)
        return;
    m_downloadButton->hide();
    m_densityWarning->hide();
    // The set is cleared because the rows it refers to are rebuilt. selectionChanged compares
    // against it to find rows whose state flipped.
    m_previousSelectedRows.clear();
    std::vector<CellType> rows;
    const auto snapshot = m_version->snapshot();
    auto showPlaceholder = [&](DisplayState state, const QString& text) {
        m_model->reset({});
        m_displayState = state;
        m_placeholder->setText(text);
        m_stack->setCurrentWidget(m_placeholder);
    };
    // The checks run in this order: access first, then loading, then empty, and only after that
    // the table.
    if (!hasDeveloperAccess(*barrel)) {
        showPlaceholder(
            DisplayState::restricted, QStringLiteral("Your role does not give access to assets."));
        return;
    }
    // Loading means there is no snapshot yet, or a snapshot from a design tool whose asset list
    // has not arrived. A snapshot from a bitmap, or one with no source, that has no asset list
    // falls through to the empty state.
    if (!snapshot
        || (!snapshot->assets() && snapshot->source
            && snapshot->source != Quendle::Snapshot::Source::bitmap)) {
        showPlaceholder(DisplayState::loading, QStringLiteral("Loading assets…"));
        return;
    }
    if (!snapshot->assets() || snapshot->assets()->empty()) {
        m_model->reset({});
        m_displayState = DisplayState::empty;
        // The empty state is rebuilt on every pass because its wording follows the snapshot's
        // source. The previous one is deleted first, so the stack holds at most one.
        delete m_emptyState;
        m_emptyState = new ScreenAssetsEmptyStateView(snapshot->source, m_stack);
        m_stack->addWidget(m_emptyState);
        m_stack->setCurrentWidget(m_emptyState);
        return;
    }
    // The warning shows when the barrel's density differs from the density the snapshot was
    // exported at.
    m_densityWarning->setVisible(barrel->densityScale != snapshot->densityScale);
    const AssetList& assets = *snapshot->assets();
    // For two format groups and five assets, this builds ten rows: a title, two group rows, a
    // separator, a title and five asset rows. Null assets are skipped.
    rows.push_back({ CellKind::title, QStringLiteral("Download all assets"), {}, nullptr });
    for (auto& [format, contents] : AssetExportRules::contentGroups(assets, barrel->kind))
        rows.push_back({ CellKind::assets, {}, std::move(contents), nullptr });
    rows.push_back({ CellKind::separator, {}, {}, nullptr });
    rows.push_back({ CellKind::title, QStringLiteral("Download individual assets"), {}, nullptr });
    for (const auto& asset : assets) {
        if (asset)
            rows.push_back({ CellKind::asset, {}, {}, asset });
    }
    m_model->reset(std::move(rows));
    m_displayState = DisplayState::table;
    m_stack->setCurrentWidget(m_table);
    // When m_images is set, it replaces the shared image controller here and in every other path
    // of this file that reads images.
    AssetImageController& images = m_images ? *m_images : AssetImageController::shared();
    // The widgets are placed only after the reset, because they attach to the new indexes. Title
    // rows get no widget and keep the model's text.
    for (std::size_t row = 0; row < m_cellTypes.size(); ++row) {
        if (m_cellTypes[row].kind == CellKind::assets) {
            auto* panel = new InspectorAssetsExportView(barrel, true, images);
            panel->setDelegate(this);
            panel->setUnfilteredAssetContents(m_cellTypes[row].assetContents);
            panel->updateContent();
            m_table->setIndexWidget(m_model->index(int(row), 0), panel);
            continue;
        }
        if (m_cellTypes[row].kind == CellKind::separator) {
            m_table->setIndexWidget(m_model->index(int(row), 0),
                new InspectorSeparatorView(0, true, Colors::separatorColor(), 12));
            continue;
        }
        if (m_cellTypes[row].kind != CellKind::asset)
            continue;
        auto* exportView = new InspectorAssetExportView(images);
        exportView->setDelegate(this);
        // Its format control shows while the row is selected.
        exportView->configure(m_cellTypes[row].asset, barrel);
        m_table->setIndexWidget(m_model->index(int(row), 0), exportView);
    }
}

InspectorAssetsExportView* ScreenAssetsViewController::assetsExportView(int row) const
{
    // Gives null for rows without a panel and for rows outside m_cellTypes. RowsModel::data relies
    // on this to decide whether to show its own text.
    if (!m_table || !m_model || row < 0 || row >= int(m_cellTypes.size()))
        return nullptr;
    return qobject_cast<InspectorAssetsExportView*>(m_table->indexWidget(m_model->index(row, 0)));
}

void ScreenAssetsViewController::inspectorAssetsExportViewDownload(
    InspectorAssetsExportView&, std::optional<Format> format)
{
    // A request without a format does nothing here.
    if (format)
        downloadAllAssets(*format);
}

void ScreenAssetsViewController::inspectorAssetsExportViewProcess(
    InspectorAssetsExportView&, const AssetsExportPanelRules::Contents& contents)
{
    processContents(contents);
}

void ScreenAssetsViewController::processContents(const AssetsExportPanelRules::Contents& contents)
{
    if (contents.empty() || !contents.front() || !contents.front()->identifier || !m_version || !m_processContents)
        return;
    const auto& snapshot = m_version->snapshot();
    if (!snapshot || !snapshot->assets())
        return;
    // The first content's identifier picks the asset. The first asset in the snapshot that holds a
    // content with that identifier receives the whole list. If no asset holds it, nothing is
    // processed.
    const auto& wanted = *contents.front()->identifier;
    for (const auto& asset : *snapshot->assets()) {
        const auto& held = asset->contents();
        if (std::any_of(held.begin(), held.end(),
                [&](const auto& content) { return content && content->identifier == wanted; })) {
            m_processContents(contents, asset, m_version);
            return;
        }
    }
}

InspectorAssetExportView* ScreenAssetsViewController::assetExportView(int row) const
{
    if (!m_table || !m_model || row < 0 || row >= int(m_cellTypes.size()))
        return nullptr;
    return qobject_cast<InspectorAssetExportView*>(m_table->indexWidget(m_model->index(row, 0)));
}

void ScreenAssetsViewController::inspectorAssetExportViewDidSelect(
    InspectorAssetExportView&, Format format, const std::shared_ptr<Quendle::Asset>& asset)
{
    const auto barrel = m_version ? barrelOf(*m_version) : nullptr;
    if (!barrel || !asset)
        return;
    std::vector<Format> formats;
    for (const auto& content : AssetPlatform::platformContents(asset->contents(), barrel->kind)) {
        if (content->format)
            formats.push_back(*content->format);
    }
    const auto offers = [&](Format wanted) {
        return std::find(formats.begin(), formats.end(), wanted) != formats.end();
    };
    // jpg and webp always count as bitmap formats. png counts as one only when the asset also
    // offers jpg or webp. An asset offering png beside neither of them stores png as its vector
    // preference.
    bool isBitmap = format == Format::jpg || format == Format::webp;
    if (format == Format::png)
        isBitmap = offers(Format::jpg) || offers(Format::webp);
    auto& preferences = BarrelPreferencesController::shared();
    // This converts back through the same shared numbering that modelFormat relies on.
    const auto stored = static_cast<AssetFormat>(static_cast<int>(format));
    if (isBitmap)
        preferences.setBitmapAssetFormat(stored, preferencesBarrel(*barrel));
    else
        preferences.setVectorAssetFormat(stored, preferencesBarrel(*barrel));
}

std::optional<Format> ScreenAssetsViewController::chosenFormat(const Quendle::Asset& asset) const
{
    const auto barrel = m_version ? barrelOf(*m_version) : nullptr;
    if (!barrel)
        return std::nullopt;
    // The format picked in the asset's row wins.
    for (std::size_t row = 0; row < m_cellTypes.size(); ++row) {
        // The row is matched by the address of this very asset object, not by its name.
        if (m_cellTypes[row].asset.get() != &asset)
            continue;
        if (const auto* exportView = assetExportView(int(row))) {
            if (const auto picked = exportView->selectedFormat())
                return picked;
        }
    }
    // Otherwise what the row's control would show: the barrel's preferred formats by the row's
    // rules, else the asset's first format.
    const auto formats
        = AssetExportRowRules::segmentFormats(AssetExportRules::exportableContents(asset, barrel->kind));
    if (formats.empty())
        return std::nullopt;
    const auto& preferences = BarrelPreferencesController::shared();
    const auto key = preferencesBarrel(*barrel);
    // preferredSegment chooses among the row's formats by the stored preferences. When it gives no
    // index, the first format is used.
    const auto index = AssetExportRowRules::preferredSegment(formats,
        modelFormat(preferences.bitmapAssetFormat(key)), modelFormat(preferences.vectorAssetFormat(key)));
    return formats[std::size_t(index.value_or(0))];
}

AssetList ScreenAssetsViewController::selectedAssets() const
{
    AssetList assets;
    if (!m_table)
        return assets;
    QModelIndexList rows = m_table->selectionModel()->selectedRows();
    // Sorted so the assets come in table order, not in the order the rows were selected.
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& index : rows) {
        const auto row = static_cast<size_t>(index.row());
        if (row < m_cellTypes.size() && m_cellTypes[row].kind == CellKind::asset)
            assets.push_back(m_cellTypes[row].asset);
    }
    return assets;
}

void ScreenAssetsViewController::selectionChanged()
{
    m_downloadButton->setVisible(m_table->selectionModel()->hasSelection());
    // A row shows its format control while it is selected, set from the barrel's preferred
    // formats when it becomes selected.
    QSet<int> selected;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        selected.insert(index.row());
    const auto barrel = m_version ? barrelOf(*m_version) : nullptr;
    std::optional<Format> bitmap;
    std::optional<Format> vector;
    if (barrel) {
        const auto& preferences = BarrelPreferencesController::shared();
        const auto key = preferencesBarrel(*barrel);
        bitmap = modelFormat(preferences.bitmapAssetFormat(key));
        vector = modelFormat(preferences.vectorAssetFormat(key));
    }
    for (int row = 0; row < int(m_cellTypes.size()); ++row) {
        const bool now = selected.contains(row);
        // Only rows whose selected state flipped are touched, so a control already showing keeps
        // the format picked in it. For example, extending a selection from row 5 to rows 5 and 6
        // updates row 6 alone.
        if (now == m_previousSelectedRows.contains(row))
            continue;
        if (auto* exportView = assetExportView(row))
            exportView->updateSegmentedControl(now, bitmap, vector);
    }
    m_previousSelectedRows = selected;
    // The preview's items depend on the selection, so it reloads along with it.
    if (m_preview && m_preview->isVisible())
        m_preview->reloadData();
}

int ScreenAssetsViewController::numberOfPreviewItems() const
{
    const auto barrel = m_version ? barrelOf(*m_version) : nullptr;
    if (!barrel)
        return 0;
    const AssetList assets = selectedAssets();
    // One selected asset previews each of its exportable files. Several selected assets preview
    // one file each; previewItem chooses that file.
    if (assets.size() == 1)
        return int(AssetExportRules::exportableContents(*assets.front(), barrel->kind).size());
    return int(assets.size());
}

std::optional<PreviewItem> ScreenAssetsViewController::previewItem(int index)
{
    const auto barrel = m_version ? barrelOf(*m_version) : nullptr;
    if (!barrel || index < 0)
        return std::nullopt;
    const AssetList assets = selectedAssets();
    std::shared_ptr<Quendle::Asset> asset;
    std::shared_ptr<Quendle::AssetContent> content;
    if (assets.size() == 1) {
        asset = assets.front();
        const auto contents = AssetExportRules::exportableContents(*asset, barrel->kind);
        if (index >= int(contents.size()))
            return std::nullopt;
        content = contents[std::size_t(index)];
    } else {
        if (index >= int(assets.size()))
            return std::nullopt;
        asset = assets[std::size_t(index)];
        const auto contents = AssetExportRules::exportableContents(*asset, barrel->kind);
        // The png at the project's density stands for the asset, else its first file.
        const auto preferred = std::find_if(contents.cbegin(), contents.cend(), [&](const auto& candidate) {
            return candidate->format == Format::png && !candidate->isOptimized
                && candidate->densityScale == barrel->densityScale;
        });
        if (preferred != contents.cend())
            content = *preferred;
        else if (!contents.empty())
            content = contents.front();
        else
            return std::nullopt;
    }
    const AssetImageController& images = m_images ? *m_images : AssetImageController::shared();
    const auto stored = images.cachedImagePath(*content);
    // There is no item unless the file is already in the image cache and the temporary folder
    // exists.
    if (!stored || !m_temporaryFolder.isValid())
        return std::nullopt;
    const QString name = QString::fromStdString(asset->displayName());
    // This uses the same folder and file name as dragData, so a preview copy and a drag copy of an
    // asset land in one place.
    const QString folder = AssetExportRules::dragFolderPath(m_temporaryFolder.path(), name, name);
    const auto file = AssetExportRules::fileInFolder(folder, exportFileName(*content, *barrel, name));
    if (!file)
        return std::nullopt;
    if (QFileInfo::exists(*file))
        return PreviewItem { name, QUrl::fromLocalFile(*file) };
    // The copy is made off the GUI thread, once per file however often the preview asks; the
    // preview shows the title until it is there.
    if (m_previewCopies.contains(*file))
        return PreviewItem { name, std::nullopt };
    m_previewCopies.insert(*file);
    const QPointer<ScreenAssetsViewController> self(this);
    runInBackground([source = *stored, destination = *file] {
        // The worker reports true when copyReplacing returns no error.
        return !ExportController::copyReplacing(source, destination).has_value();
    },
        this, [self, destination = *file](bool copied) {
            // The QPointer guard matters because the copy can finish after the controller is gone.
            // The path leaves the pending set either way, so a later request can try again.
            if (!self)
                return;
            self->m_previewCopies.remove(destination);
            if (!self->m_preview || !self->m_preview->isVisible())
                return;
            // Success reloads the preview, which asks again and now finds the file. Failure closes
            // the preview instead of leaving a title with no file.
            if (copied)
                self->m_preview->reloadData();
            else
                self->m_preview->close();
        });
    return PreviewItem { name, std::nullopt };
}

bool ScreenAssetsViewController::togglePreview()
{
    if (m_preview && m_preview->isVisible()) {
        // An open preview closes and the Space press is consumed.
        m_preview->close();
        m_table->viewport()->update(); // the selection's tint follows the preview
        return true;
    }
    // With nothing selected, returning false lets the table handle the Space press itself.
    if (selectedAssets().empty())
        return false;
    if (!m_preview) {
        // The preview is created once, parented to the tab's window, and reused on later toggles.
        // Its data source holds a QPointer, so once the controller is gone the preview sees zero
        // items.
        m_preview = new PreviewWindow(isViewLoaded() ? view()->window() : nullptr);
        const QPointer<ScreenAssetsViewController> self(this);
        m_preview->setDataSource({ [self] { return self ? self->numberOfPreviewItems() : 0; },
            [self](int index) { return self ? self->previewItem(index) : std::nullopt; } });
    }
    // The preview opens at the first item. The repaint switches the selection's tint to the
    // accent.
    m_preview->showItems(0);
    m_table->viewport()->update();
    return true;
}

bool ScreenAssetsViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape clears the selection and is consumed. Through selectionChanged, this also hides
        // the download button.
        m_table->clearSelection();
        return true;
    }
    if (watched == m_table && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
        return togglePreview();
    return ViewController::eventFilter(watched, event);
}

void ScreenAssetsViewController::downloadSelectedAssets()
{
    std::vector<std::pair<std::shared_ptr<Quendle::Asset>, std::optional<Format>>> rows;
    // Each selected asset goes with the format its row would use, which may be none.
    for (const auto& asset : selectedAssets())
        rows.emplace_back(asset, chosenFormat(*asset));
    exportAssets(AssetExportRules::selectionRequest(rows));
}

void ScreenAssetsViewController::downloadAllAssets(Format format)
{
    const auto snapshot = m_version ? m_version->snapshot() : nullptr;
    // Every asset of the snapshot goes into one request in the given format.
    if (snapshot && snapshot->assets())
        exportAssets(AssetExportRules::formatRequest(format, *snapshot->assets()));
}

void ScreenAssetsViewController::exportAssets(const AssetExportRequest& request)
{
    const auto barrel = m_version ? barrelOf(*m_version) : nullptr;
    if (!barrel || !barrel->kind || !isViewLoaded())
        return;
    AssetImageController& images = m_images ? *m_images : AssetImageController::shared();
    // Fetching starts with the click; the export waits for whatever is still on its way. One
    // batch for the whole request: the store then announces itself once, not once per asset to
    // every row of the tab.
    const AssetList assets = request.allAssets();
    AssetImageController::Contents contents;
    for (const auto& asset : assets) {
        const auto platform = AssetPlatform::platformContents(asset->contents(), barrel->kind);
        contents.insert(contents.end(), platform.begin(), platform.end());
    }
    if (!contents.empty())
        images.downloadImages(contents);
    // The count names every asset once per format it is written in.
    qint64 count = 0;
    bool hasAutoExported = false;
    for (const auto& [format, list] : request.assetsByFormat) {
        count += static_cast<qint64>(list.size());
        hasAutoExported = hasAutoExported
            || std::any_of(list.begin(), list.end(),
                [](const auto& asset) { return asset && asset->isAutoExported(); });
    }
    const QPointer<ScreenAssetsViewController> self(this);
    const std::optional<QString> formatName = request.formatName;
    // The request, barrel and counts are captured by value. images is captured by reference, so it
    // must outlive the whole export.
    m_pickDestination(view()->window(), this,
        [self, request, barrel, &images, count, hasAutoExported, formatName](const QString& path) {
            if (!self)
                return;
            ExportController::exportAssets(request.assetsByFormat, path, barrel, images, self,
                [self, barrel, count, hasAutoExported, formatName](
                    ExportController::Result result) {
                    if (!self)
                        return;
                    // On failure, the error's own message moves to the informative text under a
                    // fixed headline, and nothing is tracked or emitted.
                    if (result.error) {
                        Dialogs::Alert alert = Dialogs::alertFor(*result.error);
                        alert.informativeText = alert.messageText;
                        alert.messageText = QStringLiteral("Exporting assets failed");
                        Dialogs::shared().showAlert(self->view()->window(), alert, self, {});
                        return;
                    }
                    if (self->m_downloadFinishedSound)
                        self->m_downloadFinishedSound();
                    TrackerEvents::trackDownloadedAsset(
                        TrackerValues::DownloadedAssetSource::assetsTab, formatName, count,
                        hasAutoExported, std::nullopt, analyticsGroup(*barrel));
                    // Support hears which platforms' assets leave the application (release builds).
                    if (const auto name = exportedAssetEventName(*barrel))
                        Tracker::track(*name, {}, std::nullopt, Tracker::Target::intercom);
                    // The signal carries the per-format count. For example, three assets each
                    // written as png and as jpg report 6.
                    Q_EMIT self->assetsExported(static_cast<int>(count));
                });
        });
}

QMimeData* ScreenAssetsViewController::dragData(int row) const
{
    const auto barrel = m_version ? barrelOf(*m_version) : nullptr;
    if (!barrel || row < 0 || row >= static_cast<int>(m_cellTypes.size())
        || m_cellTypes[static_cast<size_t>(row)].kind != CellKind::asset
        || !m_temporaryFolder.isValid())
        return nullptr;
    const auto& asset = *m_cellTypes[static_cast<size_t>(row)].asset;
    const QString name = QString::fromStdString(asset.displayName());
    const QString folder = AssetExportRules::dragFolderPath(m_temporaryFolder.path(), name, name);
    const AssetImageController& images = m_images ? *m_images : AssetImageController::shared();
    // The drag carries the files of the row's format (or the asset's default one) alone: what an
    // earlier drag of the row left in its folder goes first.
    const auto format = chosenFormat(asset);
    // The folder is removed even if nothing is copied afterwards; in that case the drag is refused
    // below.
    QDir(folder).removeRecursively();
    int copied = 0;
    for (const auto& content : AssetExportRules::exportableContents(asset, barrel->kind)) {
        // With no chosen format, no content passes, nothing is copied and the drag is refused.
        if (!format || content->format != format)
            continue;
        const auto stored = images.cachedImagePath(*content);
        const auto file
            = AssetExportRules::fileInFolder(folder, exportFileName(*content, *barrel, name));
        if (!stored || !file)
            continue;
        // copyReplacing gives no value on success, so only successful copies are counted.
        if (!ExportController::copyReplacing(*stored, *file))
            ++copied;
    }
    // Null cancels the drag when no file of the format was cached or copied.
    if (copied == 0)
        return nullptr;
    auto* data = new QMimeData;
    const QUrl url = QUrl::fromLocalFile(folder);
    // The drag carries the folder, not the files inside it, so a drop receives one folder for the
    // asset.
    data->setUrls({ url });
    // Our own type beside the file address, so the application can tell its asset drags apart.
    data->setData(ApplicationIdentity::bundleIdentifier() + QStringLiteral(".inspector.asset"),
        url.toEncoded());
    return data;
}

} // namespace Moxary
