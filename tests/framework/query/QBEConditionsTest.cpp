/*
 * Checks how QBE grid rows and advanced condition lines become SQL WHERE text. The RowConditions
 * fixture fills a TRecordInfoList with CMSMR fields, and points a QbeRowContext at it and at the
 * parsed default operator table. Each Row call passes one grid row through RowCondition with that
 * context. The free tests cover the helpers on their own: the operator table, date text,
 * whole-word search, the top-row count, advanced lines, sort order and the detail filter.
 */
#include <gtest/gtest.h>

#include "framework/query/QBEConditions.h"
#include "framework/query/QBEFields.h"
#include "platform/core/DesignText.h"

#include <memory>

using namespace framework;
using namespace platform::literals;

namespace {

// The same strings go into the date fields' EditMask and into the context's masks, so the fields
// carry exactly the masks the context names.
const std::string kDateMask = "9999/99/99;1; ";
const std::string kYearMonthMask = "9999/99;1; ";

// The fields of CMSMR as the grid offers them, one of each kind the conditions tell apart.
class RowConditions : public ::testing::Test {
  protected:
    // Labels use the _gb literal because rows name fields by their GB-encoded labels. The context
    // holds raw pointers to fields_ and operators_, which live exactly as long as the fixture.
    RowConditions() {
        add("MR002", "代号"_gb, platform::ftString);
        add("MR003", "数量"_gb, platform::ftFloat);
        // A pick-list line puts the display text before a tab and the stored value after it; the
        // third line has no tab.
        add("MR001", "分类"_gb, platform::ftString)->PickList = {"1:渠道\t1"_gb, "2:类型\t2"_gb, "直接"_gb};
        add("MR006", "日期"_gb, platform::ftString)->EditMask = kDateMask;
        add("MR007", "年月"_gb, platform::ftString)->EditMask = kYearMonthMask;
        add("MR009", "笔数"_gb, platform::ftInteger);
        context_.fields = &fields_;
        context_.operators = &operators_;
        context_.dateMask = kDateMask;
        context_.yearMonthMask = kYearMonthMask;
        context_.dateSeparator = "/";
    }

    // fields_ takes ownership of the record. The returned raw pointer lets the caller set PickList
    // or EditMask afterwards. ColumnExpression is qualified with the table, which is the form
    // every expected condition shows.
    TRecordInfo* add(const std::string& name, const std::string& label, platform::TFieldType type) {
        auto info = std::make_unique<TRecordInfo>();
        info->Label = label;
        info->ColumnExpression = "CMSMR." + name;
        info->DataType = type;
        TRecordInfo* added = info.get();
        fields_.Add(name, std::move(info));
        return added;
    }

    std::string Row(const std::string& field, const std::string& op, const std::string& value,
                    const std::string& connector = "AND") {
        // The row is built in field, operator, value, connector order. The connector defaults to
        // AND, which is why single-row expectations end in AND.
        return RowCondition({field, op, value, connector}, context_);
    }

    TRecordInfoList fields_;
    // Parsed once per fixture, so the context can map each displayed operator name to its token.
    std::vector<QbeOperator> operators_ = ParseOperatorTable(DefaultOperatorTable());
    QbeRowContext context_;
};

}  // namespace

// ParseOperatorTable reads lines of display text, a tab and a token, and keeps their order.
// OperatorToken maps a display name back to its token: index 8 is ILIKE, the 'contains' entry.
TEST(QbeOperators, BuiltInTableHasTenOperatorsInOrder) {
    const auto operators = ParseOperatorTable(DefaultOperatorTable());
    std::vector<std::string> tokens;
    for (const QbeOperator& op : operators) tokens.push_back(op.token);
    EXPECT_EQ(tokens,
              (std::vector<std::string>{"=", ">=", "<=", ">", "<", "<>", "LLIKE", "RLIKE", "ILIKE", "IN"}));
    EXPECT_EQ(operators[8].display, "包含"_gb);
    EXPECT_EQ(OperatorToken(operators, "存在于"_gb), "IN");
    // A text that names no operator is its own token.
    EXPECT_EQ(OperatorToken(operators, "like"), "like");
    // An English table as a language file gives it, line breaks LF only.
    EXPECT_EQ(ParseOperatorTable("Equal\t=\nStarts with\tLLIKE\n"),
              (std::vector<QbeOperator>{{"Equal", "="}, {"Starts with", "LLIKE"}}));
}

