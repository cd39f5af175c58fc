/*
 * Exercises small collection, geometry and URL helpers, along with JSON encoder options. Each test
 * feeds fixed inputs and compares against hand-worked results, so the expected values below are
 * traceable by arithmetic.
 */
#include <Moxary/Foundation/ArrayHelpers.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Moxary;

TEST(ArrayHelpers, ContainsAnyAndUniqued)
{
    const QStringList shown = { QStringLiteral("name"), QStringLiteral("thumbnail") };
    EXPECT_TRUE(containsAny(shown, QStringList { QStringLiteral("x"), QStringLiteral("thumbnail") }));
    EXPECT_FALSE(containsAny(shown, QStringList { QStringLiteral("x") }));
    // An empty list on either side never contains anything.
    EXPECT_FALSE(containsAny(QStringList(), shown));
    EXPECT_FALSE(containsAny(shown, QStringList()));

    // Later duplicates are dropped, so first-seen order "b", "a", "c" is kept.
    EXPECT_EQ(uniqued(QStringList { "b", "a", "b", "c", "a" }), (QStringList { "b", "a", "c" }));
    EXPECT_EQ(uniqued(std::vector<double> { 2, 1, 2, 3 }), (std::vector<double> { 2, 1, 3 }));
    // A NaN coordinate compares unequal even to itself, so uniqued cannot match the two copies of
    // this point.
    const QPointF odd(std::nan(""), 1);
    const auto points = uniqued(std::vector<QPointF> { { 1, 2 }, odd, { 1, 2 }, odd, { 1, 2.5 } });
    ASSERT_EQ(points.size(), 4u); // the point with a NaN coordinate is kept both times
    EXPECT_EQ(points[0], QPointF(1, 2));
    EXPECT_TRUE(std::isnan(points[1].x()) && std::isnan(points[2].x()));
    EXPECT_EQ(points[3], QPointF(1, 2.5));
}

TEST(ArrayHelpers, RemoveFirstOccurrences)
{
    QStringList list = { "a", "b", "a", "c", "a" };
    // Each listed value removes one first occurrence; "z" is absent and changes nothing.
    removeFirstOccurrences(list, { "a", "z" });
    EXPECT_EQ(list, (QStringList { "b", "a", "c", "a" }));
    // Two "a" entries remove the two remaining "a"s.
    removeFirstOccurrences(list, { "a", "a" });
    EXPECT_EQ(list, (QStringList { "b", "c" }));
}

TEST(ArrayHelpers, UnionAndAspectFit)
{
    EXPECT_FALSE(unionRect({}));
    EXPECT_FALSE(unionRect({ std::nullopt, std::nullopt }));
    EXPECT_EQ(unionRect({ QRectF(1, 2, 3, 4) }), QRectF(1, 2, 3, 4));
    // The null entry is skipped; x spans -2 to 15, giving width 17, and y spans 10 to 32, giving
    // height 22.
    EXPECT_EQ(unionRect({ QRectF(10, 10, 5, 5), std::nullopt, QRectF(-2, 12, 4, 20) }),
        QRectF(-2, 10, 17, 22));

    struct Case
    {
        QSizeF size;
        QRectF rect, fitted;
    };
    // 200x100 in a 100 square scales by 0.5 to 100x50 and is centred at y 25. 50x50 is centred
    // without growing. The last rect has width -4, so the result is empty at its centre (-2, 4).
    const Case cases[] = {
        { { 200, 100 }, { 0, 0, 100, 100 }, { 0, 25, 100, 50 } },
        { { 50, 50 }, { 0, 0, 100, 100 }, { 25, 25, 50, 50 } },
        { { 100, 40 }, { 10, 10, 100, 100 }, { 10, 40, 100, 40 } }, // as wide: scaled by 1
        { { 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } }, // nothing to scale: empty at the centre
        { { 10, 10 }, { 0, 0, -4, 8 }, { -2, 4, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        EXPECT_EQ(aspectFitRect(c.size, c.rect), c.fitted);
    }
}

TEST(ArrayHelpers, QueryItemValue)
{
    // The query holds a repeated key, a key without "=", an empty value and an escaped space.
    const QUrl url(QStringLiteral("mxr://x/y?a=1&open-in-browser=true&a=2&flag&empty=&sp=a%20b"));
    EXPECT_EQ(queryItemValue(url, QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(queryItemValue(url, QStringLiteral("open-in-browser")), QStringLiteral("true"));
    // A key with no "=" has no value, unlike "empty=", which yields an empty string.
    EXPECT_FALSE(queryItemValue(url, QStringLiteral("flag")));
    EXPECT_EQ(queryItemValue(url, QStringLiteral("empty")), QString());
    EXPECT_EQ(queryItemValue(url, QStringLiteral("sp")), QStringLiteral("a b"));
    // Keys match case-sensitively, so "A" finds nothing.
    EXPECT_FALSE(queryItemValue(url, QStringLiteral("A")));
    EXPECT_FALSE(queryItemValue(QUrl(QStringLiteral("https://x.example/")), QStringLiteral("a")));
}

#include <Moxary/Foundation/JSONEncoding.h>

TEST(ArrayHelpers, JSONEncoderOptionsCarryTheAskedForms)
{
    using Quendle::CodingUserInfoKey;
    for (const bool extension : { false, true }) {
        for (const bool storybook : { false, true }) {
            const auto options = makeJSONEncoderOptions(extension, storybook);
            EXPECT_EQ(Quendle::isFlagOn(options.userInfo, CodingUserInfoKey::forExtension()), extension);
            EXPECT_EQ(Quendle::isFlagOn(options.userInfo, CodingUserInfoKey::forStorybookSuggestion()), storybook);
            // Each flag that is on adds exactly one user-info entry, so the count equals the
            // number of true flags.
            EXPECT_EQ(options.userInfo.size(), size_t(extension) + size_t(storybook));
        }
    }
}
