// The tools of the single-table window: the spreadsheet exports, the shell's calculator on any
// control (and on "+", "*", "/" typed into a number), and the per-user options dialog.
#include "framework/controls/FDBGrid.h"
#include "framework/data/Brokers.h"
#include "framework/data/FieldText.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "platform/core/NumberText.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/FieldBinding.h"
#include "platform/vcl/wwDBComboBox.h"

#include <memory>

namespace framework {

// While this is null the options command does nothing (see miOptionsClick).
const platform::ClassInfo* OptionsDialogClass = nullptr;
// An empty showDialog makes the import command do nothing. An empty runUnattended leaves
// ReturnValue an empty Variant in run mode 12.
SpreadsheetImportHooks SpreadsheetImportCommands;

namespace {

using platform::TField;
using platform::TWinControl;

// A null field, or any field type outside the six below, counts as not numeric.
bool IsNumeric(const TField* field) {
    if (!field) return false;
    switch (field->DataType()) {
        case platform::ftSmallint:
        case platform::ftInteger:
        case platform::ftWord:
        case platform::ftFloat:
        case platform::ftCurrency:
        case platform::ftLargeint:
            return true;
        default:
            return false;
    }
}

// A field shown as a percentage ("12%" for 0.12) takes the calculator's value in hundredths.
std::string CalculatorResultFor(const TField& field, const std::string& result) {
    const std::string editText = field.Text();
    const size_t percent = editText.find('%');
    double value = 0;
    // The rule applies only when the shown text differs from the stored text and its first "%" is
    // its last character. Example: stored 0.12 shown as "12%", a calculator result "0.15" becomes
    // "15". A result that is not a number is returned unchanged.
    if (editText != field.AsString() && percent != std::string::npos && percent + 1 == editText.size() &&
        platform::TryStrToFloat(result, value))
        return platform::FloatToStr(value * 100);
    return result;
}

// The field the control edits: a data-aware control's, or the grid's selected one.
TField* FieldOf(TWinControl* control) {
    // Grids are tested before bound controls, so a grid's selected field wins.
    if (auto* grid = dynamic_cast<platform::TwwCustomDBGrid*>(control)) return grid->SelectedField();
    if (auto* bound = dynamic_cast<platform::FieldBinding*>(control)) return bound->Field();
    return nullptr;
}

}  // namespace

// ---- exports

void TfrmSingle::miTable2ExcelClick(platform::TObject*) {
    if (TdmSingle* module = SingleModule()) module->ExportToExcel(module->cdsMain, this, true);
}

void TfrmSingle::miTable2Excel2Click(platform::TObject*) {
    if (TdmSingle* module = SingleModule()) module->ExportToXlsFile(module->cdsMain, this, false);
}

// ---- the calculator

void TfrmSingle::Calculator(TWinControl* control) {
    // The outer catch swallows every exception, including EAbort.
    try {
        if (auto* edit = dynamic_cast<platform::TDBEdit*>(control)) {
            TField* field = edit->Field();
            // What the user typed so far counts: the edit hands it to its field first.
            if (field && field->DataSet() && field->DataSet()->State() != platform::dsBrowse)
                field->DataSet()->UpdateRecord();
            std::string start;
            try {
                start = field ? field->AsString() : edit->Text();
            } catch (const std::exception&) {
                // When reading the field throws, the edit's own text is the starting value.
                start = edit->Text();
            }
            const std::string result = Broker->GetCalcValue(start);
            // The result is written only when it is non-empty, the field is writable, and the edit
            // is enabled and not read-only; otherwise it is dropped.
            if (!result.empty() && field && !field->ReadOnly() && edit->Enabled() && !edit->ReadOnly())
                SetFieldText(field, CalculatorResultFor(*field, result), true);
        } else if (auto* bound = dynamic_cast<platform::FieldBinding*>(control)) {
            const std::string result = Broker->GetCalcValue(control->Text());
            TField* field = bound->Field();
            // Combo boxes still open the calculator, but never receive its result.
            const bool combo = dynamic_cast<platform::TwwDBCustomComboBox*>(control) != nullptr;
            if (!result.empty() && !combo && control->Enabled() && field && !field->ReadOnly())
                SetFieldText(field, result, true);
        } else if (auto* grid = dynamic_cast<platform::TwwCustomDBGrid*>(control)) {
            TField* field = grid->SelectedField();
            const std::string result = Broker->GetCalcValue(field ? field->AsString() : std::string());
            // Grids are not checked for Enabled; only the field's ReadOnly guards the write.
            if (!result.empty() && field && !field->ReadOnly())
                SetFieldText(field, CalculatorResultFor(*field, result), true);
        } else if (auto* edit = dynamic_cast<platform::TCustomEdit*>(control)) {
            const std::string result = Broker->GetCalcValue(edit->Text());
            // Plain edits have no field, so only their text changes, with no percentage rule.
            if (!result.empty() && edit->Enabled()) edit->SetText(result);
        } else {
            // Any other control opens the calculator with no starting value, and its result is
            // ignored.
            Broker->GetCalcValue("");
        }
    } catch (...) {
        // The calculator is a help, never a failure of the window.
    }
}

bool TfrmSingle::TakesCalculatorKeys(TWinControl* control) const {
    // True only when the control edits a numeric field, whether a grid's selected field or a bound
    // control's field.
    return IsNumeric(FieldOf(control));
}

void TfrmSingle::miCaclClick(platform::TObject*) {
    Calculator(ActiveControl());
}

void TfrmSingle::btnCalcClick(platform::TObject*) {
    Calculator(ActiveControl());
}

// ---- options

void TfrmSingle::miImportClick(platform::TObject*) {
    // Imports start only while the window is browsing.
    if (SpreadsheetImportCommands.showDialog && EditState == esBrowse) SpreadsheetImportCommands.showDialog(*this);
}

void TfrmSingle::RefreshAfterImport() {
    platform::TwwClientDataSet* main = MainDataSet();
    if (!main) return;
    // The current where and order clauses run again, so the grid shows the imported rows under the
    // same query.
    SetQuery(main, CurrentWhere, CurrentOrder);
    RecordChanged(main);
}

bool TfrmSingle::AskToOpenFile(const std::string& fileName) {
    TdmSingle* module = SingleModule();
    // Without the data module the answer is false.
    return module && module->AskToOpenExport(fileName);
}

void TfrmSingle::miOptionsClick(platform::TObject*) {
    if (!OptionsDialogClass) return;
    struct FreeDialog {
        void operator()(platform::TComponent* dialog) const { platform::Free(dialog); }
    };
    // The deleter frees the dialog with platform::Free on every exit, including when ShowModal
    // throws.
    const std::unique_ptr<platform::TComponent, FreeDialog> dialog(OptionsDialogClass->CreateComponent(this));
    auto* form = dynamic_cast<platform::TCustomForm*>(dialog.get());
    // A component that is not a form is freed without being shown; options change only on mrOk.
    if (form && form->ShowModal() == platform::mrOk) ApplyOptions(*form);
}

void TfrmSingle::ApplyOptions(const platform::TComponent& dialog) {
    const auto checked = [&dialog](const char* name, bool current) {
        const auto* box = dynamic_cast<const platform::TCheckBox*>(dialog.FindComponent(name));
        // A name that is missing, or that is not a checkbox, keeps the current value.
        return box ? box->Checked() : current;
    };
    KeepOnAdd = checked("chkKeepOnAdd", KeepOnAdd);
    FocusPageOne = checked("chkFocusPageOne", FocusPageOne);
    // Switched off, colour management ends at once; switched on, it waits for the next opening.
    if (!checked("chkColorManage", ColorManage)) StopColorManagement();
    TdmSingle* module = SingleModule();
    // The window's own options are already applied when no data module exists; only the number
    // formats are skipped.
    if (!module) return;
    module->MoneyAutoZero = checked("chkMoneyAutoZero", module->MoneyAutoZero);
    module->MoneyThousands = checked("chkMoneyThousand", module->MoneyThousands);
    module->QuantityAutoZero = checked("chkNumberAutoZero", module->QuantityAutoZero);
    module->QuantityThousands = checked("chkNumberThousand", module->QuantityThousands);
    // Every bound control redraws its numbers in the new formats.
    for (int i = 0; i < module->ComponentCount(); ++i) {
        auto* source = dynamic_cast<platform::TDataSource*>(module->Components(i));
        if (!source) continue;
        platform::TDataSet* dataSet = source->DataSet();
        source->SetDataSet(nullptr);
        // Detaching and reattaching each data source's dataset makes every bound control redraw
        // with the new formats.
        source->SetDataSet(dataSet);
    }
}

}  // namespace framework
