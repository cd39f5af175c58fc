/*
 * Builds the inspector section for one asset: a title row with settings, optional parent-layer and
 * density notes, a thumbnail with the image's size, and an editable export name. Below these come
 * hints and one download panel per format present for the barrel's platform. reloadContent
 * refreshes the name, thumbnail, hints and panels. It then either fetches missing files through
 * the image store or, when all files are stored, passes size-saving notes to the panels. It runs
 * at the end of the constructor and on changes of the asset or the barrel's preferences. Local
 * renames live in the barrel preferences as a map from display name to export name.
 */
#include "InspectorAssetsView.h"

#include "AssetImageController.h"
#include "AssetPlatform.h"
#include "AssetSettingsMenu.h"
#include "LayerAssetsRules.h"

#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Dashboard/Common/DashboardImages.h>
#include <Moxary/Controllers/Screens/Version+Assets.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/Views/Text/LinkPolicy.h>
#include <Quendle/Asset.h>
#include <Quendle/Barrel.h>
#include <Quendle/Layer.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QVBoxLayout>

namespace Moxary {

namespace {

using Format = Quendle::AssetContent::Format;
using Source = AssetImageController::Source;

const QString assetNamesKey = QStringLiteral("AssetNamesByIdentifier");
const QString hintsKey = QStringLiteral("Hints");

// Builds a padded row with a wrapping label in the secondary colour. When hideButton is given, a
// "Got it!" button is created, handed back through it and aligned to the bottom of the row.
QWidget* hintBox(const QString& text, QWidget* parent, QPushButton** hideButton = nullptr)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(12, 6, 12, 6);
    // Hints wrap; the kit's labels keep to one line.
    auto* label = new QLabel(box);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(systemFont(13));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Colors::secondaryLabelColor().resolve());
    label->setPalette(palette);
    label->setText(text);
    layout->addWidget(label, 1);
    if (hideButton) {
        *hideButton = new QPushButton(QObject::tr("Got it!"), box);
        layout->addWidget(*hideButton, 0, Qt::AlignBottom);
    }
    return box;
}

// Follows snapshot, version, collection and barrel in turn; any missing link gives null.
std::optional<double> snapshotBarrelDensity(const Quendle::Asset& asset)
{
    const auto snapshot = asset.snapshot();
    const auto version = snapshot ? snapshot->version() : nullptr;
    const auto collection = version ? version->collection() : nullptr;
    const auto barrel = collection ? collection->barrel() : nullptr;
    return barrel ? barrel->densityScale : std::nullopt;
}

} // namespace

