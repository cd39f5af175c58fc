#include <Moxary/Project/Sections/SectionHeaderView.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Text/ExpandingFocusTextField.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

SectionHeaderContent linked()
{
    SectionHeaderContent content;
    content.identifier = Quendle::Identifier("s1");
    content.name = QStringLiteral("Onboarding");
    content.description = QStringLiteral("Docs at example.com/guide");
    content.numberOfItems = 1;
    content.isBarrelSection = true;
    content.barrelSectionIdentifier = Quendle::Identifier("s1");
    return content;
}

class SectionHeaderDescriptionFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LinkPolicy::setExternalOpener([this](const QUrl& url) { opened.push_back(url); });
        header.resize(700, 110);
        header.show();
        header.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&header));
    }
    void TearDown() override { LinkPolicy::setExternalOpener({}); }

    // The field's own menu (copy, paste) is not what is looked at here; it would wait for a choice.
    ExpandingFocusTextField* field()
    {
        header.descriptionTextField()->setShouldSupportSpellCheckMenu(false);
        return header.descriptionTextField();
    }
    QPoint addressPoint() { return header.descriptionTextField()->clickableRects().value(0).center(); }

    SectionHeaderView header;
    std::vector<QUrl> opened;
};

} // namespace

// A right click on the description of a section the member may edit starts editing it as plain
// text: its address no longer acts as a link, the countdown shows, and ending the edit brings the
// link back. Members who may not edit, and sections outside the tree, keep it as it is.
TEST_F(SectionHeaderDescriptionFormTest, ARightClickEditsTheDescriptionAsPlainText)
{
    const struct {
        const char* name;
        bool isEditable;
        bool isBarrelSection;
        bool edits;
    } cases[] = {
        { "editor", true, true, true },
        { "viewer", false, true, false },
        { "outside the tree", true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SectionHeaderContent content = linked();
        content.isBarrelSection = c.isBarrelSection;
        header.configure(content, { .isEditable = c.isEditable });
        header.setFocus();
        ASSERT_TRUE(field()->isClickable());
        const QPoint address = addressPoint();
        QSignalSpy ended(&header, &SectionHeaderView::descriptionEditingEnded);
        QSignalSpy changed(&header, &SectionHeaderView::descriptionChanged);

        QTest::mouseClick(field(), Qt::RightButton, {}, address);
        EXPECT_EQ(field()->hasFocus(), c.edits);
        EXPECT_EQ(field()->isClickable(), !c.edits);
        EXPECT_EQ(field()->text(), content.description);
        EXPECT_EQ(header.descriptionLengthLabel()->isVisible(), c.edits);
        if (c.edits) {
            EXPECT_EQ(header.descriptionLengthLabel()->text(), QString::number(99 - content.description.size()));
        }
        EXPECT_TRUE(opened.empty());
        if (!c.edits)
            continue;

        // In its edit form a click on the address places the caret and follows nothing.
        QTest::mouseClick(field(), Qt::LeftButton, {}, address);
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(field()->hasFocus());
        EXPECT_EQ(ended.size(), 0);

        QTest::keyClick(field(), Qt::Key_Return);
        EXPECT_FALSE(field()->hasFocus());
        EXPECT_EQ(ended.size(), 1);
        EXPECT_EQ(changed.size(), 0);
        EXPECT_TRUE(field()->isClickable());
        EXPECT_EQ(field()->clickableRanges().size(), 1);
        EXPECT_FALSE(header.descriptionLengthLabel()->isVisible());
    }
}

// A right click while typing keeps what was typed; the edit then ends with the new text, whose
// address is a link again, and Escape after a right click restores the stored text with its link.
TEST_F(SectionHeaderDescriptionFormTest, ARightClickWhileTypingKeepsTheTypedText)
{
    header.configure(linked(), {});
    QSignalSpy changed(&header, &SectionHeaderView::descriptionChanged);
    field()->setFocus(Qt::MouseFocusReason);
    field()->selectAll();
    QTest::keyClicks(field(), QStringLiteral("See www.example.org"));
    QTest::mouseClick(field(), Qt::RightButton, {}, QPoint(8, field()->height() / 2));
    EXPECT_EQ(field()->text(), QStringLiteral("See www.example.org"));
    EXPECT_EQ(header.descriptionLengthLabel()->text(), QString::number(99 - 19));
    QTest::keyClick(field(), Qt::Key_Tab);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(1).toString(), QStringLiteral("See www.example.org"));
    // Shown at once with its link, before the owner hands the header the stored text.
    ASSERT_EQ(field()->clickableRanges().size(), 1);
    EXPECT_EQ(field()->clickableRanges().front().location, 4);
    EXPECT_TRUE(field()->isClickable());

    header.configure(linked());
    QTest::mouseClick(field(), Qt::RightButton, {}, addressPoint());
    ASSERT_FALSE(field()->isClickable());
    QTest::keyClicks(field(), QStringLiteral("!"));
    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_EQ(field()->text(), linked().description);
    EXPECT_TRUE(field()->isClickable());
    EXPECT_EQ(field()->clickableRanges().size(), 1);
    EXPECT_EQ(changed.size(), 1);
}