// LLIKE, RLIKE and ILIKE all become like, with % after, before, or on both sides of the value.
// Numeric values are rewritten in canonical form, 007 to 7 and 1.50 to 1.5, inside like patterns
// too. For IN, text items are trimmed and an empty item stays as ''. A numeric list with an empty
// or non-number item gives no condition at all.
TEST_F(RowConditions, EveryOperatorOnTextsAndNumbers) {
    struct Case {
        std::string field, op, value, expected;
    };
    const Case cases[] = {
        {"代号"_gb, "等于"_gb, "01", "CMSMR.MR002 = '01' AND"},
        {"代号"_gb, "大于或等于"_gb, "A", "CMSMR.MR002 >= 'A' AND"},
        {"代号"_gb, "小于或等于"_gb, "A", "CMSMR.MR002 <= 'A' AND"},
        {"代号"_gb, "大于"_gb, "A", "CMSMR.MR002 > 'A' AND"},
        {"代号"_gb, "小于"_gb, "A", "CMSMR.MR002 < 'A' AND"},
        {"代号"_gb, "不等于"_gb, "A", "CMSMR.MR002 <> 'A' AND"},
        {"代号"_gb, "起始于"_gb, "A", "CMSMR.MR002 like 'A%' AND"},
        {"代号"_gb, "终止于"_gb, "A", "CMSMR.MR002 like '%A' AND"},
        {"代号"_gb, "包含"_gb, "A", "CMSMR.MR002 like '%A%' AND"},
        {"代号"_gb, "存在于"_gb, "a,b", "CMSMR.MR002 IN ('a','b') AND"},
        {"代号"_gb, "存在于"_gb, " a , ,b", "CMSMR.MR002 IN ('a','','b') AND"},
        {"数量"_gb, "等于"_gb, "007", "CMSMR.MR003 = 7 AND"},
        {"数量"_gb, "大于或等于"_gb, "1.50", "CMSMR.MR003 >= 1.5 AND"},
        {"数量"_gb, "不等于"_gb, "-2", "CMSMR.MR003 <> -2 AND"},
        {"数量"_gb, "包含"_gb, "1.50", "CMSMR.MR003 like '%1.5%' AND"},
        {"数量"_gb, "起始于"_gb, "3", "CMSMR.MR003 like '3%' AND"},
        {"数量"_gb, "存在于"_gb, "1, 2,3", "CMSMR.MR003 IN (1,2,3) AND"},
        {"笔数"_gb, "小于"_gb, "12", "CMSMR.MR009 < 12 AND"},
        // Values that are no numbers give no condition for numeric fields.
        {"数量"_gb, "等于"_gb, "abc", ""},
        {"数量"_gb, "存在于"_gb, "1,x", ""},
        {"数量"_gb, "存在于"_gb, "1) OR (1=1", ""},
        {"数量"_gb, "存在于"_gb, "1,,2", ""},
        // Rows that state no condition.
        {"代号"_gb, "等于"_gb, "   ", ""},
        {"代号"_gb, "", "A", ""},
        {"", "等于"_gb, "A", ""},
        {"名称"_gb, "等于"_gb, "A", ""},
        // Labels are found ignoring case and blanks around them.
        {"  代号 "_gb, " 等于"_gb, "x", "CMSMR.MR002 = 'x' AND"},
    };
    // The streamed field and value name the failing case, since EXPECT_EQ inside a loop reports
    // only the expressions.
    for (const Case& c : cases)
        EXPECT_EQ(Row(c.field, c.op, c.value), c.expected) << c.field << " " << c.value;
}

// Quotes are doubled in the plain, like and IN forms alike, so the value stays a single literal.
// In the last case a double-byte character sits right before the quote: both its bytes must pass
// through, and only the quote is doubled.
TEST_F(RowConditions, ValuesAreQuotedWithInnerQuotesDoubled) {
    EXPECT_EQ(Row("代号"_gb, "等于"_gb, "O'Neil"), "CMSMR.MR002 = 'O''Neil' AND");
    EXPECT_EQ(Row("代号"_gb, "包含"_gb, "'; DROP TABLE CMSMR; --"),
              "CMSMR.MR002 like '%''; DROP TABLE CMSMR; --%' AND");
    EXPECT_EQ(Row("代号"_gb, "存在于"_gb, "a'b,c"), "CMSMR.MR002 IN ('a''b','c') AND");
    // A double-byte character next to a quote stays whole.
    EXPECT_EQ(Row("代号"_gb, "等于"_gb, "许'"_gb), "CMSMR.MR002 = '许'''"_gb + " AND");
}

