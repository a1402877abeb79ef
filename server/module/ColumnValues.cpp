#include "server/module/ColumnValues.h"

#include "platform/core/Exceptions.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"

#include <algorithm>

namespace server {
namespace {

using platform::Variant;

size_t CharacterCount(std::string_view utf8) {
    // Every byte but the continuation bytes starts a character.
    return static_cast<size_t>(
        std::ranges::count_if(utf8, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::optional<Refusal> PrepareText(const ColumnDef& column, const Variant& value, Variant& stored) {
    const std::string text = Utf8Of(value);
    if (column.size > 0 && CharacterCount(text) > static_cast<size_t>(column.size))
        return ValueTooLong(column.name, column.size);
    if (!column.allowedValues.empty() &&
        std::ranges::find(column.allowedValues, text) == column.allowedValues.end())
        return InvalidValue(column.name, "\"" + text + "\" 不是允许的值");
    stored = WideTextOf(text);
    return std::nullopt;
}

std::optional<Refusal> PrepareNumber(const ColumnDef& column, const Variant& value, Variant& stored) {
    try {
        stored = column.type == ColumnType::Integer ? Variant(value.AsInt64()) : Variant(value.AsFloat());
        return std::nullopt;
    } catch (const platform::Exception&) {
        return InvalidValue(column.name, "\"" + Utf8Of(value) + "\" 不是数字");
    }
}

}  // namespace

std::optional<Refusal> PrepareColumnValue(const ColumnDef& column, const Variant& value, Variant& stored) {
    if (value.IsEmptyOrNull()) {
        if (column.notNull) return RequiredMissing(column.name);
        stored = Variant::Null();
        return std::nullopt;
    }
    if (value.IsArray() || value.IsDispatch()) return InvalidValue(column.name, "不是单个值");
    if (column.type == ColumnType::Text) return PrepareText(column, value, stored);
    return PrepareNumber(column, value, stored);
}

}  // namespace server
