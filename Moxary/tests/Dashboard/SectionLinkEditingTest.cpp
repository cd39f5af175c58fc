/*
 * Tests SectionLinkEditing when adding or editing a section link. It covers when submit is
 * enabled, which URLs are accepted, and the guard that allows one request at a time. A
 * default-constructed instance is adding and one built from a Link is editing, which changes both
 * the submit rule and the failure text.
 */
#include <Moxary/Controllers/Organizations/SectionLinkEditing.h>

#include <gtest/gtest.h>

using namespace Moxary;

TEST(SectionLinkEditing, SubmitFollowsTheTexts)
{
    const SectionLinkEditing adding;
    // While adding, a name that is blank after trimming keeps submit off.
    EXPECT_FALSE(adding.isSubmitEnabled("", ""));
    EXPECT_FALSE(adding.isSubmitEnabled("   ", "https://a.test"));
    EXPECT_TRUE(adding.isSubmitEnabled("Brief", "https://a.test"));

    const SectionLinkEditing editing(SectionLinkEditing::Link { "Brief", "https://a.test/brief" });
    // While editing, texts equal to the original after trimming keep submit off. A changed name or
    // URL turns it on, but a blank URL still keeps it off.
    EXPECT_FALSE(editing.isSubmitEnabled("Brief", "https://a.test/brief"));
    EXPECT_FALSE(editing.isSubmitEnabled(" Brief ", " https://a.test/brief "));
    EXPECT_TRUE(editing.isSubmitEnabled("Brief", "https://a.test/other"));
    EXPECT_TRUE(editing.isSubmitEnabled("Requirements", "https://a.test/brief"));
    EXPECT_FALSE(editing.isSubmitEnabled("Requirements", " "));
}

TEST(SectionLinkEditing, OnlyWebAndChatLinksAreStored)
{
    const SectionLinkEditing adding;
    // Surrounding spaces are trimmed, and https and the slack scheme are accepted. Text without a
    // scheme, file, javascript, smb and empty text are refused with the create failure text.
    const auto accepted = adding.validatedURL("  https://www.figma.com/file/1  ");
    ASSERT_TRUE(std::holds_alternative<QUrl>(accepted));
    EXPECT_EQ(std::get<QUrl>(accepted).toString(), QStringLiteral("https://www.figma.com/file/1"));
    EXPECT_TRUE(std::holds_alternative<QUrl>(adding.validatedURL("slack://channel?team=T1&id=C1")));
    for (const char* refused : { "www.figma.com/file/1", "file:///etc/passwd", "javascript://x.test/%0Aalert(1)",
             "smb://server/share", "" }) {
        const auto result = adding.validatedURL(QString::fromLatin1(refused));
        ASSERT_TRUE(std::holds_alternative<QString>(result)) << refused;
        EXPECT_EQ(std::get<QString>(result), QStringLiteral("Creating workspace section link failed"));
    }
    const SectionLinkEditing editing(SectionLinkEditing::Link { "Brief", "https://a.test" });
    // An editing instance reports the update failure text instead, here for ftp.
    EXPECT_EQ(std::get<QString>(editing.validatedURL("ftp://a.test/x")), QStringLiteral("Updating workspace section link failed"));
}

TEST(SectionLinkEditing, OneRequestAtATime)
{
    SectionLinkEditing editing;
    // While a request is open, beginRequest returns false, and endRequest lets the next one begin.
    EXPECT_TRUE(editing.beginRequest());
    EXPECT_FALSE(editing.beginRequest());
    editing.endRequest();
    EXPECT_TRUE(editing.beginRequest());
}
