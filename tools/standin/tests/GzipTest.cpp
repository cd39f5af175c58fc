/*
 * Checks Gzip::inflate against Gzip::deflate: round trips, refusal of anything but one whole gzip
 * stream, and an inflate-size limit that reports overflow through an out flag.
 */
#include "Gzip.h"

#include <gtest/gtest.h>

namespace Moxary::Standin {
namespace {

TEST(GzipTest, InflatesWhatItDeflates)
{
    const QByteArray json = QByteArrayLiteral(R"({"handle":"ada","password":"demo-password"})");
    EXPECT_EQ(Gzip::inflate(Gzip::deflate(json)), json);
    // An empty input still round-trips to an empty array, whereas inflating a bare empty array is
    // refused below.
    EXPECT_EQ(Gzip::inflate(Gzip::deflate({})), QByteArray());
}

TEST(GzipTest, RefusesWhatIsNotOneCompleteGzipStream)
{
    // A long run of one byte deflates to a small stream, from which the broken variants are cut.
    const QByteArray stream = Gzip::deflate(QByteArray(4096, 'x'));
    const struct
    {
        const char* name;
        QByteArray data;
    } cases[] = {
        { "plain JSON", QByteArrayLiteral("{\"a\":1}") },
        { "empty", QByteArray() },
        { "truncated before the trailer", stream.left(stream.size() - 4) },
        { "header only", stream.left(10) },
        { "trailing garbage", stream + QByteArrayLiteral("garbage") },
        { "corrupted data", QByteArray(stream).replace(12, 4, "\xff\xff\xff\xff") },
    };
    for (const auto& entry : cases)
        EXPECT_FALSE(Gzip::inflate(entry.data).has_value()) << entry.name;
}

TEST(GzipTest, RefusesStreamsThatInflateBeyondTheLimitAndSaysSo)
{
    bool exceeded = false;
    EXPECT_FALSE(
        Gzip::inflate(Gzip::deflate(QByteArray(100000, 'a')), 1000, &exceeded).has_value());
    EXPECT_TRUE(exceeded);

    // A broken stream is not mistaken for a large one, and one at the limit passes.
    const QByteArray stream = Gzip::deflate(QByteArray(1000, 'a'));
    EXPECT_FALSE(Gzip::inflate(stream.left(stream.size() - 4), 1000, &exceeded).has_value());
    EXPECT_FALSE(exceeded);
    // Exactly 1000 inflated bytes pass a limit of 1000, so the limit is inclusive.
    EXPECT_EQ(Gzip::inflate(stream, 1000, &exceeded), QByteArray(1000, 'a'));
    EXPECT_FALSE(exceeded);
}

} // namespace
} // namespace Moxary::Standin
