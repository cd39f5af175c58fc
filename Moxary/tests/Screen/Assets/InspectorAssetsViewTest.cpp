/*
 * Drives the inspector's asset view on a real widget tree. It checks which format rows and hints
 * the view builds for a platform and an asset's files. It also checks how editing the name, a
 * stored local rename, Escape and the parent-layer note reach its delegate. A fixture clears
 * settings around each test and wires an image controller to a network client aimed at port 1 on
 * the loopback address, with a temporary cache. The delegate records every call as text, so one
 * list comparison checks both which calls were made and their order.
 */
#include "AssetModelFixture.h"

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/InspectorAssetsView.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/TestApplication.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Layer.h>

#include <QTest>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::AssetFixture;
using Kind = Quendle::Barrel::Kind;

namespace {

// Records each delegate callback as a short string. Only a rename's new name and a parent
// selection's layer name are kept; other arguments are ignored.
struct RecordingAssetsDelegate : InspectorAssetsViewDelegate
{
    QStringList calls;
    void inspectorAssetsViewDownload(InspectorAssetsView&, const std::shared_ptr<Quendle::Asset>&,
        std::optional<Quendle::AssetContent::Format>) override
    {
        calls << "download";
    }
    void inspectorAssetsViewRename(InspectorAssetsView&, const std::shared_ptr<Quendle::Asset>&, const QString& name,
        const std::shared_ptr<Quendle::Barrel>&) override
    {
        calls << "rename " + name;
    }
    void inspectorAssetsViewResetName(
        InspectorAssetsView&, const std::shared_ptr<Quendle::Asset>&, const std::shared_ptr<Quendle::Barrel>&) override
    {
        calls << "reset";
    }
    void inspectorAssetsViewProcess(InspectorAssetsView&, const AssetsExportPanelRules::Contents&,
        const std::shared_ptr<Quendle::Asset>&) override
    {
        calls << "process";
    }
    void inspectorAssetsViewSelectParentLayer(InspectorAssetsView&, const Quendle::Layer& layer) override
    {
        calls << "parent " + QString::fromStdString(layer.name);
    }
};

class InspectorAssetsViewTest : public ::testing::Test
{
protected:
    // Settings are cleared before and after each test so nothing one test stores is seen by the
    // next.
    void SetUp() override { Testing::clearSettings(); }
    void TearDown() override { Testing::clearSettings(); }

    static NetworkClient::Configuration clientConfiguration()
    {
        NetworkClient::Configuration configuration;
        configuration.session = std::make_shared<Testing::FakeSessionContext>();
        // Port 1 on the loopback address, so requests made during a test reach no real server.
        configuration.apiBaseURL = [] { return QUrl("http://127.0.0.1:1/api/"); };
        return configuration;
    }

    // Declared before the client's user, the image controller, because members are built in
    // declaration order and the controller takes the cache's path and the client's address.
    QTemporaryDir cache;
    NetworkClient client { clientConfiguration() };
    AssetImageController images { { &client, [] { return QUrl("http://127.0.0.1:1/img/"); }, cache.path() } };
    RecordingAssetsDelegate delegate;
};

} // namespace

