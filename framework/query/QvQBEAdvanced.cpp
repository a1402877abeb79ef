// The advanced and detail pages: condition lines composed from a field, an operator and a value box
// whose editor follows the field, the memo they go into, the sort list built from the field list,
// and the hint that shows a field entry too long for its list.
#include "framework/query/QvQBE.h"

#include "framework/data/ControlHelpers.h"
#include "framework/data/RadicalCD.h"
#include "framework/language/CodeConverter.h"
#include "framework/query/QueryHost.h"
#include "platform/core/AnsiString.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/CheckListBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/DBCheckBox.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/UiBackend.h"
#include "platform/vcl/wwDBComboBox.h"

#include <algorithm>

namespace framework {
namespace {

using platform::TField;

// A value box restricted to numbers (Tag 1) takes digits, one point, a sign and backspace.
constexpr int32_t kNumbersOnly = 1;

TField* QbeField(platform::TClientDataSet& temp) {
    return temp.FieldByName("QBE");
}

void FillItems(platform::TStrings& items, const std::vector<QbeFieldEntry>& entries) {
    items.Clear();
    for (const QbeFieldEntry& entry : entries) items.Add(entry.text);
}

}  // namespace

// Field labels go through ScreenToDataText only while prepared_ is still false; once the form is
// prepared they are used as BuildFieldEntries gives them.
void TQBEForm::BuildFieldLists() {
    const bool first = !prepared_;
    const std::vector<QbeFieldEntry> entries = BuildFieldEntries(
        FieldSource(), padWidth_,
        [this, first](const std::string& label) { return first ? ScreenToDataText(label) : label; });
    // The combo box, the sort source list and fieldNames_ are all filled from the same entries in
    // the same order, so cboField's ItemIndex doubles as an index into fieldNames_.
    FillItems(*cboField->Items(), entries);
    FillItems(*ListBox1->Items(), entries);
    fieldNames_.clear();
    for (const QbeFieldEntry& entry : entries) fieldNames_.push_back(entry.fieldName);
    // No detail context is given to this dialog: the detail page lists no fields.
    cboField2->Items()->Clear();
    fieldNames2_.clear();
    // With no entries the combo box keeps no selection and no value box is prepared.
    if (entries.empty()) return;
    // Selects the first field and prepares its value box by calling the change handler directly.
    cboField->SetItemIndex(0);
    cboFieldChange(cboField);
}

// Every setting is reset before the field is looked up, so nothing from the previous field carries
// over, and an invalid selection ends with a plain, empty drop-down box.
void TQBEForm::PrepareValueBox(platform::TComboBox* fields, const std::vector<std::string>& names,
                               platform::TClientDataSet* temp, platform::TwwDBComboBox* value,
                               platform::TDBCheckBox* check) {
    TField* qbe = QbeField(*temp);
    qbe->OnSetText = platform::TMethod();
    qbe->OnGetText = platform::TMethod();
    qbe->OnValidate = platform::TMethod();
    qbe->SetEditMask("");
    qbe->SetAsString("");
    value->SetTag(0);
    value->SetEditMask("");
    value->SetStyle(platform::csDropDown);
    value->SetMapList(false);
    value->Items()->Clear();
    value->SetVisible(true);
    check->SetVisible(false);

    const int index = fields->ItemIndex();
    // An index outside fieldNames_ or a missing main data set gives no field.
    TField* field = index >= 0 && index < static_cast<int>(names.size()) && mainDataSet_
                        ? mainDataSet_->FindField(names[index])
                        : nullptr;
    if (!field) return;
    // This Tag switches on the key filter in cboValueKeyPress.
    if (IsPlainNumberType(field->DataType())) value->SetTag(kNumbersOnly);

    // Date handling needs the host module, which supplies the edit masks and the text handlers by
    // name; without a module the box keeps the empty mask set above.
    if (TdmRadical* module = HostModule()) {
        const auto bind = [module, qbe](const char* get, const char* set, const char* validate) {
            qbe->OnGetText = module->FieldHandler(get);
            qbe->OnSetText = module->FieldHandler(set);
            if (validate) qbe->OnValidate = module->FieldHandler(validate);
        };
        switch (QbeDateKindOf(*field, FieldSource().handlers)) {
            case TQbeDateKind::Date:
                qbe->SetEditMask(module->DateFieldEditMask());
                bind("DateFieldGetText", "DateFieldSetText", "DateFieldValidate");
                break;
            case TQbeDateKind::YearMonth:
                qbe->SetEditMask(module->YMFieldEditMask());
                bind("YMFieldGetText", "YMFieldSetText", "YMFieldValidate");
                break;
            // A year gets only the get and set handlers: no edit mask and no validation.
            case TQbeDateKind::Year:
                bind("YearFieldGetText", "YearFieldSetText", nullptr);
                break;
            case TQbeDateKind::None:
                break;
        }
        // Copied after the switch, so Year and None leave the box with the empty mask set at the
        // start.
        value->SetEditMask(qbe->EditMask());
    }

    // mainDataSet_ cannot be null here, because a field was found in it. The first element names
    // the control kind and any later elements are its arguments.
    const std::vector<std::string> type = FieldControlType(*mainDataSet_, field->FieldName());
    if (type.size() >= 2 && platform::SameText(type[0], "CustomEdit")) {
        auto* combo = dynamic_cast<platform::TwwDBCustomComboBox*>(
            Host() && Host()->QueryControls() ? Host()->QueryControls()->FindComponent(type[1]) : nullptr);
        // The value box takes its style, map-list setting and items from the named query control;
        // if no such control exists, the defaults set above stay.
        if (combo) {
            value->SetStyle(combo->Style());
            value->SetMapList(combo->MapList());
            value->SetItems(combo->Items());
        }
    } else if (!type.empty() && platform::SameText(type[0], "CheckBox")) {
        // Missing values fall back to Y and N; for example {"CheckBox", "T"} gives checked "T" and
        // unchecked "N".
        check->SetValueChecked(type.size() > 1 ? type[1] : "Y");
        check->SetValueUnchecked(type.size() > 2 ? type[2] : "N");
        check->SetVisible(true);
        value->SetVisible(false);
    }
}

void TQBEForm::AddConditionLine(platform::TComboBox* fields, const std::vector<std::string>& names,
                                platform::TComboBox* operators, platform::TRadioGroup* logic,
                                platform::TMemo* memo, platform::TClientDataSet* temp,
                                platform::TwwDBComboBox* value) {
    // The value is read only after LeaveActiveControl succeeds; if it fails, nothing is added.
    if (!LeaveActiveControl()) return;
    // The value comes from the QBE field of the temp data set, not from the box's text.
    const std::string text = QbeField(*temp)->AsString();
    if (text.empty()) {
        ShowError(TQbeMessage::EmptyValue);
        if (value->CanFocus()) value->SetFocus();
        return;
    }
    const int index = fields->ItemIndex();
    // An empty or out-of-range field selection adds nothing and shows no message.
    if (index < 0 || index >= static_cast<int>(names.size())) return;
    const TField* field = mainDataSet_ ? mainDataSet_->FindField(names[index]) : nullptr;

    QbeConditionLine line;
    line.value = text;
    line.operatorIndex = operators->ItemIndex();
    line.fieldName = names[index];
    // The token comes from the displayed entry at the same index as the field name.
    line.token = FieldEntryToken((*fields->Items())[index]);
    // A field that cannot be found is treated as text.
    line.numeric = field && IsPlainNumberType(field->DataType());
    line.tableName = tableName_;
    line.extraSelect = extraSelect_;
    line.dialect = Host() ? Host()->QuerySqlType() : 0;
    // Tells AdvancedConditionLine whether this is the memo's first line.
    line.memoHasLines = memo->Lines()->Count() > 0;
    // ItemIndex 1 picks the second connector; any other value, including -1, picks the first.
    line.connector = logic->ItemIndex() == 1 ? kConnectors[1] : kConnectors[0];
    memo->Lines()->Add(AdvancedConditionLine(line));
}

// One entry for each sort list item, in list order, with its check state; ListBox2DragDrop keeps
// the check state with an item when it moves.
std::vector<QbeSortEntry> TQBEForm::SortEntries() const {
    std::vector<QbeSortEntry> entries;
    for (int i = 0; i < ListBox2->Count(); ++i)
        entries.push_back({(*ListBox2->Items())[i], ListBox2->Checked(i)});
    return entries;
}

// ---- handlers

void TQBEForm::cboFieldChange(platform::TObject*) {
    PrepareValueBox(cboField, fieldNames_, cdsTemp, cboValue, ckbValue);
}

void TQBEForm::cboField2Change(platform::TObject*) {
    PrepareValueBox(cboField2, fieldNames2_, cdsTemp2, cboValue2, ckbValue2);
}

// The advanced page uses the first set of controls and the detail page the second; both go through
// the same helpers.
void TQBEForm::BbAssignClick(platform::TObject*) {
    AddConditionLine(cboField, fieldNames_, CbOperator, rgLogic, Memo1, cdsTemp, cboValue);
}

void TQBEForm::BbAssign2Click(platform::TObject*) {
    AddConditionLine(cboField2, fieldNames2_, CbOperator2, rgLogic2, Memo2, cdsTemp2, cboValue2);
}

void TQBEForm::BBClearClick(platform::TObject*) {
    Memo1->Lines()->Clear();
    // The connector group stays disabled until a line is added again, when Memo1Change enables it.
    rgLogic->SetEnabled(false);
}

void TQBEForm::BBClear2Click(platform::TObject*) {
    Memo2->Lines()->Clear();
    rgLogic2->SetEnabled(false);
}

void TQBEForm::Memo1Change(platform::TObject*) {
    // A connector is chosen only once a line already exists to join.
    rgLogic->SetEnabled(Memo1->Lines()->Count() > 0);
}

void TQBEForm::Memo2Change(platform::TObject*) {
    rgLogic2->SetEnabled(Memo2->Lines()->Count() > 0);
}

void TQBEForm::cboValueKeyPress(platform::TObject* sender, char& key) {
    auto* value = dynamic_cast<platform::TwwDBComboBox*>(sender);
    // Backspace always passes, and keys are filtered only in boxes that PrepareValueBox marked as
    // numbers only.
    if (!value || value->Tag() != kNumbersOnly || key == '\b') return;
    // A point passes only if the text has none yet; for example, with "3.5" a second '.' is
    // dropped.
    const bool point = key == '.' && value->Text().find('.') == std::string::npos;
    // Setting the key to 0 discards the keystroke.
    if (!(key >= '0' && key <= '9') && key != '-' && !point) key = 0;
}

void TQBEForm::cboValueExit(platform::TObject* sender) {
    // A date box left holding nothing but separators holds nothing.
    auto* value = dynamic_cast<platform::TwwDBComboBox*>(sender);
    TdmRadical* module = HostModule();
    // Only boxes whose mask is the module's date mask are checked.
    if (!value || !module || value->EditMask().empty() || value->EditMask() != module->DateFieldEditMask())
        return;
    // If the separator is '/', a box showing "  /  /    " reduces to spaces and counts as empty.
    const std::string rest = platform::StringReplaceAll(value->Text(), module->DateSeparator, "");
    if (!platform::TrimmedView(rest).empty()) return;
    // The box's identity picks its data set: cboValue maps to cdsTemp, and any other box to
    // cdsTemp2.
    platform::TClientDataSet* temp = value == cboValue ? cdsTemp : cdsTemp2;
    QbeField(*temp)->SetAsString("");
}

void TQBEForm::AddSortEntries(platform::TObject*) {
    CopySelectedItems(*ListBox1, *ListBox2);
}

void TQBEForm::RemoveSortEntry(platform::TObject*) {
    // Does nothing when no sort entry is selected.
    if (ListBox2->ItemIndex() >= 0) ListBox2->Items()->Delete(ListBox2->ItemIndex());
}

void TQBEForm::ListBox2DragOver(platform::TObject* sender, platform::TObject* source, int32_t, int32_t,
                                platform::TDragState, bool& accept) {
    // Only drags within the sort list are accepted, so dragging is used only to reorder it.
    accept = source == sender;
}

void TQBEForm::ListBox2DragDrop(platform::TObject*, platform::TObject* source, int32_t x, int32_t y) {
    const int from = ListBox2->ItemIndex();
    if (source != ListBox2 || from < 0) return;
    int to = ListBox2->ItemAtPos({x, y});
    // A drop below the last item moves the item to the end; for example, with 4 items, moving item
    // 1 gives to = 3, and after the delete, insert 3 appends it.
    if (to < 0) to = ListBox2->Count() - 1;
    if (to == from) return;
    const std::string text = (*ListBox2->Items())[from];
    const bool descending = ListBox2->Checked(from);
    ListBox2->Items()->Delete(from);
    ListBox2->Items()->Insert(to, text);
    // The check state is restored after the insert, because Delete and Insert do not carry it
    // along.
    ListBox2->SetChecked(to, descending);
    ListBox2->SetItemIndex(to);
}

// A hint is shown only when the text of the entry under the mouse is wider than the list's client
// area.
void TQBEForm::FieldListMouseMove(platform::TObject* sender, platform::TShiftState, int32_t x, int32_t y) {
    auto* list = dynamic_cast<platform::TCheckListBox*>(sender);
    if (!list) return;
    const int index = list->ItemAtPos({x, y});
    if (index < 0) {
        HideFieldHint(sender, {}, x, y);
        return;
    }
    // Staying over the same entry while its hint is showing does nothing, so the hint is not
    // rebuilt on every move.
    if (index == hintIndex_ && FieldHint->Active()) return;
    // Tabs are turned into spaces before the text is measured, so the measured width matches the
    // hint's text.
    const std::string text = platform::StringReplaceAll((*list->Items())[index], "\t", " ");
    platform::UiBackend& backend = platform::CurrentBackend();
    const int32_t entryWidth = list->ClientWidth();
    if (backend.TextExtent(*list->Font(), text).cx < entryWidth) {
        HideFieldHint(sender, {}, x, y);
        return;
    }
    // The hint's top is the entry row's top, computed as index × ItemHeight and converted to
    // screen coordinates.
    const platform::TPoint at = list->ClientToScreen({0, index * list->ItemHeight()});
    platform::TRect rect = FieldHint->CalcHintRect(platform::Screen().Width(), text);
    // The hint is at least as wide as the list, so it covers the whole entry.
    const int32_t width = std::max(rect.Width(), entryWidth);
    const int32_t height = rect.Height() + (UICodePage() == "437" ? 4 : 0);
    // The left edge is kept on screen; for example, with a screen width of 1024, a hint width of
    // 300 and X = 900, the left edge becomes min(900, 724) = 724.
    const int32_t left = std::max(std::min(at.X, platform::Screen().Width() - width), 0);
    FieldHint->Font()->Assign(*list->Font());
    FieldHint->ActivateHint(platform::Bounds(left, at.Y, width, height), text);
    hintIndex_ = index;
}

void TQBEForm::HideFieldHint(platform::TObject*, platform::TShiftState, int32_t, int32_t) {
    // Resetting hintIndex_ to -1 makes the next move over any entry show its hint again.
    FieldHint->ReleaseHandle();
    hintIndex_ = -1;
}

void TQBEForm::chkBodyClick(platform::TObject*) {
    // Checking the box shows TabSheet3 and switches to it; unchecking hides it and returns to
    // TabSheet2. The default button is then updated for the page now shown.
    TabSheet3->SetTabVisible(chkBody->Checked());
    ExtPageControl1->SetActivePage(chkBody->Checked() ? TabSheet3 : TabSheet2);
    UpdateDefaultButton();
}

}  // namespace framework
