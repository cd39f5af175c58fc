/*
 * Runs the download panel of one format. updateContent filters the unfiltered contents with the
 * panel rules and the barrel's asset options, then sets the badge and the count. It also switches
 * between the download button and the spinner and refreshes the description line. The constructor
 * re-runs it on each change of the barrel's asset options or density scales and on each finished
 * image download. The description prefers a size saving measured from the store's cached files and
 * falls back to one set from outside. Clicking the button fetches missing files and hands the
 * download to the delegate; clicking an error line hands it the failed contents.
 */
#include "InspectorAssetsExportView.h"

#include "AssetImageController.h"

#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/ProgressIndicator.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Quendle/Barrel.h>

#include <QFileInfo>
#include <QPointer>

namespace Moxary {

namespace {

using Source = AssetImageController::Source;
using Status = Quendle::AssetContent::Status;
using Format = Quendle::AssetContent::Format;

constexpr int margin = 12;

// Size of the source's cached file, or null when there is no cached path, the file is missing, or
// the file is empty.
std::optional<qint64> cachedFileSize(const AssetImageController& images, const Source& source)
{
    const auto path = images.cachedFilePath(source);
    if (!path)
        return std::nullopt;
    const QFileInfo info(*path);
    if (!info.exists() || info.size() <= 0)
        return std::nullopt;
    return info.size();
}

} // namespace

InspectorAssetsExportView::InspectorAssetsExportView(std::shared_ptr<Quendle::Barrel> barrel,
    bool isScaleDescriptionPrioritized, AssetImageController& images, QWidget* parent)
    : QWidget(parent)
    , m_barrel(std::move(barrel))
    , m_isScaleDescriptionPrioritized(isScaleDescriptionPrioritized)
    , m_images(images)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The badge box holds the format label, which layoutParts sizes to fill the box exactly.
    m_badge = makeBox<Box>({ ColorRef(QColor(253, 189, 57)), {}, false, 0, 2 }, this);
    m_formatTextField = makeLabel(systemFont(12, QFont::Bold), Colors::selectedLabelColor(), m_badge);
    m_formatTextField->setAlignment(Qt::AlignCenter);
    m_countTextField = makeLabel(systemFont(13), Colors::labelColor(), this);
    m_descriptionTextField = new ClickTextField(QString(), this);
    m_descriptionTextField->setFont(systemFont(12));
    m_descriptionTextField->setTextColor(Colors::secondaryLabelColor());
    // Starts hidden and not clickable; updateDescription makes it clickable only for error lines.
    m_descriptionTextField->setClickable(false);
    m_descriptionTextField->hide();
    connect(m_descriptionTextField, &ClickTextField::clicked, this,
        &InspectorAssetsExportView::descriptionTextFieldClicked);
    m_exportButton = new Button(Button::BackgroundStyle::none(), Button::TitleStyle::standard(),
        Button::ImageStyle::secondary(), Qt::PointingHandCursor, this);
    m_exportButton->setObjectName(QStringLiteral("assetsDownloadButton"));
    m_exportButton->setImage(QStringLiteral("icDownload"), QSizeF(16, 16));
    connect(m_exportButton, &Button::clicked, this, &InspectorAssetsExportView::exportButtonClicked);
    m_progressIndicator = new ProgressIndicator(Colors::secondaryLabelColor(), this);
    m_progressIndicator->hide();

    // The observer callbacks hold a guarded pointer and do nothing once the view is gone.
    const QPointer<InspectorAssetsExportView> self(this);
    const auto update = [self](const Notification&) {
        if (self)
            self->updateContent();
    };
    m_observers = std::make_unique<NotificationObserverCollection>(NotificationCenter::defaultCenter());
    // Preference changes are observed only for this panel's barrel.
    m_observers->addObservers(
        { QString::fromLatin1(BarrelPreferencesController::assetOptionsDidChangeNotification),
            QString::fromLatin1(BarrelPreferencesController::bitmapDensityScalesDidChangeNotification) },
        m_barrel.get(), this, update);
    // Download completions are observed with no sender given, unlike the preference observers
    // above.
    m_observers->addObservers(
        { QString::fromLatin1(AssetImageController::downloadDidFinishNotification) }, nullptr, this, update);
}

InspectorAssetsExportView::~InspectorAssetsExportView() = default;

bool InspectorAssetsExportView::isBusy() const
{
    return m_progressIndicator->isAnimating();
}

void InspectorAssetsExportView::setBusy(bool busy)
{
    // Animation is started or stopped only on a change of state; after this call the spinner and
    // the download button are never visible together.
    if (busy && !m_progressIndicator->isAnimating())
        m_progressIndicator->startAnimation();
    else if (!busy && m_progressIndicator->isAnimating())
        m_progressIndicator->stopAnimation();
    m_progressIndicator->setVisible(busy);
    m_exportButton->setVisible(!busy);
}

