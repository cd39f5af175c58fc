/*
 * Checks the editable name field of a variant group. For Return, Tab and Escape with a new,
 * unchanged or blank name, on saved and unsaved groups, it checks which of groupRenamed,
 * groupNameEditingCancelled and groupNameEditingEnded are emitted and in what order. It also
 * checks that renaming back to an earlier name counts as a rename. An empty variant group must
 * show a no-values label instead of the "Add tag" and create buttons, and has a name field only
 * when editable. heard records the signals emitted while an action runs.
 */
#include <Moxary/Project/Tags/TagGroupView.h>
#include <Moxary/Views/Kit/Label.h>

#include <Quendle/Tag.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using View = TagGroupView;

namespace {

// A variant group named "Size", holding the single value "Large" when withValue is set.
View::Group variant(const Quendle::Identifier& identifier, bool withValue)
{
    View::Group group;
    group.identifier = identifier;
    group.name = QStringLiteral("Size");
    group.kind = View::Group::Kind::variant;
    if (withValue)
        group.tags.push_back(std::make_shared<Quendle::Tag>(Quendle::Identifier("v1"), "Large", std::string("a0"), nullptr));
    return group;
}

// What the owner hears: renames with their names, then "cancel" and "end" in order.
QStringList heard(View& view, const std::function<void()>& act)
{
    QStringList calls;
    // The view is the context of each connection, and the lambdas write to the local list by
    // reference.
    QObject::connect(&view, &View::groupRenamed, &view, [&](const QString& name) { calls << "rename " + name; });
    QObject::connect(&view, &View::groupNameEditingCancelled, &view, [&] { calls << QStringLiteral("cancel"); });
    QObject::connect(&view, &View::groupNameEditingEnded, &view, [&] { calls << QStringLiteral("end"); });
    act();
    // Every connection from the view to itself is removed, so no later signal writes into the list
    // once it is gone.
    QObject::disconnect(&view, nullptr, &view, nullptr);
    return calls;
}

} // namespace

TEST(TagVariantGroup, EditingTheNameReportsRenameCancelAndEnd)
{
    // "p1" stands for a saved group, and Identifier::local() for one not saved yet.
    const Quendle::Identifier saved("p1");
    const struct
    {
        const char* name;
        bool local;
        QString typed;
        int key;
        QStringList expected;
        QString shown;
    } cases[] = {
        { "a new name", false, QStringLiteral("  Width "), Qt::Key_Return, { "rename Width", "end" }, QStringLiteral("Width") },
        { "the same name of a saved group", false, QStringLiteral("Size"), Qt::Key_Tab, { "end" }, QStringLiteral("Size") },
        { "the same name of a group not saved yet", true, QStringLiteral("Size"), Qt::Key_Return, { "rename Size", "end" }, QStringLiteral("Size") },
        { "only spaces", false, QStringLiteral("   "), Qt::Key_Return, { "cancel", "end" }, QStringLiteral("   ") },
        { "Escape", false, QStringLiteral("Width"), Qt::Key_Escape, { "cancel", "end" }, QStringLiteral("Size") },
        { "Escape on a group not saved yet", true, QStringLiteral("Width"), Qt::Key_Escape, { "cancel", "end" }, QStringLiteral("Size") },
    };
    for (const auto& c : cases) {
        View view(variant(c.local ? Quendle::Identifier::local() : saved, true), true, View::AddTagButtonDisplay::always);
        view.resize(300, view.heightForWidth(300));
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QLineEdit* field = view.nameField();
        ASSERT_TRUE(field) << c.name;
        // Focus comes first, so the key click reaches a field that is being edited.
        field->setFocus();
        field->setText(c.typed);
        // Only the signals from the key click itself are recorded.
        const QStringList calls = heard(view, [&] { QTest::keyClick(field, Qt::Key(c.key)); });
        EXPECT_EQ(calls, c.expected) << c.name;
        EXPECT_EQ(field->text(), c.shown) << c.name;
        // Every one of these keys ends editing, so the field gives up focus.
        EXPECT_FALSE(field->hasFocus()) << c.name;
    }
}

// Going back to the first name after a rename is a rename too, not "unchanged".
TEST(TagVariantGroup, RenamingBackIsReported)
{
    View view(variant(Quendle::Identifier("p1"), true), true, View::AddTagButtonDisplay::always);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QLineEdit* field = view.nameField();
    ASSERT_TRUE(field);
    // Each rename focuses the field, types the name and presses Return, returning what was heard.
    const auto rename = [&](const QString& name) {
        return heard(view, [&] {
            field->setFocus();
            field->setText(name);
            QTest::keyClick(field, Qt::Key_Return);
        });
    };
    EXPECT_EQ(rename(QStringLiteral("Width")), (QStringList { "rename Width", "end" }));
    // The view keeps the latest name it reported.
    EXPECT_EQ(view.updatedGroupName(), QStringLiteral("Width"));
    // The name is compared with the latest reported one: "Width" again is unchanged, and "Size"
    // differs from "Width", so it is reported.
    EXPECT_EQ(rename(QStringLiteral("Width")), (QStringList { "end" }));
    EXPECT_EQ(rename(QStringLiteral("Size")), (QStringList { "rename Size", "end" }));
}

TEST(TagVariantGroup, AnEmptyGroupExplainsItselfAndOffersNoPills)
{
    // Both editable and read-only views are checked.
    for (const bool editable : { true, false }) {
        View view(variant(Quendle::Identifier("p1"), false), editable, View::AddTagButtonDisplay::always);
        // Even when asked, an empty variant group shows no create button.
        view.showCreateTagButton(QStringLiteral("Large"));
        ASSERT_TRUE(view.noValuesLabel());
        EXPECT_EQ(view.noValuesLabel()->fullText(),
            editable ? QStringLiteral("No value yet, select components to assign values.") : QStringLiteral("No value yet."));
        EXPECT_FALSE(view.addTagButton());
        EXPECT_FALSE(view.createTagButton());
        // Only an editor renames the group.
        EXPECT_EQ(view.nameField() != nullptr, editable);
        view.resize(360, view.heightForWidth(360));
        // The grabs are saved only to be looked at.
        view.grab().save(editable ? QStringLiteral("/tmp/tagpolish-variant-empty.png") : QStringLiteral("/tmp/tagpolish-variant-empty-readonly.png"));
    }
    View withValue(variant(Quendle::Identifier("p1"), true), true, View::AddTagButtonDisplay::always);
    // A group with a value shows no such label.
    EXPECT_FALSE(withValue.noValuesLabel());
    withValue.resize(300, withValue.heightForWidth(300));
    withValue.grab().save(QStringLiteral("/tmp/tagpolish-variant.png"));
}