InspectorAssetsView::InspectorAssetsView(std::shared_ptr<Quendle::Asset> asset,
    std::shared_ptr<Quendle::Layer> parentLayer, std::shared_ptr<Quendle::Barrel> barrel,
    AssetImageController& images, QWidget* parent)
    : QWidget(parent)
    , m_asset(std::move(asset))
    , m_parentLayer(std::move(parentLayer))
    , m_barrel(std::move(barrel))
    , m_images(images)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* titleRow = new QWidget(this);
    titleRow->setObjectName(QStringLiteral("assetsTitle"));
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(12, 6, 8, 6);
    titleLayout->setSpacing(2);
    auto* title = makeLabel(systemFont(13, QFont::Medium), Colors::labelColor(), titleRow);
    title->setPlainText(tr("Assets"));
    titleLayout->addWidget(title);
    titleLayout->addStretch(1);
    // The information button exists only for auto-exported assets; showAutoExportedNote returns
    // early when it is null.
    if (m_asset->isAutoExported()) {
        m_autoExportedInformationButton = Button::makePlainButton(3, titleRow);
        m_autoExportedInformationButton->setObjectName(QStringLiteral("autoExportedInformationButton"));
        m_autoExportedInformationButton->setTitleUsesMarkup(false);
        m_autoExportedInformationButton->setTitle(QStringLiteral("🧪"));
        m_autoExportedInformationButton->setFixedWidth(ptInt(24));
        connect(m_autoExportedInformationButton, &QAbstractButton::clicked, this,
            &InspectorAssetsView::showAutoExportedNote);
        titleLayout->addWidget(m_autoExportedInformationButton);
    }
    // The settings button gets a callback that builds the menu through makeSettingsMenu, rather
    // than a finished menu.
    m_settingsButton = AssetSettingsMenu::makeSettingsButton(titleRow, [this] { return makeSettingsMenu(); });
    titleLayout->addWidget(m_settingsButton);
    layout->addWidget(titleRow);

    if (m_parentLayer) {
        m_parentLayerNote = new ClickTextField(
            QStringLiteral("From parent layer “") + QString::fromStdString(m_parentLayer->name) + QStringLiteral("”"), this);
        m_parentLayerNote->setTextColor(Colors::secondaryLabelColor());
        m_parentLayerNote->setContentsMargins(12, 0, 12, 6);
        // Both pointers are checked again at click time.
        connect(m_parentLayerNote, &ClickTextField::clicked, this, [this] {
            if (m_delegate && m_parentLayer)
                m_delegate->inspectorAssetsViewSelectParentLayer(*this, *m_parentLayer);
        });
        layout->addWidget(m_parentLayerNote);
    }
    const auto snapshot = m_asset->snapshot();
    const auto snapshotScale = snapshot ? snapshot->densityScale : std::nullopt;
    // Warns when the density recorded in the snapshot differs from the density of the barrel that
    // the snapshot belongs to. Two null values count as equal and show nothing, while a null
    // against a value shows the warning.
    if (snapshotScale != snapshotBarrelDensity(*m_asset)) {
        auto* warning = hintBox(tr("Project density changed after this screen was exported. Asset sizes might be "
                                   "incorrect, please re-export it to make sure."),
            this);
        warning->setObjectName(QStringLiteral("densityWarning"));
        layout->addWidget(warning);
    }

    m_thumbnailView = new InspectorAssetThumbnailView(this);
    // The view receives the loaded image and uses it to fill the size label.
    m_thumbnailView->setDelegate(this);
    layout->addWidget(m_thumbnailView);

    auto* nameView = new QWidget(this);
    auto* nameLayout = new QVBoxLayout(nameView);
    nameLayout->setContentsMargins(12, 4, 12, 4);
    nameLayout->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    auto* nameTitle = makeLabel(systemFont(13), Colors::secondaryLabelColor(), nameView);
    nameTitle->setPlainText(tr("Name:"));
    m_nameTextField = new FocusTextField(nameView);
    // Builds a character class of the allowed characters, escaped so that characters such as ']'
    // or '-' in the set are taken literally. The '*' allows an empty text, which commitNameEdit
    // passes on to the rule.
    m_nameTextField->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[") + QRegularExpression::escape(LayerAssetsRules::nameCharacters(m_barrel->kind))
            + QStringLiteral("]*")),
        m_nameTextField));
    // The filter catches Escape before the field handles it; see eventFilter.
    m_nameTextField->installEventFilter(this);
    connect(m_nameTextField, &QLineEdit::editingFinished, this, &InspectorAssetsView::commitNameEdit);
    nameRow->addWidget(nameTitle);
    nameRow->addWidget(m_nameTextField, 1);
    nameLayout->addLayout(nameRow);
    m_originalNameRow = new QWidget(nameView);
    auto* originalLayout = new QHBoxLayout(m_originalNameRow);
    originalLayout->setContentsMargins(0, 0, 0, 0);
    m_originalNameTextField = makeLabel(systemFont(12), Colors::secondaryLabelColor(), m_originalNameRow);
    // The label always names the display name; updateNameLayout decides whether its row is shown.
    m_originalNameTextField->setPlainText(QStringLiteral("Renamed locally from “")
        + QString::fromStdString(m_asset->displayName()) + QStringLiteral("”"));
    originalLayout->addWidget(m_originalNameTextField);
    nameLayout->addWidget(m_originalNameRow);
    layout->addWidget(nameView);

    auto* sizeRow = new QWidget(this);
    auto* sizeLayout = new QHBoxLayout(sizeRow);
    sizeLayout->setContentsMargins(12, 4, 12, 4);
    auto* sizeTitle = makeLabel(systemFont(13), Colors::secondaryLabelColor(), sizeRow);
    sizeTitle->setPlainText(tr("Size"));
    m_sizeTextField = makeLabel(systemFont(13), Colors::labelColor(), sizeRow);
    // Placeholder until thumbnailViewDidLoadImage replaces it.
    m_sizeTextField->setPlainText(QStringLiteral("—"));
    sizeLayout->addWidget(sizeTitle);
    sizeLayout->addStretch(1);
    sizeLayout->addWidget(m_sizeTextField);
    layout->addWidget(sizeRow);

    // Visibility is set by reloadContent, which shows the hint for base barrels only.
    m_baseKindHint = hintBox(tr("To download assets, navigate to a linked project or a platform-specific child "
                                "styleguide."),
        this);
    layout->addWidget(m_baseKindHint);

    const auto contents = platformContents();
    // Panels are created once, in this fixed order, and only for formats that have contents now.
    // reloadContent updates these panels but never adds one, so a format that appears later gets
    // no panel.
    for (const Format format : { Format::png, Format::jpg, Format::pdf, Format::webp, Format::svg }) {
        AssetsExportPanelRules::Contents ofFormat;
        for (const auto& content : contents) {
            if (content->format == format)
                ofFormat.push_back(content);
        }
        if (ofFormat.empty())
            continue;
        auto* panel = new InspectorAssetsExportView(m_barrel, false, m_images, this);
        panel->setDelegate(this);
        panel->setUnfilteredAssetContents(ofFormat);
        panel->updateContent();
        m_exportViews[format] = panel;
        layout->addWidget(panel);
    }

    const auto has = [&](Format format) {
        return std::any_of(contents.begin(), contents.end(), [&](const auto& content) { return content->format == format; });
    };
    // The bitmap hint needs JPG contents with neither SVG nor PDF, and it is skipped once
    // dismissed.
    if (!has(Format::svg) && !has(Format::pdf) && has(Format::jpg)
        && !QSettings().value(hintsKey).toMap().value(bitmapAssetHint).toBool()) {
        QPushButton* hide = nullptr;
        m_bitmapHint = hintBox(tr("This layer contains bitmap images, so no vector assets were generated."), this, &hide);
        // Dismissing stores the flag in the shared hints map in QSettings, which persists across
        // runs, and then hides the box.
        connect(hide, &QPushButton::clicked, this, [this] {
            QSettings settings;
            QVariantMap hints = settings.value(hintsKey).toMap();
            hints.insert(bitmapAssetHint, true);
            settings.setValue(hintsKey, hints);
            m_bitmapHint->hide();
        });
        layout->addWidget(m_bitmapHint);
    }
    layout->addStretch(1);

    const QPointer<InspectorAssetsView> self(this);
    m_observers = std::make_unique<NotificationObserverCollection>(NotificationCenter::defaultCenter());
    // A finished download from any sender refreshes only the thumbnail here; the panels observe
    // the same notification themselves.
    m_observers->addObservers({ QString::fromLatin1(AssetImageController::downloadDidFinishNotification) }, nullptr,
        this, [self](const Notification&) {
            if (self)
                self->updateThumbnail();
        });
    // Changes to this barrel's asset options or naming convention, and changes to this asset,
    // rebuild the content.
    m_observers->addObservers(
        { QString::fromLatin1(BarrelPreferencesController::assetOptionsDidChangeNotification),
            QString::fromLatin1(BarrelPreferencesController::assetNamingConventionDidChangeNotification) },
        m_barrel.get(), this, [self](const Notification&) {
            if (self)
                self->reloadContent();
        });
    m_observers->addObservers({ AssetNotification::assetDidChange }, m_asset.get(), this, [self](const Notification&) {
        if (self)
            self->reloadContent();
    });
    // Runs last, because it touches the name field, the hint, the thumbnail and every panel
    // created above.
    reloadContent();
}