bool InspectorAssetsExportView::hasAllFiles() const
{
    // Stored files stay stored, so contents found complete once need no second look at the disk
    // on the store's next announcement.
    if (m_completeContents && *m_completeContents == m_contents)
        return true;
    // Null sources count as incomplete. Each source needs a file name and a non-empty local file,
    // and an empty source list counts as complete.
    const auto sources = m_images.sources(m_contents);
    if (!sources)
        return false;
    const bool complete = std::all_of(sources->begin(), sources->end(), [&](const Source& source) {
        const auto path = m_images.localPath(source);
        return m_images.fileName(source) && path && AssetImageController::isNonEmptyFile(*path);
    });
    // Remembering the contents here is why the cache field is mutable in a const method.
    if (complete)
        m_completeContents = m_contents;
    return complete;
}

void InspectorAssetsExportView::updateContent()
{
    if (!m_unfilteredContents || !m_barrel)
        return;
    using namespace AssetsExportPanelRules;
    // The panel's format is that of the first unfiltered content; an empty list or a null first
    // entry leaves it null.
    m_format = m_unfilteredContents->empty() || !m_unfilteredContents->front()
        ? std::nullopt
        : m_unfilteredContents->front()->format;
    const AssetOptions options = BarrelPreferencesController::shared().assetOptions(preferencesBarrel(*m_barrel));
    const bool optimized = containsOptimizedContent(*m_unfilteredContents, m_format);
    // Whether optimised content exists is read from the unfiltered list, before the options filter
    // is applied.
    m_contents = filteredContents(*m_unfilteredContents, m_format, options);

    const bool processing = std::any_of(m_contents.begin(), m_contents.end(), [](const auto& content) {
        return content->status == Status::queued || content->status == Status::processing;
    });
    // Queued or processing contents show the spinner. Otherwise the spinner goes away only once
    // every file is stored, so a download started by exportButtonClicked keeps it up until a later
    // update finds all files.
    if (processing)
        setBusy(true);
    else if (hasAllFiles())
        setBusy(false);

    // The badge is 38 wide (see layoutParts); webp gets a 10-point font instead of 12.
    m_formatTextField->setFont(systemFont(m_format == Format::webp ? 10 : 12, QFont::Bold));
    m_formatTextField->setPlainText(formatName(m_format));
    const QList<double> scales
        = BarrelPreferencesController::shared().bitmapDensityScales(preferencesBarrel(*m_barrel));
    m_countTextField->setPlainText(countLine(m_contents, m_format, optimized, options, scales));
    updateDescription();
}

std::optional<QString> InspectorAssetsExportView::ownComparisonRateDescription() const
{
    if (!m_unfilteredContents || !m_barrel || !m_format)
        return std::nullopt;
    const AssetOptions options = BarrelPreferencesController::shared().assetOptions(preferencesBarrel(*m_barrel));
    // Only PNG, JPG and SVG map to an optimisation option. Any other format yields 0 and no
    // description, as does an option that is turned off in the barrel's asset options.
    const auto option = *m_format == Format::png ? AssetOptions::optimizedPNG
        : *m_format == Format::jpg              ? AssetOptions::optimizedJPG
        : *m_format == Format::svg              ? AssetOptions::optimizedSVG
                                                : 0;
    if (option == 0 || !options.contains(option))
        return std::nullopt;
    const QString barrel = QString::fromStdString(m_barrel->identifier.rawValue);
    std::vector<std::pair<qint64, qint64>> sizes;
    // For SVG every content of the format is compared, for other formats only optimised ones; a
    // null content is skipped.
    for (const auto& content : *m_unfilteredContents) {
        if (!content || content->format != m_format || (*m_format != Format::svg && !content->isOptimized))
            continue;
        Source original;
        Source optimizedSource;
        // SVG compares two kinds of source for the same URL. Other formats compare two original
        // files: the one at originalURL and the optimised one at url.
        if (*m_format == Format::svg) {
            if (!content->url)
                return std::nullopt;
            const QUrl url(QString::fromStdString(*content->url));
            original = { Source::Kind::original, url, barrel };
            optimizedSource = { Source::Kind::optimizedSVG, url, barrel };
        } else {
            if (!content->url || !content->originalURL)
                return std::nullopt;
            original = { Source::Kind::original, QUrl(QString::fromStdString(*content->originalURL)), barrel };
            optimizedSource = { Source::Kind::original, QUrl(QString::fromStdString(*content->url)), barrel };
        }
        const auto originalSize = cachedFileSize(m_images, original);
        const auto optimizedSize = cachedFileSize(m_images, optimizedSource);
        // One missing size discards the whole description, so updateDescription falls back to the
        // external text.
        if (!originalSize || !optimizedSize)
            return std::nullopt;
        sizes.emplace_back(*originalSize, *optimizedSize);
    }
    // If no content matched, an empty list goes to the rule.
    return AssetsExportPanelRules::comparisonRateDescription(sizes);
}

