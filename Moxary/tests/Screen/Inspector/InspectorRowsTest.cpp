/*
 * Checks two inspector row widgets, the section title and the property line. The title tests cover
 * how configure turns a list of accessories into visible controls and hands back views it no
 * longer hosts. The property tests cover colon-suffixed titles, which labels are selectable, the
 * left margin when there is no title, and the hover signal that reports source identifiers.
 */
#include <Moxary/Screen/Inspector/InspectorPropertyView.h>
#include <Moxary/Screen/Inspector/InspectorTitleView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

TEST(InspectorTitleView, showsOneButtonForAnyNumberOfButtonAccessoriesAndHidesAnEmptyStack)
{
    const auto& style = InspectorTitleView::Style::defaultStyle();
    // An empty accessory list hides the accessory stack, and the default style gives a height of
    // 36.
    InspectorTitleView title(QStringLiteral("Colors"), style, {}, false);
    title.resize(240, title.sizeHint().height());
    title.show();
    EXPECT_FALSE(title.accessoryStack()->isVisible());
    EXPECT_EQ(title.sizeHint().height(), 36);

    // The label starts without a parent. configure reparents it into the stack, and reconfiguring
    // releases it again, so the test owns and deletes it.
    auto* extra = new Label;
    title.configure(QStringLiteral("Layer"), style,
        { InspectorTitleView::ButtonAccessory { QStringLiteral("icRemove"), std::nullopt },
            InspectorTitleView::ViewAccessory { extra, 4, InspectorTitleView::AccessoryPosition::left },
            InspectorTitleView::ButtonAccessory { QStringLiteral("icSearch"), std::nullopt } });
    EXPECT_TRUE(title.accessoryStack()->isVisible());
    // Two ButtonAccessory entries still produce a single Button in the stack.
    EXPECT_EQ(title.accessoryStack()->findChildren<Button*>().size(), 1);
    EXPECT_TRUE(title.button()->isVisible());
    EXPECT_EQ(title.titleLabel()->fullText(), QStringLiteral("Layer"));

    // A new configuration takes the earlier accessories out.
    title.configure(QStringLiteral("Layer"), style, { InspectorTitleView::NoAccessory {} });
    // A NoAccessory entry keeps the stack visible but hides the button.
    EXPECT_TRUE(title.accessoryStack()->isVisible());
    EXPECT_FALSE(title.button()->isVisible());
    EXPECT_EQ(extra->parent(), nullptr);
    delete extra;
}

TEST(InspectorPropertyView, endsTitlesWithAColonAndKeepsTheDetailApart)
{
    InspectorPropertyView::Options measured;
    measured.unit = QStringLiteral("px");
    measured.detail = QStringLiteral("(120px)");
    InspectorPropertyView titled(QStringLiteral("Width"), QStringLiteral("auto"), measured);
    // The view appends the colon itself, and the detail goes to its own label rather than being
    // joined to the value.
    EXPECT_EQ(titled.titleLabel()->fullText(), QStringLiteral("Width:"));
    EXPECT_EQ(titled.valueLabel()->fullText(), QStringLiteral("auto"));
    EXPECT_EQ(titled.detailLabel()->fullText(), QStringLiteral("(120px)"));
    // Only the value can be selected with the mouse, so copying never picks up the title.
    EXPECT_TRUE(titled.valueLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(titled.titleLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);

    InspectorPropertyView untitled(std::nullopt, QStringLiteral("Inside, 1px"));
    untitled.resize(200, 30);
    untitled.show();
    EXPECT_FALSE(untitled.titleLabel()->isVisible());
    // With no title the label is hidden, and the value moves left to the 12-point margin instead
    // of keeping the title's space.
    EXPECT_EQ(untitled.valueView()->geometry().left(), 12) << "without a title the value starts at the margin";
}

TEST(InspectorPropertyView, reportsItsSourceIdentifiersOnlyWhenItHasThem)
{
    // With no source identifiers, hovering the value emits nothing.
    InspectorPropertyView plain(QStringLiteral("Label"), QStringLiteral("Send"));
    QSignalSpy plainSpy(&plain, &InspectorPropertyView::focusedPropertySourceIdentifiers);
    QEvent enter(QEvent::Enter);
    // sendEvent delivers the event at once, so the spy count can be checked without running an
    // event loop.
    QCoreApplication::sendEvent(plain.valueView(), &enter);
    EXPECT_EQ(plainSpy.count(), 0);

    InspectorPropertyView::Options sourced;
    sourced.propertySourceIdentifiers = QStringList { QStringLiteral("a"), QStringLiteral("b") };
    InspectorPropertyView bound(QStringLiteral("Label"), QStringLiteral("Send"), sourced);
    QSignalSpy spy(&bound, &InspectorPropertyView::focusedPropertySourceIdentifiers);
    QCoreApplication::sendEvent(bound.valueView(), &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(bound.valueView(), &leave);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).value<std::optional<QStringList>>(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    // Enter reports the identifiers and Leave reports std::nullopt, which clears the earlier
    // focus.
    EXPECT_FALSE(spy.at(1).at(0).value<std::optional<QStringList>>().has_value());
}
