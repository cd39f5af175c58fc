/*
 * Checks TagGroupView::foldedOccurrence, which finds the first match of a search text in a title
 * while ignoring case and accents. It reports the match as a start and length in the title's own
 * characters, or nullopt. It then checks that the tag window marks the search in pills that are
 * off and leaves a pill that is on plain. In that window the pill for the tag listed by the screen
 * passed in is expected to be on.
 */
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Project/Tags/TagGroupView.h>
#include <Moxary/Project/Tags/TagWindowController.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Moxary;
using Range = std::optional<std::pair<int, int>>;

// Each case's range is a (start, length) pair counted in the title's own QChars.
TEST(TagHighlight, OccurrencesIgnoreCaseAndAccentsInTheTitlesOwnPositions)
{
    const struct {
        const char* name;
        QString text;
        QString title;
        Range range;
    } cases[] = {
        { "plain", "pad", "iPad", std::pair(1, 3) },
        { "accent in the title", "resu", QStringLiteral("Résumé"), std::pair(0, 4) },
        { "accent in the text", QStringLiteral("SUMÉ"), "Resume", std::pair(2, 4) },
        { "decomposed accent kept with its letter", "me", QStringLiteral("Resume\u0301"), std::pair(4, 3) },
        { "first occurrence only", "a", "Banana", std::pair(1, 1) },
        { "missing", "x", "Draft", std::nullopt },
        { "empty text", "", "Draft", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TagGroupView::foldedOccurrence(c.text, c.title), c.range) << c.name;
}

TEST(TagHighlight, TheTagWindowMarksTheSearchInPillsThatAreOff)
{
    NotificationCenter center;
    NetworkClient client(NetworkClient::Configuration {});
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Quendle::Identifier("p1");
    using Ids = std::vector<Quendle::Identifier>;
    project->setTagGroups(std::vector<std::shared_ptr<Quendle::TagGroup>> {
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g0"), "Default", std::nullopt, "a0", std::nullopt,
            Ids { Quendle::Identifier("t1"), Quendle::Identifier("t2") }, Quendle::TagGroup::TagsOrderBy::none) });
    project->setTagsByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Tag>> {
        { Quendle::Identifier("t1"), std::make_shared<Quendle::Tag>(Quendle::Identifier("t1"), "Dark Mode", std::string("a0"), nullptr) },
        { Quendle::Identifier("t2"), std::make_shared<Quendle::Tag>(Quendle::Identifier("t2"), "Dark Theme", std::string("a1"), nullptr) } });
    // The screen lists t2, and the window is given this screen.
    const auto screen = Quendle::Screen::make(Quendle::Identifier("s1"), "s1", {}, nullptr, std::nullopt,
        std::vector { Quendle::Identifier("t2") }, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    TagWindowController window(project, { screen }, {}, client, center);
    // The assertions follow setText at once, so the search applies during the call.
    window.textField()->setText(QStringLiteral("dark"));
    ASSERT_EQ(window.groupViews().size(), 1u);
    const auto& pills = window.groupViews().front()->tagButtons();
    ASSERT_EQ(pills.size(), 2u);
    // "Dark Mode" is off and has "Dark" marked at 0 with length 4.
    EXPECT_EQ(pills[0]->titleHighlightRanges(), (QList<std::pair<int, int>> { { 0, 4 } }));
    EXPECT_TRUE(pills[1]->isOn());
    EXPECT_TRUE(pills[1]->titleHighlightRanges().isEmpty()) << "a pill that is on stays plain";
    Testing::grabForALook(window, "tag-window-highlight");
}
