#include "AssetModelFixture.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/InspectorAssetExportView.h>
#include <Moxary/Screen/Assets/ScreenAssetsViewController.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <QDirIterator>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::AssetFixture;
using Source = AssetImageController::Source;

namespace {

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// A dragged row carries the files of its row's format alone; a later drag in another format leaves
// nothing of the earlier one, and the drag names the application's own type beside the folder's
// address.
TEST(ScreenAssetsDrag, aDragCarriesOneFormatAndNothingOfAnEarlierDrag)
{
    Testing::clearSettings();
    QTemporaryDir cache;
    AssetImageController images { { nullptr, [] { return QUrl("http://127.0.0.1:1/img/"); },
        cache.path() } };
    const std::vector<std::shared_ptr<Quendle::AssetContent>> files {
        assetFile("http://127.0.0.1:1/a/icon.png", 1, Format::png),
        assetFile("http://127.0.0.1:1/a/icon@2x.png", 2, Format::png),
        assetFile("http://127.0.0.1:1/a/icon.svg", 1, Format::svg),
    };
    AssetModel model("p1", Quendle::Barrel::Kind::iOS, { makeAsset("icon", files) });
    for (const auto& content : files)
        writeFile(images
                      .localPath({ Source::Kind::original,
                          QUrl(QString::fromStdString(*content->url)), "p1" })
                      .value(),
            "bytes");
    ScreenAssetsViewController tab(model.version);
    tab.setImageController(images);
    tab.view()->resize(320, 480);
    // Rows: title, png, svg, separator, title, icon.
    constexpr int iconRow = 5;

    std::unique_ptr<QMimeData> first(tab.dragData(iconRow));
    ASSERT_TRUE(first);
    const QString folder = first->urls().front().toLocalFile();
    // Without jpg or pdf among its files, the asset's default is its vector file.
    EXPECT_EQ(filesUnder(folder), QStringList { "icon.svg" });
    const QString ownType = ApplicationIdentity::bundleIdentifier() + ".inspector.asset";
    ASSERT_TRUE(first->hasFormat(ownType));
    EXPECT_EQ(QUrl::fromEncoded(first->data(ownType)), first->urls().front());

    // The row's control now shows png (as it does for a png kept as the vector preference).
    ASSERT_TRUE(tab.assetExportView(iconRow));
    tab.assetExportView(iconRow)->updateSegmentedControl(true, std::nullopt, Format::png);
    ASSERT_EQ(tab.assetExportView(iconRow)->selectedFormat(), Format::png);
    std::unique_ptr<QMimeData> second(tab.dragData(iconRow));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->urls().front().toLocalFile(), folder);
    EXPECT_EQ(filesUnder(folder), (QStringList { "icon.png", "icon@2x.png" }));
    Testing::clearSettings();
}

} // namespace
