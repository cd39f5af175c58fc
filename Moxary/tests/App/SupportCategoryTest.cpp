/*
 * Checks how SupportCategory reads help categories from variant maps and from a JSON array. A
 * category needs a text name, an absolute URL and a list of article dictionaries. An article that
 * cannot be read is dropped and the category is kept. The JSON reader keeps only readable
 * categories, in their original order, and gives an empty list for malformed input.
 */
#include <Moxary/App/SupportCategory.h>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

// An article with both keys readable, reused as the one article expected to survive in the tests
// below.
const QVariantMap goodArticle { { "name", "Sections" },
    { "url", "https://help.example/sections" } };

TEST(SupportCategoryTest, ReadsACategoryOnlyWithItsThreeKeys)
{
    struct Case
    {
        const char* name;
        QVariantMap dictionary;
        bool read;
    };
    const QVariantMap good { { "name", "Projects" }, { "url", "https://help.example/projects" },
        { "articles", QVariantList { goodArticle } } };
    // Every case starts from the valid map and removes or overwrites a single key, so a failing
    // case points at that key alone.
    auto without = [&good](const char* key) {
        QVariantMap copy = good;
        copy.remove(key);
        return copy;
    };
    auto with = [&good](const char* key, QVariant value) {
        QVariantMap copy = good;
        copy.insert(key, value);
        return copy;
    };
    const QList<Case> cases {
        { "all three", good, true },
        { "empty articles", with("articles", QVariantList {}), true },
        { "no name", without("name"), false },
        { "name not a text", with("name", 7), false },
        { "no url", without("url"), false },
        { "url not a text", with("url", QVariantList {}), false },
        { "url not forming a URL", with("url", "http://exa mple.com/%zz"), false },
        { "relative url", with("url", "projects"), false },
        { "no articles", without("articles"), false },
        { "articles not a list", with("articles", goodArticle), false },
        { "articles not dictionaries", with("articles", QVariantList { "a" }), false },
    };
    for (const Case& c : cases) {
        // Tags any failure with the case name, so the loop reports which dictionary broke.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SupportCategory::fromDictionary(c.dictionary).has_value(), c.read);
    }
}

TEST(SupportCategoryTest, UnreadableArticlesAreDroppedAndTheCategoryKept)
{
    // Of the four articles only goodArticle survives. The others lack a url, have the url "::", or
    // have a numeric name.
    const auto category = SupportCategory::fromDictionary(
        { { "name", "Projects" }, { "url", "https://help.example/projects" },
            { "articles",
                QVariantList { QVariantMap { { "name", "No address" } }, goodArticle,
                    QVariantMap { { "name", "Bad" }, { "url", "::" } },
                    QVariantMap { { "name", 3 }, { "url", "https://help.example/x" } } } } });
    ASSERT_TRUE(category);
    EXPECT_EQ(category->name, QStringLiteral("Projects"));
    EXPECT_EQ(category->url, QUrl("https://help.example/projects"));
    ASSERT_EQ(category->articles.size(), 1);
    EXPECT_EQ(category->articles[0],
        (SupportArticle { "Sections", QUrl("https://help.example/sections") }));
}

TEST(SupportCategoryTest, TheResourceKeepsReadableCategoriesInOrder)
{
    // The second entry has an unusable url and the third is a string, so only A and B remain, in
    // that order.
    const QByteArray json = R"([
        {"name": "A", "url": "https://help.example/a", "articles": []},
        {"name": "Broken", "url": "not a url", "articles": []},
        "not a dictionary",
        {"name": "B", "url": "https://help.example/b", "articles": []}
    ])";
    const auto categories = SupportCategory::listFromJson(json);
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories[0].name, QStringLiteral("A"));
    EXPECT_EQ(categories[1].name, QStringLiteral("B"));
    // A top-level object, truncated JSON and empty bytes all give an empty list rather than an
    // error.
    for (const QByteArray& malformed :
        { QByteArray("{\"name\": 1}"), QByteArray("[1,"), QByteArray() })
        EXPECT_TRUE(SupportCategory::listFromJson(malformed).isEmpty());
}

} // namespace
} // namespace Moxary
