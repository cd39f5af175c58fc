#include "AssetModelFixture.h"

#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/InspectorAssetExportView.h>
#include <Moxary/Screen/Assets/ScreenAssetsViewController.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <QApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::AssetFixture;
using Kind = Quendle::Barrel::Kind;

namespace {

// The colour a row shows in the 12-point strip left of its preview, where nothing of the row's
// own view is drawn.
QColor stripColour(QTableView& table, int row)
{
    const QImage image = table.viewport()->grab().toImage();
    const QRect rect = table.visualRect(table.model()->index(row, 0));
    return image.pixelColor(rect.left() + 4, rect.center().y());
}

// A colour at 15 % over the ground.
QColor over(const QColor& ground, const QColor& tint)
{
    const auto mix = [](int below, int above) { return qRound(below * 0.85 + above * 0.15); };
    return QColor(mix(ground.red(), tint.red()), mix(ground.green(), tint.green()),
        mix(ground.blue(), tint.blue()));
}

testing::AssertionResult near(const QColor& shown, const QColor& expected)
{
    if (std::abs(shown.red() - expected.red()) <= 2 && std::abs(shown.green() - expected.green()) <= 2
        && std::abs(shown.blue() - expected.blue()) <= 2)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
        << shown.name().toStdString() << " shown, " << expected.name().toStdString() << " expected";
}

// A selected asset row is tinted over its whole width: in the accent colour while the rows have
// the focus, in the grey of an unemphasised selection when they do not; other rows stay plain.
TEST(ScreenAssetsSelection, selectedRowsAreTintedByFocus)
{
    Testing::clearSettings();
    QTemporaryDir cache;
    AssetImageController images { { nullptr, [] { return QUrl("http://127.0.0.1:1/img/"); },
        cache.path() } };
    AssetModel model("p1", Kind::iOS,
        { makeAsset("a", { assetFile("http://127.0.0.1:1/a/a.png", 1, Format::png) }),
            makeAsset("b", { assetFile("http://127.0.0.1:1/a/b.png", 1, Format::png) }) });
    ScreenAssetsViewController tab(model.version);
    tab.setImageController(images);
    tab.view()->resize(320, 480);
    tab.view()->show();
    QApplication::setActiveWindow(tab.view());
    ASSERT_TRUE(QTest::qWaitForWindowActive(tab.view()));
    auto* table = tab.view()->findChild<QTableView*>("assetsTable");
    ASSERT_TRUE(table);

    // Rows: title, png, separator, title, a, b.
    const QColor plain = stripColour(*table, 4);
    table->selectionModel()->select(
        table->model()->index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->setFocus();
    ASSERT_TRUE(table->hasFocus());
    EXPECT_TRUE(near(stripColour(*table, 4), over(plain, Colors::controlAccent().resolve())));
    EXPECT_EQ(stripColour(*table, 5), plain);

    table->clearFocus();
    EXPECT_TRUE(near(stripColour(*table, 4),
        over(plain, Colors::unemphasizedSelectedContentBackgroundColor().resolve())));
    Testing::clearSettings();
}

// A row offers its format control while it is selected, set from the barrel's preferred formats
// when it joins the selection; a row leaving the selection hides it again.
TEST(ScreenAssetsSelection, aRowOffersItsFormatsWhileSelected)
{
    Testing::clearSettings();
    QTemporaryDir cache;
    AssetImageController images { { nullptr, [] { return QUrl("http://127.0.0.1:1/img/"); },
        cache.path() } };
    AssetModel model("p1", Kind::iOS,
        { makeAsset("a",
              { assetFile("http://127.0.0.1:1/a/a.png", 1, Format::png),
                  assetFile("http://127.0.0.1:1/a/a.pdf", 1, Format::pdf) }),
            makeAsset("b", { assetFile("http://127.0.0.1:1/a/b.png", 1, Format::png) }) });
    ScreenAssetsViewController tab(model.version);
    tab.setImageController(images);
    tab.view()->resize(320, 480);
    tab.view()->show();
    auto* table = tab.view()->findChild<QTableView*>("assetsTable");
    // Rows: title, png, pdf, separator, title, a, b.
    ASSERT_TRUE(tab.assetExportView(5));
    EXPECT_EQ(tab.assetExportView(5)->selectedFormat(), std::nullopt);

    table->selectRow(5);
    // Without a stored vector preference a vector file is the pick.
    EXPECT_EQ(tab.assetExportView(5)->selectedFormat(), Format::pdf);
    EXPECT_EQ(tab.assetExportView(6)->selectedFormat(), std::nullopt);

    table->selectRow(6);
    EXPECT_EQ(tab.assetExportView(5)->selectedFormat(), std::nullopt);
    EXPECT_EQ(tab.assetExportView(6)->selectedFormat(), Format::png);
    Testing::clearSettings();
}

} // namespace