InspectorAssetsView::~InspectorAssetsView() = default;

QMenu* InspectorAssetsView::makeSettingsMenu()
{
    // The flag passed is true when the asset has no local rename.
    return AssetSettingsMenu::make(m_barrel, !hasLocalRename(), BarrelPreferencesController::shared(), this);
}

QUrl InspectorAssetsView::autoExportedAssetsArticle()
{
    return QUrl(QStringLiteral("https://help.moxary.app/articles/auto-exported-assets"));
}

void InspectorAssetsView::showAutoExportedNote()
{
    // Toggles: a click while the popover is open closes it instead of opening a second one.
    if (!m_autoExportedInformationButton)
        return;
    if (m_autoExportedNote) {
        m_autoExportedNote->close();
        return;
    }
    auto* content = new QLabel;
    content->setObjectName(QStringLiteral("autoExportedNoteText"));
    content->setFont(systemFont(12));
    content->setTextFormat(Qt::RichText);
    // Our own link, opened only through the link policy.
    content->setOpenExternalLinks(false);
    content->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    content->setContentsMargins(8, 6, 8, 6);
    const QString accent = Colors::controlAccent().resolve().name();
    // The translated texts go into rich text. The second one is HTML-escaped, the link is fully
    // encoded, and the link takes the accent colour.
    content->setText(tr("This asset is auto-exported.") + QStringLiteral(" <a style=\"color:%1; text-decoration:none\" href=\"%2\">")
            .arg(accent, autoExportedAssetsArticle().toString(QUrl::FullyEncoded))
        + tr("Learn more.").toHtmlEscaped() + QStringLiteral("</a>"));
    connect(content, &QLabel::linkActivated, content, [](const QString& link) { LinkPolicy::open(QUrl(link)); });
    auto* popover = new Popover(this);
    // The popover deletes itself on close; m_autoExportedNote tracks it for the toggle.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setContent(content);
    m_autoExportedNote = popover;
    popover->showFor(m_autoExportedInformationButton, Qt::BottomEdge);
}

