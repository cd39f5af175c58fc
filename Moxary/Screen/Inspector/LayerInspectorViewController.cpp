/*
 * Builds the layer inspector: a vertical stack of section widgets that reloadSections throws away
 * and rebuilds whenever observe reports a relevant change. That covers the barrel, its
 * styleguides, components, assets, text styles or the user's membership. Each add method puts its
 * widgets in through append, which records them in m_sectionViews so the next rebuild can drop
 * them; the order of calls in reloadSections is the order on screen. Rows report edits back by
 * signal: style edits become barrel actions, asset requests become exports or preference changes,
 * and what the window must handle leaves as the controller's own signals. The stack exists from
 * construction; loadView only places it in a scroll area.
 */
#include "LayerInspectorViewController.h"

#include "InspectorAssetChoice.h"
#include "InspectorBorderView.h"
#include "InspectorColorView.h"
#include "InspectorGradientView.h"
#include "InspectorDestinationView.h"
#include "InspectorLayerConstraintsView.h"
#include "InspectorLayerLayoutView.h"
#include "InspectorPropertyView.h"
#include "InspectorRadiusView.h"
#include "InspectorStyleView.h"
#include "InspectorTitleView.h"
#include "LayerInspectorHintView.h"
#include "RangedTextStyleViewModel.h"
#include "ScreenTextStyleStyleguideView.h"
#include "ScreenTextStyleView.h"

#include <Moxary/Controllers/Analytics/Tracker+EventOperations.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Controllers/Screens/Layer+ComponentKind.h>
#include <Moxary/Controllers/Screens/Version+Assets.h>
#include <Moxary/Controllers/Barrels/Barrel+InheritedValues.h>
#include <Moxary/Controllers/Barrels/Barrel+MemberLookup.h>
#include <Moxary/Controllers/Barrels/Barrel+StyleActions.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Organizations/Snapshot+Queries.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Controllers/Styles/Barrel+ColorActions.h>
#include <Moxary/Controllers/Styles/Barrel+TextStyleActions.h>
#include <Moxary/Controllers/Styles/Color+BarrelColor.h>
#include <Moxary/Controllers/Styles/Color+StringRepresentation.h>
#include <Moxary/Controllers/Styles/StyleActionEnvironment.h>
#include <Moxary/Foundation/ErrorException.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Foundation/NumberFormat.h>
#include <Moxary/Screen/Assets/ExportFolderPicker.h>
#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/AssetPlatform.h>
#include <Moxary/Screen/Assets/ExportController.h>
#include <Moxary/Screen/Assets/InspectorAssetsView.h>
#include <Moxary/Screen/Canvas/ScreenContentView.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/VariableButton.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Quendle/Asset.h>
#include <Quendle/Barrel.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/TextStyle.h>
#include <Quendle/Blur.h>
#include <Quendle/Border.h>
#include <Quendle/Color.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Fill.h>
#include <Quendle/Gradient.h>
#include <Quendle/Layer.h>
#include <Quendle/Link.h>
#include <Quendle/Project.h>
#include <Quendle/REMPreferences.h>
#include <Quendle/Screen.h>
#include <Quendle/Shadow.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Styleguide.h>
#include <Quendle/Extension.h>
#include <Quendle/VariableReference.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <QClipboard>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <unordered_set>

namespace Moxary {

namespace {

// The styleguide changes made from the inspector, counted under the barrel on display.
void trackStyleChange(const QString& event, const std::shared_ptr<Quendle::Barrel>& barrel)
{
    // Without a barrel the event is tracked with no group.
    Tracker::track(event, {}, barrel ? std::optional(analyticsGroup(*barrel)) : std::nullopt);
}

std::optional<Tracker::GroupSource> groupOf(const std::shared_ptr<Quendle::Barrel>& barrel)
{
    // Same group rule as trackStyleChange, for callers that pass extra properties.
    return barrel ? std::optional(analyticsGroup(*barrel)) : std::nullopt;
}

// Preference key, stored per barrel, of the map from asset display names to the export names users
// chose.
const QString assetNamesKey = QStringLiteral("AssetNamesByIdentifier");

// A divider of the sections: 6 points above a hairline held 12 points from both edges, or the
// same space without the line.
QWidget* makeDivider(bool drawsLine)
{
    // The object name tells the two kinds apart. The line is hidden rather than left out, so a
    // spacer keeps the same height as a separator.
    auto* divider = new QWidget;
    divider->setObjectName(drawsLine ? QStringLiteral("separator") : QStringLiteral("spacer"));
    auto* layout = new QVBoxLayout(divider);
    layout->setContentsMargins(ptInt(12), ptInt(6), ptInt(12), 0);
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Colors::separatorColor().resolve());
    line->setPalette(palette);
    line->setVisible(drawsLine);
    layout->addWidget(line);
    divider->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return divider;
}

// "color-burn" reads "Color Burn".
QString blendModeName(Quendle::BlendMode mode)
{
    // Each hyphen-separated word gets a capital first letter, and the words join with spaces.
    const auto words = QString::fromUtf8(Quendle::rawValue(mode)).split(QLatin1Char('-'));
    QStringList named;
    for (const auto& word : words)
        named.append(word.left(1).toUpper() + word.mid(1));
    return named.join(QLatin1Char(' '));
}

QString positionWord(const std::optional<Quendle::Border::Position>& position)
{
    if (!position)
        return {};
    // Unknown positions yield an empty word, so a border row then begins with the comma alone.
    switch (*position) {
    case Quendle::Border::Position::center:
        return QStringLiteral("Center");
    case Quendle::Border::Position::inside:
        return QStringLiteral("Inside");
    case Quendle::Border::Position::outside:
        return QStringLiteral("Outside");
    }
    return {};
}

// Hints keep 12 points from both edges of the column.
QWidget* insetHint(QWidget* hint)
{
    auto* inset = new QWidget;
    inset->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(inset);
    layout->setContentsMargins(ptInt(12), 0, ptInt(12), 0);
    layout->addWidget(hint);
    return inset;
}

// Two rows side by side with no gap, held to the left by the trailing stretch.
QWidget* horizontalPair(QWidget* first, QWidget* second)
{
    auto* row = new QWidget;
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch(1);
    return row;
}

// A 13-point label in the given colour, with the text set as plain text.
Label* valueLabel(const QString& text, const ColorRef& color = Colors::labelColor())
{
    auto* label = makeLabel(systemFont(13), color);
    label->setPlainText(text);
    return label;
}

// A row of small indicators, each followed by its value, then the unit once.
class IndicatorRow
{
public:
    // The title comes first in the secondary colour, followed by 4 extra points before the first
    // item.
    explicit IndicatorRow(const QString& title)
        : m_row(new QWidget)
        , m_layout(new QHBoxLayout(m_row))
    {
        m_row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_layout->setContentsMargins(ptInsets(6, 12, 6, 12));
        m_layout->setSpacing(ptInt(8));
        // The title label is created with the row, so every finished row starts with it.
        m_layout->addWidget(valueLabel(title, Colors::secondaryLabelColor()));
        m_layout->addSpacing(ptInt(4));
    }

    // A bound design variable shows as its button, at least 44 points wide, instead of the value.
    void addItem(QWidget* indicator, const QString& value, const std::optional<BoundVariable>& variable = std::nullopt)
    {
        // Indicators are forced to 10 by 10 points whatever size they ask for.
        indicator->setFixedSize(ptSize(10, 10));
        auto* item = new QWidget;
        auto* layout = new QHBoxLayout(item);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(ptInt(3));
        layout->addWidget(indicator);
        // With a bound variable, the formatted value still shows as the button's text.
        if (variable) {
            auto* button = new VariableButton(
                variable->first, variable->second, value, std::nullopt, VariableButton::Style::splitted);
            button->setObjectName(QStringLiteral("indicatorVariable"));
            button->setMinimumWidth(ptInt(44));
            layout->addWidget(button);
        } else {
            auto* label = valueLabel(value);
            label->setObjectName(QStringLiteral("indicatorValue"));
            layout->addWidget(label);
        }
        m_layout->addWidget(item);
    }

