/*
 * Checks that pressing a section header's drag handle starts a drag that carries only the section
 * format, with an empty payload. draggingWillBegin alone tells the owner which section is dragged,
 * and draggingDidEnd follows.
 */
#include <Moxary/Project/Sections/SectionHeaderView.h>
#include <Moxary/Views/Controls/Button.h>

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Moxary;

// A dragged section only says what it is: its owner knows which section from the start of the
// drag, and nothing about it is handed to whatever takes the drop.
TEST(SectionHeaderDragData, ADraggedSectionCarriesItsTypeAndNoData)
{
    SectionHeaderContent content;
    content.identifier = Quendle::Identifier("s1");
    content.name = QStringLiteral("Onboarding");
    content.numberOfItems = 2;
    content.isBarrelSection = true;
    content.barrelSectionIdentifier = Quendle::Identifier("s1");
    SectionHeaderView header;
    header.resize(700, 110);
    header.configure(content, {});
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));

    QStringList formats;
    QByteArray data("unset");
    std::optional<Quendle::Identifier> dragged;
    // The slot runs during draggingWillBegin. At that point the QDrag is found as a child of the
    // header, so its formats and payload are captured here.
    QObject::connect(&header, &SectionHeaderView::draggingWillBegin, [&](const Quendle::Identifier& section) {
        dragged = section;
        auto* drag = header.findChild<QDrag*>();
        ASSERT_TRUE(drag);
        formats = drag->mimeData()->formats();
        data = drag->mimeData()->data(sectionPasteboardType());
    });
    QSignalSpy began(&header, &SectionHeaderView::draggingWillBegin);
    QSignalSpy ended(&header, &SectionHeaderView::draggingDidEnd);

    // The press goes straight to the handle. Both signals have fired by the time sendEvent
    // returns, so the drag begins and ends inside this call.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), header.dragHandle()->mapToGlobal(QPointF(4, 4)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header.dragHandle(), &press);

    ASSERT_EQ(began.size(), 1);
    EXPECT_EQ(dragged, content.identifier);
    EXPECT_EQ(formats, QStringList { sectionPasteboardType() });
    EXPECT_TRUE(data.isEmpty());
    ASSERT_EQ(ended.size(), 1);
    // The captured formats, as a drop target would see them, are sorted as a section drag.
    EXPECT_EQ(sectionHeaderDraggedItem(formats, true), SectionHeaderDraggedItem::section);
}
