/*
 * Keeps one table's rows sorted by key and reads them through a cursor that the last data request
 * filters and orders. The constructor turns key field names into columns. Find and InsertSorted
 * binary-search the rows by comparing KeyOf values column by column. Reset parses the request into
 * a filter closure, plus a list of matching row indices only when the order differs from the key
 * order; NextRow then walks that list, or the rows through the filter. SetRequest should precede
 * Reset, and Reset must precede NextRow and HasMore, because filter_ holds no callable until Reset
 * assigns it.
 */
#include "platform/db/MemoryTable_p.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/db/RecordOrder.h"
#include "platform/db/WireText.h"

#include <algorithm>

namespace platform {
namespace {

// Every parse failure in Reset passes through here, so the error names the part ("condition" or
// "order") and quotes the whole text.
[[noreturn]] void RaiseUnsupported(const std::string& what, const std::string& text) {
    throw EOleError("Unsupported " + what + ": " + text);
}

// Values that cannot be compared count as unequal instead of raising, so a term with mismatched
// types only rejects the row.
bool SameWireValue(const Variant& a, const Variant& b) {
    try {
        return CompareStoredValues(a, b, false) == 0;
    } catch (const EVariantError&) {
        return false;
    }
}

/// Splits at a separator word ("and") outside quotes, ignoring case.
std::vector<std::string> SplitOutsideQuotes(const std::string& text, std::string_view word) {
    std::vector<std::string> parts;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A doubled quote toggles twice and leaves the state unchanged, so "a = 'x and y' and b =
        // 1" splits into "a = 'x and y'" and "b = 1".
        if (text[i] == '\'') quoted = !quoted;
        if (!quoted && i + word.size() <= text.size() && SameText(text.substr(i, word.size()), word)) {
            parts.push_back(text.substr(start, i - start));
            start = i + word.size();
            // The loop's ++i then resumes exactly at the first character after the separator.
            i = start - 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

/// A side of an equality: a column or a literal.
struct Operand {
    // -1 means the operand is the literal.
    int column = -1;
    Variant literal;
};

Operand ParseOperand(const MemoryTable& table, const std::string& text, const std::string& condition) {
    const std::string item = Trim(text);
    Operand operand;
    // A quoted text becomes a wire string with doubled quotes undone ('O''Neil' gives O'Neil);
    // then numbers are tried; anything else must name a column.
    if (item.size() >= 2 && item.front() == '\'' && item.back() == '\'') {
        operand.literal = Variant(AnsiToWire(StringReplaceAll(item.substr(1, item.size() - 2), "''", "'")));
    } else if (double number = 0; TryStrToFloat(item, number)) {
        operand.literal = Variant(number);
    } else {
        operand.column = table.ColumnIndex(item);
        if (operand.column < 0) RaiseUnsupported("condition", condition);
    }
    return operand;
}

}  // namespace

MemoryTable::MemoryTable(std::vector<TFieldDef> defs, const std::vector<std::string>& keyFields)
    : defs_(std::move(defs)) {
    // Key columns keep the order of keyFields, which sets the sort order of the rows.
    for (const std::string& name : keyFields) {
        const int column = ColumnIndex(name);
        if (column < 0) throw EOleError("Unknown key field " + name);
        keyColumns_.push_back(static_cast<size_t>(column));
    }
}

int MemoryTable::ColumnIndex(std::string_view name) const {
    // "orders.ID" looks up "ID"; the first column matching ignoring case wins.
    const size_t dot = name.rfind('.');
    const std::string bare = Trim(dot == std::string_view::npos ? name : name.substr(dot + 1));
    for (size_t c = 0; c < defs_.size(); ++c)
        if (SameText(defs_[c].name, bare)) return static_cast<int>(c);
    return -1;
}

std::vector<Variant> MemoryTable::KeyOf(const MemoryRow& row) const {
    std::vector<Variant> key;
    for (size_t column : keyColumns_) key.push_back(row[column]);
    return key;
}

std::string MemoryTable::KeyText(const std::vector<Variant>& key) const {
    std::string text;
    for (size_t i = 0; i < key.size(); ++i) {
        if (i) text += ", ";
        text += defs_[keyColumns_[i]].name + "=" +
                (key[i].Type() == varOleStr ? WireToAnsi(key[i].AsWideString()) : key[i].ToStr());
    }
    return text;
}

int MemoryTable::CompareKeys(const std::vector<Variant>& a, const std::vector<Variant>& b) const {
    // The first unequal column decides; keys of different lengths that agree on their common
    // prefix compare equal.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (const int result = CompareStoredValues(a[i], b[i], false)) return result;
    return 0;
}

std::optional<size_t> MemoryTable::Find(const std::vector<MemoryRow>& rows,
                                        const std::vector<Variant>& key) const {
    // The rows must already be sorted by key, so lower_bound lands on the only possible match.
    const auto at = std::lower_bound(
        rows.begin(), rows.end(), key,
        [this](const MemoryRow& row, const auto& k) { return CompareKeys(KeyOf(row), k) < 0; });
    if (at == rows.end() || CompareKeys(KeyOf(*at), key) != 0) return std::nullopt;
    return static_cast<size_t>(at - rows.begin());
}

bool MemoryTable::InsertSorted(std::vector<MemoryRow>& rows, MemoryRow row) const {
    const std::vector<Variant> key = KeyOf(row);
    // Rows loaded in key order go to the end without a search.
    if (rows.empty() || CompareKeys(KeyOf(rows.back()), key) < 0) {
        rows.push_back(std::move(row));
        return true;
    }
    const auto at =
        std::lower_bound(rows.begin(), rows.end(), key,
                         [this](const MemoryRow& r, const auto& k) { return CompareKeys(KeyOf(r), k) < 0; });
    // A key equal to an existing row is refused, including one equal to the last row, which falls
    // through the fast path to this check.
    if (at != rows.end() && CompareKeys(KeyOf(*at), key) == 0) return false;
    rows.insert(at, std::move(row));
    return true;
}

void MemoryTable::Reset() {
    std::string condition;
    std::string order;
    // request_ is read as [condition, order]; a missing second element means no order, and a
    // non-array or empty request means neither.
    if (request_.IsArray() && request_.HighBound() >= request_.LowBound()) {
        const Variant& first = request_[request_.LowBound()];
        condition = Trim(first.Type() == varOleStr ? WireToAnsi(first.AsWideString()) : first.ToStr());
        if (request_.HighBound() > request_.LowBound()) {
            const Variant& second = request_[request_.LowBound() + 1];
            order = Trim(second.Type() == varOleStr ? WireToAnsi(second.AsWideString()) : second.ToStr());
        }
    }

    std::vector<std::pair<Operand, Operand>> terms;
    if (!condition.empty())
        for (const std::string& term : SplitOutsideQuotes(condition, " and ")) {
            const size_t equals = term.find('=');
            if (equals == std::string::npos) RaiseUnsupported("condition", condition);
            terms.emplace_back(ParseOperand(*this, term.substr(0, equals), condition),
                               ParseOperand(*this, term.substr(equals + 1), condition));
        }
    // Terms are captured by value; with none, all_of is true and every row passes.
    filter_ = [terms](const MemoryRow& row) {
        return std::all_of(terms.begin(), terms.end(), [&](const auto& term) {
            const Variant& a = term.first.column >= 0 ? row[term.first.column] : term.first.literal;
            const Variant& b = term.second.column >= 0 ? row[term.second.column] : term.second.literal;
            return SameWireValue(a, b);
        });
    };

    std::vector<std::pair<size_t, bool>> sortKeys;
    if (!order.empty())
        for (const std::string& part : SplitOutsideQuotes(order, ",")) {
            std::string item = Trim(part);
            bool descending = false;
            // "Name DESC" gives column Name, descending; an " asc" suffix is dropped, and
            // ascending is the default.
            if (item.size() > 5 && SameText(item.substr(item.size() - 5), " desc")) {
                descending = true;
                item = Trim(item.substr(0, item.size() - 5));
            } else if (item.size() > 4 && SameText(item.substr(item.size() - 4), " asc")) {
                item = Trim(item.substr(0, item.size() - 4));
            }
            const int column = ColumnIndex(item);
            if (column < 0) RaiseUnsupported("order", order);
            sortKeys.emplace_back(static_cast<size_t>(column), descending);
        }
    // True only when the sort keys are exactly the key columns, in order and all ascending; rows_
    // is already in that order, so no index list is built.
    const bool keyOrder = std::equal(
        sortKeys.begin(), sortKeys.end(), keyColumns_.begin(), keyColumns_.end(),
        [](const auto& sortKey, size_t column) { return sortKey.first == column && !sortKey.second; });
    ordered_.reset();
    // The index list is taken from the rows that pass the filter at Reset time; stable_sort keeps
    // key order among ties.
    if (!sortKeys.empty() && !keyOrder) {
        std::vector<size_t> indices;
        for (size_t i = 0; i < rows_.size(); ++i)
            if (filter_(rows_[i])) indices.push_back(i);
        std::stable_sort(indices.begin(), indices.end(), [&](size_t a, size_t b) {
            for (const auto& [column, descending] : sortKeys)
                if (const int result = CompareStoredValues(rows_[a][column], rows_[b][column], false))
                    return descending ? result > 0 : result < 0;
            return false;
        });
        ordered_ = std::move(indices);
    }
    // position_ indexes ordered_ when it is set, rows_ otherwise.
    position_ = 0;
    cursorOpen_ = true;
}

// Returns an index into Rows(), not a position within the request.
std::optional<size_t> MemoryTable::NextRow() {
    if (ordered_) {
        if (position_ >= ordered_->size()) return std::nullopt;
        return (*ordered_)[position_++];
    }
    while (position_ < rows_.size()) {
        const size_t index = position_++;
        if (filter_(rows_[index])) return index;
    }
    return std::nullopt;
}

bool MemoryTable::HasMore() {
    // Peeks by saving and restoring position_, so the filter may run again over the rows that
    // NextRow later skips.
    const size_t saved = position_;
    const bool more = NextRow().has_value();
    position_ = saved;
    return more;
}

int MemoryTable::SwapErrorCode(const std::string& keyText, int code) {
    // operator[] creates a 0 entry on first use, so the first swap for a key returns 0.
    int& last = lastErrors_[keyText];
    const int previous = last;
    last = code;
    return previous;
}

}  // namespace platform
