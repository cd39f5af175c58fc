/*
 * Table test of Suggestion: each row pairs one variant with the insertion text, typed text,
 * selectability and row height it must report. The loop checks all four for each row. SCOPED_TRACE
 * names the row index of any failure.
 */
#include <Moxary/Foundation/Suggestion.h>

#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;

TEST(Suggestion, RowFactsPerCase)
{
    // Three users: one with a full name, one whose full name is set but empty, and one that never
    // sets it. The last two are both expected to fall back to the email address.
    auto named = std::make_shared<Quendle::User>(Quendle::Identifier(), "ada@example.com");
    named->fullName = "Ada Lovelace";
    auto emptyName = std::make_shared<Quendle::User>(Quendle::Identifier(), "e@example.com");
    emptyName->fullName = "";
    auto noName = std::make_shared<Quendle::User>(Quendle::Identifier(), "n@example.com");

    struct Case
    {
        Suggestion suggestion;
        std::optional<QString> insertion, typed;
        bool selectable;
        qreal height;
    };
    // Mentions are 42 high, emoji and filter rows are 36 high, and the empty-mention row is 180
    // high, not selectable and has neither text. A custom emoji inserts its alias wrapped in
    // colons. A filter inserts its label but has no typed text to complete against.
    const Case cases[] = {
        { Suggestion::MentionBarrel { QStringLiteral("project"), nullptr }, QStringLiteral("project"),
            QStringLiteral("project"), true, 42 },
        { Suggestion::MentionOrganization { nullptr }, QStringLiteral("workspace"),
            QStringLiteral("workspace"), true, 42 },
        { Suggestion::MentionUser { named }, QStringLiteral("Ada Lovelace"),
            QStringLiteral("Ada Lovelace"), true, 42 },
        { Suggestion::MentionUser { emptyName }, QStringLiteral("e@example.com"),
            QStringLiteral("e@example.com"), true, 42 },
        { Suggestion::MentionUser { noName }, QStringLiteral("n@example.com"),
            QStringLiteral("n@example.com"), true, 42 },
        // The emoji itself goes in; partly typed text completes against its alias.
        { Suggestion::Emoji { QStringLiteral("\U0001F604"), QStringLiteral("smile") },
            QStringLiteral("\U0001F604"), QStringLiteral(":smile:"), true, 36 },
        { Suggestion::CustomEmoji { QUrl(QStringLiteral("https://cdn.example/p.png")), QStringLiteral("party") },
            QStringLiteral(":party:"), QStringLiteral(":party:"), true, 36 },
        { Suggestion::Filter { QStringLiteral("project"), QStringLiteral("ios"), QStringLiteral("Project: ios") },
            QStringLiteral("Project: ios"), std::nullopt, true, 36 },
        { Suggestion::MentionEmpty {}, std::nullopt, std::nullopt, false, 180 },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        EXPECT_EQ(c.suggestion.insertionText(), c.insertion);
        EXPECT_EQ(c.suggestion.typedText(), c.typed);
        EXPECT_EQ(c.suggestion.isSelectable(), c.selectable);
        EXPECT_EQ(c.suggestion.rowHeight(), c.height);
    }
}
