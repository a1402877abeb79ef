// What the single-table data module does for the grid: the selection column and sorting by a column.
#include "framework/data/DataModuleHost.h"
#include "framework/data/DisabledControls.h"
#include "framework/data/EventSuspension.h"
#include "framework/data/SingleCD.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/db/DataSource.h"
#include "platform/db/StringFields.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/StringList.h"

namespace framework {

using platform::TDataSet;
using platform::TField;

namespace {

// A column the rows can be ordered by: a data field of a plain kind.
bool IsSortableField(const TField& field) {
    // Only data fields qualify, so calculated, lookup and other kinds are refused before the type
    // is looked at. The listed types are binary, blob, memo, object-like and variant kinds, and
    // every other type counts as sortable.
    if (field.FieldKind() != platform::fkData) return false;
    switch (field.DataType()) {
        case platform::ftBytes:
        case platform::ftVarBytes:
        case platform::ftBlob:
        case platform::ftMemo:
        case platform::ftGraphic:
        case platform::ftFmtMemo:
        case platform::ftParadoxOle:
        case platform::ftDBaseOle:
        case platform::ftTypedBinary:
        case platform::ftCursor:
        case platform::ftADT:
        case platform::ftArray:
        case platform::ftReference:
        case platform::ftDataSet:
        case platform::ftOraBlob:
        case platform::ftOraClob:
        case platform::ftVariant:
        case platform::ftInterface:
        case platform::ftIDispatch:
            return false;
        default:
            return true;
    }
}

}  // namespace

// The base class runs first and then the selection column is added, so the column exists before
// the dataset opens.
void TdmSingle::cdsMainBeforeOpen(TDataSet* dataSet) {
    TdmBase::cdsMainBeforeOpen(dataSet);
    CreateSelectionField();
}

void TdmSingle::CreateSelectionField() {
    // A field that already has the selection name is adopted rather than duplicated, and
    // FreeNotification asks for notice when that field is freed.
    if (TField* existing = cdsMain->FindField(kSelectionField)) {
        selectionField_ = existing;
        selectionField_->FreeNotification(this);
        return;
    }
    // Without persistent fields the dataset makes its fields from the server's definitions; one
    // persistent field would take the place of all of them.
    if (cdsMain->FieldCount() == 0) return;

    // The field is owned by the module. It is an internal-calc string of size one and read-only,
    // and its shown value comes only from OnGetText.
    auto* field = new platform::TStringField(this);
    field->SetFieldName(kSelectionField);
    field->SetSize(1);
    field->SetFieldKind(platform::fkInternalCalc);
    field->SetReadOnly(true);
    field->SetVisible(showSelection_);
    // Without a form host, "936" is assumed, so the design-text title is used. Any other code page
    // gets "Selected".
    const std::string codePage = FormHost() ? FormHost()->UICodePage() : std::string("936");
    field->SetDisplayLabel(codePage == "950" || codePage == "936" ? platform::DesignText("选定")
                                                                  : std::string("Selected"));
    // Wide enough for its title in every language (a double-byte character as wide as two digits, and
    // a bold title's letters wider than digits); the grid shows the values as check boxes.
    field->SetDisplayWidth(static_cast<int32_t>(field->DisplayLabel().size()) + 2);
    // The text is worked out on every read from the host's selection state for the current row. It
    // is "Y" or "N", and "N" when there is no host, matching the values given in the control-type
    // line below.
    field->OnGetText = platform::MakeMethod(
        this, "MultiSelectedGetText", [this](TField* sender, std::string& text, bool displayText) {
            const bool selected = FormHost() && FormHost()->IsRowSelected(*cdsMain);
            text = selected ? "Y" : "N";
        });
    field->SetDataSet(cdsMain);
    // Index 0 puts the column first in the dataset's field order.
    field->SetIndex(0);
    selectionField_ = field;
    selectionField_->FreeNotification(this);

    // The existing control-type lines are copied, one line mapping the selection field to a check
    // box with the values Y and N is added, and the whole list is set back.
    platform::TStringList lines;
    lines.Assign(*cdsMain->ControlType());
    lines.Add(std::string(kSelectionField) + ";CheckBox;Y;N");
    cdsMain->SetControlType(&lines);
    if (FormHost()) FormHost()->SelectionColumnChanged();
}

// The flag is kept even when no field exists yet, so a field made later by CreateSelectionField
// starts with this visibility.
void TdmSingle::ShowSelection(bool show) {
    showSelection_ = show;
    if (!selectionField_) return;
    selectionField_->SetVisible(show);
    if (FormHost()) FormHost()->SelectionColumnChanged();
}

// Nothing happens when the host forbids column sorting or the dataset is closed. An empty or
// unknown name restores DefaultOrder, but only while a column sort is active. Sorting again by the
// same column toggles between ascending and descending. For example, asking three times for the
// same field gives ascending, then descending, then ascending.
void TdmSingle::SortByColumn(const std::string& fieldName) {
    if ((FormHost() && !FormHost()->AllowsSortByColumn()) || !cdsMain->Active()) return;
    const int rowsBefore = cdsMain->RecordCount();
    TField* field = fieldName.empty() ? nullptr : cdsMain->FindField(fieldName);
    if (!field) {
        if (!sortField_) return;
        sortField_ = nullptr;
        cdsMain->SetIndexFieldNames(DefaultOrder);
    } else {
        // Unsortable types and any state other than esBrowse leave the order untouched.
        if (!IsSortableField(*field) || FormEditState() != esBrowse) return;
        const std::string name = field->FieldName();
        if (field != sortField_) {
            sortField_ = field;
            sortField_->FreeNotification(this);
            cdsMain->SetIndexFieldNames(name);
        } else if (IsAscendingOrder(cdsMain)) {
            // The descending index is named after the field, and that name is also passed as its
            // descending-fields list. Selecting it by IndexName leaves IndexFieldNames empty,
            // which is how IsAscendingOrder later recognises the descending order.
            cdsMain->AddIndex(name, name, {platform::ixDescending}, name);
            cdsMain->SetIndexName(name);
        } else {
            cdsMain->SetIndexFieldNames(name);
        }
    }
    // The dataset is nudged only when the new order changes the reported row count.
    if (cdsMain->RecordCount() != rowsBefore) NudgeMainDataSet();
}

// Moves one row and back again with controls disabled and data-source events suspended, so the
// cursor ends on the same row. MoveBy returns the distance actually moved: on the last row the
// forward step is 0, so the code steps back and then undoes that distance, which is 0 for a
// one-row set. A failure is logged, not raised.
void TdmSingle::NudgeMainDataSet() {
    try {
        DisabledControls controls(*cdsMain);
        const EventSuspension events = SuspendDataSourceEvents(dsMain);
        if (const int forward = cdsMain->MoveBy(1))
            cdsMain->MoveBy(-forward);
        else
            cdsMain->MoveBy(-cdsMain->MoveBy(-1));
    } catch (const platform::Exception& failure) {
        WriteAlertLog(ProgramCode(), "Single-763:" + failure.Message());
    }
}

// A non-client dataset gives false. A sort by IndexFieldNames counts as ascending. No index name
// at all, or a name missing from IndexDefs, counts as not ascending, so the next sort by the
// current column switches to ascending field names.
bool TdmSingle::IsAscendingOrder(TDataSet* dataSet) const {
    auto* clientDataSet = dynamic_cast<platform::TClientDataSet*>(dataSet);
    if (!clientDataSet) return false;
    if (!clientDataSet->IndexFieldNames().empty()) return true;
    if (clientDataSet->IndexName().empty()) return false;
    const platform::TIndexDefs* indexes = clientDataSet->IndexDefs();
    const int at = indexes->IndexOf(clientDataSet->IndexName());
    if (at < 0) return false;
    const platform::TIndexDef& index = indexes->Items(at);
    return !index.options.Contains(platform::ixDescending) && index.descFields.empty();
}

}  // namespace framework