TEST_F(InspectorAssetsViewTest, rowsFollowThePlatformAndTheHintsItsFormats)
{
    // Four png scales plus one jpg on iOS give two rows, png and jpg. The png row drops the 1.5
    // file.
    const auto bitmapAsset = makeAsset("photo",
        { assetFile("https://a/p1.png", 1, Format::png), assetFile("https://a/p2.png", 2, Format::png),
            assetFile("https://a/p3.png", 3, Format::png), assetFile("https://a/p15.png", 1.5, Format::png),
            assetFile("https://a/p1.jpg", 1, Format::jpg) });
    AssetModel model("p1", Kind::iOS, { bitmapAsset });
    InspectorAssetsView view(bitmapAsset, nullptr, model.project, images);
    ASSERT_EQ(view.assetsExportViews().size(), 2u);
    EXPECT_EQ(view.assetsExportViews().at(Format::png)->assetContents().size(), 3u) << "1.5 is no iOS density";
    // An asset with only bitmap formats gets the bitmap hint, and an iOS project keeps the
    // base-kind hint hidden.
    ASSERT_NE(view.bitmapAssetHintView(), nullptr);
    EXPECT_TRUE(view.baseKindHintView()->isHidden());

    const auto vectorAsset = makeAsset("logo", { assetFile("https://a/l.svg", 1, Format::svg),
                                                   assetFile("https://a/l.jpg", 1, Format::jpg) });
    AssetModel vectors("p2", Kind::iOS, { vectorAsset });
    InspectorAssetsView withVectors(vectorAsset, nullptr, vectors.project, images);
    // Having an svg among its files removes the bitmap hint.
    EXPECT_EQ(withVectors.bitmapAssetHintView(), nullptr);

    AssetModel base("p3", Kind::base, { makeAsset("x", { assetFile("https://a/x.png", 1, Format::png) }) });
    InspectorAssetsView baseView(base.screen->latestVersion()->snapshot()->assets()->front(), nullptr, base.project, images);
    // Shown first, since Qt reports a child that was never shown as hidden whatever the view
    // decided.
    baseView.show();
    EXPECT_FALSE(baseView.baseKindHintView()->isHidden());
    // A base project shows the hint instead of any export rows.
    EXPECT_TRUE(baseView.assetsExportViews().empty());
}

TEST_F(InspectorAssetsViewTest, editingTheNameRenamesOrResetsThroughTheDelegate)
{
    const auto asset = makeAsset("Icon", { assetFile("https://a/i.png", 1, Format::png) });
    AssetModel model("p1", Kind::iOS, { asset });
    // A layer decoded from JSON so the parent note has a name to report.
    const auto layer = Quendle::decodeJson<std::shared_ptr<Quendle::Layer>>(
        R"({"_id":"l1","name":"Card","sourceId":"s-l1","type":"shape","opacity":1,"rect":{"x":0,"y":0,"width":10,"height":10}})");
    InspectorAssetsView view(asset, layer, model.project, images);
    view.setDelegate(&delegate);
    view.show();
    EXPECT_EQ(view.nameTextField()->text(), "Icon");
    // isVisibleTo measures visibility relative to the view itself, independent of whether the
    // top-level window is on screen.
    EXPECT_FALSE(view.originalNameTextField()->isVisibleTo(&view));

    // Three commits in turn. A new name renames. An empty name resets and puts the export name
    // back in the field. Typing the export name itself also resets rather than renaming to it.
    view.nameTextField()->setText("icon2");
    view.commitNameEdit();
    view.nameTextField()->setText("");
    view.commitNameEdit();
    EXPECT_EQ(view.nameTextField()->text(), "Icon");
    view.nameTextField()->setText("Icon");
    view.commitNameEdit();
    EXPECT_EQ(delegate.calls, (QStringList { "rename icon2", "reset", "reset" }));

    // A stored local rename shows the name it replaced; Escape puts the export name back.
    BarrelPreferencesController::shared().setAssetNamesByIdentifier(
        { { "Icon", "homeIcon" } }, preferencesBarrel(*model.project));
    view.reloadContent();
    EXPECT_EQ(view.nameTextField()->text(), "homeIcon");
    EXPECT_TRUE(view.originalNameTextField()->isVisibleTo(&view));
    EXPECT_EQ(view.originalNameTextField()->fullText(), "Renamed locally from “Icon”");
    // On Escape the typed text is thrown away and the field shows the stored local name again.
    view.nameTextField()->setText("other");
    QTest::keyClick(view.nameTextField(), Qt::Key_Escape);
    EXPECT_EQ(view.nameTextField()->text(), "homeIcon");

    // The parent layer note selects it.
    delegate.calls.clear();
    ASSERT_NE(view.parentLayerNote(), nullptr);
    // Emitting clicked directly takes the place of a mouse click on the note.
    Q_EMIT view.parentLayerNote()->clicked();
    EXPECT_EQ(delegate.calls, QStringList { "parent Card" });
}
