/*
 * Checks MenuController, which builds a QMenu from MenuItem values and reports the user's choice
 * through a callback. MenuFixture builds the controller from sample() and passes popUp a callback
 * that appends a Report. close hides the menu and processes events, which is when a report
 * arrives. Each popUp must be followed by close before the next popUp, and each such pair yields
 * exactly one report: the chosen index and the path of submenu indices, or -1 with no path when
 * nothing was chosen. Further tests check that nothing is reported once the context object is
 * gone, and how MenuItem values compare.
 */
#include <Moxary/Views/Menus/MenuController.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

struct Report
{
    // index is the position within the menu that held the chosen entry, or -1 when nothing was
    // chosen. path lists the submenu positions from the top, and is absent for a top-level choice
    // or no choice.
    int index;
    std::optional<std::vector<int>> path;
    bool operator==(const Report&) const = default;
};

// Top level: Open, a hint, Move to (Inbox, Archive, More (Deep)), a separator, a disabled Delete.
std::vector<MenuItem> sample()
{
    // As the assertions below show, true as the second argument of item gives a checked entry, and
    // false as the third gives a disabled one.
    return { MenuItem::item(QStringLiteral("Open")), MenuItem::hintItem(QStringLiteral("Place")),
        MenuItem::menu(QStringLiteral("Move to"),
            { MenuItem::item(QStringLiteral("Inbox")), MenuItem::item(QStringLiteral("Archive"), true),
                MenuItem::menu(QStringLiteral("More"), { MenuItem::item(QStringLiteral("Deep")) }) }),
        MenuItem::separator(), MenuItem::item(QStringLiteral("Delete"), false, false) };
}

struct MenuFixture : ::testing::Test
{
    MenuController controller { sample() };
    QWidget owner;
    std::vector<Report> reports;

    void popUp()
    {
        // owner serves as both the owner and the context, so the context outlives every pop-up in
        // these tests.
        controller.popUp({ 0, 0 }, &owner, &owner,
            [this](int index, std::optional<std::vector<int>> path) {
                reports.push_back({ index, std::move(path) });
            });
    }
    void close()
    {
        controller.menu()->hide();
        // Events are processed twice so that work queued while the first round is handled also
        // runs before the reports are checked.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // This returns null for an entry that has no submenu.
    QMenu* submenu(QMenu* menu, int index) { return menu->actions().at(index)->menu(); }
};

} // namespace

TEST_F(MenuFixture, BuildsEntriesFromTheValues)
{
    const auto actions = controller.menu()->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(controller.items(), actions);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Open"));
    EXPECT_FALSE(actions[1]->isEnabled()) << "a hint cannot be chosen";
    // Hints use an 11 pixel font.
    EXPECT_EQ(actions[1]->font().pixelSize(), 11);
    ASSERT_NE(actions[2]->menu(), nullptr);
    EXPECT_TRUE(actions[2]->menu()->actions().at(1)->isChecked());
    EXPECT_TRUE(actions[3]->isSeparator());
    EXPECT_FALSE(actions[4]->isEnabled());
}

TEST_F(MenuFixture, ReportsTheChoiceByIndexAndPathOnce)
{
    popUp();
    // Choosing Open at the top level reports (0, no path).
    controller.menu()->actions().at(0)->trigger();
    close();
    popUp();
    // Choosing Archive, entry 1 inside Move to at position 2, reports (1, [2]).
    submenu(controller.menu(), 2)->actions().at(1)->trigger();
    close();
    popUp();
    // Choosing Deep, entry 0 inside More (position 2) inside Move to (position 2), reports (0, [2,
    // 2]).
    submenu(submenu(controller.menu(), 2), 2)->actions().at(0)->trigger();
    close();
    popUp();
    // Closing without a choice reports (-1, no path).
    close();
    const std::vector<Report> expected = { { 0, std::nullopt }, { 1, std::vector<int> { 2 } },
        { 0, std::vector<int> { 2, 2 } }, { -1, std::nullopt } };
    EXPECT_EQ(reports, expected);
}

TEST_F(MenuFixture, NothingAfterTheContextIsGone)
{
    auto* context = new QObject;
    // The context is deleted before the menu closes, so the callback must never run.
    controller.popUp({ 0, 0 }, &owner, context, [this](int index, auto) { reports.push_back({ index, {} }); });
    delete context;
    close();
    EXPECT_TRUE(reports.empty());
}

TEST(MenuController, EmptyMenuReportsNoChoice)
{
    // An empty item list and null owner and context still produce exactly one report of -1 with no
    // path.
    MenuController controller({});
    std::vector<int> indices;
    controller.popUp({ 10, 10 }, nullptr, nullptr, [&](int index, auto path) {
        indices.push_back(index);
        EXPECT_FALSE(path);
    });
    controller.menu()->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(indices, std::vector<int> { -1 });
}

TEST(MenuItem, Equality)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    const QIcon icon(pixmap);
    // Both icons come from one pixmap, yet the table below expects them to compare unequal: equal
    // icons must be the same icon, not just the same pixels.
    const QIcon samePixels(pixmap);
    QLabel view;
    QObject a, b;
    struct Case
    {
        MenuItem left, right;
        bool equal;
    };
    const Case cases[] = {
        { MenuItem::item(QStringLiteral("A")), MenuItem::item(QStringLiteral("A")), true },
        { MenuItem::item(QStringLiteral("A"), false, true, std::nullopt, std::nullopt, QStringLiteral("tip")),
            MenuItem::item(QStringLiteral("A")), false },
        { MenuItem::item(QStringLiteral("A"), true), MenuItem::item(QStringLiteral("A")), false },
        { MenuItem::item(QStringLiteral("A"), false, true, icon), MenuItem::item(QStringLiteral("A"), false, true, icon), true },
        { MenuItem::item(QStringLiteral("A"), false, true, icon),
            MenuItem::item(QStringLiteral("A"), false, true, samePixels), false },
        { MenuItem::hintItem(QStringLiteral("A")), MenuItem::item(QStringLiteral("A")), false },
        { MenuItem::menu(QStringLiteral("M"), { MenuItem::separator() }),
            MenuItem::menu(QStringLiteral("M"), { MenuItem::separator() }), true },
        { MenuItem::menu(QStringLiteral("M"), { MenuItem::separator() }),
            MenuItem::menu(QStringLiteral("M"), { MenuItem::separator(), MenuItem::separator() }), false },
        { MenuItem::view(&view, &a), MenuItem::view(&view, &b), true },
        { MenuItem::separator(), MenuItem::separator(), true },
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].left == cases[i].right, cases[i].equal) << i;
}
