// Opening and closing, the field list, states, events and notifications of a dataset.
#include "platform/db/DataSet.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSetField.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldFactory.h"
#include "platform/db/Packet.h"
#include "platform/db/StoredValue.h"
#include "platform/vcl/ListIndex.h"
#include "platform/vcl/PropertyBuilder.h"

#include <algorithm>

namespace platform {

// Registers Active, AutoCalcFields and the event handlers by name with the property builder.
QVR_PUBLISHED(TDataSet, p) {
    p.Property("Active", &TDataSet::Active, &TDataSet::SetActive);
    p.Property("AutoCalcFields", &TDataSet::AutoCalcFields, &TDataSet::SetAutoCalcFields);
    p.Event("BeforeOpen", &TDataSet::BeforeOpen);
    p.Event("AfterOpen", &TDataSet::AfterOpen);
    p.Event("BeforeClose", &TDataSet::BeforeClose);
    p.Event("AfterClose", &TDataSet::AfterClose);
    p.Event("BeforeInsert", &TDataSet::BeforeInsert);
    p.Event("AfterInsert", &TDataSet::AfterInsert);
    p.Event("BeforeEdit", &TDataSet::BeforeEdit);
    p.Event("AfterEdit", &TDataSet::AfterEdit);
    p.Event("BeforePost", &TDataSet::BeforePost);
    p.Event("AfterPost", &TDataSet::AfterPost);
    p.Event("BeforeCancel", &TDataSet::BeforeCancel);
    p.Event("AfterCancel", &TDataSet::AfterCancel);
    p.Event("BeforeDelete", &TDataSet::BeforeDelete);
    p.Event("AfterDelete", &TDataSet::AfterDelete);
    p.Event("BeforeScroll", &TDataSet::BeforeScroll);
    p.Event("AfterScroll", &TDataSet::AfterScroll);
    p.Event("BeforeRefresh", &TDataSet::BeforeRefresh);
    p.Event("AfterRefresh", &TDataSet::AfterRefresh);
    p.Event("OnNewRecord", &TDataSet::OnNewRecord);
    p.Event("OnCalcFields", &TDataSet::OnCalcFields);
    p.Event("OnPostError", &TDataSet::OnPostError);
}

/// A state the dataset takes for a moment (calculating fields) and leaves again, also on error.
struct TDataSet::ScopedTempState {
    // Saves the current state and calculation buffer and restores both in the destructor, so a
    // raising OnCalcFields does not leave the dataset in dsCalcFields; nested scopes restore in
    // turn.
    ScopedTempState(TDataSet& dataSet, TDataSetState state, std::vector<Variant>* values)
        : dataSet_(dataSet), savedState_(dataSet.state_), savedValues_(dataSet.calculating_) {
        dataSet_.state_ = state;
        dataSet_.calculating_ = values;
    }
    ~ScopedTempState() {
        dataSet_.state_ = savedState_;
        dataSet_.calculating_ = savedValues_;
    }
    ScopedTempState(const ScopedTempState&) = delete;
    ScopedTempState& operator=(const ScopedTempState&) = delete;