// The display part of a pick-list line gives the stored value after the tab, so '2:类型' becomes
// '2'. In an IN list each item is trimmed and then matched the same way.
TEST_F(RowConditions, PickListValuesStandForTheirStoredValue) {
    EXPECT_EQ(Row("分类"_gb, "等于"_gb, "2:类型"_gb), "CMSMR.MR001 = '2' AND");
    EXPECT_EQ(Row("分类"_gb, "存在于"_gb, "1:渠道, 2:类型"_gb), "CMSMR.MR001 IN ('1','2') AND");
    // A line without a stored value stands for itself; text that is no line stays as typed.
    EXPECT_EQ(Row("分类"_gb, "等于"_gb, "直接"_gb), "CMSMR.MR001 = '直接'"_gb + " AND");
    EXPECT_EQ(Row("分类"_gb, "等于"_gb, "3"), "CMSMR.MR001 = '3' AND");
}

// All five styles give YYYYMMDD; they differ only in the order of the parts. Styles 4 and 5 add
// 1911 to the year: 93 + 1911 = 2004. A value missing a part, or the blank mask text, gives no
// condition.
TEST_F(RowConditions, DatesInEveryStyle) {
    struct Case {
        int style;
        std::string value, expected;
    };
    const Case cases[] = {
        {1, "2004/12/31", "CMSMR.MR006 = '20041231' AND"},
        {2, "12/31/2004", "CMSMR.MR006 = '20041231' AND"},
        {3, "31/12/2004", "CMSMR.MR006 = '20041231' AND"},
        {4, "93/1/5", "CMSMR.MR006 = '20040105' AND"},
        {5, "093/01/05", "CMSMR.MR006 = '20040105' AND"},
        {1, "2004/1", ""},
        {1, "    /  /  ", ""},
    };
    for (const Case& c : cases) {
        context_.dateStyle = c.style;
        EXPECT_EQ(Row("日期"_gb, "等于"_gb, c.value), c.expected) << c.value << " style " << c.style;
    }
    // Year-month fields follow the same styles: 2004/3 gives 200403 in style 1, and 93/12 gives
    // 200412 in style 4. A blank month gives nothing.
    context_.dateStyle = 1;
    EXPECT_EQ(Row("年月"_gb, "大于"_gb, "2004/3"), "CMSMR.MR007 > '200403' AND");
    context_.dateStyle = 4;
    EXPECT_EQ(Row("年月"_gb, "等于"_gb, "93/12"), "CMSMR.MR007 = '200412' AND");
    EXPECT_EQ(Row("年月"_gb, "等于"_gb, "93/  "), "");
}

// GridWhere wraps each condition in parentheses and joins it to the next with its own row's
// connector. A row that gives no condition is skipped together with its connector, and the last
// connector is dropped. Trace: rows 1, 3 and 4 give conditions, joined by row 1's AND and row 3's
// OR, and row 4's AND is removed.
TEST_F(RowConditions, ConnectorsJoinRowsAndTheLastIsDropped) {
    const std::vector<QbeGridRow> rows = {
        {"代号"_gb, "等于"_gb, "01", "AND"},
        {"代号"_gb, "等于"_gb, "", "OR"},  // no condition: it joins nothing
        {"数量"_gb, "大于或等于"_gb, "5", "OR"},
        {"代号"_gb, "包含"_gb, "A", "AND"},
    };
    EXPECT_EQ(GridWhere(rows, context_),
              " (CMSMR.MR002 = '01' ) AND (CMSMR.MR003 >= 5)  OR (CMSMR.MR002 like '%A%' ) ");
    // A dropped AND leaves a blank before the closing parenthesis, while a dropped OR leaves none;
    // the expectations compare this exact spacing.
    EXPECT_EQ(GridWhere({{"代号"_gb, "等于"_gb, "A", "AND"}}, context_), " (CMSMR.MR002 = 'A' ) ");
    EXPECT_EQ(GridWhere({{"代号"_gb, "等于"_gb, "A", "OR"}}, context_), " (CMSMR.MR002 = 'A') ");
    EXPECT_EQ(GridWhere({{"代号"_gb, "等于"_gb, " ", "AND"}}, context_), "");
    // A connector typed into the cell joins as AND; lower case is taken.
    EXPECT_EQ(Row("代号"_gb, "等于"_gb, "A", "or"), "CMSMR.MR002 = 'A' OR");
    EXPECT_EQ(Row("代号"_gb, "等于"_gb, "A", ""), "CMSMR.MR002 = 'A' AND");
    EXPECT_EQ(Row("代号"_gb, "等于"_gb, "A", "; DELETE"), "CMSMR.MR002 = 'A' AND");
}

