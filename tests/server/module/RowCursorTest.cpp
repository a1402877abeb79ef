/*
 * Tests a cursor that pulls rows one at a time from a source function and hands them out in
 * packets. Take(n) returns up to n rows, and AtEnd reports whether the source is used up. The
 * checks cover packet sizes and a cap on the total, that the packet holding the last row already
 * reports the end, that the source is never asked again once it has run dry, and that Take(0)
 * reads ahead without using up a row.
 */
#include "server/module/RowCursor.h"

#include <gtest/gtest.h>

namespace server {
namespace {

RowCursor::Source Counting(int rows, int* reads = nullptr) {
    // The lambda owns its position `next`, so each call yields the next integer row (0, 1, 2, ...)
    // until `rows` have been given and nullopt every time after that. Every call, including those
    // past the end, adds one to *reads when a counter was passed.
    return [rows, reads, next = 0]() mutable -> std::optional<Row> {
        if (reads) ++*reads;
        if (next >= rows) return std::nullopt;
        return Row{platform::Variant(next++)};
    };
}

struct PacketCase {
    int rows, limit, count;
    std::vector<size_t> packets;  // rows per packet until the end is reported
};

TEST(RowCursorTest, PacketsKnowExactlyWhenTheLastRowWasSent) {
    // Each case lists the sizes Take(count) must return in order. Limit 0 serves all 95 rows,
    // limit 50 cuts 95 rows to 40 then 10, and count -1 takes all 95 in one packet. With no rows,
    // one empty packet already reports the end.
    const PacketCase cases[] = {
        {95, 0, 40, {40, 40, 15}}, {80, 0, 40, {40, 40}},  // the packet that ends exactly already says so
        {0, 0, 40, {0}},           {95, 50, 40, {40, 10}}, {30, 50, 40, {30}}, {95, 0, -1, {95}},
    };
    for (const PacketCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, limit " + std::to_string(c.limit));
        RowCursor cursor(Counting(c.rows), c.limit);
        int first = 0;
        for (size_t packet = 0; packet < c.packets.size(); ++packet) {
            const std::vector<Row> rows = cursor.Take(c.count);
            ASSERT_EQ(rows.size(), c.packets[packet]);
            if (!rows.empty()) {
                // Each packet must start with the row that follows the previous packet: after
                // packets of 40 and 40, the third starts at row 80.
                EXPECT_EQ(rows.front()[0].AsInteger(), first);
            }
            first += static_cast<int>(rows.size());
            // The end must be reported on the last listed packet and not before; with 80 rows the
            // second 40-row packet already reports it, without a third, empty Take.
            EXPECT_EQ(cursor.AtEnd(), packet + 1 == c.packets.size());
        }
    }
}

TEST(RowCursorTest, NoRowIsReadAfterTheEnd) {
    int reads = 0;
    RowCursor cursor(Counting(2, &reads));
    EXPECT_EQ(cursor.Take(5).size(), 2u);
    EXPECT_TRUE(cursor.AtEnd());
    EXPECT_TRUE(cursor.Take(5).empty());
    // Two rows plus one nullopt read that revealed the end make 3; the second Take(5) adds none,
    // so the cursor remembers the end instead of asking the source again.
    EXPECT_EQ(reads, 3);
}

TEST(RowCursorTest, ZeroRowsOnlyLooksAhead) {
    RowCursor cursor(Counting(1));
    // Asking for nothing returns no row, yet the one row must still come out of the following
    // Take(1), so a row read while looking ahead is kept rather than dropped.
    EXPECT_TRUE(cursor.Take(0).empty());
    EXPECT_FALSE(cursor.AtEnd());
    EXPECT_EQ(cursor.Take(1).size(), 1u);
}

}  // namespace
}  // namespace server
