/*
 * Tests the inspector's asset rows as standalone widgets: the multi-asset download panel, the
 * separator, the thumbnail and the single-asset export row. Each view reports user actions through
 * a delegate. The recording delegates collect what arrives so it can be compared with what the
 * view shows. Images are written into temporary folders and loaded asynchronously, so checks that
 * depend on a loaded image wait for the imageLoaded signal first.
 */
#include "AssetModelFixture.h"

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/InspectorAssetExportView.h>
#include <Moxary/Screen/Assets/InspectorAssetThumbnailView.h>
#include <Moxary/Screen/Assets/InspectorAssetsExportView.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/Screen/Assets/InspectorSeparatorView.h>
#include <Moxary/Views/Controls/SegmentedControl.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <Moxary/Views/Controls/Button.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::AssetFixture;
using Kind = Quendle::Barrel::Kind;
using Source = AssetImageController::Source;

namespace {

// Saves a solid-colour ARGB image as PNG, so loads can be told apart by size and lightness.
QString writeImage(const QTemporaryDir& folder, const QString& name, QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = folder.filePath(name);
    image.save(path, "PNG");
    return path;
}

// Records only the size of each image handed over, which is enough to see which file arrived.
struct RecordingThumbnailDelegate : InspectorAssetThumbnailViewDelegate
{
    std::vector<QSize> loaded;
    void thumbnailViewDidLoadImage(InspectorAssetThumbnailView&, const QImage& image) override
    {
        loaded.push_back(image.size());
    }
};

struct RecordingExportDelegate : InspectorAssetExportViewDelegate
{
    std::vector<Quendle::AssetContent::Format> picked;
    void inspectorAssetExportViewDidSelect(InspectorAssetExportView&, Quendle::AssetContent::Format format,
        const std::shared_ptr<Quendle::Asset>&) override
    {
        picked.push_back(format);
    }
};

// Keeps the format asked for by each download, and the number of contents in each process request.
struct RecordingPanelDelegate : InspectorAssetsExportViewDelegate
{
    std::vector<std::optional<Quendle::AssetContent::Format>> downloads;
    std::vector<std::size_t> processed;
    void inspectorAssetsExportViewDownload(
        InspectorAssetsExportView&, std::optional<Quendle::AssetContent::Format> format) override
    {
        downloads.push_back(format);
    }
    void inspectorAssetsExportViewProcess(
        InspectorAssetsExportView&, const AssetsExportPanelRules::Contents& contents) override
    {
        processed.push_back(contents.size());
    }
};

} // namespace

TEST(AssetRowViewsTest, theDownloadPanelRetriesFailedFilesAndDownloadsWhatIsCached)
{
    QTemporaryDir cache;
    NetworkClient::Configuration configuration;
    configuration.session = std::make_shared<Testing::FakeSessionContext>();
    configuration.apiBaseURL = [] { return QUrl("http://127.0.0.1:1/api/"); };
    NetworkClient client(configuration);
    AssetImageController images({ &client, [] { return QUrl("http://127.0.0.1:1/img/"); }, cache.path() });

    auto svg1 = assetFile("http://127.0.0.1:1/a/a.svg", 1, Format::svg);
    auto svg2 = assetFile("http://127.0.0.1:1/a/b.svg", 1, Format::svg);
    AssetModel model("p1", Kind::iOS, { makeAsset("a", { svg1 }), makeAsset("b", { svg2 }) });
    // Every file the panel would show (the optimised SVGs included) is stored.
    const auto sources = images.sources({ svg1, svg2 });
    ASSERT_TRUE(sources);
    for (const auto& source : *sources)
        writeFile(images.localPath(source).value(), "<svg/>");
    // With both contents in the error state, the panel shows the retry description with a count of
    // 2.
    svg1->status = Quendle::AssetContent::Status::error;
    svg2->status = Quendle::AssetContent::Status::error;

    InspectorAssetsExportView panel(model.project, true, images);
    RecordingPanelDelegate delegate;
    panel.setDelegate(&delegate);
    panel.resize(300, 42);
    panel.setUnfilteredAssetContents(AssetsExportPanelRules::Contents { svg1, svg2 });
    panel.updateContent();
    EXPECT_EQ(panel.formatTextField()->fullText(), "SVG");
    EXPECT_EQ(panel.countTextField()->fullText(), "2 optimized vector images");
    EXPECT_EQ(panel.descriptionTextField()->text(), "Optimized with 2 errors. Retry");
    EXPECT_TRUE(panel.descriptionTextField()->isClickable());
    // Clicking the description forwards both listed contents to processing.
    panel.descriptionTextFieldClicked();
    EXPECT_EQ(delegate.processed, std::vector<std::size_t> { 2 });

    // Every file is stored: the click goes straight to the delegate and the button stays.
    panel.exportButtonClicked();
    // The download is reported with SVG, the format the panel shows. The panel does not become
    // busy because nothing has to be fetched.
    ASSERT_EQ(delegate.downloads.size(), 1u);
    EXPECT_EQ(delegate.downloads[0], Format::svg);
    EXPECT_FALSE(panel.isBusy());
    EXPECT_FALSE(panel.exportButton()->isHidden());

    // Optimising again: the spinner replaces the button and the errors are no longer offered.
    svg1->status = Quendle::AssetContent::Status::processing;
    // One content in processing is enough to make the panel busy and withdraw the retry offer.
    panel.updateContent();
    EXPECT_TRUE(panel.isBusy());
    EXPECT_TRUE(panel.exportButton()->isHidden());
    EXPECT_EQ(panel.descriptionTextField()->text(), "Optimizing now…");
    EXPECT_FALSE(panel.descriptionTextField()->isClickable());
}

