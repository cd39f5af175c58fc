/*
 * Checks the layout and state changes of NavigatorItemView, SeparatorCell, SpacerCell and
 * WorkflowStatusCell. squareIcon makes an 18 pixel mask icon, and iconColour samples the tinted
 * result, so the tests can see which colour the view applied. Insets and positions are given in
 * points and converted with pt or ptSize before being compared with pixel geometry. Selection is
 * expected to switch the icon tint, the background fill and the grabbed pixels together, and
 * turning it off must restore the resting values exactly.
 */
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/States/BadgeView.h>
#include <Moxary/Views/Tables/FillerCells.h>
#include <Moxary/Views/Tables/NavigatorItemView.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

QIcon squareIcon()
{
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::black);
    QIcon icon(pixmap);
    icon.setIsMask(true); // a template image, as the navigators' icons are
    return icon;
}

QColor iconColour(const NavigatorItemView& view)
{
    // The sample point is the centre of the 18 pixel square, away from any edge.
    return view.iconView()->pixmap().toImage().pixelColor(9, 9);
}

} // namespace

TEST(NavigatorItemView, SelectionSwitchesIconTitleAndBackgroundTogether)
{
    NavigatorItemView view(QStringLiteral("Colors"), squareIcon());
    view.resize(240, 32);
    view.show();
    EXPECT_EQ(view.titleTextField()->fullText(), QStringLiteral("Colors"));
    EXPECT_TRUE(view.badgeView()->isHidden());
    const QColor restIcon = iconColour(view);
    // At rest, the black mask is drawn in the secondary label colour.
    EXPECT_EQ(restIcon.rgb(), Colors::secondaryLabelColor().resolve().rgb());
    // At rest the background box is fully transparent.
    EXPECT_EQ(view.backgroundBox()->fillColor().resolve().alpha(), 0);

    view.setSelected(true);
    EXPECT_EQ(iconColour(view).rgb(), Colors::secondarySelectedLabelColor().resolve().rgb());
    EXPECT_EQ(view.backgroundBox()->fillColor().resolve(), Colors::controlAccent().resolve());
    const QImage selected = view.grab().toImage();
    // Away from the icon and the text, the row shows the accent colour.
    EXPECT_EQ(selected.pixelColor(selected.width() - 4, selected.height() / 2).rgb(),
        Colors::controlAccent().resolve().rgb());

    view.setSelected(false);
    // The resting colour is captured before selecting, so this checks that deselecting restores
    // the tint exactly.
    EXPECT_EQ(iconColour(view).rgb(), restIcon.rgb());
    EXPECT_EQ(view.backgroundBox()->fillColor().resolve().alpha(), 0);
}

TEST(NavigatorItemView, LeftMarginAddsToTheDefaultInset)
{
    NavigatorItemView view(QStringLiteral("Colors"), squareIcon());
    EXPECT_EQ(view.contentInsets(), QMarginsF(12, 0, 18, 0));
    view.setLeftMargin(6);
    // setLeftMargin adds to the default 12 point left inset rather than replacing it: 12 + 6 gives
    // 18. The right inset of 18 is unchanged.
    EXPECT_EQ(view.contentInsets(), QMarginsF(18, 0, 18, 0));
    view.resize(240, 32);
    view.show();
    // The icon starts at the left inset converted to pixels, truncated the same way by int.
    EXPECT_EQ(view.iconView()->geometry().left(), int(pt(18)));
}

TEST(FillerCells, SeparatorKeepsItsInsetsAndSpacerIsEmpty)
{
    SeparatorCell cell(Qt::red, QMarginsF(20, 0, 20, 0));
    cell.resize(200, 1);
    cell.show();
    EXPECT_EQ(cell.objectName(), QStringLiteral("SeparatorCell"));
    const QRect box = cell.separatorView()->geometry();
    EXPECT_EQ(box.left(), int(pt(20)));
    // QRect::right is inclusive, hence the - 1. The gap to the right edge of the cell must match
    // the 20 point inset.
    EXPECT_EQ(cell.width() - box.right() - 1, int(pt(20)));
    EXPECT_EQ(cell.separatorView()->fillColor().resolve(), QColor(Qt::red));
    SpacerCell spacer;
    // A spacer has no child widgets at all.
    EXPECT_TRUE(spacer.children().isEmpty());
    EXPECT_EQ(spacer.objectName(), QStringLiteral("SpacerCell"));
}

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/ColorPicker.h>
#include <Moxary/Views/Controls/ColorPickerButton.h>
#include <Moxary/Views/Tables/WorkflowStatusCell.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <Quendle/WorkflowStatus.h>

#include <QTest>

TEST(WorkflowStatusCell, BuildsItsRowAndLimitsTheName)
{
    auto status = std::make_shared<Quendle::WorkflowStatus>(
        Quendle::Identifier(), std::string("In review"), nullptr);
    WorkflowStatusCell cell(status);
    cell.resize(400, 36);
    cell.show();
    EXPECT_EQ(cell.objectName(), QStringLiteral("WorkflowStatusCell"));
    EXPECT_EQ(cell.nameTextField()->text(), QStringLiteral("In review"));
    EXPECT_FALSE(cell.colorPickerButton()->isEnabled());
    // Sizes and positions are in points, so they are converted before being compared with pixels.
    EXPECT_EQ(cell.colorPickerButton()->size(), ptSize(20, 20));
    EXPECT_EQ(cell.colorPickerButton()->x(), int(pt(8)));
    EXPECT_EQ(cell.colorPicker()->x(), int(pt(7)));
    EXPECT_EQ(cell.colorPicker()->pickerColors().size(), Colors::paletteColors().size());
    EXPECT_TRUE(cell.removeButton()->isHidden());
    EXPECT_EQ(cell.nameTextField()->x(), int(pt(36)));

    // Typing stops at the fallback limit of 20 characters for status names.
    cell.nameTextField()->clear();
    cell.nameTextField()->setFocus();
    QTest::keyClicks(cell.nameTextField(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    // 26 letters are typed and only the first 20 remain.
    EXPECT_EQ(cell.nameTextField()->text(), QStringLiteral("abcdefghijklmnopqrst"));

    EXPECT_TRUE(cell.clickedBackgroundView()->isHidden());
    // The clicked background shows only while clicked is set.
    cell.setClicked(true);
    EXPECT_FALSE(cell.clickedBackgroundView()->isHidden());
    cell.setClicked(false);
    EXPECT_TRUE(cell.clickedBackgroundView()->isHidden());
}
