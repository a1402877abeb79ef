// Documents of a record: viewing the document a record names (F10) and picking a document number
// into a field (F11), both only where the job named a document field (DocumentSpec).
#include "framework/controls/QvrEdit.h"
#include "framework/data/BaseCD.h"
#include "framework/data/PropertyAccess.h"
#include "framework/forms/BaseCF.h"
#include "framework/kernel/LibStrs.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/ProgIdFactory.h"
#include "platform/core/AnsiString.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/vcl/Shell.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/wwDBComboBox.h"
#include "platform/vcl/wwDBGrid.h"

namespace framework {
namespace {

using platform::Variant;

// Counts the offset from the array's own low bound, so arrays starting at 0 or at 1 read alike;
// for bounds 1..2, offset 1 reads index 2, and offset 2 gives an empty Variant instead of reading
// past the end.
Variant ElementOf(const Variant& array, int offset) {
    const int index = array.LowBound() + offset;
    return index <= array.HighBound() ? array[index] : Variant();
}

// Only the two lookup control kinds tested here can report read-only; any other control is treated
// as writable.
bool IsReadOnlyLookupControl(platform::TWinControl* control) {
    if (auto* edit = dynamic_cast<TQvBtnDBEdit*>(control)) return edit->ReadOnly();
    if (auto* combo = dynamic_cast<platform::TwwDBCustomComboBox*>(control)) return combo->ReadOnly();
    return false;
}

// Takes the comma-separated list apart with PopToken and compares each token to the name, ignoring
// case; an empty list matches nothing.
bool ListsName(const std::string& list, const std::string& name) {
    std::string rest = list;
    while (!rest.empty())
        if (platform::SameText(PopToken(rest, ","), name)) return true;
    return false;
}

}  // namespace

// Only the first entry of DocumentSpec counts: for "cdsMain:DOC_NO;cdsLine:X" it looks up the
// value of field DOC_NO of the module's component cdsMain, and each step that finds nothing
// returns false.
bool TfrmBase::ViewDocument() {
    TdmBase* module = BaseModule();
    if (!module || DocumentSpec.empty()) return false;
    std::string entries = DocumentSpec;
    const std::string first = PopToken(entries, ";");
    const size_t colon = first.find(':');
    if (colon == std::string::npos) return false;
    auto* dataSet = dynamic_cast<platform::TDataSet*>(module->FindComponent(platform::Trim(first.substr(0, colon))));
    const platform::TField* field = dataSet ? dataSet->FindField(platform::Trim(first.substr(colon + 1))) : nullptr;
    if (!field) return false;

    Variant found;
    Broker->CheckValue(DocumentFromItems ? "INVMB" : "CMSMV", DocumentFromItems ? "12" : "07",
                       Variant::ArrayOf({field->AsString()}), found);
    // The lookup must answer with an array whose first element is non-empty; its first two
    // elements go into the checkout call.
    if (!found.IsArray() || ElementOf(found, 0).ToStr().empty()) return false;

    const Variant documents = platform::CreateOleObject("RarU.DMSClass1");
    // The second argument starts empty and receives the checked-out result through the arguments
    // vector; a negative return value leaves nothing to open.
    std::vector<Variant> arguments = {
        Variant::ArrayOf({Broker->UserID, "R", ElementOf(found, 0), ElementOf(found, 1), ""}), Variant()};
    if (platform::OleCall(documents, "CheckOut", arguments).AsInteger() < 0) return false;
    const Variant& checkedOut = arguments[1];
    // The result is either an array whose first element is the file name, or the name itself.
    const std::string file = checkedOut.IsArray() ? ElementOf(checkedOut, 0).ToStr() : checkedOut.ToStr();
    return platform::ShellOpen(file, "open");
}

void TfrmBase::F11Lookup(uint16_t& key, platform::TWinControl* control) {
    TfrmRadical::F11Lookup(key, control);
    PickDocument(control);
    // Zeroing the key after the picker stops any further handling of this F11 press.
    key = 0;
}

void TfrmBase::PickDocument(platform::TWinControl* control) {
    if (RunMode == 10 || !DataModule || DocumentSpec.empty() || !control || IsReadOnlyLookupControl(control)) return;
    // "dataset:field,field;dataset:field" as name=value lines.
    platform::TStringList allowed;
    // For "cdsMain: A, B ;cdsLine:X" this gives the lines "cdsMain=A,B" and "cdsLine=X", so
    // Values("cdsMain") returns "A,B".
    allowed.SetText(platform::StringReplaceAll(
        platform::StringReplaceAll(platform::StringReplaceAll(DocumentSpec, " ", ""), ";", "\r\n"), ":", "="));

    const auto* source = dynamic_cast<const platform::TDataSource*>(GetObjectProperty(control, "DataSource"));
    platform::TDataSet* dataSet = source ? source->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active()) return;
    platform::TField* field = nullptr;
    // A grid offers the field of its selected column; any other control offers the field its
    // DataField property names.
    if (auto* grid = dynamic_cast<platform::TwwCustomDBGrid*>(control))
        field = grid->SelectedField();
    else
        field = dataSet->FindField(GetStringProperty(control, "DataField"));
    if (!field || field->ReadOnly() || !ListsName(allowed.Values(dataSet->Name()), field->FieldName())) return;

    Variant picked;
    const Variant answer = Broker->ShowCharacters(2, false, picked, 0, "", "");
    // A pick is dropped while the window is browsing; otherwise a dataset still in browse is put
    // into edit so that the field can take the text.
    if (!answer.IsArray() || EditState == esBrowse) return;
    if (dataSet->State() == platform::dsBrowse) dataSet->Edit();
    field->SetText(ElementOf(answer, 0).ToStr());
}

}  // namespace framework