TEST(AssetRowViewsTest, theSeparatorsLineSitsSixPointsAboveTheBottom)
{
    // At width 200 the line runs from x 12 to 188 (176 wide) at y 12, one point high, leaving 6
    // points below it within the height of 19.
    InspectorSeparatorView spaced(6, true, Colors::separatorColor(), 12);
    EXPECT_EQ(spaced.sizeHint().height(), 19);
    spaced.resize(200, 19);
    EXPECT_EQ(spaced.lineRect(), QRectF(12, 12, 176, 1));
    // With false, the view still takes a height of 13 but draws no line.
    InspectorSeparatorView hidden(0, false, Colors::separatorColor(), 12);
    EXPECT_EQ(hidden.sizeHint().height(), 13);
    hidden.resize(200, 13);
    EXPECT_TRUE(hidden.lineRect().isEmpty());
}

TEST(AssetRowViewsTest, theThumbnailShowsOnlyTheLatestAddressesImage)
{
    QTemporaryDir folder;
    // The tall image differs in size from small, so a late load of it would be noticed.
    const QString tall = writeImage(folder, "tall.png", { 20, 300 }, Qt::blue);
    const QString small = writeImage(folder, "small.png", { 30, 20 }, Qt::white);
    const QString broken = folder.filePath("broken.png");
    // An empty file is created, which is not a readable PNG.
    QFile(broken).open(QIODevice::WriteOnly);

    InspectorAssetThumbnailView thumbnail;
    RecordingThumbnailDelegate delegate;
    thumbnail.setDelegate(&delegate);
    // With no URL set, the thumbnail takes a default height of 60.
    EXPECT_EQ(thumbnail.sizeHint().height(), 60);
    // Before the image arrives the height comes from the file's stored size.
    thumbnail.setURL(QUrl::fromLocalFile(tall));
    EXPECT_EQ(thumbnail.sizeHint().height(), 134);
    // A newer address supersedes a load in flight: only its image may arrive.
    thumbnail.setURL(QUrl::fromLocalFile(small));
    // The spy is attached after both setURL calls. waitUntil and then drainEvents give any late
    // result for tall a chance to arrive before the checks.
    QSignalSpy loaded(&thumbnail, &InspectorAssetThumbnailView::imageLoaded);
    ASSERT_TRUE(Testing::waitUntil([&] { return loaded.count() > 0; }));
    Testing::drainEvents();
    EXPECT_EQ(thumbnail.image().size(), QSize(30, 20));
    // Only the small image reached the delegate, so the superseded tall load was dropped.
    EXPECT_EQ(delegate.loaded, std::vector<QSize> { QSize(30, 20) });
    EXPECT_TRUE(thumbnail.isLight());
    // 32 is the 20-pixel image plus 6 points above and below, matching drawingRect's y of 6.
    EXPECT_EQ(thumbnail.sizeHint().height(), 32);
    thumbnail.resize(300, 32);
    // At width 300, the 30×20 image keeps its size and starts at x 12.
    EXPECT_EQ(thumbnail.drawingRect(), QRectF(12, 6, 30, 20)) << "never enlarged, left-aligned";

    // An unreadable file leaves the image on screen.
    thumbnail.setURL(QUrl::fromLocalFile(broken));
    Testing::drainEvents();
    // The thread pool is drained between event passes, so the load of the broken file has finished
    // and been delivered before the check.
    QThreadPool::globalInstance()->waitForDone();
    Testing::drainEvents();
    EXPECT_EQ(thumbnail.image().size(), QSize(30, 20));
    // Clearing the URL also clears the image and restores the default height.
    thumbnail.setURL(std::nullopt);
    EXPECT_TRUE(thumbnail.image().isNull());
    EXPECT_EQ(thumbnail.sizeHint().height(), 60);
}

