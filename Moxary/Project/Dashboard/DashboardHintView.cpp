/*
 * Builds the guide shown in place of an empty project's grid: a vertically scrolling column with a
 * title, a segmented control with one segment per row of the tools table, a row pointing the
 * chosen tool's logo at the app's own logo, and a list of steps. The constructor lays out the
 * fixed parts once, picks the initial segment and calls applySourceApplication. Each later segment
 * change passes through segmentedControlValueChanged, which stores m_sourceApplication and
 * rebuilds the logo, colors, gap and steps. Every link in the steps leads to infoTextFieldClicked,
 * which opens infoURL for the current tool through the environment's openURL hook if one is set,
 * else LinkPolicy. The photoshop case may add a hint card whose controller is dropped on each
 * rebuild.
 */
#include "DashboardHintView.h"

#include "DashboardHintViewController.h"
#include "DashboardHints.h"

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Views/Controls/SegmentedControl.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/ScrollArea+Vertical.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/States/StepView.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

#include <sys/utsname.h>

namespace Moxary {

namespace {

using Source = DashboardHintView::SourceApplication;

// One row per segment, and the table's order is the segment order: indexes 0 to 3 here are the
// indexes that initialSegment returns and sourceApplication reads. width is the designed segment
// width, and logo is an AppImages name.
struct Tool
{
    const char* title;
    int width;
    Source application;
    const char* logo;
};

// The literal 4 in initialSegment, sourceApplication and segmentedControlValueChanged, and the
// three separators counted in the constructor, all rely on this table having four rows.
constexpr Tool tools[] = {
    { "Figma", 75, Source::figma, "logoFigma" },
    { "Sketch", 82, Source::sketch, "logoSketch" },
    { "Adobe XD", 108, Source::xd, "logoXD" },
    { "Adobe Photoshop", 173, Source::photoshop, "logoAdobePhotoshop" },
};

// Gives the selected title color for each tool. The return after the switch covers values outside
// the enum.
ColorRef toolColor(Source application)
{
    switch (application) {
    case Source::figma:
        return Colors::figmaColor();
    case Source::sketch:
        return QColor(238, 103, 35);
    case Source::xd:
        return Colors::xdColor();
    case Source::photoshop:
        return Colors::photoshopColor();
    }
    return Colors::labelColor();
}

// Every link carries the same href, and makeInfoText's handler ignores it and opens infoURL for
// the current tool, so a step can have only one link target. The text is HTML-escaped; medium adds
// font weight 500.
QString link(const QString& text, bool medium = true)
{
    return QStringLiteral("<a href=\"info\" style=\"text-decoration:none;%1\">").arg(medium ? QStringLiteral("font-weight:500;") : QString())
        + text.toHtmlEscaped() + QStringLiteral("</a>");
}

// Clicks on a step's title that is a link as a whole.
class TitleClickFilter : public QObject
{
public:
    TitleClickFilter(QObject* parent, std::function<void()> action)
        : QObject(parent)
        , m_action(std::move(action))
    {
    }

protected:
    // Acts only on a left-button release and consumes it, so the label never sees that release.
    // Presses and other buttons go on to default handling.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

DashboardHintView::DashboardHintView(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_environment(std::move(environment))
{
    setObjectName(QStringLiteral("dashboardExportHint"));
    auto* scroll = makeVerticallyScrolling(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 95, 24, 30);
    column->setSpacing(0);

    m_title = new QLabel(tr("Let’s start by exporting designs."), content);
    m_title->setFont(systemFont(18));
    m_title->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_title);
    column->addSpacing(24);

    // All segment backgrounds are transparent, so only the title color and font mark the
    // selection. The selected title color is set per tool in applySourceApplication.
    m_segmentedControl = new SegmentedControl(content);
    m_segmentedControl->setSegmentBackgroundColor(Qt::transparent);
    m_segmentedControl->setSelectedSegmentBackgroundColor(Qt::transparent);
    m_segmentedControl->setSegmentHighlightedBackgroundColor(Qt::transparent);
    m_segmentedControl->setSelectedSegmentHighlightedBackgroundColor(Qt::transparent);
    m_segmentedControl->setSegmentTitleColor(Colors::secondaryLabelColor());
    m_segmentedControl->setSegmentTitleFont(systemFont(18, QFont::Medium));
    m_segmentedControl->setSelectedSegmentTitleFont(systemFont(18, QFont::Medium));
    m_segmentedControl->setSegmentTitleOffsetVertical(1);
    m_segmentedControl->setSegmentHeight(47);
    m_segmentedControl->setSeparatorMarginHorizontal(12);
    m_segmentedControl->setSegmentTitleMarginLeft(12);
    m_segmentedControl->setSegmentTitleMarginRight(12);
    m_segmentedControl->setSeparatorKind(SegmentedControl::SeparatorKind::dot);
    m_segmentedControl->setSeparatorWidth(4);
    m_segmentedControl->setSeparatorColor(QColor(193, 190, 193));
    std::vector<SegmentedControl::Segment> segments;
    // The designed widths, widened where this system's font sets a title wider.
    const QFontMetrics metrics(systemFont(18, QFont::Medium));
    for (const auto& tool : tools) {
        const QString title = QString::fromLatin1(tool.title);
        // The width is the larger of the designed width and the title's advance plus 24 for the
        // two 12-point title margins plus 4. For example, a title measuring 60 in the row with
        // width 75 gets max(75, 88) = 88.
        const qreal width = std::max<qreal>(tool.width, metrics.horizontalAdvance(title) + 24 + 4);
        segments.push_back({ title, std::nullopt, std::nullopt, std::nullopt, width });
    }
    m_segmentedControl->setSegments(segments);
    // Three separators sit between four segments, each with 12 points of margin on both sides plus
    // a 4-point width: 3 × 28 = 84. The segment widths are added to that, so the control is never
    // squeezed below its content.
    qreal total = 3 * (2 * 12 + 4);
    for (const auto& segment : segments)
        total += segment.width.value_or(0);
    m_segmentedControl->setMinimumWidth(int(std::ceil(total)));
    // This happens before selectionChanged is connected, so this default selection never reaches
    // segmentedControlValueChanged.
    m_segmentedControl->setSelectedIndex(0);
    column->addWidget(m_segmentedControl, 0, Qt::AlignHCenter);
    column->addSpacing(35);

    // The chosen tool's logo points at ours.
    auto* logos = new QHBoxLayout;
    logos->setSpacing(0);
    logos->addStretch();
    m_sourceLogo = new QLabel(content);
    m_sourceLogo->setFixedSize(40, 40);
    logos->addWidget(m_sourceLogo);
    // Kept as a member so that applySourceApplication can resize the gap for each tool.
    m_logoGap = new QSpacerItem(22, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    logos->addSpacerItem(m_logoGap);
    m_connection = new QLabel(QStringLiteral("👉"), content);
    m_connection->setFont(systemFont(24));
    logos->addWidget(m_connection);
    logos->addSpacing(23);
    auto* ours = new QLabel(content);
    ours->setFixedSize(40, 40);
    // Without the bundled image the label stays empty but keeps its 40×40 room.
    if (AppImages::contains(QStringLiteral("logoMoxary")))
        ours->setPixmap(AppImages::pixmap(QStringLiteral("logoMoxary"), { 40, 40 }, devicePixelRatioF()));
    logos->addWidget(ours);
    logos->addStretch();
    column->addLayout(logos);
    column->addSpacing(48);

    auto* steps = new QWidget(content);
    m_steps = new QVBoxLayout(steps);
    m_steps->setContentsMargins(0, 0, 0, 0);
    m_steps->setSpacing(24);
    // The steps keep one column as wide as the widest picture.
    steps->setFixedWidth(560);
    column->addWidget(steps, 0, Qt::AlignHCenter);
    column->addStretch();

    // Connected before the initial segment is selected, so that selection can reach
    // segmentedControlValueChanged. The explicit applySourceApplication call afterwards builds the
    // view for m_sourceApplication in any case.
    connect(m_segmentedControl, &SegmentedControl::selectionChanged, this, &DashboardHintView::segmentedControlValueChanged);
    if (const auto segment = initialSegment(m_environment.primaryDesignTool, m_environment.isInstalled))
        m_segmentedControl->setSelectedIndex(*segment);
    applySourceApplication();
}

DashboardHintView::~DashboardHintView() = default;

// A profile tool wins even if it is not installed, and it maps to its row in tools, for example
// adobeXD to 2. Otherwise a null isInstalled callback, or nothing installed, gives none.
std::optional<int> DashboardHintView::initialSegment(
    std::optional<DesignTool> primaryDesignTool, const std::function<bool(SourceApplication)>& isInstalled)
{
    if (primaryDesignTool) {
        switch (*primaryDesignTool) {
        case DesignTool::sketch:
            return 1;
        case DesignTool::figma:
            return 0;
        case DesignTool::adobeXD:
            return 2;
        case DesignTool::adobePhotoshop:
            return 3;
        }
    }
    if (!isInstalled)
        return std::nullopt;
    for (int segment = 0; segment < 4; ++segment) {
        if (isInstalled(tools[segment].application))
            return segment;
    }
    return std::nullopt;
}

DashboardHintView::SourceApplication DashboardHintView::sourceApplication(int segment)
{
    // An out-of-range segment, such as -1 for no selection, falls back to figma instead of reading
    // past the table.
    return segment >= 0 && segment < 4 ? tools[segment].application : SourceApplication::figma;
}

int DashboardHintView::logoGap(SourceApplication application)
{
    // figma gets 34 and every other tool gets 22, the same width the constructor gives the spacer.
    return application == SourceApplication::figma ? 34 : 22;
}

std::optional<QUrl> DashboardHintView::infoURL(SourceApplication application)
{
    // The sketch page is resolved against the support site URL under QUrl's relative rules, so the
    // base's trailing path segment matters. photoshop returns the app's own scheme URL, which the
    // openURL hook or LinkPolicy then handles.
    QUrl help = NetworkClient::Configuration().supportSiteURL;
    switch (application) {
    case SourceApplication::photoshop:
        return QUrl(QStringLiteral("mxr://update-photoshop-plugin"));
    case SourceApplication::xd:
        return QUrl(QStringLiteral("https://moxary.app/xd-plugin"));
    case SourceApplication::sketch:
        return help.resolved(QUrl(QStringLiteral("sketch-integration/installing-sketch-plugin")));
    case SourceApplication::figma:
        return std::nullopt;
    }
    return std::nullopt;
}

bool DashboardHintView::isAppleSiliconMachine()
{
    // Computed once per process, on first call. A failing uname counts as not ARM, and any machine
    // name containing "arm", such as "arm64", counts as ARM.
    static const bool isArm = [] {
        utsname name {};
        if (uname(&name) != 0)
            return false;
        return QString::fromLatin1(name.machine).trimmed().contains(QLatin1String("arm"));
    }();
    return isArm;
}

int DashboardHintView::currentLogoGap() const
{
    // Reads the width last given to the spacer by applySourceApplication.
    return m_logoGap->sizeHint().width();
}

QList<StepView*> DashboardHintView::steps() const
{
    QList<StepView*> found;
    for (int index = 0; index < m_steps->count(); ++index) {
        // Items that are not StepView widgets, such as the hint card's view, are skipped.
        if (auto* step = qobject_cast<StepView*>(m_steps->itemAt(index)->widget()))
            found << step;
    }
    return found;
}

void DashboardHintView::segmentedControlValueChanged(int segment)
{
    // Uses the same four-row range as sourceApplication, so an unselected control leaves the
    // current tool and its steps untouched.
    if (segment < 0 || segment > 3)
        return;
    m_sourceApplication = sourceApplication(segment);
    applySourceApplication();
}

void DashboardHintView::infoTextFieldClicked()
{
    const auto url = infoURL(m_sourceApplication);
    // Nothing opens for figma, whose infoURL is none.
    if (!url)
        return;
    if (m_environment.openURL)
        m_environment.openURL(*url);
    else
        LinkPolicy::open(*url);
}

QWidget* DashboardHintView::makeImage(const QString& name, QSize size)
{
    // Artwork that is not bundled yet keeps its room as a quiet box.
    if (AppImages::contains(name)) {
        auto* image = new QLabel;
        // A bundled image is shown at its natural size, so size only matters for the placeholder
        // box.
        image->setPixmap(AppImages::pixmap(name, AppImages::naturalSize(name), devicePixelRatioF()));
        return image;
    }
    auto* box = makeBox(Box::Style { Colors::secondaryBackgroundColor(), {}, false, 0, 6, 1 });
    box->setFixedSize(size);
    return box;
}

QWidget* DashboardHintView::makeInfoText(const QString& richText)
{
    auto* label = new QLabel(richText);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setFont(systemFont(13));
    label->setMinimumWidth(420);
    // External opening is off so that every link goes to infoTextFieldClicked instead of its href.
    // The 420 minimum width keeps the wrapped text from collapsing inside a step.
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(label, &QLabel::linkActivated, this, [this] { infoTextFieldClicked(); });
    return label;
}

// Stacks the parts left-aligned with the same 24-point spacing as the step list. The column takes
// them over through its layout.
QWidget* DashboardHintView::makeAccessoryColumn(const std::vector<QWidget*>& parts)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    for (auto* part : parts)
        layout->addWidget(part, 0, Qt::AlignLeft);
    return column;
}

// Rebuilds everything that depends on m_sourceApplication: the logo, the selected title colors,
// the logo gap and all steps. Dereferencing the find_if result requires every enum value to have a
// row in tools.
void DashboardHintView::applySourceApplication()
{
    const Tool& tool = *std::find_if(std::begin(tools), std::end(tools),
        [&](const Tool& candidate) { return candidate.application == m_sourceApplication; });
    const QString logo = QString::fromLatin1(tool.logo);
    m_sourceLogo->setPixmap(AppImages::contains(logo) ? AppImages::pixmap(logo, { 40, 40 }, devicePixelRatioF()) : QPixmap());
    m_segmentedControl->setSelectedSegmentTitleColor(toolColor(m_sourceApplication));
    m_segmentedControl->setSelectedSegmentHighlightedTitleColor(toolColor(m_sourceApplication));
    m_logoGap->changeSize(logoGap(m_sourceApplication), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // changeSize alone does not lay the row out again; invalidating the content widget's layout
    // makes the new gap take effect.
    if (auto* layout = m_sourceLogo->parentWidget()->layout())
        layout->invalidate();

    while (auto* item = m_steps->takeAt(0)) {
        // Gone from sight at once; deleted once any signal it is sending has returned.
        if (auto* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The hint card's view was among the removed items. Clearing the pointer makes
    // hintViewController() report none until the photoshop case creates a new controller.
    m_hintViewController = nullptr;

    using Step = StepView::Step;
    // Steps are appended in call order, so the order of the add calls below is their order on
    // screen.
    const auto add = [&](Step step, const QString& text, bool singleLine, QWidget* accessory = nullptr,
                         QMargins insets = {}) {
        auto* view = new StepView(step, text, singleLine, accessory, insets);
        m_steps->addWidget(view);
        return view;
    };
    switch (m_sourceApplication) {
    case SourceApplication::figma:
        add(Step::first, tr("To get started, open the Figma file you want to export…"), true);
        add(Step::second,
            tr("Open the Resources menu (⇧ I), click Plugins, and search for Moxary. Then click\nRun to launch the "
               "Moxary plugin."),
            false, makeImage(QStringLiteral("imgFigmaMenu"), { 420, 180 }), QMargins(0, -6, 0, 0));
        add(Step::third,
            tr("Select the frames and components you want to export to Moxary, and once you’re\nready, click on the "
               "Export button:"),
            false, makeImage(QStringLiteral("imgFigmaPlugin"), { 420, 240 }), QMargins(-6, -11, 0, 0));
        break;
    case SourceApplication::sketch: {
        add(Step::first, tr("Select an artboard/layer in your Sketch file."), true);
        auto* shortcut = new QLabel;
        shortcut->setText(QStringLiteral("☝️ You can use the shortcut <b>⌃⌘E</b>, on your next export."));
        shortcut->setFont(systemFont(13));
        auto* install = makeInfoText(
            QStringLiteral("<span style=\"color:%1\">").arg(Colors::secondaryLabelColor().resolve().name())
            + tr("If you don’t see the plugin in the Sketch menu, install ").toHtmlEscaped() + QStringLiteral("</span>")
            + link(tr("here.")));
        add(Step::second, tr("Select *“Plugins > Moxary > Export Selected…”*\nfrom the menu up top to start export process."),
            false,
            makeAccessoryColumn({ makeImage(QStringLiteral("imgSketchMenu"), { 420, 200 }), shortcut,
                makeImage(QStringLiteral("icSketchShortcut"), { 120, 32 }), install }));
        break;
    }
    case SourceApplication::xd: {
        auto* first = add(Step::first, tr("Install the plugin, and then select any layer/artboard in your XD."), true);
        first->titleLabel()->setCursor(Qt::PointingHandCursor);
        // The filter is parented to the step, so it goes away when the step is rebuilt, and a
        // click anywhere on the title opens infoURL for the current tool.
        first->titleLabel()->installEventFilter(new TitleClickFilter(first, [this] { infoTextFieldClicked(); }));
        auto* shortcut = new QLabel;
        shortcut->setText(QStringLiteral("☝️ You can use the shortcut <b>⌃⇧E</b>, on your next export."));
        shortcut->setFont(systemFont(13));
        add(Step::second, tr("Select *“Plugins > Moxary for XD > Export Selected…”*\nfrom the menu up top:"), false,
            makeAccessoryColumn({ makeImage(QStringLiteral("imgXDMenuIntegration"), { 420, 200 }), shortcut,
                makeImage(QStringLiteral("icXDShortcut"), { 120, 32 }) }));
        break;
    }
    case SourceApplication::photoshop: {
        // The card needs all three: the isAppleSilicon flag, a hints store, and the store still
        // wanting the "PhotoshopAppleSilicon" hint. It is added before the steps, so it sits at
        // the top of the list.
        if (m_environment.isAppleSilicon && m_environment.hints
            && m_environment.hints->shouldShowHint(QStringLiteral("PhotoshopAppleSilicon"))) {
            m_hintViewController = new DashboardHintViewController(
                DashboardHintViewController::Style::tip, m_environment.hints, this);
            m_hintViewController->configure(DashboardHintKind::of(DashboardHintKind::Case::photoshopAppleSilicon));
            m_hintViewController->view()->setFixedWidth(543);
            m_hintViewController->view()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
            m_steps->addWidget(m_hintViewController->view(), 0, Qt::AlignLeft);
            // The null check covers a signal arriving after a rebuild has already cleared the
            // pointer. Otherwise the card's view is hidden and the controller is scheduled for
            // deletion.
            connect(m_hintViewController, &DashboardHintViewController::didHideHint, this, [this] {
                if (!m_hintViewController)
                    return;
                m_hintViewController->view()->hide();
                m_hintViewController->deleteLater();
                m_hintViewController = nullptr;
            });
            connect(m_hintViewController, &DashboardHintViewController::actionRequested, this, [this] {
                // Opens the help article through the same hook-or-LinkPolicy choice as
                // infoTextFieldClicked.
                const QUrl article = NetworkClient::Configuration().supportSiteURL.resolved(
                    QUrl(QStringLiteral("photoshop-integration/installing-photoshop-plugin-on-mac")));
                if (m_environment.openURL)
                    m_environment.openURL(article);
                else
                    LinkPolicy::open(article);
            });
        }
        add(Step::first, tr("Select an artboard/layer in your Adobe Photoshop file."), true);
        auto* install = makeInfoText(tr("☝️ If you don’t see Moxary under <b>“Extensions”</b>, from the menu up top, "
                                        "select: <br><b>“Moxary > Adobe Photoshop Integration > ")
            + link(tr("Install Plugin…"), false) + QStringLiteral("”</b>"));
        add(Step::second, tr("Activate panel from *“Extensions”* menu:"), true,
            makeAccessoryColumn({ makeImage(QStringLiteral("imgPhotoshopMenu"), { 420, 200 }), install }));
        add(Step::third, tr("Select *“Export selected artboards”* from the Moxary panel:"), true,
            makeImage(QStringLiteral("adobe-photoshop-export"), { 458, 295 }));
        break;
    }
    }
}

} // namespace Moxary
