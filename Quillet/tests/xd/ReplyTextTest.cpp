#include <Quillet/src/xd/ReplyText.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

using Quillet::xd::ReplyText;

namespace {

// Bytes that differ from one position to the next, so a lost or repeated piece shows.
std::string pattern(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return text;
}

} // namespace

TEST(ReplyText, KeepsEveryPieceWhileGrowingPastItsOwnMapping)
{
    // Small pieces, pieces as a socket gives them, and one piece larger than everything before;
    // the last two carry the buffer from the heap into a mapping and grow the mapping.
    const std::size_t pieceSizes[] = { 1, 65536, 5u << 20 };
    const std::string expected = pattern((9u << 20) + 3);
    for (const std::size_t pieceSize : pieceSizes) {
        SCOPED_TRACE(pieceSize);
        ReplyText reply;
        std::size_t done = 0;
        while (done < expected.size()) {
            const std::size_t count = std::min(pieceSize, expected.size() - done);
            char* room = reply.prepare(count);
            ASSERT_GE(reply.capacity() - reply.size(), count);
            std::memcpy(room, expected.data() + done, count);
            reply.commit(count);
            done += count;
        }
        ASSERT_EQ(reply.size(), expected.size());
        EXPECT_TRUE(reply.view() == expected);

        // Moved, the text goes with it and the source is left empty.
        ReplyText moved = std::move(reply);
        EXPECT_EQ(reply.size(), 0u);
        EXPECT_TRUE(moved.view() == expected);
        reply = std::move(moved);
        EXPECT_TRUE(reply.view() == expected);
    }
    EXPECT_EQ(ReplyText().view(), "");
    EXPECT_EQ(ReplyText(std::string_view()).view(), "");
    EXPECT_EQ(ReplyText(std::string_view("{}")).view(), "{}");
}
