/*
 * Builds the SQL fragments of the query-by-example dialog out of plain strings. RowCondition looks
 * up a row's field descriptor and maps the operator's display text to its token. It then applies
 * the pick list and date conversion, checks and quotes the value, and appends the connector.
 * GridWhere wraps each row's condition in parentheses and joins them. AdvancedConditionLine,
 * SortOrderClause and CombineDetailWhere build the advanced page's condition line, the order
 * clause and a count subquery over the detail table.
 */
#include "framework/query/QBEConditions.h"

#include "framework/data/RadicalFieldText.h"
#include "framework/kernel/LibStrs.h"
#include "framework/query/QBEFields.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/core/NumberText.h"
#include "platform/core/SplitText.h"

#include <cstdint>

namespace framework {
namespace {

using namespace platform::literals;

bool IsBlank(std::string_view text) {
    return platform::TrimmedView(text).empty();
}

// A part of a date as an integer; -1 when it is missing or no integer.
int32_t DatePart(const std::vector<std::string>& parts, size_t index) {
    // A part that is missing or does not parse as an integer gives -1, and ConvertDateText then
    // rejects the whole date.
    int32_t value = 0;
    if (index >= parts.size() || !platform::TryStrToInt(platform::Trim(parts[index]), value)) return -1;
    return value;
}

// A number as the grid writes it: the shortest general form; empty for a text that is no number.
std::string NumberText(std::string_view text) {
    // This normalizes a typed number, so "1.50" goes into the SQL in FloatToStr's form of 1.5.
    double value = 0;
    return platform::TryStrToFloat(text, value) ? platform::FloatToStr(value) : std::string();
}

bool IsNumber(std::string_view text) {
    double value = 0;
    return platform::TryStrToFloat(text, value);
}

// The like patterns of the three like operators; empty for other tokens.
std::string LikePattern(std::string_view token, const std::string& value) {
    // For example, LLIKE with "ab" gives "ab%", RLIKE gives "%ab", and ILIKE gives "%ab%".
    if (platform::SameText(token, "LLIKE")) return value + "%";
    if (platform::SameText(token, "RLIKE")) return "%" + value;
    if (platform::SameText(token, "ILIKE")) return "%" + value + "%";
    return {};
}

bool IsLikeToken(std::string_view token) {
    return platform::SameText(token, "LLIKE") || platform::SameText(token, "RLIKE") ||
           platform::SameText(token, "ILIKE");
}

// "AND" or "OR" as the user chose it; anything else joins as "AND", so that a typed connector never
// cuts into the condition before it.
std::string Connector(std::string_view text) {
    return platform::SameText(platform::Trim(text), "OR") ? "OR" : "AND";
}

// The items of an IN list, each a number or quoted; empty when a numeric item is no number.
std::string InItems(const std::string& value, const TRecordInfo& info) {
    // The items are split on commas and trimmed. For example, "1, 2,3" on a numeric field gives
    // "1,2,3".
    std::string items;
    for (const std::string& part : platform::SplitText(value, ",")) {
        std::string item = platform::Trim(part);
        if (info.FieldClass() == TQbeFieldClass::Numeric) {
            // A numeric item goes into the SQL as typed: it must be a number.
            if (!IsNumber(item)) return {};
        } else {
            // Each text item is mapped through the pick list on its own, because RowCondition
            // skips the pick list for IN values.
            if (!item.empty()) item = PickListValue(info.PickList, item);
            item = QuotedSqlText(item);
        }
        // A comma goes only between items, so the list never starts or ends with one.
        items += (items.empty() ? "" : ",") + item;
    }
    return items;
}

// "TABLE." or nothing for a blank table name.
std::string TablePrefix(std::string_view tableName) {
    return IsBlank(tableName) ? std::string() : std::string(tableName) + ".";
}

}  // namespace

// Each line is display text, a TAB and the SQL token, with CR LF between lines. ParseOperatorTable
// splits it back into pairs.
std::string DefaultOperatorTable() {
    return "等于\t=\r\n大于或等于\t>=\r\n小于或等于\t<=\r\n大于\t>\r\n小于\t<\r\n不等于\t<>\r\n"
           "起始于\tLLIKE\r\n终止于\tRLIKE\r\n包含\tILIKE\r\n存在于\tIN"_gb;
}

std::vector<QbeOperator> ParseOperatorTable(std::string_view text) {
    std::vector<QbeOperator> operators;
    for (std::string line : platform::SplitText(text, "\n")) {
        // Lines may end in CR LF or in LF alone. Lines left empty are skipped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const size_t tab = line.find('\t');
        // A line without a TAB uses the same text as both its display and its token.
        if (tab == std::string::npos)
            operators.push_back({line, line});
        else
            operators.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return operators;
}

std::string OperatorToken(const std::vector<QbeOperator>& operators, std::string_view display) {
    // The match is exact and case-sensitive. An unknown display text is returned as the token
    // itself.
    for (const QbeOperator& op : operators)
        if (op.display == display) return op.token;
    return std::string(display);
}

std::string PickListValue(const std::vector<std::string>& pickList, std::string_view value) {
    for (const std::string& line : pickList) {
        const size_t tab = line.find('\t');
        // With no TAB, substr(0, npos) takes the whole line, so the line matches and returns
        // itself.
        if (std::string_view(line).substr(0, tab) == value)
            return tab == std::string::npos ? line : line.substr(tab + 1);
    }
    return std::string(value);
}

std::string ConvertDateText(std::string_view text, int style, std::string_view separator) {
    // The text is trimmed and then split on the separator. Only the first three parts are read,
    // and any further parts are ignored.
    const std::vector<std::string> parts = platform::SplitText(platform::Trim(text), separator);
    const int32_t first = DatePart(parts, 0), second = DatePart(parts, 1), third = DatePart(parts, 2);
    if (first == -1 || second == -1 || third == -1) return {};
    // The parts are 16-bit numbers, as the date's fields are.
    const auto word = [](int32_t part) { return static_cast<int>(static_cast<uint16_t>(part)); };
    const auto compact = [&word](int32_t year, int32_t month, int32_t day) {
        return platform::Format("%d%.2d%.2d", word(year), word(month), word(day));
    };
    // For example, with separator "/": style 1 "2023/3/5", style 2 "3/5/2023" and style 3
    // "5/3/2023" each give "20230305".
    switch (style) {
        case 1:
            return compact(first, second, third);
        case 2:
            return compact(third, first, second);
        case 3:
            return compact(third, second, first);
        case 4:
        case 5:
            // Styles 4 and 5 add 1911 to the first part. For example, "112/3/5" gives "20230305".
            return compact(first + 1911, second, third);
        default:
            return {};
    }
}

bool IsWholeWord(std::string_view word, std::string_view text) {
    if (word.empty()) return false;
    // Only the first occurrence is checked. If it is embedded in a longer word, the result is
    // false even when a later occurrence stands alone.
    const size_t at = text.find(word);
    if (at == std::string_view::npos) return false;
    const auto bounds = [](char c) { return c == '\r' || c == '\n' || c == ' ' || c == ','; };
    const size_t end = at + word.size();
    return (at == 0 || bounds(text[at - 1])) && (end == text.size() || bounds(text[end]));
}

int32_t TopRowsOf(std::string_view text) {
    int32_t rows = 0;
    // Text that does not parse as an integer, including empty text, gives 500.
    return platform::TryStrToInt(text, rows) ? rows : 500;
}

std::string RowCondition(const QbeGridRow& row, const QbeRowContext& context) {
    const std::string label = platform::Trim(row.field);
    const std::string display = platform::Trim(row.op);
    // Only the value is checked for blanks here. The field label and the operator are trimmed
    // first and must not be empty.
    if (label.empty() || display.empty() || IsBlank(row.value) || !context.fields || !context.operators)
        return {};
    const TRecordInfo* info = context.fields->FindByLabel(label);
    if (!info) return {};
    const std::string token = OperatorToken(*context.operators, display);
    // The token is compared with "in" ignoring case, so "IN" from the operator table matches.
    const bool in = platform::SameText(token, "in");
    std::string value = row.value;
    // IN values skip the whole-value pick-list lookup, because InItems maps each item separately.
    if (!in) value = PickListValue(info->PickList, value);
    // A date value that ConvertDateText rejects becomes empty and is dropped by the blank check
    // below.
    if (!info->EditMask.empty() && info->EditMask == context.dateMask)
        value = ConvertDateText(value, context.dateStyle, context.dateSeparator);
    else if (!info->EditMask.empty() && info->EditMask == context.yearMonthMask && !IsBlank(value))
        value = StyledTextToYearMonth(value, context.dateStyle, context.dateSeparator);
    // The value is checked again here, because the pick list or a date conversion can empty it.
    if (IsBlank(value)) return {};

    std::string op = token;
    if (in) {
        const std::string items = InItems(value, *info);
        // An IN list with any non-numeric item on a numeric field yields no condition at all.
        if (items.empty()) return {};
        return platform::Trim(platform::Format("%s %s (%s)", info->ColumnExpression.c_str(), token.c_str(),
                                               items.c_str())) +
               " " + Connector(row.connector);
    }
    // Numeric values are normalized before the like check, so a like operator on a numeric field
    // matches against the normalized number.
    if (info->FieldClass() == TQbeFieldClass::Numeric) {
        value = NumberText(value);
        if (value.empty()) return {};
    }
    // The three like tokens all become the SQL keyword like, and their pattern is always quoted,
    // even for a numeric field.
    if (IsLikeToken(token)) {
        op = "like";
        value = QuotedSqlText(LikePattern(token, value));
    } else if (info->FieldClass() != TQbeFieldClass::Numeric) {
        value = QuotedSqlText(value);
    }
    return platform::Trim(
               platform::Format("%s %s %s", info->ColumnExpression.c_str(), op.c_str(), value.c_str())) +
           " " + Connector(row.connector);
}

// Rows that yield no condition are skipped, so their connectors never reach the clause.
std::string GridWhere(const std::vector<QbeGridRow>& rows, const QbeRowContext& context) {
    std::string where;
    for (const QbeGridRow& row : rows) {
        const std::string condition = RowCondition(row, context);
        if (condition.empty()) continue;
        // The condition in parentheses, then its connector, which joins it to the next row.
        where +=
            " (" + condition.substr(0, condition.size() - 3) + ") " + condition.substr(condition.size() - 3);
    }
    // This drops the last condition's connector. For example, a condition "T.A = 1 AND" is
    // appended as " (T.A = 1 ) AND", and the final three characters "AND" are removed here.
    if (where.size() >= 3) where.erase(where.size() - 3);
    return where;
}

std::string AdvancedConditionLine(const QbeConditionLine& line) {
    // Indexes 6 to 8 all map to like. They differ only in where the % signs go on the value.
    static const char* const kOperators[] = {"=", ">=", "<=", ">", "<", "<>", "like", "like", "like"};
    // An index outside 0 to 8 falls back to 0, which is "=".
    const int index = line.operatorIndex >= 0 && line.operatorIndex <= 8 ? line.operatorIndex : 0;
    const std::string op = kOperators[index];
    std::string value = line.value;
    if (index == 6) value += "%";
    if (index == 7) value = "%" + value;
    if (index == 8) value = "%" + value + "%";
    // Numbers stay unquoted; anything else, a like pattern or a text typed for a number, is quoted.
    const bool unquoted = line.numeric && index < 6 && IsNumber(value);
    if (!unquoted) value = QuotedSqlText(value);

    // A token that stands alone in the extra select is an expression, so it is compared as written
    // and without a table prefix.
    const bool expression = IsWholeWord(line.token, line.extraSelect);
    const std::string column = TablePrefix(line.tableName) + line.fieldName;
    std::string condition;
    // Every branch wraps the condition in parentheses, so a connector put in front of it cannot
    // change its grouping.
    if (expression)
        condition = "(" + line.token + " " + op + " " + value + ")";
    else if (!line.numeric && (platform::SameText(line.fieldName, "CREATE_DATE") ||
                               platform::SameText(line.fieldName, "MODI_DATE")))
        // A time stamp: its first eight characters are the date.
        condition = "(SUBSTRING(" + column + " ,1,8 ) " + op + " " + value + ")";
    else
        condition = "(" + column + " " + op + " " + value + ")";
    // The first line in the memo has no connector. Each later line starts with two blanks and AND
    // or OR.
    return line.memoHasLines ? "  " + Connector(line.connector) + " " + condition : condition;
}

std::string SortOrderClause(const std::vector<QbeSortEntry>& entries, std::string_view tableName,
                            std::string_view extraSelect) {
    std::string order;
    for (const QbeSortEntry& entry : entries) {
        // An entry without a TAB has an empty token, which adds only a prefix and the sort
        // direction.
        const std::string token = FieldEntryToken(entry.text);
        // Expressions from the extra select keep no table prefix. Plain fields get "TABLE." unless
        // the table name is blank.
        const std::string prefix = IsWholeWord(token, extraSelect) ? std::string() : TablePrefix(tableName);
        order += prefix + token + (entry.descending ? " desc," : " asc,");
    }
    // This removes the trailing comma. For example, one descending entry "Name\tNAME" with table T
    // gives "T.NAME desc".
    if (!order.empty()) order.pop_back();
    return order;
}

std::string CombineDetailWhere(std::string_view headWhere, std::string_view detailWhere,
                               const QbeDetailContext& detail) {
    std::string joins;
    // The head and detail key lists are paired by position, with GetToken taking indices 1 through
    // the number of head keys.
    const int keys = CountFields(detail.keyFields, ',');
    // For example, keys "A,B" against "X,Y" with tables H and D give " (H.A=D.X) and  (H.B=D.Y)
    // and ". The trailing "and" joins onto the detail where.
    for (int i = 1; i <= keys; ++i)
        joins += " (" + TablePrefix(detail.tableName) + platform::Trim(GetToken(detail.keyFields, ",", i)) +
                 "=" + TablePrefix(detail.detailTable) +
                 platform::Trim(GetToken(detail.detailKeyFields, ",", i)) + ") and ";
    // The detail table is read from the company database and aliased by its own name, so the key
    // joins can qualify its columns.
    const std::string subSelect = " select count(*) FROM " + detail.companyDb + ".." + detail.detailTable +
                                  " " + detail.detailTable + detail.joinText + " where " + joins + " ( " +
                                  std::string(detailWhere) + " ) ";
    std::string combined;
    // Without a head where, the count condition alone is returned.
    if (!headWhere.empty()) combined = "(" + std::string(headWhere) + ") and ";
    return combined + " (" + subSelect + ") > 0 ";
}

}  // namespace framework