AssetsExportPanelRules::Contents InspectorAssetsView::platformContents() const
{
    // Without a barrel kind there are no platform contents, hence no panels and no downloads.
    if (!m_barrel->kind)
        return {};
    return AssetPlatform::platformContents(m_asset->contents(), m_barrel->kind);
}

bool InspectorAssetsView::hasLocalRename() const
{
    // Renames are keyed by the asset's display name in this barrel's preferences.
    const QVariantMap names = BarrelPreferencesController::shared()
                                  .value(assetNamesKey, preferencesBarrel(*m_barrel))
                                  .toMap();
    return names.contains(QString::fromStdString(m_asset->displayName()));
}

QString InspectorAssetsView::exportName() const
{
    const QString displayName = QString::fromStdString(m_asset->displayName());
    const QVariantMap names
        = BarrelPreferencesController::shared().value(assetNamesKey, preferencesBarrel(*m_barrel)).toMap();
    const QString renamed = names.value(displayName).toString();
    // An empty or missing rename falls back to the display name.
    return renamed.isEmpty() ? displayName : renamed;
}

void InspectorAssetsView::reloadContent()
{
    // Overwrites whatever the name field holds with the stored export name.
    m_nameTextField->setText(exportName());
    updateThumbnail();
    updateNameLayout();
    m_baseKindHint->setVisible(m_barrel->kind == Quendle::Barrel::Kind::base);
    const auto contents = platformContents();
    for (auto& [format, panel] : m_exportViews) {
        AssetsExportPanelRules::Contents ofFormat;
        for (const auto& content : contents) {
            if (content->format == format)
                ofFormat.push_back(content);
        }
        panel->setUnfilteredAssetContents(ofFormat);
        panel->updateContent();
    }
    // The thumbnail content joins the fetched list even when it is not one of the platform
    // contents, and it is added only once.
    auto listed = contents;
    if (const auto thumbnail = LayerAssetsRules::thumbnailContent(m_asset->contents());
        thumbnail && std::find(listed.begin(), listed.end(), thumbnail) == listed.end())
        listed.push_back(thumbnail);
    const auto sources = m_images.sources(listed);
    // Complete needs sources for the whole list and a non-empty local file for each source; null
    // sources count as incomplete.
    const bool complete = sources && std::all_of(sources->begin(), sources->end(), [&](const Source& source) {
        const auto path = m_images.localPath(source);
        return path && AssetImageController::isNonEmptyFile(*path);
    });
    // Comparison notes are computed only when every file is stored; otherwise the files are
    // fetched. The notes then wait for the next reloadContent, because a finished download only
    // calls updateThumbnail here.
    if (complete)
        updateComparisonNotes(contents);
    else if (!listed.empty())
        m_images.downloadImages(listed, this);
}