void InspectorAssetsExportView::updateDescription()
{
    using namespace AssetsExportPanelRules;
    // Reset first so that only the errors case leaves the line clickable.
    m_descriptionTextField->setClickable(false);
    auto size = ownComparisonRateDescription();
    // The panel's own measurement wins over the text set from outside.
    if (!size)
        size = m_externalComparison;
    const auto kind = m_barrel ? m_barrel->kind : std::nullopt;
    const auto scales = scaleDescription(m_contents, m_format, kind);
    const Description line = description(m_contents, m_format, size, scales, m_isScaleDescriptionPrioritized);
    switch (line.kind) {
    case Description::Kind::hidden:
        m_descriptionTextField->hide();
        break;
    case Description::Kind::errors:
        m_descriptionTextField->setTextColor(ColorRef(QColor(238, 103, 35)));
        m_descriptionTextField->setClickable(true);
        m_descriptionTextField->setText(line.text);
        m_descriptionTextField->show();
        break;
    case Description::Kind::optimizing:
    case Description::Kind::text:
        m_descriptionTextField->setTextColor(Colors::secondaryLabelColor());
        m_descriptionTextField->setText(line.text);
        m_descriptionTextField->show();
        if (line.kind == Description::Kind::text) {
            // The other half of the information goes into the tool tip.
            const auto other = m_isScaleDescriptionPrioritized ? size : scales;
            // With the scales prioritised the size saving is the other half, otherwise the scales.
            // The tool tip repeats the line and adds the other half after "; ", and it is cleared
            // when the other half is missing or equals the line.
            m_descriptionTextField->setToolTip(other && *other != line.text ? line.text + QStringLiteral("; ") + *other : QString());
        }
        break;
    }
    // Layout follows because showing or hiding the line moves the count label.
    layoutParts();
}

void InspectorAssetsExportView::exportButtonClicked()
{
    // Nothing happens without contents or without a format on the first content.
    if (m_contents.empty() || !m_contents.front()->format)
        return;
    // Missing sources or missing files show the spinner, and a download starts only when sources
    // can be built. The delegate is notified in every case that gets past the first check, whether
    // or not files are still missing.
    if (!m_images.sources(m_contents) || !hasAllFiles()) {
        setBusy(true);
        if (m_images.sources(m_contents))
            m_images.downloadImages(m_contents, this);
    }
    if (m_delegate)
        m_delegate->inspectorAssetsExportViewDownload(*this, m_contents.front()->format);
}

void InspectorAssetsExportView::descriptionTextFieldClicked()
{
    AssetsExportPanelRules::Contents failed;
    for (const auto& content : m_contents) {
        // Only contents in the error state are passed on; an empty result calls nothing.
        if (content->status == Status::error)
            failed.push_back(content);
    }
    if (!failed.empty() && m_delegate)
        m_delegate->inspectorAssetsExportViewProcess(*this, failed);
}

void InspectorAssetsExportView::resizeEvent(QResizeEvent*)
{
    layoutParts();
}

void InspectorAssetsExportView::layoutParts()
{
    // Badge: 38 × 24 at x = 12, centred vertically; in a 42-high panel its y is (42 − 24) / 2 = 9.
    m_badge->setGeometry(margin, (height() - 24) / 2, 38, 24);
    m_formatTextField->setGeometry(0, 0, 38, 24);
    const QSize button = m_exportButton->sizeHint();
    // The button keeps its hint size, sits 8 from the right edge and is centred vertically. The
    // spinner is centred on the button's centre, so one replaces the other in the same place.
    m_exportButton->setGeometry(width() - 8 - button.width(), (height() - button.height()) / 2, button.width(),
        button.height());
    const QSize spinner = m_progressIndicator->sizeHint();
    m_progressIndicator->setGeometry(m_exportButton->geometry().center().x() - spinner.width() / 2,
        (height() - spinner.height()) / 2, spinner.width(), spinner.height());
    // Text starts after the badge and both margins, at 12 + 38 + 12 = 62, and ends 4 before the
    // button; the width clamps at 0 in a narrow panel.
    const int left = margin + 38 + margin;
    const int textWidth = std::max(0, m_exportButton->x() - 4 - left);
    const int countHeight = m_countTextField->sizeHint().height();
    // Without a description the count is centred vertically; with one, the count sits at y = 6 and
    // the description directly under it.
    if (m_descriptionTextField->isHidden()) {
        m_countTextField->setGeometry(left, (height() - countHeight) / 2, textWidth, countHeight);
    } else {
        m_countTextField->setGeometry(left, 6, textWidth, countHeight);
        m_descriptionTextField->setGeometry(left, 6 + countHeight, textWidth, m_descriptionTextField->sizeHint().height());
    }
}

} // namespace Moxary