TEST(AssetRowViewsTest, theExportRowOffersTheAssetsFormatsAndReportsOnlyTheUsersPick)
{
    QTemporaryDir cache;
    NetworkClient::Configuration configuration;
    configuration.session = std::make_shared<Testing::FakeSessionContext>();
    configuration.apiBaseURL = [] { return QUrl("http://127.0.0.1:1/api/"); };
    NetworkClient client(configuration);
    AssetImageController images({ &client, [] { return QUrl("http://127.0.0.1:1/img/"); }, cache.path() });

    auto png1 = assetFile("http://127.0.0.1:1/a/a.png", 1, Format::png);
    auto png2 = assetFile("http://127.0.0.1:1/a/a@2x.png", 2, Format::png);
    auto pdf = assetFile("http://127.0.0.1:1/a/a.pdf", 1, Format::pdf);
    auto svg = assetFile("http://127.0.0.1:1/a/a.svg", 1, Format::svg);
    const auto asset = makeAsset("icon", { png1, png2, pdf, svg });
    AssetModel model("p1", Kind::iOS, { asset });
    // At density 2 the row should display the @2x PNG.
    model.project->densityScale = 2;
    // The stored preview: 96 × 48 pixels at density 2.
    QImage stored(96, 48, QImage::Format_ARGB32);
    stored.fill(Qt::black);
    // The image is stored where the controller looks for png2, so the row loads it from the cache
    // without a request.
    const QString path = images.localPath({ Source::Kind::original, QUrl(QString::fromStdString(*png2->url)), "p1" }).value();
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(stored.save(path, "PNG"));

    InspectorAssetExportView row(images);
    RecordingExportDelegate delegate;
    row.setDelegate(&delegate);
    row.resize(320, 54);
    QSignalSpy loaded(&row, &InspectorAssetExportView::imageLoaded);
    row.configure(asset, model.project);
    EXPECT_EQ(row.nameTextField()->fullText(), "icon");
    EXPECT_EQ(row.displayedAssetContent(), png2);
    ASSERT_TRUE(Testing::waitUntil([&] { return loaded.count() > 0; }));
    // 96 × 48 pixels divided by density 2 gives 48pt × 24pt. The black fill makes the row not
    // light.
    EXPECT_EQ(row.sizeTextField()->fullText(), "48pt × 24pt");
    EXPECT_FALSE(row.isLight());

    // The two PNGs share one format, so PNG, PDF and SVG make three segments. PDF comes
    // preselected, and that choice is not reported to the delegate.
    row.updateSegmentedControl(true, std::nullopt, std::nullopt);
    ASSERT_TRUE(row.formats());
    EXPECT_EQ(row.formats()->size(), 3u);
    EXPECT_EQ(row.selectedFormat(), Format::pdf);
    EXPECT_TRUE(delegate.picked.empty()) << "choosing from the preferences reports nothing";
    // Clicking the third segment is a user pick and reaches the delegate as SVG.
    row.segmentedControl()->buttons().at(2)->click();
    ASSERT_FALSE(delegate.picked.empty());
    EXPECT_EQ(delegate.picked.back(), Format::svg);

    // A kindless barrel: no segments, no preview, the name still shows.
    model.project->kind = std::nullopt;
    // Reconfiguring after the kind is cleared drops the displayed content and the formats. The
    // name stays, and the size shows "…".
    row.configure(asset, model.project);
    row.updateSegmentedControl(true, std::nullopt, std::nullopt);
    EXPECT_EQ(row.displayedAssetContent(), nullptr);
    EXPECT_TRUE(row.formats()->empty());
    EXPECT_EQ(row.nameTextField()->fullText(), "icon");
    EXPECT_EQ(row.sizeTextField()->fullText(), "…");
}