  private:
    TDataSet& dataSet_;
    TDataSetState savedState_;
    std::vector<Variant>* savedValues_;
};

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet() {
    // Destroying comes first, so RemoveField, which checks csDestroying, sends no events while
    // fields leave. Each loop relies on SetDataSet(nullptr) taking the item off its list.
    Destroying();
    while (!dataSources_.empty()) dataSources_.back()->SetDataSet(nullptr);
    // Fields owned by the dataset go with it; the others only forget it.
    while (!fields_.empty()) fields_.back()->SetDataSet(nullptr);
}

void TDataSet::SetActive(bool active) {
    if (active == Active()) return;
    // Closing during destruction skips BeforeClose and AfterClose.
    if (active)
        DoOpen();
    else
        DoClose(!ComponentState().Contains(csDestroying));
}

void TDataSet::DoOpen() {
    BeforeOpen(this);
    // dsOpening lets AddField accept fields while the cursor opens.
    state_ = dsOpening;
    try {
        OpenCursor();
    } catch (...) {
        state_ = dsInactive;
        CloseCursor();
        table_ = nullptr;
        view_.clear();
        for (TField* field : fields_) field->SetFieldSlot(-1);
        DestroyDefaultFields();
        throw;
    }
    // state_ returns to dsInactive without an event, so SetState sees a real change to dsBrowse,
    // resets modified_ and tells the links.
    state_ = dsInactive;
    SetState(dsBrowse);
    CursorChanged();
    AfterOpen(this);
    // AfterScroll follows AfterOpen only when there is a row to be on.
    if (!IsEmpty()) AfterScroll(this);
}

void TDataSet::DoClose(bool fireEvents) {
    if (fireEvents) BeforeClose(this);
    // Nested datasets close first, while the master's rows still exist.
    ForEachNestedDataSet([](TDataSet& nested) { nested.Close(); });
    editValues_.clear();
    inserting_.reset();
    activeRow_ = -1;
    // Links learn of the close before the table goes.
    SetState(dsInactive);
    CloseCursor();
    table_ = nullptr;
    view_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    for (TField* field : fields_) field->SetFieldSlot(-1);
    DestroyDefaultFields();
    if (fireEvents) AfterClose(this);
}

void TDataSet::DestroyDefaultFields() {
    // Only fields made by BindFields are deleted; the loop relies on each deleted field taking
    // itself out of fields_.
    if (!defaultFields_) return;
    defaultFields_ = false;
    while (!fields_.empty()) delete fields_.back();
}

void TDataSet::BindFields() {
    const std::vector<TFieldDef>& defs = fieldDefs_.List();
    // With no fields at all, one default field is made per definition.
    if (fields_.empty()) {
        for (const TFieldDef& def : defs) CreateField(def, this)->SetDataSet(this);
        defaultFields_ = true;
    }
    int calculated = 0;
    for (TField* field : fields_) {
        if (field->IsCalculated()) {
            // Calculated fields take slots after all definitions, in field order: with 4
            // definitions and two calculated fields they get slots 4 and 5, and each record is 6
            // wide.
            field->SetFieldSlot(static_cast<int>(defs.size()) + calculated++);
            continue;
        }
        const int index = fieldDefs_.IndexOf(field->FieldName());
        if (index < 0) RaiseError("Field '" + field->FieldName() + "' not found");
        const TFieldType defType = defs[index].dataType;
        // A data field must have the same stored variant type as its definition, and must be a
        // dataset field exactly when the definition is.
        if (StoredVarType(defType) != StoredVarType(field->DataType()) ||
            (defType == ftDataSet) != (field->DataType() == ftDataSet))
            RaiseError("Type mismatch for field '" + field->FieldName() + "', expecting: " +
                       FieldTypeName(field->DataType()) + " actual: " + FieldTypeName(defType));
        field->SetFieldSlot(index);
    }
    hasCalcFields_ = calculated > 0;
    recordWidth_ = defs.size() + static_cast<size_t>(calculated);
}

// ---- fields

TField* TDataSet::Fields(int index) const {
    CheckListIndex(index, FieldCount());
    return fields_[index];
}

TField* TDataSet::FindField(std::string_view name) const {
    for (TField* field : fields_)
        if (SameText(field->FieldName(), name)) return field;
    return nullptr;
}

TField* TDataSet::FieldByName(std::string_view name) const {
    TField* field = FindField(name);
    if (!field) RaiseError("Field '" + std::string(name) + "' not found");
    return field;
}

void TDataSet::AddField(TField* field) {
    // Default fields join while the dataset opens.
    if (state_ != dsOpening) CheckInactive();
    fields_.push_back(field);
    DataEvent(deFieldListChange);
}

void TDataSet::RemoveField(TField* field) {
    // A closing dataset drops its default fields while inactive; an open one only at destruction.
    std::erase(fields_, field);
    if (!ComponentState().Contains(csDestroying)) DataEvent(deFieldListChange);
}

void TDataSet::MoveField(TField* field, int index) {
    const int from = IndexOfField(field);
    if (from < 0) return;
    // The target is clamped: with 3 fields, MoveField(f, 10) moves f to position 2.
    index = std::clamp(index, 0, FieldCount() - 1);
    if (index == from) return;
    fields_.erase(fields_.begin() + from);
    fields_.insert(fields_.begin() + index, field);
    DataEvent(deLayoutChange);
}

int TDataSet::IndexOfField(const TField* field) const {
    const auto at = std::find(fields_.begin(), fields_.end(), field);
    return at == fields_.end() ? -1 : static_cast<int>(at - fields_.begin());
}

// ---- values of the active record

std::vector<Variant>* TDataSet::RowValues(int row) const {
    // During insert, the new record sits at insertRow_ and the rows after it are shifted by one
    // against view_: with insertRow_ 2, row 3 reads view_[2]. The row being edited reads the edit
    // buffer instead of the stored record.
    if (state_ == dsInsert) {
        if (row == insertRow_) return &inserting_->values;
        if (row > insertRow_) --row;
    }
    if (row < 0 || row >= static_cast<int>(view_.size())) return nullptr;
    if (state_ == dsEdit && row == current_) return const_cast<std::vector<Variant>*>(&editValues_);
    return &view_[row]->values;
}

std::vector<Variant>* TDataSet::ActiveValues() const {
    // Priority goes to values being calculated, then values under inspection, then the row a link
    // selected, then the cursor row.
    if (calculating_) return calculating_;
    if (inspected_) return inspected_;
    if (activeRow_ >= 0) return RowValues(activeRow_);
    return RowValues(CurrentBufferRow());
}

std::vector<Variant>& TDataSet::EditBuffer() {
    return state_ == dsInsert ? inserting_->values : editValues_;
}

const Variant& TDataSet::FieldValue(const TField& field) const {
    static const Variant null = Variant::Null();
    // During OnValidate, the field being validated reads the proposed value.
    if (validating_ == &field) return *validatingValue_;
    const std::vector<Variant>* values = ActiveValues();
    const int slot = field.FieldSlot();
    if (!values || slot < 0 || slot >= static_cast<int>(values->size())) return null;
    return (*values)[slot];
}

Variant TDataSet::FieldOldValue(const TField& field) const {
    const Record* record = CurrentRecord();
    const int slot = field.FieldSlot();
    // Calculated fields, or a missing record, have no server value, so the current value is
    // returned.
    if (!record || slot < 0 || field.IsCalculated()) return FieldValue(field);
    const std::vector<Variant>& values = record->ServerValues();
    return slot < static_cast<int>(values.size()) ? values[slot] : Variant::Null();
}

void TDataSet::SetFieldValue(TField& field, Variant value) {
    const int slot = field.FieldSlot();
    if (slot < 0) RaiseError("Cannot perform this operation on a closed dataset");
    // While calculating, only calculated fields may be written, into the calculation buffer, which
    // is grown to full record width if short.
    if (state_ == dsCalcFields || state_ == dsInternalCalc) {
        if (!field.IsCalculated())
            throw EDatabaseError("Field '" + field.DisplayName() + "' cannot be modified");
        if (calculating_->size() <= static_cast<size_t>(slot))
            calculating_->resize(recordWidth_, Variant::Null());
        (*calculating_)[slot] = std::move(value);
        return;
    }
    if (state_ != dsEdit && state_ != dsInsert) RaiseError("Dataset not in edit or insert mode");
    if (field.ReadOnly()) throw EDatabaseError("Field '" + field.DisplayName() + "' cannot be modified");
    // Validation comes before the store, so a raising OnValidate leaves the buffer unchanged.
    if (field.FieldKind() == fkData) ValidateField(field, value);

    std::vector<Variant>& buffer = EditBuffer();
    buffer[slot] = std::move(value);
    // Only data and internal calculated fields mark the record modified.
    if (field.FieldKind() == fkData || field.FieldKind() == fkInternalCalc) modified_ = true;
    // Changing a non-calculated field recalculates the others before OnChange and the field-change
    // event.
    if (autoCalcFields_ && !field.IsCalculated()) CalculateFields(buffer);
    field.OnChange(&field);
    DataEvent(deFieldChange, &field);
}

void TDataSet::ValidateField(TField& field, const Variant& value) {
    if (!field.OnValidate) return;
    // While the handler runs, the field reads the value it is asked to accept.
    struct Reset {
        TDataSet& dataSet;
        ~Reset() {
            dataSet.validating_ = nullptr;
            dataSet.validatingValue_ = nullptr;
        }
    } reset{*this};
    validating_ = &field;
    validatingValue_ = &value;
    field.OnValidate(&field);
}

void TDataSet::CalculateFields(std::vector<Variant>& values) {
    if (!hasCalcFields_) return;
    if (values.size() < recordWidth_) values.resize(recordWidth_, Variant::Null());
    // Calculated and lookup slots are cleared before the handler runs, so values from an earlier
    // row do not remain; with no handler they stay Null.
    for (TField* field : fields_)
        if (field->FieldKind() == fkCalculated || field->FieldKind() == fkLookup)
            values[field->FieldSlot()] = Variant::Null();
    if (!OnCalcFields) return;
    ScopedTempState calculating(*this, dsCalcFields, &values);
    OnCalcFields(this);
}

RecordTable* TDataSet::NestedTable(const TDataSetField& field) {
    // The nested table belongs to the record being inserted or the record under the cursor, and is
    // created empty on first use with the child definitions' column count.
    Record* record = state_ == dsInsert ? inserting_.get() : CurrentRecord();
    if (!record || field.FieldSlot() < 0) return nullptr;
    const std::vector<TFieldDef>& defs = fieldDefs_.List();
    auto& table = record->nested[NestedSlot(defs, field.FieldSlot())];
    if (!table) table = std::make_unique<RecordTable>(CountNestedColumns(defs[field.FieldSlot()].childDefs));
    return table.get();
}

void TDataSet::ForEachNestedDataSet(const std::function<void(TDataSet&)>& action) const {
    for (TField* field : fields_)
        if (field->DataType() == ftDataSet)
            if (TDataSet* nested = static_cast<TDataSetField*>(field)->NestedDataSet();
                nested && nested->Active())
                action(*nested);
}

// ---- state and notifications

void TDataSet::SetState(TDataSetState state) {
    if (state == state_) return;
    state_ = state;
    // Every state change resets modified_.
    modified_ = false;
    DataEvent(deUpdateState);
}

void TDataSet::CursorChanged() {
    // activeRow_ goes back to the cursor row, the new row is recalculated, and each open nested
    // dataset follows the new master row.
    activeRow_ = -1;
    if (std::vector<Variant>* values = ActiveValues()) CalculateFields(*values);
    ForEachNestedDataSet([](TDataSet& nested) { nested.MasterRecordChanged(); });
}

void TDataSet::DataEvent(TDataEvent event, TField* field) {
    // Nested datasets settle their edits before their master moves, whatever the controls do.
    if (event == deCheckBrowseMode) ForEachNestedDataSet([](TDataSet& nested) { nested.CheckBrowseMode(); });
    // While controls are disabled, events are dropped; a layout change or a close is remembered so
    // EnableControls can send a layout change.
    if (disableCount_ > 0) {
        if (event == deLayoutChange || (event == deUpdateState && state_ == dsInactive))
            layoutChangedWhileDisabled_ = true;
        return;
    }
    NotifyLinks(event, field);
}

void TDataSet::NotifyLinks(TDataEvent event, TField* field) {
    // A dataset filled in code has no data sources: the copy below would be its cost per event.
    if (dataSources_.empty()) return;
    // A handler may detach a data source meanwhile.
    const std::vector<TDataSource*> sources = dataSources_;
    // Each source is called only if it is still in the live list.
    for (TDataSource* source : sources)
        if (std::find(dataSources_.begin(), dataSources_.end(), source) != dataSources_.end())
            source->DataEvent(event, field);
}

void TDataSet::DisableControls() {
    // Only the outermost disable records the state to compare against later.
    if (disableCount_ == 0) {
        disableState_ = state_;
        layoutChangedWhileDisabled_ = false;
    }
    ++disableCount_;
}

void TDataSet::EnableControls() {
    // Only the call that brings the count back to zero notifies: first a state change as
    // deUpdateState, then, when the dataset was open both before and after, deLayoutChange or
    // deDataSetChange.
    if (disableCount_ == 0 || --disableCount_ > 0) return;
    if (disableState_ != state_) NotifyLinks(deUpdateState, nullptr);
    if (disableState_ != dsInactive && state_ != dsInactive)
        NotifyLinks(layoutChangedWhileDisabled_ ? deLayoutChange : deDataSetChange, nullptr);
}

void TDataSet::AttachDataSource(TDataSource* dataSource) {
    // A data source is listed at most once.
    if (std::find(dataSources_.begin(), dataSources_.end(), dataSource) == dataSources_.end())
        dataSources_.push_back(dataSource);
}

void TDataSet::DetachDataSource(TDataSource* dataSource) {
    std::erase(dataSources_, dataSource);
}

// ---- errors and checks

void TDataSet::RaiseError(const std::string& message) const {
    // The message is prefixed with the dataset's name when it has one, as in "cds: Field 'X' not
    // found".
    throw EDatabaseError(Name().empty() ? message : Name() + ": " + message);
}

void TDataSet::CheckActive() const {
    if (!Active()) RaiseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckInactive() const {
    if (Active()) RaiseError("Cannot perform this operation on an open dataset");
}

// Runs the operation until it succeeds. Only EDatabaseError reaches onError: daFail raises it
// again, daAbort calls Abort, and any other action runs the operation again.
void TDataSet::CheckOperation(const std::function<void()>& operation, const TDataSetErrorEvent& onError) {
    for (;;) {
        try {
            operation();
            return;
        } catch (EDatabaseError& error) {
            TDataAction action = daFail;
            onError(this, &error, action);
            if (action == daFail) throw;
            if (action == daAbort) Abort();
        }
    }
}

}  // namespace platform