void InspectorAssetsView::updateComparisonNotes(const AssetsExportPanelRules::Contents& contents)
{
    const QString barrel = QString::fromStdString(m_barrel->identifier.rawValue);
    // Each size comes from the cached original file at the content's url. No url, no cached path,
    // or a missing or empty file gives null.
    LayerAssetsRules::ContentSizes sizes { [&](const Quendle::AssetContent& content) -> std::optional<qint64> {
        if (!content.url)
            return std::nullopt;
        const auto path = m_images.cachedFilePath(
            { Source::Kind::original, QUrl(QString::fromStdString(*content.url)), barrel });
        if (!path)
            return std::nullopt;
        const QFileInfo info(*path);
        return info.exists() && info.size() > 0 ? std::optional<qint64>(info.size()) : std::nullopt;
    } };
    // Notes for formats without a panel are dropped; each matching panel redraws its description
    // with the new external text.
    for (const auto& [format, text] : LayerAssetsRules::comparisonNotes(contents, sizes)) {
        const auto found = m_exportViews.find(format);
        if (found == m_exportViews.end())
            continue;
        found->second->setExternalComparisonRateDescription(text);
        found->second->updateDescription();
    }
}

void InspectorAssetsView::updateThumbnail()
{
    const auto content = LayerAssetsRules::thumbnailContent(m_asset->contents());
    if (!content)
        return;
    // The URL is set only when it changes, because setURL drops any load in flight and would start
    // it again. Without a cached path nothing changes.
    if (const auto path = m_images.cachedImagePath(*content)) {
        const QUrl url = QUrl::fromLocalFile(*path);
        if (m_thumbnailView->url() != url)
            m_thumbnailView->setURL(url);
    }
}

void InspectorAssetsView::updateNameLayout()
{
    m_originalNameRow->setVisible(hasLocalRename());
}

void InspectorAssetsView::commitNameEdit()
{
    const QString typed = m_nameTextField->text();
    const QString current = exportName();
    // The rule compares the typed text with the display name and the current export name.
    switch (LayerAssetsRules::nameEdit(typed, QString::fromStdString(m_asset->displayName()), current)) {
    case LayerAssetsRules::NameEdit::reset:
        if (m_delegate)
            m_delegate->inspectorAssetsViewResetName(*this, m_asset, m_barrel);
        // After a reset the field shows the name read back from the preferences.
        m_nameTextField->setText(exportName());
        break;
    case LayerAssetsRules::NameEdit::rename:
        if (m_delegate)
            m_delegate->inspectorAssetsViewRename(*this, m_asset, typed, m_barrel);
        break;
    case LayerAssetsRules::NameEdit::none:
        break;
    }
    // Shows or hides the "Renamed locally" row to match the stored rename.
    updateNameLayout();
}

void InspectorAssetsView::cancelNameEdit()
{
    // Signals are blocked so that losing focus does not emit editingFinished and commit the text
    // being discarded.
    const QSignalBlocker quiet(m_nameTextField);
    m_nameTextField->setText(exportName());
    m_nameTextField->clearFocus();
}

bool InspectorAssetsView::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in the name field cancels the edit and is consumed; every other event passes on as
    // usual.
    if (watched == m_nameTextField && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancelNameEdit();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InspectorAssetsView::inspectorAssetsExportViewDownload(InspectorAssetsExportView&, std::optional<Format> format)
{
    // A name still being typed is committed before the files are named after it.
    const QString typed = m_nameTextField->text();
    // Empty text, the current export name and the display name start no rename.
    if (!typed.isEmpty() && typed != exportName() && typed != QString::fromStdString(m_asset->displayName())) {
        if (m_delegate)
            m_delegate->inspectorAssetsViewRename(*this, m_asset, typed, m_barrel);
        updateNameLayout();
    }
    if (m_delegate)
        m_delegate->inspectorAssetsViewDownload(*this, m_asset, format);
}

void InspectorAssetsView::inspectorAssetsExportViewProcess(
    InspectorAssetsExportView&, const AssetsExportPanelRules::Contents& contents)
{
    if (m_delegate)
        m_delegate->inspectorAssetsViewProcess(*this, contents, m_asset);
}

void InspectorAssetsView::thumbnailViewDidLoadImage(InspectorAssetThumbnailView&, const QImage& image)
{
    const auto content = LayerAssetsRules::thumbnailContent(m_asset->contents());
    // Runs before the thumbnail view stores the image, so the size is taken from the argument
    // rather than from the view.
    if (!content || image.isNull())
        return;
    // The size text is derived from the image's pixel size, the content's density scale and the
    // barrel kind.
    m_sizeTextField->setPlainText(LayerAssetsRules::sizeText(image.size(), content->densityScale, m_barrel->kind));
}

} // namespace Moxary
