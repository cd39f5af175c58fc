/*
 * Tests ScreenVariantCell, a row holding one variant name whose actions go out through Handlers
 * callbacks. row gives the cell's index, and rename, remove, editNext and returnFocusToList report
 * what the user did. The fixture answers row 2 and records every call, so each test types, presses
 * keys or clicks, then checks the recorded requests.
 */
#include <Moxary/Screen/Information/ScreenVariantCell.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <gtest/gtest.h>

#include <QMimeData>
#include <QTest>

using namespace Moxary;

namespace {

class ScreenVariantCellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cell.setVariantName("Light");
        ScreenVariantCell::Handlers handlers;
        // A fixed row of 2 makes every rename and removal carry index 2.
        handlers.row = [](const ScreenVariantCell&) { return 2; };
        handlers.rename = [this](int row, const QString& name) { renames.emplace_back(row, name); };
        handlers.remove = [this](int row) { removals.push_back(row); };
        handlers.editNext = [this](const ScreenVariantCell&) { ++nextEdits; };
        handlers.returnFocusToList = [this] { ++focusReturns; };
        cell.setHandlers(handlers);
    }

    // Sets the field's text, then ends the edit so the cell decides whether to ask for a rename.
    void type(const QString& text)
    {
        cell.nameTextField()->setText(text);
        cell.endEditing();
    }

    ScreenVariantCell cell;
    std::vector<std::pair<int, QString>> renames;
    std::vector<int> removals;
    int nextEdits = 0;
    int focusReturns = 0;
};

TEST_F(ScreenVariantCellTest, OnlyAChangedNameIsAskedForAsTyped)
{
    struct Case
    {
        const char* typed;
        const char* shown;
        bool renames;
    };
    // Blank input brings back "Light" with no request. " Light " equals the name once trimmed, so
    // there is no request either. "Dim " differs and is sent as typed, trailing space kept.
    for (const Case& c : { Case { "   ", "Light", false }, Case { " Light ", "Light", false },
             Case { "Dim ", "Dim ", true } }) {
        renames.clear();
        type(QString::fromUtf8(c.typed));
        EXPECT_EQ(cell.nameTextField()->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(renames.size(), c.renames ? 1u : 0u) << c.typed;
    }
    EXPECT_EQ(renames.front(), std::make_pair(2, QStringLiteral("Dim ")));
    // Return and the focus leaving end the same edit: one request.
    cell.endEditing();
    EXPECT_EQ(renames.size(), 1u);
}

TEST_F(ScreenVariantCellTest, EscapeRestoresAndTabMovesOn)
{
    cell.nameTextField()->setText("Dar");
    // Escape puts back the last name and returns focus to the list.
    QTest::keyClick(cell.nameTextField(), Qt::Key_Escape);
    EXPECT_EQ(cell.nameTextField()->text(), "Light");
    EXPECT_EQ(focusReturns, 1);
    QTest::keyClick(cell.nameTextField(), Qt::Key_Tab);
    EXPECT_EQ(nextEdits, 1);
    EXPECT_TRUE(renames.empty());

    QTest::mouseClick(cell.removeButton(), Qt::LeftButton);
    EXPECT_EQ(removals, std::vector<int> { 2 });

    std::unique_ptr<QMimeData> data(cell.dragData());
    // The drag data carries the variant type with an empty payload.
    EXPECT_TRUE(data->hasFormat(ScreenVariantCell::pasteboardType()));
    EXPECT_TRUE(ScreenVariantCell::pasteboardType().endsWith(".screen.variant"));
    EXPECT_TRUE(data->data(ScreenVariantCell::pasteboardType()).isEmpty());
}

// Without handlers, remove and the end of an edit have nothing to call; the typed text stays in
// the field.
TEST(ScreenVariantCellAloneTest, WithoutAListNothingIsAsked)
{
    ScreenVariantCell cell;
    cell.setVariantName("Light");
    QTest::mouseClick(cell.removeButton(), Qt::LeftButton);
    cell.nameTextField()->setText("Dim");
    cell.endEditing();
    EXPECT_EQ(cell.nameTextField()->text(), "Dim");
}

} // namespace