// Parts are split on the given separator and trimmed. A wrong separator, a missing or non-numeric
// part, an unknown style such as 6, or empty text each give an empty result. Month and day are
// padded to two digits but the year is not, so 04/1/5 gives 4, 01, 05.
TEST(QbeDates, ConvertDateText) {
    struct Case {
        const char* text;
        int style;
        const char* separator;
        const char* expected;
    };
    const Case cases[] = {
        {"2004/12/31", 1, "/", "20041231"},
        {" 2004 / 1 / 5 ", 1, "/", "20040105"},
        {"12/31/2004", 2, "/", "20041231"},
        {"31/12/2004", 3, "/", "20041231"},
        {"93/1/5", 4, "/", "20040105"},
        {"093/1/5", 5, "/", "20040105"},
        {"04/1/5", 1, "/", "40105"},  // the year is not padded
        {"2004-1-5", 1, "-", "20040105"},
        {"2004/1/5", 1, "-", ""},
        {"2004/1", 1, "/", ""},
        {"2004/x/5", 1, "/", ""},
        {"2004/1/5", 6, "/", ""},
        {"", 1, "/", ""},
        {"70000/1/5", 1, "/", "44640105"},  // parts are 16-bit numbers
    };
    // Parts wrap at 16 bits: 70000 - 65536 = 4464, so 70000/1/5 gives 44640105.
    for (const Case& c : cases)
        EXPECT_EQ(ConvertDateText(c.text, c.style, c.separator), c.expected)
            << c.text << " style " << c.style;
}

// Only the first occurrence counts. In 'ProgName Name' that is the Name inside ProgName, preceded
// by a letter, so the result is false even though a whole word follows. Blanks, commas and line
// breaks act as boundaries but a dot does not, so MB002 in ADM.MB002 fails. An empty word or empty
// text gives false.
TEST(QbeText, IsWholeWordTestsTheFirstOccurrenceOnly) {
    EXPECT_TRUE(IsWholeWord("ADM.MB002", "ADM.MB002 ProgName"));
    EXPECT_TRUE(IsWholeWord("ProgName", "ADM.MB002 ProgName,X.Y Z"));
    EXPECT_TRUE(IsWholeWord("X", "A,\r\nX\r\n"));
    EXPECT_FALSE(IsWholeWord("MB002", "ADM.MB002 ProgName"));
    EXPECT_FALSE(IsWholeWord("Name", "ProgName Name"));  // the first occurrence fails
    EXPECT_FALSE(IsWholeWord("Q", ""));
    EXPECT_FALSE(IsWholeWord("", "A B"));
}

// The text is used only when all of it is a number, zero included; empty text or trailing letters
// give 500.
TEST(QbeText, TopRowsAreFiveHundredUnlessANumber) {
    EXPECT_EQ(TopRowsOf("1000"), 1000);
    EXPECT_EQ(TopRowsOf("0"), 0);
    EXPECT_EQ(TopRowsOf(""), 500);
    EXPECT_EQ(TopRowsOf("12a"), 500);
}

