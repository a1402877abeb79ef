/*
 * Checks a value offered for a field and stops at the first failure. A value that is not a single
 * value is refused. An empty or null value passes. The value must then convert to the field's
 * type, fit the size of a text field in bytes, and match one of the offered values when a list is
 * given. The result is a message that starts with the field name, or an empty string when the
 * value fits.
 */
#include "framework/data/PresetCheck.h"

#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DbTypes.h"
#include "platform/db/Field.h"

#include <algorithm>

namespace framework {
namespace {

using namespace platform::literals;

bool IsTextType(platform::TFieldType type) {
    return type == platform::ftString || type == platform::ftFixedChar;
}

}  // namespace

std::string PresetProblem(const platform::TField& field, const platform::Variant& value,
                          const std::vector<std::string>& offeredValues) {
    const std::string name = field.FieldName() + ": ";
    if (value.IsArray() || value.IsDispatch()) return name + "不是单个值"_gb;
    // Null and empty values pass before any conversion, so they never reach ConvertValue and are
    // never matched against the offered list.
    if (value.IsEmptyOrNull()) return {};
    std::string text;
    platform::Variant stored;
    try {
        text = value.ToStr();
        stored = field.ConvertValue(value);
    } catch (const platform::Exception&) {
        // The refusal text depends on the field type: numeric types get the not-a-number wording,
        // other types the not-usable wording.
        const bool number = platform::IsNumericFieldType(field.DataType());
        return name + "\"" + text + "\" " + (number ? "不是数字"_gb : "不是此栏位可用的值"_gb);
    }
    // The field would keep only the first Size bytes.
    if (IsTextType(field.DataType()) && field.Size() > 0 && text.size() > static_cast<size_t>(field.Size()))
        return name + "\"" + text + "\" " + "超过 "_gb + std::to_string(field.Size()) + " 个字节"_gb;
    // Matches the text of the converted value, not the text given, so the list is compared with
    // the form the field would store; the message still quotes the text as given.
    if (!offeredValues.empty() && std::ranges::find(offeredValues, stored.ToStr()) == offeredValues.end())
        return name + "\"" + text + "\" " + "不是可选的值"_gb;
    return {};
}

}  // namespace framework
