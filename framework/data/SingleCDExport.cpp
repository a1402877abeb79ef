// What the spreadsheet exports of the query result rely on: all rows fetched, the decimals of a
// quantity field and the text a field exports.
#include "framework/data/ControlHelpers.h"
#include "framework/data/DataModuleHost.h"
#include "framework/data/PropertyAccess.h"
#include "framework/data/SingleCD.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Strings.h"

#include <algorithm>

namespace framework {

using platform::TDataSet;

namespace {

bool HasRows(const TDataSet* dataSet) {
    return dataSet && dataSet->Active() && !dataSet->IsEmpty();
}

// The items of the combo box of `form` through which the grid shows `fieldName`.
const platform::TStrings* GridComboItems(const TDataSet& dataSet, const platform::TComponent& form,
                                         std::string_view fieldName) {
    const platform::TComponent* control = GridCustomControl(dataSet, form, fieldName);
    if (!control || !(control->ClassType().InheritsFrom("TCustomComboBox") ||
                      control->ClassType().InheritsFrom("TwwDBCustomComboBox")))
        return nullptr;
    return dynamic_cast<const platform::TStrings*>(GetObjectProperty(control, "Items"));
}

}  // namespace

bool TdmSingle::ExportToXlsFile(TDataSet* dataSet, platform::TComponent* form, bool flag) {
    // The spreadsheet writers come with the export subsystem; until then only an empty result is done.
    return !HasRows(dataSet);
}

bool TdmSingle::ExportToExcel(TDataSet* dataSet, platform::TComponent* form, bool typed) {
    return !HasRows(dataSet);
}

void TdmSingle::FetchAll(platform::TClientDataSet* dataSet) {
    if (!dataSet || !dataSet->Active()) return;
    while (!dataSet->AllRowsFetched() && dataSet->GetNextPacket() > 0)
        if (FormHost())
            FormHost()->UpdateProgress(dataSet->RecordCount(), std::max(RecordTotal, dataSet->RecordCount()));
    dataSet->First();
}

int TdmSingle::FindQuantityDigits(const std::string& fieldName, int defaultDigits) {
    return RegisteredQuantityDecimals(fieldName).value_or(defaultDigits);
}

void TdmSingle::ExportText(TDataSet* dataSet, platform::TComponent* form, std::string& text,
                           const std::string& displayText, const std::string& fieldName) {
    text = displayText;
    // Every item contains the empty text; an empty field exports as empty.
    if (!dataSet || !form || displayText.empty()) return;
    const platform::TStrings* items = GridComboItems(*dataSet, *form, fieldName);
    if (!items) return;
    for (int i = 0; i < items->Count(); ++i) {
        const std::string item = (*items)[i];
        if (platform::AnsiPos(displayText, item) == 0) continue;
        text = item.substr(0, item.find('\t'));
        return;
    }
}

}  // namespace framework