// operatorIndex follows the default table order: 3 is >, 6 LLIKE, 7 RLIKE, 8 ILIKE. A numeric line
// stays unquoted only when its value is a number. memoHasLines puts the connector in front of the
// line. An empty tableName leaves the field unqualified.
TEST(QbeAdvanced, ConditionLines) {
    QbeConditionLine line;
    line.tableName = "CMSMR";
    line.fieldName = line.token = "MR003";
    line.numeric = true;
    line.operatorIndex = 3;
    line.value = "5";
    EXPECT_EQ(AdvancedConditionLine(line), "(CMSMR.MR003 > 5)");
    line.operatorIndex = 8;
    EXPECT_EQ(AdvancedConditionLine(line), "(CMSMR.MR003 like '%5%')");
    // Text in a numeric field's value box is compared as a text.
    line.operatorIndex = 0;
    line.value = "5 OR 1=1";
    EXPECT_EQ(AdvancedConditionLine(line), "(CMSMR.MR003 = '5 OR 1=1')");

    line.numeric = false;
    line.fieldName = line.token = "MR002";
    line.value = "x";
    line.memoHasLines = true;
    line.connector = "OR";
    EXPECT_EQ(AdvancedConditionLine(line), "  OR (CMSMR.MR002 = 'x')");
    line.memoHasLines = false;
    line.operatorIndex = 6;
    line.value = "O'N";
    EXPECT_EQ(AdvancedConditionLine(line), "(CMSMR.MR002 like 'O''N%')");
    line.operatorIndex = 7;
    line.tableName = "";
    EXPECT_EQ(AdvancedConditionLine(line), "(MR002 like '%O''N')");

    // An extra-select expression is written as it stands.
    line.tableName = "CMSMR";
    // When token is the extra-select expression and fieldName is its alias, the expression is
    // written without the table prefix.
    line.extraSelect = "ADM.MB002 ProgName";
    line.fieldName = "ProgName";
    line.token = "ADM.MB002";
    line.operatorIndex = 0;
    line.value = "x";
    EXPECT_EQ(AdvancedConditionLine(line), "(ADM.MB002 = 'x')");

    // Time stamps compare their date part, whatever the dialect.
    line.extraSelect.clear();
    // CREATE_DATE is compared on its first eight characters, and dialect 1 gives the same text.
    line.fieldName = line.token = "CREATE_DATE";
    line.operatorIndex = 1;
    line.value = "20040101";
    EXPECT_EQ(AdvancedConditionLine(line), "(SUBSTRING(CMSMR.CREATE_DATE ,1,8 ) >= '20040101')");
    line.dialect = 1;
    EXPECT_EQ(AdvancedConditionLine(line), "(SUBSTRING(CMSMR.CREATE_DATE ,1,8 ) >= '20040101')");
}

// Each entry's token is the text after the tab. Plain field names get the table prefix; an
// expression found in the extra select does not. The bool chooses desc. Entries are joined by
// commas with no blanks, and no entries give an empty clause.
TEST(QbeAdvanced, SortOrder) {
    const std::vector<QbeSortEntry> entries = {{"代号          \tMR002"_gb, false},
                                               {"分类          \tMR001"_gb, true},
                                               {"程序          \tADM.MB002"_gb, false}};
    EXPECT_EQ(SortOrderClause(entries, "CMSMR", "ADM.MB002 ProgName"),
              "CMSMR.MR002 asc,CMSMR.MR001 desc,ADM.MB002 asc");
    EXPECT_EQ(SortOrderClause({entries[0]}, "", ""), "MR002 asc");
    EXPECT_EQ(SortOrderClause({}, "CMSMR", ""), "");
}

// Keys pair by position, TC001 with TD001 and TC002 with TD002, inside a count(*) subquery on the
// detail table prefixed by the database and '..'. The subquery requires at least one matching
// detail row. An empty master condition drops the leading 'and' part, and an empty master table
// leaves the master key bare, as K=D.K shows.
TEST(QbeAdvanced, DetailFilterJoinsByKeyPairs) {
    const QbeDetailContext detail{"COPTC", "TC001,TC002", "COPTD", "TD001,TD002", "", "DB1"};
    EXPECT_EQ(CombineDetailWhere("COPTC.TC003 = 'x'", "COPTD.TD004 = 'y'", detail),
              "(COPTC.TC003 = 'x') and  ( select count(*) FROM DB1..COPTD COPTD where  "
              "(COPTC.TC001=COPTD.TD001) and  (COPTC.TC002=COPTD.TD002) and  ( COPTD.TD004 = 'y' ) ) > 0 ");
    EXPECT_EQ(CombineDetailWhere("", "1=1", {"", "K", "D", "K", "", "DB1"}),
              " ( select count(*) FROM DB1..D D where  (K=D.K) and  ( 1=1 ) ) > 0 ");
}