    // Call once, after the last item: the unit is added after every item and is followed by a
    // stretch. The row widget is handed to the caller to append.
    QWidget* finish(const QString& unit)
    {
        m_layout->addWidget(valueLabel(unit));
        m_layout->addStretch(1);
        return m_row;
    }

private:
    QWidget* m_row;
    QHBoxLayout* m_layout;
};

} // namespace

// The asset section's delegate: what concerns the model or the window goes through the inspector.
class LayerInspectorViewController::AssetRequests : public InspectorAssetsViewDelegate
{
public:
    // Holds a reference to the inspector, so it must not outlive it. The inspector's destructor
    // clears this delegate from every asset view for that reason.
    explicit AssetRequests(LayerInspectorViewController& inspector)
        : m_inspector(inspector)
    {
    }
    // Of the section last built.
    void setParentLayer(std::shared_ptr<Quendle::Layer> layer) { m_parentLayer = std::move(layer); }

    void inspectorAssetsViewDownload(InspectorAssetsView&, const std::shared_ptr<Quendle::Asset>& asset,
        std::optional<Quendle::AssetContent::Format> format) override
    {
        // Export, rename and reset go straight to the inspector, which reads its own barrel and
        // options.
        m_inspector.exportAsset(asset, format);
    }
    void inspectorAssetsViewRename(InspectorAssetsView&, const std::shared_ptr<Quendle::Asset>& asset,
        const QString& name, const std::shared_ptr<Quendle::Barrel>& barrel) override
    {
        m_inspector.renameAsset(asset, name, barrel);
    }
    void inspectorAssetsViewResetName(InspectorAssetsView&, const std::shared_ptr<Quendle::Asset>& asset,
        const std::shared_ptr<Quendle::Barrel>& barrel) override
    {
        m_inspector.resetAssetName(asset, barrel);
    }
    void inspectorAssetsViewProcess(InspectorAssetsView&, const AssetsExportPanelRules::Contents& contents,
        const std::shared_ptr<Quendle::Asset>& asset) override
    {
        // Processing needs the version of the layer's snapshot; without one, or with nothing to
        // process, the request is dropped.
        const auto snapshot = m_inspector.m_layer->snapshot();
        const auto version = snapshot ? snapshot->version() : nullptr;
        if (version && !contents.empty())
            m_inspector.m_options.processAssetContents(contents, asset, version);
    }
    void inspectorAssetsViewSelectParentLayer(InspectorAssetsView&, const Quendle::Layer& layer) override
    {
        // Compared by address with the parent layer of the last build; any other layer is ignored.
        // The kept shared pointer is what gets emitted.
        if (m_parentLayer && m_parentLayer.get() == &layer)
            Q_EMIT m_inspector.didSelectLayer(m_parentLayer);
    }

private:
    LayerInspectorViewController& m_inspector;
    std::shared_ptr<Quendle::Layer> m_parentLayer;
};

// Order matters. The stack and its layout exist before anything is appended. The notification
// centre from the style environment is set before observe, so observers register there. Only then
// does the first build run.
LayerInspectorViewController::LayerInspectorViewController(
    std::shared_ptr<Quendle::Layer> layer, std::shared_ptr<Quendle::Barrel> barrel, Options options, QObject* parent)
    : ViewController(parent)
    , m_layer(std::move(layer))
    , m_barrel(std::move(barrel))
    , m_options(std::move(options))
    , m_stack(new QWidget)
    , m_stackLayout(new QVBoxLayout(m_stack))
{
    m_stack->setObjectName(QStringLiteral("inspectorStack"));
    // The sections go with the stack.
    connect(m_stack, &QObject::destroyed, this, [this] { m_sectionViews.clear(); });
    // 12 points above the first section and 80 below the last. The single stretch added here stays
    // last, because append inserts in front of it.
    m_stackLayout->setContentsMargins(0, ptInt(12), 0, ptInt(80));
    m_stackLayout->setSpacing(0);
    m_stackLayout->addStretch(1);
    // Without a processor from the caller, processing runs on its own, and failures are only
    // logged.
    if (!m_options.processAssetContents) {
        m_options.processAssetContents = [](const AssetsExportPanelRules::Contents& contents,
                                             const std::shared_ptr<Quendle::Asset>& asset,
                                             const std::shared_ptr<Quendle::Version>& version) {
            // The contents show their progress themselves; only a failure is worth a line in the log.
            processAssetContents(contents, version, asset).onFailed([](const ErrorException& exception) {
                logAssetOptimizationFailure(exception.error());
            });
        };
    }
    // Must run before observe, which registers with notificationObservers.
    if (m_options.styleEnvironment.center)
        setNotificationCenter(*m_options.styleEnvironment.center);
    observe();
    reloadSections();
}

LayerInspectorViewController::~LayerInspectorViewController()
{
    // The sections may outlive this body (the view goes with the base class): a name edit ending
    // as they go must not reach the requests.
    if (m_stack) {
        for (auto* assets : m_stack->findChildren<InspectorAssetsView*>())
            assets->setDelegate(nullptr);
    }
    // The stack belongs to the scroll area once the view exists, and goes with it.
    if (m_stack && !m_stack->parent())
        delete m_stack.data();
}

ScreenContentView* LayerInspectorViewController::screenContentView() const
{
    // The text content view of the last build that had one; hovering a text style highlights in
    // it.
    return m_screenContentView;
}

