/*
 * Converts a client value for one column and checks it against its ColumnDef. CheckPresent settles
 * Empty and Null and rejects arrays and dispatch objects. Text then goes through PrepareText (GB
 * byte length, allowed values), and every other kind through PrepareNumber. Key texts are
 * normalised before those checks, and CheckListedValue tests an already stored value against an
 * extra list.
 */
#include "server/module/ColumnValues.h"

#include "platform/core/CodePage.h"
#include "platform/core/CodeText.h"
#include "platform/core/Exceptions.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"

#include <algorithm>

namespace server {
namespace {

using platform::Variant;

// Field sizes count bytes of the code page the clients keep data texts in.
size_t DataCodePageBytes(std::string_view utf8) {
    // A conversion that fails counts as zero bytes. A column of size 4 takes two Chinese
    // characters (two GB bytes each) but not three, and it refuses "abcde".
    return platform::WideToMultiByte(platform::kCodePageGb, platform::Utf8ToWide(utf8)).value_or("").size();
}

std::optional<Refusal> PrepareText(const ColumnDef& column, const std::string& text, Variant& stored) {
    if (column.size > 0 && DataCodePageBytes(text) > static_cast<size_t>(column.size))
        return ValueTooLong(column.name, column.size);
    if (!column.allowedValues.empty() &&
        std::ranges::find(column.allowedValues, text) == column.allowedValues.end())
        return InvalidValue(column.name, "\"" + text + "\" 不是允许的值");
    stored = WideTextOf(text);
    return std::nullopt;
}

std::optional<Refusal> PrepareNumber(const ColumnDef& column, const Variant& value, Variant& stored) {
    try {
        // Integer columns take AsInt64 and every other non-text kind takes AsFloat; a value the
        // Variant cannot convert throws platform::Exception, which becomes a refusal naming the
        // column.
        stored = column.type == ColumnType::Integer ? Variant(value.AsInt64()) : Variant(value.AsFloat());
        return std::nullopt;
    } catch (const platform::Exception&) {
        return InvalidValue(column.name, "\"" + Utf8Of(value) + "\" 不是数字");
    }
}

std::optional<Refusal> CheckPresent(const ColumnDef& column, const Variant& value, Variant& stored) {
    if (value.IsEmptyOrNull()) {
        if (column.notNull) return RequiredMissing(column.name);
        stored = Variant::Null();
        return std::nullopt;
    }
    if (value.IsArray() || value.IsDispatch()) return InvalidValue(column.name, "不是单个值");
    return std::nullopt;
}

}  // namespace

std::optional<Refusal> PrepareColumnValue(const ColumnDef& column, const Variant& value, Variant& stored) {
    if (auto refusal = CheckPresent(column, value, stored)) return refusal;
    // CheckPresent has already written Null to stored for an empty value, so nothing is left to
    // convert.
    if (value.IsEmptyOrNull()) return std::nullopt;
    if (column.type == ColumnType::Text) return PrepareText(column, Utf8Of(value), stored);
    return PrepareNumber(column, value, stored);
}

std::optional<Refusal> PrepareKeyValue(const ColumnDef& column, const Variant& value, Variant& stored) {
    if (column.type != ColumnType::Text || value.IsEmptyOrNull())
        return PrepareColumnValue(column, value, stored);
    if (auto refusal = CheckPresent(column, value, stored)) return refusal;
    const std::string code =
        platform::WideToUtf8(platform::NormalizedCode(platform::Utf8ToWide(Utf8Of(value))));
    // A text of only blanks normalises to "" and is refused as a missing key rather than stored as
    // an empty one.
    if (code.empty()) return RequiredMissing(column.name);
    return PrepareText(column, code, stored);
}

std::optional<Refusal> CheckListedValue(const ColumnDef& column, const Variant& stored,
                                        const std::vector<std::string>& values) {
    if (stored.IsEmptyOrNull()) return std::nullopt;
    const std::string text = Utf8Of(stored);
    if (std::ranges::find(values, text) != values.end()) return std::nullopt;
    std::string list;
    for (const std::string& value : values) list += (list.empty() ? "" : ", ") + value;
    return InvalidValue(column.name, "\"" + text + "\" 不在可用的值 " + list + " 之中");
}

}  // namespace server
