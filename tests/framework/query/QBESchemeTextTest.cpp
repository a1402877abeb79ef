/*
 * Checks the text form of saved query schemes. EncodeGridScheme and EncodeAdvancedScheme turn a
 * scheme into one string, and DecodeGridScheme and DecodeAdvancedScheme parse it back into an
 * optional scheme. Both forms start with the row limit followed by \a. A grid row is four cells
 * joined by \r\n and ended by \b. The advanced form separates the where text, the sort entries,
 * the detail flag and the detail where text with \x03. A text without the leading limit must be
 * refused.
 */
#include <gtest/gtest.h>

#include "framework/query/QBESchemeText.h"
#include "platform/core/DesignText.h"

using namespace framework;
using namespace platform::literals;

TEST(QbeSchemeText, GridSchemeKeepsFilledRowsInOrder) {
    QbeGridScheme scheme;
    scheme.topRows = "1000";
    // The second row has only an operator and a connector, so the encoder drops it. The fourth row
    // has a field but no value, so it is kept with an empty value cell.
    scheme.rows = {{"代号"_gb, "等于"_gb, "A01", "AND"},
                   {"", "等于"_gb, "", "AND"},  // neither field nor value: left out
                   {"简称"_gb, "包含"_gb, "直销"_gb, "OR"},
                   {"分类"_gb, "等于"_gb, "", "AND"}};
    const std::string text = EncodeGridScheme(scheme);
    // The expected text is "1000\a" followed by each kept row as
    // field\r\nop\r\nvalue\r\nconnector\b. Three rows are kept, so the text has three \b
    // terminators, and the last row shows the empty value as \r\n\r\n.
    EXPECT_EQ(
        text,
        "1000\a" + "代号\r\n等于\r\nA01\r\nAND\b简称\r\n包含\r\n直销\r\nOR\b分类\r\n等于\r\n\r\nAND\b"_gb);

    // The encoder's own text is decoded, so rows[1] must be the 简称 row with OR. rows[2] must be
    // the 分类 row, whose value stays empty.
    const auto decoded = DecodeGridScheme(text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->topRows, "1000");
    ASSERT_EQ(decoded->rows.size(), 3u);
    EXPECT_EQ(decoded->rows[1].field, "简称"_gb);
    EXPECT_EQ(decoded->rows[1].value, "直销"_gb);
    EXPECT_EQ(decoded->rows[1].connector, "OR");
    EXPECT_EQ(decoded->rows[2].value, "");
    EXPECT_EQ(decoded->rows[2].connector, "AND");
}

TEST(QbeSchemeText, GridRowsKeepTheirCellsWhenTheFieldIsEmpty) {
    // The field cell is a single blank and the connector is "OR ". The decoder trims both, and it
    // keeps the row because the operator and value are filled.
    const auto decoded = DecodeGridScheme("500\a \r\n=\r\nx\r\nOR \b");
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->rows.size(), 1u);
    EXPECT_EQ(decoded->rows[0].field, "");
    EXPECT_EQ(decoded->rows[0].op, "=");
    EXPECT_EQ(decoded->rows[0].value, "x");
    EXPECT_EQ(decoded->rows[0].connector, "OR");
}

TEST(QbeSchemeText, AdvancedSchemeRoundTrip) {
    QbeAdvancedScheme scheme;
    scheme.topRows = "200";
    scheme.where = "(CMSMR.MR003 > 5)\r\n  OR (CMSMR.MR002 = 'x')\r\n";
    // Each sort entry pairs a field-list text (a padded label, a tab, the field name) with a flag.
    // The encoded text writes the flag as 0 or 1 after \b and ends each entry with a tab.
    scheme.sort = {{"代号          \tMR002"_gb, false}, {"分类          \tMR001"_gb, true}};
    scheme.detail = true;
    scheme.detailWhere = "(D.X = 1)";
    const std::string text = EncodeAdvancedScheme(scheme);
    // The where text keeps its own \r\n line breaks inside its section. The detail flag is written
    // as 1, and the detail where text comes last with no terminator.
    EXPECT_EQ(text,
              "200\a(CMSMR.MR003 > 5)\r\n  OR (CMSMR.MR002 = 'x')\r\n\x03"
              "代号          \tMR002\b0\t分类          \tMR001\b1\t\x03"
              "1\x03(D.X = 1)"_gb);
    const auto decoded = DecodeAdvancedScheme(text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->topRows, "200");
    EXPECT_EQ(decoded->where, scheme.where);
    EXPECT_EQ(decoded->sort, scheme.sort);
    EXPECT_TRUE(decoded->detail);
    EXPECT_EQ(decoded->detailWhere, "(D.X = 1)");

    // A scheme with no sort entries and no detail still round-trips. The empty sort section
    // decodes to an empty list and the flag to false.
    const auto empty = DecodeAdvancedScheme(EncodeAdvancedScheme({"500", "", {}, false, ""}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->sort.empty());
    EXPECT_FALSE(empty->detail);
}

TEST(QbeSchemeText, TextsWithoutARowLimitAreRefused) {
    // Neither text begins with a limit followed by \a, so both decoders are expected to return an
    // empty result.
    EXPECT_FALSE(DecodeGridScheme("代号\r\n等于\r\nA\r\nAND\b"_gb));
    EXPECT_FALSE(DecodeAdvancedScheme("(A = 1)"));
}
