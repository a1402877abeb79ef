// Codes typed into item, cost account, customer and supplier fields: stored as typed, or looked up
// in the shell's lookup window, as the company's system parameters choose.
#include "framework/data/RadicalFieldText.h"

#include "framework/data/RadicalFieldText_p.h"
#include "platform/core/AnsiString.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace framework {

using namespace field_text;
using platform::TField;
using platform::Variant;

namespace {

// One row for each LookupKind. sysParam names the system parameter whose trimmed value picks the
// entry mode, and defaultTable is the table searched when the caller names none. The rows are read
// by the kind's integer value, so their order must follow LookupKind's.
struct LookupSetting {
    std::string_view sysParam;
    std::string_view defaultTable;
};

/// The code of the first chosen row (an array of rows, each an array whose element 0 is the code);
/// nullopt when the answer is no choice.
std::optional<std::string> ChosenCode(const Variant& answer) {
    // Anything but an array with at least one row counts as no choice. This includes an empty or
    // null answer from a window that was closed without a pick.
    if (!answer.IsArray() || answer.HighBound(1) < answer.LowBound(1)) return std::nullopt;
    Variant code;
    // Two layouts are read. A two-dimensional array takes the code from its first row and first
    // column. Otherwise each row is its own one-dimensional array, and the code is that row's
    // first element.
    if (answer.DimCount() == 2) {
        if (answer.HighBound(2) < answer.LowBound(2)) return std::nullopt;
        code = answer.GetElement({answer.LowBound(1), answer.LowBound(2)});
    } else {
        const Variant& row = answer[answer.LowBound(1)];
        if (!row.IsArray() || row.DimCount() != 1 || row.HighBound(1) < row.LowBound(1)) return std::nullopt;
        code = row[row.LowBound(1)];
    }
    // A nested array or an object cannot become a code text, so it counts as no choice as well.
    if (code.IsArray() || code.IsDispatch()) return std::nullopt;
    return code.ToStr();
}

// An empty or null variant, or an empty string, means the caller gave no conditions.
// LookupConditions then uses the typed text alone as the condition.
bool IsEmptyText(const Variant& value) {
    return value.IsEmptyOrNull() || (value.IsString() && value.AsString().empty());
}

}  // namespace

void TFieldTextHandlers::BarCodeFieldSetText(TField* sender, const std::string& text,
                                             const Variant& conditions, int32_t windowNo,
                                             std::string_view table) {
    LookupOnEntry(LookupKind::BarCode, *sender, text, conditions, windowNo, table);
}

void TFieldTextHandlers::CostFieldSetText(TField* sender, const std::string& text, const Variant& conditions,
                                          int32_t windowNo, std::string_view table) {
    LookupOnEntry(LookupKind::Cost, *sender, text, conditions, windowNo, table);
}

void TFieldTextHandlers::CustomerFieldSetText(TField* sender, const std::string& text) {
    constexpr int32_t kCustomerWindow = 61;
    // No conditions and no table are passed, so LookupConditions searches for the typed text and
    // the window opens on the customer default table.
    LookupOnEntry(LookupKind::Customer, *sender, text, {}, kCustomerWindow, {});
}

void TFieldTextHandlers::ProviderFieldSetText(TField* sender, const std::string& text, int32_t windowNo) {
    LookupOnEntry(LookupKind::Provider, *sender, text, {}, windowNo, {});
}

// Customer and supplier lookups always search for the typed text alone. Other kinds use the
// caller's conditions, or the text when there are none. Every string is passed through
// ScreenToDesign: a lone string, or each string element of a one-dimensional array.
Variant TFieldTextHandlers::LookupConditions(LookupKind kind, const std::string& text,
                                             const Variant& conditions) const {
    if (kind == LookupKind::Customer || kind == LookupKind::Provider)
        return Variant::ArrayOf({Variant(host_.ScreenToDesign(text))});
    Variant result = IsEmptyText(conditions) ? Variant::ArrayOf({Variant(text)}) : conditions;
    if (!result.IsArray()) {
        if (result.IsString()) result = Variant(host_.ScreenToDesign(result.AsString()));
        return result;
    }
    // Arrays of more than one dimension pass unchanged, with no conversion of their strings.
    if (result.DimCount() != 1) return result;
    for (int i = result.LowBound(1); i <= result.HighBound(1); ++i)
        if (const Variant& element = result[i]; element.IsString())
            result.PutElement({i}, Variant(host_.ScreenToDesign(element.AsString())));
    return result;
}

void TFieldTextHandlers::LookupOnEntry(LookupKind kind, TField& field, const std::string& text,
                                       const Variant& conditions, int32_t windowNo, std::string_view table) {
    static constexpr LookupSetting kSettings[] = {
        {"SYS053", "INVMB"},  // item (bar code)
        {"SYS056", "ACTMA"},  // cost account
        {"SYS054", "COPMA"},  // customer
        {"SYS055", "PURMA"},  // supplier
    };
    const LookupSetting& setting = kSettings[static_cast<int>(kind)];
    // Clearing the entry clears the field at once, without reading the system parameter or opening
    // a window.
    if (text.empty()) {
        StoreText(field, {});
        return;
    }
    // Mode "1" stores the converted text with no lookup. Mode "2" opens the window numbered one
    // above windowNo. With any other mode, a bar code field is left unchanged only when the mode
    // is not "3". All other cases open windowNo itself.
    const std::string mode = platform::Trim(host_.SysValue(setting.sysParam));
    if (mode == "1") {
        StoreText(field, host_.ScreenToDesign(text));
        return;
    }
    if (mode == "2")
        ++windowNo;
    else if (kind == LookupKind::BarCode && mode != "3")
        return;
    const Variant answer = host_.OpenF2Window(table.empty() ? setting.defaultTable : table, windowNo, true,
                                              false, LookupConditions(kind, text, conditions));
    const std::optional<std::string> code = ChosenCode(answer);
    // When nothing was chosen, the typed text is still stored after conversion, so an entry is
    // never lost.
    StoreText(field, code ? *code : host_.ScreenToDesign(text));
    // The field's dataset is asked to focus the control bound to the field. A field with no
    // dataset skips this step.
    if (platform::TDataSet* dataSet = field.DataSet()) dataSet->DataEvent(platform::deFocusControl, &field);
}

}  // namespace framework