QWidget* LayerInspectorViewController::loadView()
{
    // widgetResizable lets the stack follow the scroll area's width, and the horizontal bar stays
    // off, so rows wrap instead of scrolling sideways.
    auto* scrollArea = new QScrollArea;
    scrollArea->setObjectName(QStringLiteral("layerInspector"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(m_stack);
    QPalette palette = scrollArea->palette();
    palette.setColor(QPalette::Window, Colors::secondaryBackgroundColor().resolve());
    // The viewport paints the background, and the stack is left transparent so that background
    // shows through.
    scrollArea->viewport()->setPalette(palette);
    scrollArea->viewport()->setAutoFillBackground(true);
    m_stack->setAutoFillBackground(false);
    return scrollArea;
}

void LayerInspectorViewController::observe()
{
    auto& observers = notificationObservers();
    // Every rebuild reads the model afresh, so the notification's contents are not needed.
    const auto rebuild = [this](const Notification&) { reloadSections(); };
    const auto* barrel = m_barrel.get();
    // These four notifications are only taken from the inspected barrel itself.
    observers.addObservers({ QStringLiteral("BarrelExtensionsDidChangeNotification"),
                               QStringLiteral("BarrelLocalExtensionsDidChangeNotification"),
                               QStringLiteral("BarrelMetadataDidChangeNotification"),
                               QStringLiteral("ExtensionControllerDidSetExtensionEnabledNotification") },
        barrel, this, rebuild);
    // Only the signed-in user's member object, as found when observing, is watched. A membership
    // that appears later goes unobserved until the controller is recreated.
    if (const auto& user = UserController::shared().user()) {
        if (const auto member = Moxary::member(m_barrel->members(), user->user.identifier))
            observers.addObservers({ QStringLiteral("BarrelMemberDidChangeNotification") }, member.get(), this, rebuild);
    }

    // Senders are compared by address only, against the barrel and its loaded styleguides.
    const auto relatedBarrels = [this] {
        // Recomputed on each call, so styleguides loaded after observe ran are still recognised.
        std::unordered_set<const void*> related { m_barrel.get() };
        const auto& controller = m_options.barrelController ? *m_options.barrelController : BarrelController::shared();
        for (const auto& styleguide : controller.ancestorStyleguides(*m_barrel))
            related.insert(styleguide.get());
        return related;
    };
    // A component or section counts when it belongs to one of those barrels.
    observers.addObservers({ QStringLiteral("ComponentDidChangeNotification"),
                               QStringLiteral("ComponentSectionComponentsDidChangeNotification") },
        nullptr, this, [this, relatedBarrels](const Notification& notification) {
            // The shared-pointer list is built again on each notification. Every component and
            // section of the barrel and its styleguides is scanned, and the first match rebuilds
            // once and stops.
            const auto& controller
                = m_options.barrelController ? *m_options.barrelController : BarrelController::shared();
            std::vector<std::shared_ptr<Quendle::Barrel>> barrels { m_barrel };
            for (const auto& styleguide : controller.ancestorStyleguides(*m_barrel))
                barrels.push_back(styleguide);
            for (const auto& barrel : barrels) {
                for (const auto& component : allComponents(*barrel)) {
                    if (component.get() == notification.object)
                        return reloadSections();
                }
                for (const auto& section : allComponentSections(*barrel)) {
                    if (section.get() == notification.object)
                        return reloadSections();
                }
            }
        });
    observers.addObservers({ QStringLiteral("BarrelDidChangeNotification") }, nullptr, this,
        [this, relatedBarrels](const Notification& notification) {
            // Only changes whose key paths name connectedComponents rebuild, and only when they
            // come from the barrel or one of its styleguides.
            const auto keyPaths = ModelChangeNotification::keyPaths(notification);
            if (keyPaths && keyPaths->contains(QStringLiteral("connectedComponents"))
                && relatedBarrels().contains(notification.object))
                reloadSections();
        });
    observers.addObservers({ QStringLiteral("BarrelColorsDidChangeNotification") }, nullptr, this,
        [this, relatedBarrels](const Notification& notification) {
            if (!relatedBarrels().contains(notification.object))
                return;
            // Colours refresh in place, without a rebuild. Each section is checked both for colour
            // rows nested inside it, as in gradients and text style boxes, and for being a colour
            // row itself.
            for (auto* view : m_sectionViews) {
                for (auto* row : view->findChildren<InspectorColorView*>())
                    row->updateStyleguideColor();
                if (auto* row = qobject_cast<InspectorColorView*>(view))
                    row->updateStyleguideColor();
            }
        });
    // A text style added or removed changes the boxes' matches; the boxes are rebuilt with the rest.
    observers.addObservers({ QStringLiteral("BarrelTextStylesDidChangeNotification") }, nullptr, this,
        [this, relatedBarrels](const Notification& notification) {
            // Text styles only matter for a text layer, whose boxes and content view depend on
            // them.
            if (relatedBarrels().contains(notification.object) && m_layer->text())
                reloadSections();
        });
    // The asset section follows the version's assets, when there is an asset to show at all.
    if (const auto snapshot = m_layer->snapshot()) {
        // Decided once, at observation: a layer that only later gains an asset does not follow the
        // version's assets.
        if (const auto version = snapshot->version(); version && (layerAsset(*m_layer) || m_options.componentAsset))
            observers.addObservers({ AssetNotification::versionAssetsDidChange }, version.get(), this, rebuild);
    }
    // The hosted component section waits for the usage statistics: a new status is kept and shown.
    observers.addObservers({ ComponentStatisticsActions::didChangeNotification }, nullptr, this,
        [this](const Notification& notification) {
            // The status arrives as an integer in userInfo. Non-numbers and values outside the
            // enumeration's range are ignored, and an unchanged status does not rebuild.
            const auto raw = notification.userInfo.value(QLatin1String(ComponentStatisticsActions::statusKey));
            bool valid = false;
            const int value = raw.toInt(&valid);
            if (!valid || value < 0 || value > int(ComponentUsedInViewStatus::finishedWithRemote))
                return;
            const auto status = static_cast<ComponentUsedInViewStatus>(value);
            if (status == m_options.componentUsedInViewStatus)
                return;
            m_options.componentUsedInViewStatus = status;
            reloadSections();
        });
    observers.addObservers({ QStringLiteral("didCopyToClipboardNotification") }, nullptr, this,
        [this](const Notification& notification) {
            // The toast anchors at the sending view only when it is one of the current sections;
            // otherwise a null source is passed.
            QWidget* source = nullptr;
            for (auto* view : m_sectionViews) {
                if (view == notification.object)
                    source = view;
            }
            showToast(QStringLiteral("Copied to clipboard"), source);
        });
}

void LayerInspectorViewController::reloadSections()
{
    // The chain runs layer, snapshot, version, collection, barrel; any missing link leaves
    // collectionBarrel empty and stops the build.
    const auto& signedIn = UserController::shared().user();
    const auto snapshot = m_layer->snapshot();
    const auto version = snapshot ? snapshot->version() : nullptr;
    const auto collection = version ? version->collection() : nullptr;
    const auto collectionBarrel = collection ? collection->barrel() : nullptr;
    // Nothing to fill once the view went before this controller.
    if (!signedIn || !collectionBarrel || !m_stack)
        return;

    // Units, editability and the restriction message are worked out first, because the add methods
    // read m_units, m_isEditable and m_restriction.
    const auto& controller = m_options.barrelController ? *m_options.barrelController : BarrelController::shared();
    // REM preferences inherited through the styleguides take precedence; the barrel's own are used
    // only when nothing is inherited.
    auto remPreferences = inheritedREMPreferences(*m_barrel, controller);
    if (!remPreferences)
        remPreferences = m_barrel->remPreferences;
    // Measurements depend on the barrel's kind, the design collection's density scale, and whether
    // REM is on for measurements, with its font size.
    m_units = InspectorUnits::make(m_barrel->kind, collectionBarrel->densityScale,
        remPreferences && remPreferences->shouldUseForMeasurements(), remFontSize(*m_barrel, controller));
    const auto member = Moxary::member(m_barrel->members(), signedIn->user.identifier);
    const auto role = member ? member->role : std::nullopt;
    // With no membership the role is empty, and isActionPermitted decides for that case.
    // m_restriction is the message rows show when editing is refused.
    m_isEditable = isActionPermitted(MemberAction::editResources, role);
    m_restriction = roleRestrictionMessage(MemberAction::editResources, role);

    // Views of the last build go once control returns, so a row may rebuild from its own click.
    for (auto* view : m_sectionViews) {
        // Removed from the layout and hidden at once so the new sections lay out cleanly; deletion
        // waits for deleteLater.
        m_stackLayout->removeWidget(view);
        view->hide();
        view->deleteLater();
    }
    m_sectionViews.clear();
    // The hint belonged to the views just dropped, so its pointer must not survive into the new
    // build.
    m_highlightComponentsHint = nullptr;

    // Each method below appends its own sections, preceded by separators as it chooses, and
    // returns without adding anything when it has nothing to show.
    addTitle();
    addComponentSection();
    addConstraints();
    addPositionAndAppearance();
    addLayout();
    addLinkDestination();
    addAssets();
    addLayerStyle();
    addTextStyles();
    addColors();
    addBorders();
    addShadows();
    addBlur();
    addTextContent();
    addExtensionSnippets();
}

void LayerInspectorViewController::append(QWidget* view)
{
    // Inserting at count minus one keeps the constructor's stretch as the last item, so sections
    // stay packed at the top.
    m_stackLayout->insertWidget(m_stackLayout->count() - 1, view);
    m_sectionViews.push_back(view);
}

void LayerInspectorViewController::addSeparator(bool drawsLine)
{
    append(makeDivider(drawsLine));
}

void LayerInspectorViewController::addSectionTitle(const QString& title)
{
    // A plain section title with no accessory.
    append(new InspectorTitleView(title, InspectorTitleView::Style::defaultStyle(), { InspectorTitleView::NoAccessory {} }, false));
}

void LayerInspectorViewController::addTitle()
{
    // The layer's name in 18-point medium type; its remove button closes the inspector through
    // didClose.
    auto* title = new InspectorTitleView(QString::fromStdString(m_layer->name),
        InspectorTitleView::Style::big(systemFont(18, QFont::Medium), Colors::labelColor()),
        { InspectorTitleView::ButtonAccessory { QStringLiteral("icRemove"), Colors::secondaryLabelColor() } }, true);
    title->setObjectName(QStringLiteral("layerTitle"));
    connect(title->button(), &QAbstractButton::clicked, this, [this] { Q_EMIT didClose(); });
    append(title);
}

LayerInspectorHintView* LayerInspectorViewController::highlightComponentsHintView() const
{
    return m_highlightComponentsHint;
}

void LayerInspectorViewController::addComponentSection()
{
    const auto& controller = m_options.barrelController ? *m_options.barrelController : BarrelController::shared();
    // Candidates come from the barrel and what the controller knows of its styleguides. A layer
    // that is no instance of any of them gets no component section and no hint.
    const auto instance = componentKind(m_layer, componentCandidates(*m_layer, controller));
    if (!instance)
        return;

    // The hint goes with screens only, and only to members who may highlight components.
    if (m_options.screen && !m_highlightComponentsHintDismissed && m_options.shouldShowHint
        && m_options.shouldShowHint(QStringLiteral("ShowAllComponentsButton"))) {
        const auto& signedIn = UserController::shared().user();
        // A signed-in user may still have no membership, which also means no hint.
        const auto member = signedIn ? Moxary::member(m_barrel->members(), signedIn->user.identifier) : nullptr;
        // The member must have a role, and that role must permit highlighting components.
        if (member && member->role && isActionPermitted(MemberAction::highlightComponents, member->role)) {
            auto* hint = new LayerInspectorHintView({ QStringLiteral("You can now highlight all components used "
                                                                     "in this screen. Give it a try!"),
                QStringLiteral("Show All Components"), true, {} });
            hint->setObjectName(QStringLiteral("highlightComponentsHint"));
            // The hint was built with an action title and with Learn More, so both buttons exist
            // here.
            connect(hint->actionButton(), &QAbstractButton::clicked, this,
                [this] { Q_EMIT didRequestToShowAllComponents(); });
            connect(hint->learnMoreButton(), &QAbstractButton::clicked, this,
                [this] { Q_EMIT didRequestHighlightComponentsArticle(); });
            // Hiding takes the hint away at once, without a rebuild, and for good.
            connect(hint->hideButton(), &QAbstractButton::clicked, this, [this] {
                // The flag keeps later rebuilds of this controller from showing the hint again,
                // even if shouldShowHint still answers true.
                m_highlightComponentsHintDismissed = true;
                if (m_options.hideHint)
                    m_options.hideHint(QStringLiteral("ShowAllComponentsButton"));
                // The hint sits inside the wrapper from insetHint, and that wrapper is what the
                // layout and m_sectionViews hold. The spacer appended after it stays.
                if (auto* inset = m_highlightComponentsHint ? m_highlightComponentsHint->parentWidget() : nullptr) {
                    m_stackLayout->removeWidget(inset);
                    // Dropped from the list so the next rebuild does not schedule the same widget
                    // for deletion a second time.
                    std::erase(m_sectionViews, inset);
                    inset->hide();
                    inset->deleteLater();
                }
                m_highlightComponentsHint = nullptr;
            });
            m_highlightComponentsHint = hint;
            append(insetHint(hint));
            addSeparator(false);
        }
    }

    // Without a factory there is no component inspector, although the hint above may still have
    // been added.
    if (!m_options.makeComponentInspector)
        return;
    const ComponentInspectorContext context { m_barrel, m_options.screen, m_options.shouldShowVariantPanelButton,
        m_options.shouldShowUsedInScreens, m_options.componentUsedInViewStatus };
    auto request = componentInspectorRequest(*instance, *m_layer, context);
    // The component inspector reports back through the componentSection methods of this
    // controller.
    request.requests = this;
    // The factory may return null; then neither the view nor its spacer is added.
    if (auto* view = m_options.makeComponentInspector(request)) {
        view->setObjectName(QStringLiteral("componentInspector"));
        append(view);
        addSeparator(false);
    }
}

void LayerInspectorViewController::addAssets()
{
    // choose decides which asset to show, either the layer's own or the component's, and which
    // parent layer it belongs to.
    const auto choice = InspectorAssetChoice::choose(m_layer, m_options.componentAsset);
    if (!choice.asset)
        return;
    if (!m_options.makeAssetsView) {
        AssetImageController& images = m_options.assetImages ? *m_options.assetImages : AssetImageController::shared();
        auto* view = new InspectorAssetsView(choice.asset, choice.parentLayer, m_barrel, images);
        // One delegate is created lazily and reused across rebuilds. Only its parent layer is
        // updated, so selection answers to the latest section.
        if (!m_assetRequests)
            m_assetRequests = std::make_unique<AssetRequests>(*this);
        m_assetRequests->setParentLayer(choice.parentLayer);
        view->setDelegate(m_assetRequests.get());
        // Both branches put a separator line above the asset section.
        addSeparator();
        view->setObjectName(QStringLiteral("assetsSection"));
        append(view);
        return;
    }
    if (auto* view = m_options.makeAssetsView(choice.asset, choice.parentLayer, m_barrel)) {
        addSeparator();
        view->setObjectName(QStringLiteral("assetsSection"));
        append(view);
    }
}

void LayerInspectorViewController::exportAsset(
    const std::shared_ptr<Quendle::Asset>& asset, std::optional<Quendle::AssetContent::Format> format)
{
    // An export needs an asset, a chosen format and a barrel kind, which decides the platform
    // contents.
    if (!asset || !format || !m_barrel->kind)
        return;
    AssetImageController& images = m_options.assetImages ? *m_options.assetImages : AssetImageController::shared();
    // Fetching starts with the click; the export waits for whatever is still on its way.
    images.downloadImages(AssetPlatform::platformContents(asset->contents(), m_barrel->kind));
    // A request of exactly one format holding this single asset.
    const ExportController::AssetsByFormat request { { *format, { asset } } };
    // A picker from the options replaces the standard folder picker.
    const auto pick = m_options.pickExportDestination ? m_options.pickExportDestination : pickExportFolder;
    // The QPointer makes both callbacks do nothing once the controller has gone, whether before
    // the folder is chosen or before the export ends.
    const QPointer<LayerInspectorViewController> self(this);
    const std::shared_ptr<Quendle::Barrel> barrel = m_barrel;
    // Without a loaded view there is no window to attach the picker to.
    QWidget* window = isViewLoaded() ? view()->window() : nullptr;
    pick(window, this, [self, request, barrel, &images, asset, format](const QString& path) {
        if (!self)
            return;
        ExportController::exportAssets(request, path, barrel, images, self,
            [self, asset, format](ExportController::Result result) {
                if (!self)
                    return;
                // A failed export shows an alert and skips the sound, the tracking and the signal.
                if (result.error) {
                    showErrorAlert(self->isViewLoaded() ? self->view()->window() : nullptr,
                        QStringLiteral("Exporting assets failed"), *result.error, self);
                    return;
                }
                if (self->m_options.downloadFinishedSound)
                    self->m_options.downloadFinishedSound();
                // The format's display name is tracked in lower case.
                TrackerEvents::trackDownloadedAsset(TrackerValues::DownloadedAssetSource::layerDetail,
                    AssetPlatform::displayName(format).toLower(), std::nullopt, asset->isAutoExported(), std::nullopt,
                    groupOf(self->m_barrel));
                Q_EMIT self->didExportAsset(asset, format);
            });
    });
}

void LayerInspectorViewController::renameAsset(
    const std::shared_ptr<Quendle::Asset>& asset, const QString& name, const std::shared_ptr<Quendle::Barrel>& barrel)
{
    if (!asset || !barrel)
        return;
    BarrelPreferencesController& preferences = BarrelPreferencesController::shared();
    const PreferencesBarrel stored = preferencesBarrel(*barrel);
    // Keyed by display name: a later asset of the same name takes the same export name.
    QVariantMap names = preferences.value(assetNamesKey, stored).toMap();
    names.insert(QString::fromStdString(asset->displayName()), name);
    preferences.setValue(names, assetNamesKey, stored);
    Tracker::track(QStringLiteral("Changed asset name"), { { QStringLiteral("source"), QStringLiteral("Layer detail") } },
        groupOf(barrel));
}

void LayerInspectorViewController::resetAssetName(
    const std::shared_ptr<Quendle::Asset>& asset, const std::shared_ptr<Quendle::Barrel>& barrel)
{
    if (!asset || !barrel)
        return;
    // Reset drops the stored name for the display name; every asset sharing that name loses it.
    BarrelPreferencesController::shared().removeAssetName(
        QString::fromStdString(asset->displayName()), preferencesBarrel(*barrel));
}

void LayerInspectorViewController::componentSectionNavigateToComponent(
    const std::shared_ptr<Quendle::Component>& component)
{
    if (!component)
        return;
    // Navigation is only tracked when the inspector serves a screen.
    if (m_options.screen) {
        Tracker::track(QStringLiteral("Navigated to component from screen"),
            { { QStringLiteral("source"), QStringLiteral("Layer detail") } }, groupOf(m_barrel));
    }
    Q_EMIT didRequestToShowComponent(component, m_barrel);
}

void LayerInspectorViewController::componentSectionVariantButtonClicked(
    const std::shared_ptr<Quendle::Component>& component)
{
    Q_EMIT didClickVariantButton(component);
}

void LayerInspectorViewController::componentSectionNeedsLayout()
{
    // Applies the stack's layout at once after a section changes size, instead of waiting for the
    // next layout pass.
    if (m_stackLayout)
        m_stackLayout->activate();
}

void LayerInspectorViewController::componentSectionReloadLocalConfiguration()
{
    Q_EMIT didRequestLocalConfigurationReload();
}

void LayerInspectorViewController::componentSectionConnectToCode(
    const std::shared_ptr<Quendle::Component>& component, const std::shared_ptr<Quendle::Barrel>& barrel)
{
    Tracker::track(QStringLiteral("Clicked connect to code button"), { { QStringLiteral("on"), QStringLiteral("Screen") } },
        groupOf(barrel));
    Q_EMIT didRequestComponentsOnboarding(component, barrel);
}

void LayerInspectorViewController::componentSectionOpenLocalConfigurationDocumentation()
{
    Tracker::track(QStringLiteral("Clicked local configuration documentation button"),
        { { QStringLiteral("on"), QStringLiteral("Screen") } }, groupOf(m_barrel));
    Q_EMIT didRequestLocalConfigurationArticle();
}

void LayerInspectorViewController::componentSectionAddStorybookIntegration(
    const std::shared_ptr<Quendle::Barrel>& barrel)
{
    Q_EMIT didRequestToAddStorybookIntegration(barrel);
}

void LayerInspectorViewController::componentSectionManageStorybookConnections(
    const StorybookConnectionsRequest& request)
{
    Q_EMIT didRequestToManageStorybookConnections(request);
}

void LayerInspectorViewController::componentSectionOpenUsedInScreens(
    const LayerComponentKind& componentKind, const std::shared_ptr<Quendle::Barrel>& barrel)
{
    Tracker::track(QStringLiteral("Opened used in detail"), {}, groupOf(barrel));
    Q_EMIT didRequestToOpenUsedInScreens(componentKind, barrel);
}

void LayerInspectorViewController::componentSectionFocusPropertySourceIdentifiers(
    const std::optional<QStringList>& identifiers)
{
    Q_EMIT didFocusPropertySourceIdentifiers(identifiers);
}

void LayerInspectorViewController::usedInScreensBackButtonClicked()
{
    Q_EMIT didRequestFocus();
}

void LayerInspectorViewController::addExtensionSnippets()
{
    if (!m_options.makeExtensionSnippet)
        return;
    // first turns false only after a snippet is actually added, so factories that return null do
    // not use up the spacing.
    bool first = true;
    // Every enabled extension is offered the layer; the snippets follow one another in the order
    // of enabledExtensions.
    for (const auto& extension : enabledExtensions(*m_barrel)) {
        auto* view = m_options.makeExtensionSnippet(m_layer, m_barrel, extension);
        if (!view)
            continue;
        // 24 points stand between the last section and the first snippet; none between snippets.
        if (first && !m_sectionViews.empty()) {
            auto* spacing = new QWidget;
            spacing->setObjectName(QStringLiteral("snippetSpacing"));
            spacing->setFixedHeight(ptInt(24));
            append(spacing);
        }
        first = false;
        append(view);
    }
}

void LayerInspectorViewController::addConstraints()
{
    // The constraints diagram follows the title and component section directly, with no separator.
    if (m_layer->constraints())
        append(new InspectorLayerConstraintsView(*m_layer->constraints()));
}

std::optional<BoundVariable> LayerInspectorViewController::layerVariable(
    const std::vector<Quendle::VariableReference::Property>& properties) const
{
    // Empty without a snapshot; otherwise whatever boundVariable finds among the layer's variable
    // references for these properties.
    const auto snapshot = m_layer->snapshot();
    return snapshot ? boundVariable(*snapshot, m_layer->variableReferences(), properties) : std::nullopt;
}

void LayerInspectorViewController::addPositionAndAppearance()
{
    const auto frame = m_layer->absoluteFrame();
    using SizingMode = Quendle::LayerConstraints::SizingMode;
    // The object name is "property" followed by the title, for example "propertyWidth".
    auto property = [](const QString& title, const QString& value, InspectorPropertyView::Options options = {}) {
        auto* row = new InspectorPropertyView(title, value, options);
        row->setObjectName(QStringLiteral("property") + title);
        return row;
    };
    // X and Y are always shown, measured from the layer's absolute frame.
    append(horizontalPair(property(QStringLiteral("X"), m_units.measured(frame.origin.x)),
        property(QStringLiteral("Y"), m_units.measured(frame.origin.y))));

    using Property = Quendle::VariableReference::Property;
    // A size the layout decides reads "auto", the measured value beside it.
    auto size = [&](const QString& title, double value, const std::optional<SizingMode>& mode, Property bound) {
        // "auto" needs constraints on the layer and a stretch or hugContents mode. The measured
        // size then moves into the detail, in parentheses.
        const bool isAuto = m_layer->constraints() && (mode == SizingMode::stretch || mode == SizingMode::hugContents);
        InspectorPropertyView::Options options;
        options.unit = m_units.measuredUnit();
        options.variable = layerVariable({ bound });
        if (isAuto)
            options.detail = QLatin1Char('(') + m_units.measured(value) + QLatin1Char(')');
        return property(title, isAuto ? QStringLiteral("auto") : m_units.measured(value), options);
    };
    // Null when the layer has no constraints; both sizes then show their measured values.
    const auto* constraints = m_layer->constraints().get();
    auto* width = size(QStringLiteral("Width"), frame.size.width,
        constraints ? constraints->horizontal.sizingMode : std::nullopt, Property::rectWidth);
    auto* height = size(QStringLiteral("Height"), frame.size.height,
        constraints ? constraints->vertical.sizingMode : std::nullopt, Property::rectHeight);
    // A variable's name needs the column's width: bound sizes get a line each.
    if (width->variableButton() || height->variableButton()) {
        append(width);
        append(height);
    } else {
        append(horizontalPair(width, height));
    }

    if (const auto radii = m_layer->cornerRadii()) {
        IndicatorRow row(QStringLiteral("Radius:"));
        using Kind = InspectorRadiusView::Kind;
        // Equal diagonals collapse to two items. For example, corners 4, 8, 4, 8 (top-left,
        // top-right, bottom-right, bottom-left) give one item of 4 and one of 8. Four equal
        // corners also show as two items.
        if (radii->topLeft == radii->bottomRight && radii->topRight == radii->bottomLeft) {
            row.addItem(new InspectorRadiusView(Kind::topLeftAndBottomRight), m_units.lengthNumber(radii->topLeft),
                layerVariable({ Property::cornerRadiusTopLeft, Property::cornerRadiusBottomRight }));
            row.addItem(new InspectorRadiusView(Kind::topRightAndBottomLeft), m_units.lengthNumber(radii->topRight),
                layerVariable({ Property::cornerRadiusTopRight, Property::cornerRadiusBottomLeft }));
        } else {
            row.addItem(new InspectorRadiusView(Kind::topLeft), m_units.lengthNumber(radii->topLeft),
                layerVariable({ Property::cornerRadiusTopLeft }));
            row.addItem(new InspectorRadiusView(Kind::topRight), m_units.lengthNumber(radii->topRight),
                layerVariable({ Property::cornerRadiusTopRight }));
            row.addItem(new InspectorRadiusView(Kind::bottomRight), m_units.lengthNumber(radii->bottomRight),
                layerVariable({ Property::cornerRadiusBottomRight }));
            row.addItem(new InspectorRadiusView(Kind::bottomLeft), m_units.lengthNumber(radii->bottomLeft),
                layerVariable({ Property::cornerRadiusBottomLeft }));
        }
        auto* view = row.finish(m_units.platformUnit);
        view->setObjectName(QStringLiteral("radiusRow"));
        append(view);
    } else if (m_layer->cornerRadius > 0) {
        append(property(QStringLiteral("Radius"), m_units.length(m_layer->cornerRadius),
            { .unit = m_units.platformUnit,
                .detail = std::nullopt,
                .toolTip = std::nullopt,
                .titleColor = std::nullopt,
                .valueColor = std::nullopt,
                .propertySourceIdentifiers = std::nullopt,
                .variable = layerVariable({ Property::cornerRadiusTopLeft, Property::cornerRadiusTopRight,
                    Property::cornerRadiusBottomLeft, Property::cornerRadiusBottomRight }) }));
    }

    // Full opacity shows no row; anything lower reads as a percentage.
    if (m_layer->opacity < 1)
        append(property(QStringLiteral("Opacity"), NumberFormatting::format(m_layer->opacity, NumberFormat::percent)));
    // A rotation that is not a number is shown too, as the dash.
    if (const auto rotation = m_layer->rotation(); rotation && *rotation != 0)
        append(property(QStringLiteral("Rotation"),
            NumberFormatting::format(*rotation, NumberFormat::oneToTwoDecimals) + QStringLiteral("°")));
    // Neither a missing nor a normal blend mode shows a row.
    if (m_layer->blendMode && *m_layer->blendMode != Quendle::BlendMode::normal)
        append(property(QStringLiteral("Blend mode"), blendModeName(*m_layer->blendMode)));
}

void LayerInspectorViewController::addLayout()
{
    // Without a layout nothing is added, not even the separator.
    if (!m_layer->layout())
        return;
    addSeparator();
    const auto snapshot = m_layer->snapshot();
    auto* view = new InspectorLayerLayoutView(*m_layer->layout(), m_barrel, m_options.barrelController, snapshot.get());
    // Padding and gap highlights are forwarded together with the inspected layer.
    connect(view, &InspectorLayerLayoutView::paddingHighlighted, this,
        [this](bool highlighted) { Q_EMIT didHighlightPadding(m_layer, highlighted); });
    connect(view, &InspectorLayerLayoutView::gapsHighlighted, this,
        [this](bool highlighted) { Q_EMIT didHighlightGaps(m_layer, highlighted); });
    append(view);
}

void LayerInspectorViewController::addLinkDestination()
{
    const auto snapshot = m_layer->snapshot();
    const auto version = snapshot ? snapshot->version() : nullptr;
    // Only a screen inside a project has link destinations; components and other collections show
    // none.
    const auto screen = std::dynamic_pointer_cast<Quendle::Screen>(version ? version->collection() : nullptr);
    const auto project = std::dynamic_pointer_cast<Quendle::Project>(screen ? screen->barrel() : nullptr);
    if (!project)
        return;
    // The first followable link whose area holds the whole layer, edges included.
    const auto frame = m_layer->absoluteFrame();
    // No resolvable links count as an empty list. Containment includes edges: a layer at (10, 10)
    // sized 20 by 20 lies within an area at (0, 0) sized 30 by 30, since 30 <= 30.
    for (const auto& link : resolvableLinks(*snapshot).value_or(std::vector<std::shared_ptr<Quendle::Link>> {})) {
        const auto& area = link->frame;
        const bool contains = frame.origin.x >= area.origin.x && frame.origin.y >= area.origin.y
            && frame.origin.x + frame.size.width <= area.origin.x + area.size.width
            && frame.origin.y + frame.size.height <= area.origin.y + area.size.height;
        if (!contains)
            continue;
        // A containing link without a destination still ends the search, so nothing is shown for
        // that layer.
        if (link->destination) {
            auto* row = new InspectorDestinationView(link->destination, *project);
            connect(row, &InspectorDestinationView::navigateRequested, this, [this, row, screen] {
                // The row may not resolve a linked screen; then the request is dropped.
                if (const auto linked = row->linkedScreen())
                    Q_EMIT didRequestToOpenLinkedScreen(linked, screen);
            });
            append(row);
            if (m_options.shouldShowHint && m_options.shouldShowHint(QStringLiteral("FlowLinks"))) {
                auto* hint = new LayerInspectorHintView({ QStringLiteral("This area is linked to a screen. To "
                                                                         "quickly view and navigate to linked "
                                                                         "screens, hold down *Shift*."),
                    {}, false, QStringLiteral("Got it!") });
                hint->setObjectName(QStringLiteral("flowLinksHint"));
                connect(hint->hideButton(), &QAbstractButton::clicked, this, [this] {
                    if (m_options.hideHint)
                        m_options.hideHint(QStringLiteral("FlowLinks"));
                    // Unlike the components hint, this one goes through a full rebuild. It stays
                    // away only if shouldShowHint then answers false.
                    reloadSections();
                });
                append(insetHint(hint));
            }
        }
        return;
    }
}

void LayerInspectorViewController::addLayerStyle()
{
    if (const auto name = m_layer->styleName()) {
        addSeparator();
        addSectionTitle(QStringLiteral("Style"));
        append(new InspectorStyleView(QString::fromStdString(*name)));
    }
}

InspectorColorView* LayerInspectorViewController::addColorRow(
    const std::shared_ptr<Quendle::Color>& color, const std::optional<BoundVariable>& variable)
{
    // The row gets the editability and restriction message of this build, and is wired before it
    // is appended.
    auto* row = new InspectorColorView(true, variable);
    row->setBarrelController(m_options.barrelController);
    row->configure(color, m_barrel, m_isEditable, m_restriction);
    wireColorRow(row);
    append(row);
    return row;
}

void LayerInspectorViewController::wireColorRow(InspectorColorView* row)
{
    // Every colour row, including those in gradients and text style boxes, reaches the same add,
    // remove, rename, show and explain paths. Add and remove keep the row so the outcome can
    // anchor a toast at it.
    connect(row, &InspectorColorView::addColorRequested, this,
        [this, row](std::shared_ptr<Quendle::Color> color, std::shared_ptr<Quendle::Barrel> barrel) {
            addColor(row, color, barrel);
        });
    connect(row, &InspectorColorView::removeColorRequested, this,
        [this, row](std::shared_ptr<Quendle::BarrelColor> color, std::shared_ptr<Quendle::Barrel> barrel) {
            removeColor(row, color, barrel);
        });
    connect(row, &InspectorColorView::renameColorRequested, this, &LayerInspectorViewController::renameColor);
    connect(row, &InspectorColorView::showColorRequested, this, &LayerInspectorViewController::didRequestToShowColor);
    connect(row, &InspectorColorView::restrictionExplained, this,
        [this, row](const QString& explanation) { explain(explanation, row); });
}

void LayerInspectorViewController::addTextStyles()
{
    const auto snapshot = m_layer->snapshot();
    const auto version = snapshot ? snapshot->version() : nullptr;
    const auto collection = version ? version->collection() : nullptr;
    // The design collection's barrel, as distinct from m_barrel, is handed to each box along with
    // the inspected barrel.
    const auto textStyleBarrel = collection ? collection->barrel() : nullptr;
    // One box, each under its own separator, for every ranged text style the layer uses.
    for (auto& model : RangedTextStyleViewModel::make(*m_layer)) {
        addSeparator();
        auto* box = new ScreenTextStyleView;
        box->setBarrelController(m_options.barrelController);
        // Colour rows that a box creates later are wired like the inspector's own.
        connect(box, &ScreenTextStyleView::colorViewCreated, this, &LayerInspectorViewController::wireColorRow);
        connect(box, &ScreenTextStyleView::hovered, this, [this](const std::shared_ptr<Quendle::TextStyle>& style) {
            // Highlighting only happens when a text content view exists.
            if (m_screenContentView)
                m_screenContentView->setHighlightedTextStyle(style);
        });
        connect(box, &ScreenTextStyleView::addTextStyleRequested, this,
            [this, box](std::shared_ptr<Quendle::TextStyle> style) { addTextStyle(style, box); });
        connect(box, &ScreenTextStyleView::removeTextStyleRequested, this,
            [this, box](std::shared_ptr<Quendle::BarrelTextStyle> style) { removeTextStyle(style, box); });
        connect(box, &ScreenTextStyleView::renameTextStyleRequested, this, &LayerInspectorViewController::renameTextStyle);
        connect(box, &ScreenTextStyleView::showTextStyleRequested, this,
            &LayerInspectorViewController::didRequestToShowTextStyle);
        connect(box, &ScreenTextStyleView::restrictionExplained, this,
            [this, box](const QString& explanation) { explain(explanation, box->styleguideView()); });
        std::optional<BoundVariable> colorVariable;
        // The colour variable is looked up on the text style's own references, not the layer's.
        if (snapshot && model.textStyle())
            colorVariable = boundVariable(
                *snapshot, model.textStyle()->variableReferences(), { Quendle::VariableReference::Property::color });
        // The model is moved into the box, so it must not be used after this call.
        box->configure(std::move(model), m_barrel, textStyleBarrel, m_isEditable, m_restriction, colorVariable);
        append(box);
    }
}

void LayerInspectorViewController::addColors()
{
    // A missing or empty fill list shows no Colors section at all.
    if (!m_layer->fills || m_layer->fills->empty())
        return;
    addSeparator();
    addSectionTitle(QStringLiteral("Colors"));
    for (const auto& fill : *m_layer->fills) {
        // A gradient without a kind cannot be drawn among the fills; as a border's fill it still shows.
        if (fill)
            addFillRows(*fill, true, fill->variableReferences);
    }
}

void LayerInspectorViewController::addFillRows(
    const Quendle::Fill& fill, bool requiresGradientKind, const VariableReferences& owner)
{
    // A fill without a kind adds nothing.
    if (!fill.kind)
        return;
    // A colour fill shows one row, whose variable is looked up on the owner's references: the
    // fill's in Colors, the border's under Borders.
    if (const auto* color = std::get_if<std::shared_ptr<Quendle::Color>>(&*fill.kind)) {
        if (*color) {
            const auto snapshot = m_layer->snapshot();
            addColorRow(*color,
                snapshot ? boundVariable(*snapshot, owner, { Quendle::VariableReference::Property::color }) : std::nullopt);
        }
    } else if (const auto* gradient = std::get_if<std::shared_ptr<Quendle::Gradient>>(&*fill.kind)) {
        // A null gradient never shows. A gradient without a kind only shows when the caller allows
        // it.
        if (!*gradient || (requiresGradientKind && !(*gradient)->kind))
            return;
        auto* view = new InspectorGradientView;
        view->configure(*gradient, m_barrel, m_isEditable, m_restriction, m_options.barrelController);
        // The gradient's stop rows are wired like any other colour row.
        for (auto* row : view->colorViews())
            wireColorRow(row);
        append(view);
    }
}

void LayerInspectorViewController::addBorders()
{
    const auto borders = m_layer->borders();
    // A missing or empty border list shows no Borders section.
    if (!borders || borders->empty())
        return;
    addSeparator();
    addSectionTitle(QStringLiteral("Borders"));
    for (const auto& border : *borders) {
        if (!border)
            continue;
        const QString position = positionWord(border->position);
        if (const auto& sides = border->individualThickness) {
            // The position word with a trailing comma serves as the row's title; an unknown
            // position leaves just the comma.
            IndicatorRow row(position + QLatin1Char(','));
            using Kind = InspectorBorderView::Kind;
            // Equal opposite sides collapse to two items: top 1, bottom 1, left 2, right 2 gives a
            // vertical item of 1 and a horizontal item of 2.
            if (sides->right == sides->left && sides->top == sides->bottom) {
                row.addItem(new InspectorBorderView(Kind::vertical), m_units.lengthNumber(sides->top));
                row.addItem(new InspectorBorderView(Kind::horizontal), m_units.lengthNumber(sides->right));
            } else {
                row.addItem(new InspectorBorderView(Kind::top), m_units.lengthNumber(sides->top));
                row.addItem(new InspectorBorderView(Kind::right), m_units.lengthNumber(sides->right));
                row.addItem(new InspectorBorderView(Kind::bottom), m_units.lengthNumber(sides->bottom));
                row.addItem(new InspectorBorderView(Kind::left), m_units.lengthNumber(sides->left));
            }
            auto* view = row.finish(m_units.platformUnit);
            view->setObjectName(QStringLiteral("borderRow"));
            append(view);
        } else {
            // A uniform border reads as its position, a comma, then its thickness.
            auto* row = new InspectorPropertyView(std::nullopt, position + QStringLiteral(", ") + m_units.length(border->thickness));
            row->setObjectName(QStringLiteral("borderRow"));
            append(row);
        }
        // A border's fill follows its row, and may be a gradient without a kind.
        if (border->fill)
            addFillRows(*border->fill, false, border->variableReferences);
    }
}

void LayerInspectorViewController::addShadows()
{
    const auto shadows = m_layer->shadows();
    // A missing or empty shadow list shows no Shadows section.
    if (!shadows || shadows->empty())
        return;
    addSeparator();
    addSectionTitle(QStringLiteral("Shadows"));
    for (const auto& shadow : *shadows) {
        if (!shadow)
            continue;
        // Only inner shadows get an extra label row; other shadows start directly with their
        // offsets.
        if (shadow->kind == Quendle::Shadow::Kind::inner)
            append(new InspectorPropertyView(std::nullopt, QStringLiteral("Inner")));
        append(horizontalPair(new InspectorPropertyView(QStringLiteral("X"), m_units.length(shadow->x)),
            new InspectorPropertyView(QStringLiteral("Y"), m_units.length(shadow->y))));
        append(horizontalPair(new InspectorPropertyView(QStringLiteral("Blur"), m_units.length(shadow->blurRadius)),
            new InspectorPropertyView(QStringLiteral("Spread"), m_units.length(shadow->spread))));
        // The shadow colour row carries no variable.
        if (shadow->color)
            addColorRow(shadow->color);
    }
}

void LayerInspectorViewController::addBlur()
{
    const auto& blur = m_layer->blur();
    if (!blur)
        return;
    addSeparator();
    addSectionTitle(QStringLiteral("Blur"));
    QString kind;
    // An unknown blur kind leaves the word empty, so the row begins with the comma.
    if (blur->kind)
        kind = *blur->kind == Quendle::Blur::Kind::gaussian ? QStringLiteral("Gaussian") : QStringLiteral("Background");
    auto* row = new InspectorPropertyView(std::nullopt, kind + QStringLiteral(", ") + m_units.length(blur->radius));
    row->setObjectName(QStringLiteral("blurRow"));
    append(row);
}

void LayerInspectorViewController::addTextContent()
{
    const auto* text = m_layer->text();
    // Text with empty content shows no content view.
    if (!text || text->content.empty())
        return;
    addSeparator();
    auto* content = new ScreenContentView(layerVariable({ Quendle::VariableReference::Property::content }));
    content->setContent(QString::fromStdString(text->content), RangedTextStyleViewModel::make(*m_layer));
    connect(content, &ScreenContentView::copyRequested, this,
        [this, content](const QString& copied) { copyText(copied, content); });
    // Kept so that hovering a text style box can highlight its ranges in this view.
    m_screenContentView = content;
    append(content);
}

void LayerInspectorViewController::addColor(InspectorColorView* row, const std::shared_ptr<Quendle::Color>& color,
    const std::shared_ptr<Quendle::Barrel>& barrel)
{
    // The new styleguide colour is named by its hex representation.
    auto barrelColor = makeBarrelColor(*color, *barrel, [](const Quendle::Color& color, const Quendle::Barrel&) {
        return colorString(color, ColorStringRepresentation::hex);
    });
    // The row may be deleted by a rebuild before the action finishes; the QPointer then hands a
    // null anchor to the toast.
    QPointer<InspectorColorView> source(row);
    StyleActionEnvironment environment = m_options.styleEnvironment;
    environment.context = this;
    createColor(barrel, barrelColor, true,
        [this, source](const std::shared_ptr<Quendle::BarrelColor>&, std::optional<Error> error) {
            if (error) {
                // A failure shows an alert in the inspector's window, with no toast and no
                // tracking.
                showErrorAlert(view()->window(), QStringLiteral("Adding color failed"), *error, this);
                return;
            }
            showToast(QStringLiteral("Added to Styleguide"), source);
            trackStyleChange(QStringLiteral("Created color"), m_barrel);
        },
        environment);
}

void LayerInspectorViewController::removeColor(InspectorColorView* row,
    const std::shared_ptr<Quendle::BarrelColor>& color, const std::shared_ptr<Quendle::Barrel>& barrel)
{
    // A colour the service has not stored yet has nothing to delete there.
    if (color->identifier().isLocal())
        return;
    // The row may be gone by the time the action finishes, so it is held by QPointer.
    QPointer<InspectorColorView> source(row);
    // The name is copied before deleting, so the error message can still use it.
    const QString name = QString::fromStdString(color->name());
    StyleActionEnvironment environment = m_options.styleEnvironment;
    environment.context = this;
    deleteColor(barrel, color, true,
        [this, source, name](std::optional<Error> error) {
            if (error) {
                showErrorAlert(view()->window(), QStringLiteral("Removing “%1” failed").arg(name), *error, this);
                return;
            }
            showToast(QStringLiteral("Removed from Styleguide"), source);
            trackStyleChange(QStringLiteral("Deleted color"), m_barrel);
        },
        environment);
}

void LayerInspectorViewController::renameColor(
    const std::shared_ptr<Quendle::BarrelColor>& color, const QString& name, const std::shared_ptr<Quendle::Barrel>& barrel)
{
    // The edit values keep the colour's source identifier and components; only the name changes,
    // under a local identifier.
    const Quendle::BarrelColor values(Quendle::Identifier::local(), color->sourceIdentifier(), name.toStdString(),
        color->red(), color->green(), color->blue(), color->alpha());
    // The old name is kept before editing, so a failure names the colour as it was.
    const QString oldName = QString::fromStdString(color->name());
    StyleActionEnvironment environment = m_options.styleEnvironment;
    environment.context = this;
    editColor(barrel, color, values,
        [this, oldName](std::optional<Error> error) {
            if (error)
                showErrorAlert(view()->window(), QStringLiteral("Renaming “%1” failed").arg(oldName), *error, this);
        },
        environment);
}

void LayerInspectorViewController::renameTextStyle(
    const std::shared_ptr<Quendle::BarrelTextStyle>& style, const QString& name)
{
    // A null style is ignored.
    if (!style)
        return;
    const QString oldName = QString::fromStdString(style->name());
    StyleActionEnvironment environment = m_options.styleEnvironment;
    environment.context = this;
    Moxary::renameTextStyle(m_barrel, style, name.toStdString(),
        [this, oldName](std::optional<Error> error) {
            if (error)
                showErrorAlert(view()->window(), QStringLiteral("Renaming “%1” failed").arg(oldName), *error, this);
        },
        environment);
}

void LayerInspectorViewController::explain(const QString& explanation, QWidget* sourceView)
{
    // Without a source view no popover is shown.
    if (!sourceView)
        return;
    auto* label = makeLabel(systemFont(12), Colors::labelColor());
    label->setObjectName(QStringLiteral("explanation"));
    label->setWordWrap(true);
    label->setPlainText(explanation);
    label->setContentsMargins(ptInt(10), ptInt(8), ptInt(10), ptInt(8));
    // A fixed 240-point width makes long explanations wrap.
    label->setFixedWidth(ptInt(240));
    auto* popover = new Popover(view()->window());
    // The popover deletes itself when closed, so nothing here keeps it.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setObjectName(QStringLiteral("explanationPopover"));
    popover->setContent(label);
    popover->showFor(sourceView, Qt::BottomEdge);
}

void LayerInspectorViewController::addTextStyle(const std::shared_ptr<Quendle::TextStyle>& style, QWidget* sourceView)
{
    const auto snapshot = m_layer->snapshot();
    const auto version = snapshot ? snapshot->version() : nullptr;
    const auto collection = version ? version->collection() : nullptr;
    const auto designBarrel = collection ? collection->barrel() : nullptr;
    // A text style can only be added from a design whose barrel can be reached; without one, or
    // without a style, nothing happens.
    if (!style || !designBarrel)
        return;
    // The style's sizes are in the design's density; the barrel keeps its own.
    const Quendle::BarrelTextStyle made(Quendle::Identifier::local(), std::string(), std::nullopt, style->fontName(),
        style->fontSize(), style->lineHeight(), style->letterSpacing(), style->listSpacing(), style->color(),
        style->alignment(), style->verticalAlignment(), style->fontVariationSettings(), style->paragraphSpacing(),
        style->paragraphIndent(), style->textDecoration(), style->textTransform());
    // The style's sizes are converted from the design barrel's density scale to the inspected
    // barrel's.
    const auto barrelStyle = scaled(made, designBarrel->densityScale, m_barrel->densityScale);
    QPointer<QWidget> source(sourceView);
    StyleActionEnvironment environment = m_options.styleEnvironment;
    environment.context = this;
    // Created in m_barrel, the inspected barrel, and not in the barrel the request came from.
    createTextStyle(m_barrel, barrelStyle, true,
        [this, source](std::optional<Error> error) {
            if (error) {
                showErrorAlert(view()->window(), QStringLiteral("Adding text style failed"), *error, this);
                return;
            }
            showToast(QStringLiteral("Added to Styleguide"), source);
            trackStyleChange(QStringLiteral("Created text style"), m_barrel);
        },
        environment);
}

void LayerInspectorViewController::removeTextStyle(
    const std::shared_ptr<Quendle::BarrelTextStyle>& style, QWidget* sourceView)
{
    QPointer<QWidget> source(sourceView);
    // The name is copied before the deletion starts, so the error message can still use it.
    const QString name = QString::fromStdString(style->name());
    StyleActionEnvironment environment = m_options.styleEnvironment;
    environment.context = this;
    deleteTextStyle(m_barrel, style, true,
        [this, source, name](std::optional<Error> error) {
            if (error) {
                showErrorAlert(view()->window(), QStringLiteral("Removing “%1” failed").arg(name), *error, this);
                return;
            }
            showToast(QStringLiteral("Removed from Styleguide"), source);
            trackStyleChange(QStringLiteral("Deleted text style"), m_barrel);
        },
        environment);
}

void LayerInspectorViewController::copyText(const QString& text, QWidget* sourceView)
{
    // The text goes to the system clipboard at once; the toast only confirms it.
    QGuiApplication::clipboard()->setText(text);
    showToast(QStringLiteral("Copied to clipboard"), sourceView);
}

void LayerInspectorViewController::showToast(const QString& message, QWidget* sourceView)
{
    Toast::showFrom(*this, message, sourceView, 0, 300);
}

} // namespace Moxary
