#include <Moxary/Screen/Inspector/InspectorDescriptionView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Text/LinkPolicy.h>
#include <Moxary/Views/Text/TextView.h>

#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

class InspectorDescriptionViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LinkPolicy::setExternalOpener([this](const QUrl& url) { opened.append(url); });
        window.resize(300, 200);
        view = new InspectorDescriptionView(QStringLiteral("  Keep the CTA  "), true, 200,
            InspectorDescriptionView::Style::normal, &window);
        view->setGeometry(0, 0, 300, 120);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { LinkPolicy::setExternalOpener({}); }

    void edit()
    {
        view->textView()->setFocus();
        ASSERT_TRUE(view->isEditing());
    }

    QWidget window;
    InspectorDescriptionView* view = nullptr;
    QList<QUrl> opened;
};

} // namespace

TEST_F(InspectorDescriptionViewTest, escapeRestoresTheStoredTextAndSendsNothing)
{
    QSignalSpy changes(view, &InspectorDescriptionView::descriptionChanged);
    edit();
    view->textView()->setPlainText(QStringLiteral("Something else"));
    QTest::keyClick(view->textView(), Qt::Key_Escape);
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(changes.count(), 0) << "not even the trimmed form of the stored text";
    EXPECT_EQ(view->textView()->toPlainText(), QStringLiteral("  Keep the CTA  "));
}

TEST_F(InspectorDescriptionViewTest, endingAnEditSendsTheTrimmedTextOnlyWhenItChanged)
{
    QSignalSpy changes(view, &InspectorDescriptionView::descriptionChanged);
    edit();
    EXPECT_TRUE(view->submitButton()->isVisible());
    EXPECT_EQ(view->letterCountLabel()->fullText(), QStringLiteral("184"));
    view->textView()->setPlainText(QStringLiteral("\n New text \n"));
    QTest::keyClick(view->textView(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(view->isEditing());
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("New text"));
    EXPECT_FALSE(view->submitButton()->isVisible());

    view->configure(QStringLiteral("Same"), true);
    edit();
    QTest::mouseClick(view->submitButton(), Qt::LeftButton);
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(changes.count(), 1) << "ending without a change sends nothing";
}

TEST_F(InspectorDescriptionViewTest, aClickOnALinkOpensItWithoutEditing)
{
    view->configure(QStringLiteral("See https://example.com/spec for details"), true);
    const auto block = view->textView()->document()->firstBlock();
    const QRectF lineRect = block.layout()->lineAt(0).rect();
    // Somewhere inside "https://example.com/spec".
    const qreal x = block.layout()->lineAt(0).cursorToX(12);
    const QPoint point(int(x), int(lineRect.center().y()));
    QTest::mouseClick(view->textView()->viewport(), Qt::LeftButton, {}, point);
    EXPECT_FALSE(view->isEditing());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), QUrl(QStringLiteral("https://example.com/spec")));
}

TEST_F(InspectorDescriptionViewTest, aBoxThatIsNotEditableNeverEdits)
{
    view->configure(QStringLiteral("Read only"), false);
    view->textView()->setFocus();
    QTest::mouseClick(view->textView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(view->isEditing());
    EXPECT_GE(view->sizeHint().height(), 72);
}
