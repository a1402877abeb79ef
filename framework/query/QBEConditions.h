#pragma once
// The SQL text fragments the query-by-example dialog produces: the operator table, value typing and
// quoting, one condition per grid row and the grid's where clause, the condition lines of the
// advanced page, the sort order, the detail filter and the row limit. Everything here is text in,
// text out; the dialog supplies the fields and the user's entries.
//
// Values always enter the SQL quoted, except numbers the grid parsed itself and numeric IN lists,
// whose items must each read as a number or the row yields no condition.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class TRecordInfo;
class TRecordInfoList;

/// One line of the operator table: what the user sees and the SQL token it stands for.
struct QbeOperator {
    std::string display;
    std::string token;
    friend bool operator==(const QbeOperator&, const QbeOperator&) = default;
};

/// The built-in operator table (display TAB token, one per line): = >= <= > < <> LLIKE RLIKE ILIKE IN.
std::string DefaultOperatorTable();
/// The lines of an operator table; a line without a TAB is its own token.
std::vector<QbeOperator> ParseOperatorTable(std::string_view text);
/// The token of the first line whose display text equals `display`; `display` itself without one.
std::string OperatorToken(const std::vector<QbeOperator>& operators, std::string_view display);

/// "AND" and "OR", the connectors of conditions.
inline constexpr const char* kConnectors[] = {"AND", "OR"};

/// The stored value of the first pick-list line ("display TAB value") whose display part equals
/// `value`; `value` itself when none does. A line without a TAB stands for itself.
std::string PickListValue(const std::vector<std::string>& pickList, std::string_view value);

/// A date typed in date style 1 to 5 with `separator`, as the compact text YYYYMMDD (the year not
/// padded); empty unless it has three numeric parts in a known style.
std::string ConvertDateText(std::string_view text, int style, std::string_view separator);

/// Whether the first occurrence of `word` in `text` stands alone: at the start or after CR, LF, a
/// blank or a comma, and at the end or before one of them.
bool IsWholeWord(std::string_view word, std::string_view text);

/// The row limit of a text: the number it reads as, 500 when it is none.
int32_t TopRowsOf(std::string_view text);

/// What a condition needs besides the row: the descriptors, the operators and the date rules.
struct QbeRowContext {
    const TRecordInfoList* fields = nullptr;
    const std::vector<QbeOperator>* operators = nullptr;
    std::string dateMask;
    std::string yearMonthMask;
    int dateStyle = 1;
    std::string dateSeparator;
};

/// A data row of the condition grid: field label, operator display text, value, connector.
struct QbeGridRow {
    std::string field;
    std::string op;
    std::string value;
    std::string connector;
};

/// The condition of one grid row followed by a blank and its connector; empty when the row yields
/// none (no field, operator or value, an unknown field, a value that is no valid number or date).
std::string RowCondition(const QbeGridRow& row, const QbeRowContext& context);
/// The grid's where clause: each row's condition in parentheses, joined by the row's connector; the
/// last row's connector is dropped. Empty when no row yields a condition.
std::string GridWhere(const std::vector<QbeGridRow>& rows, const QbeRowContext& context);

/// A condition line of the advanced page, for the field chosen in its field box.
struct QbeConditionLine {
    std::string value;
    /// Index of the operator box: 0 "=", 1 ">=", 2 "<=", 3 ">", 4 "<", 5 "<>", 6-8 like.
    int operatorIndex = 0;
    std::string fieldName;
    /// The field name or the extra-select expression the field list shows after its TAB.
    std::string token;
    /// Small integer, integer, word, float or bytes: the value is written unquoted.
    bool numeric = false;
    std::string tableName;
    std::string extraSelect;
    /// The server's SQL dialect: 0 compares the date part of time stamps through SUBSTRING.
    int dialect = 0;
    /// The memo holds lines already: the new line starts with two blanks and the connector.
    bool memoHasLines = false;
    std::string connector = "AND";
};

/// The line the advanced page appends to its memo (see QbeConditionLine).
std::string AdvancedConditionLine(const QbeConditionLine& line);

/// An entry of the sort list: its text (padded label TAB token) and whether it sorts descending.
struct QbeSortEntry {
    std::string text;
    bool descending = false;
    friend bool operator==(const QbeSortEntry&, const QbeSortEntry&) = default;
};

/// The order clause of the sort list: each entry's token, prefixed with the table name and "." unless
/// it is an extra-select expression, with " asc" or " desc", joined by ","; empty for no entries.
std::string SortOrderClause(const std::vector<QbeSortEntry>& entries, std::string_view tableName,
                            std::string_view extraSelect);

/// A master record qualifies through its detail records: the tables and keys that join them.
struct QbeDetailContext {
    std::string tableName;
    std::string keyFields;
    std::string detailTable;
    std::string detailKeyFields;
    std::string joinText;
    std::string companyDb;
};

/// The head where combined with the detail where: a master record qualifies when at least one
/// detail record sharing its key satisfies the detail where.
std::string CombineDetailWhere(std::string_view headWhere, std::string_view detailWhere,
                               const QbeDetailContext& detail);

}  // namespace framework
