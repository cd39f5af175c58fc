/*
 * Checks the colour tag picker: a row of seven swatch controls, at most one of them marked by
 * matching the tag's colour, and a didSelect callback fired on each click. Colours are given as
 * 0–255 channels and matched after rounding, so fractional values can still land on a swatch.
 */
#include <Moxary/Dashboard/Common/ColorTagView.h>

#include <Quendle/Color.h>

#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

std::vector<bool> selection(const ColorTagView& view)
{
    std::vector<bool> selected;
    for (const ColorTagControl* control : view.controls())
        selected.push_back(control->isSelected());
    return selected;
}

// Builds an opaque tag colour from 0–255 channels.
Quendle::Color tagColor(double red, double green, double blue)
{
    return Quendle::Color(Quendle::Identifier("c"), std::nullopt, std::nullopt, red, green, blue, 1);
}

} // namespace

TEST(ColorTagView, MarksTheTagsColour)
{
    struct Case
    {
        const char* label;
        std::optional<Quendle::Color> color;
        int selected; // -1: none
    };
    // Index 3 is the swatch for (238, 103, 35); (64.6, 155.2, 249) rounds to (65, 155, 249) and is
    // expected on index 5; (1, 2, 3) matches none.
    const Case cases[] = {
        { "no colour", std::nullopt, -1 },
        { "peach", tagColor(238, 103, 35), 3 },
        { "fractions round to the swatch", tagColor(64.6, 155.2, 249), 5 },
        { "a colour of no swatch", tagColor(1, 2, 3), -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ColorTagView view(c.color ? &*c.color : nullptr);
        // All seven start unselected; the expected index, if any, is then set.
        std::vector<bool> expected(7, false);
        if (c.selected >= 0)
            expected[std::size_t(c.selected)] = true;
        EXPECT_EQ(selection(view), expected);
    }
}

TEST(ColorTagView, ReportsTheClickedColourAndClearsTheOthers)
{
    const Quendle::Color yellow = tagColor(254, 207, 51);
    ColorTagView view(&yellow);
    std::vector<QColor> reported;
    view.didSelect = [&](const QColor& color) { reported.push_back(color); };
    view.show();
    // Clicking swatch 4 selects it and leaves every other swatch cleared.
    QTest::mouseClick(view.controls()[4], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(selection(view), (std::vector<bool> { false, false, false, false, true, false, false }));
    // The selected one flips off yet still reports its colour.
    QTest::mouseClick(view.controls()[4], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(view.controls()[4]->isSelected());
    ASSERT_EQ(reported.size(), 2u);
    // The reported colour is swatch 4's own, not the tag's yellow.
    EXPECT_EQ(reported[0], QColor(200, 207, 45));
    EXPECT_EQ(reported[1], QColor(200, 207, 45));
    // Laid out in one row inside its fixed size.
    EXPECT_EQ(view.size(), QSize(200, 30));
    // Swatches are 20 square, start at (10, 5) and step 26 across, so the seventh sits at x 166.
    EXPECT_EQ(view.controls()[0]->geometry(), QRect(10, 5, 20, 20));
    EXPECT_EQ(view.controls()[6]->x(), 10 + 6 * 26);
    // Saves an image only when the MOXARY_GRAB_FOLDER environment variable names a folder.
    if (const char* folder = std::getenv("MOXARY_GRAB_FOLDER"))
        view.grab().save(QString::fromLocal8Bit(folder) + "/color-tag-view.png");
}
