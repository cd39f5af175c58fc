#include "Totp.h"

#include <gtest/gtest.h>

namespace Moxary::Standin {
namespace {

// The published SHA-1 vectors of time-based one-time passwords, cut to six digits, and the base32
// form of their key.
TEST(TotpTest, MatchesThePublishedVectorsWithinOneStep)
{
    const QByteArray key = Totp::decodeBase32(QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"));
    ASSERT_EQ(key, QByteArray("12345678901234567890"));
    const std::pair<qint64, const char*> vectors[] = {
        { 59, "287082" },
        { 1111111109, "081804" },
        { 1111111111, "050471" },
        { 1234567890, "005924" },
        { 2000000000, "279037" },
    };
    for (const auto& [time, code] : vectors) {
        EXPECT_EQ(Totp::code(key, time), QString::fromLatin1(code)) << time;
        EXPECT_TRUE(Totp::accepts(key, QString::fromLatin1(code), time + 30)) << time;
        EXPECT_FALSE(Totp::accepts(key, QString::fromLatin1(code), time + 90)) << time;
    }
    EXPECT_FALSE(Totp::accepts(key, QStringLiteral("28708"), 59));
    EXPECT_TRUE(Totp::decodeBase32(QStringLiteral("not base32!")).isEmpty());
}

} // namespace
} // namespace Moxary::Standin
