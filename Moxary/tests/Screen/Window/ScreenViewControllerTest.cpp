#include "../Support/SnapshotFixtures.h"

#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Window/ScreenImageDownload.h>
#include <Moxary/Screen/Window/ScreenViewController.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

const char* snapshotJson = R"({"_id":"snap","width":400,"height":300,"url":"https://images.test/snap.png","layers":[
 {"_id":"a","name":"Title","sourceId":"s-a","type":"shape","rect":{"x":20,"y":20,"width":200,"height":100},"opacity":1}]})";

class ScreenViewControllerTest : public ::testing::Test
{
protected:
    std::unique_ptr<ScreenViewController> make()
    {
        ScreenViewController::Services services;
        services.cachedImageFile = [this](const QUrl& url) -> std::optional<QString> {
            if (url != QUrl("https://images.test/snap.png") || !isCached)
                return std::nullopt;
            return cache.filePath("cached");
        };
        services.chooseDownloadFolder = [this](QWidget*) { return chosenFolder; };
        services.loadImage = [this](const QUrl& url, QObject*, std::function<void(const QImage&)>) {
            loadedImages.push_back(url);
            return std::shared_ptr<CancelableTask>();
        };
        return std::make_unique<ScreenViewController>(shown.screen, shown.version, std::move(services));
    }

    ShownSnapshot shown = showOnScreen(decodeSnapshot(snapshotJson), "Sign/In");
    QTemporaryDir cache;
    QTemporaryDir target;
    bool isCached = true;
    std::optional<QString> chosenFolder;
    std::vector<QUrl> loadedImages;
};

TEST_F(ScreenViewControllerTest, ZoomsInStepsWithinTheLimits)
{
    auto controller = make();
    controller->view()->resize(900, 700);
    EXPECT_EQ(loadedImages, std::vector<QUrl> { QUrl("https://images.test/snap.png") });
    EXPECT_DOUBLE_EQ(controller->canvas()->magnification(), 1);
    controller->zoomIn();
    EXPECT_DOUBLE_EQ(controller->canvas()->magnification(), 1.5);
    for (int i = 0; i < 20; ++i)
        controller->zoomOut();
    EXPECT_DOUBLE_EQ(controller->canvas()->magnification(), 0.25);
    EXPECT_FALSE(controller->canZoomOut());
    EXPECT_TRUE(controller->canZoomIn());
}

TEST_F(ScreenViewControllerTest, SavesOnlyTheCachedImageIntoTheChosenFolder)
{
    {
        QFile file(cache.filePath("cached"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("image bytes");
    }
    auto controller = make();
    controller->view();
    const QString saved = QDir(target.path()).filePath(ScreenImageDownload::fileName("Sign/In"));

    // Cancelled, then not cached: nothing is written.
    controller->downloadImage();
    chosenFolder = target.path();
    isCached = false;
    controller->downloadImage();
    EXPECT_TRUE(QDir(target.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    isCached = true;
    controller->downloadImage();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "image bytes");
}

} // namespace
