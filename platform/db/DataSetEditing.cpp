// The editing state machine of a dataset: insert, edit, post, cancel, delete.
#include "platform/db/DataSet.h"

#include "platform/db/Field.h"

namespace platform {

void TDataSet::Append() {
    BeginInsertAppend(true);
}

void TDataSet::Insert() {
    BeginInsertAppend(false);
}

void TDataSet::BeginInsertAppend(bool append) {
    CheckActive();
    CheckBrowseMode();
    if (!CanModify()) RaiseError("Cannot modify a read-only dataset");
    BeforeInsert(this);
    // Inserting moves the cursor to a new row, so the scroll pair surrounds it; AfterScroll fires
    // only once OnNewRecord has succeeded.
    BeforeScroll(this);
    // The new record starts with one Null per column, calculated ones included; inserting_ owns it
    // until Post hands it to the table.
    inserting_ = table_->NewRecord(std::vector<Variant>(recordWidth_, Variant::Null()));
    // Append, or an empty view, puts the new row after the last (5 rows give insertRow_ 5); Insert
    // puts it before the cursor's record, which insertBefore_ remembers.
    if (append || view_.empty()) {
        insertRow_ = static_cast<int>(view_.size());
        insertBefore_ = nullptr;
    } else {
        insertRow_ = current_;
        insertBefore_ = CurrentRecord();
    }
    SetState(dsInsert);
    CursorChanged();
    try {
        OnNewRecord(this);
    } catch (...) {
        inserting_.reset();
        SetState(dsBrowse);
        CursorChanged();
        throw;
    }
    // Reset after OnNewRecord, so the row does not count as modified on entry; CheckBrowseMode
    // then cancels rather than posts it if nothing else changes.
    modified_ = false;
    DataEvent(deDataSetChange);
    AfterInsert(this);
    AfterScroll(this);
}

void TDataSet::Edit() {
    if (state_ == dsEdit || state_ == dsInsert) return;
    CheckActive();
    // An empty dataset has no row to edit; as in Delphi, editing starts a new one.
    if (view_.empty()) {
        Insert();
        return;
    }
    if (!CanModify()) RaiseError("Cannot modify a read-only dataset");
    BeforeEdit(this);
    editValues_ = CurrentRecord()->values;
    // Pads the copy to the full record width, so calculated columns have slots to fill.
    editValues_.resize(recordWidth_, Variant::Null());
    SetState(dsEdit);
    CalculateFields(editValues_);
    DataEvent(deRecordChange);
    AfterEdit(this);
}

void TDataSet::UpdateRecord() {
    if (state_ != dsEdit && state_ != dsInsert) RaiseError("Dataset not in edit or insert mode");
    DataEvent(deUpdateRecord);
}

void TDataSet::Post() {
    // Writes pending control texts first; this also raises when not editing or inserting.
    UpdateRecord();
    DataEvent(deCheckBrowseMode);
    BeforePost(this);
    CheckOperation(
        [this] {
            CheckRequiredFields();
            InternalPost();
        },
        OnPostError);
    SetState(dsBrowse);
    CursorChanged();
    DataEvent(deDataSetChange);
    AfterPost(this);
}

void TDataSet::CheckRequiredFields() {
    for (TField* field : fields_)
        if (field->Required() && !field->ReadOnly() && field->FieldKind() == fkData && field->IsNull())
            throw EDatabaseError("Field '" + field->DisplayName() + "' must have a value");
}

void TDataSet::InternalPost() {
    if (state_ == dsEdit) {
        Record* record = CurrentRecord();
        table_->Modify(*record, std::move(editValues_));
        editValues_.clear();
        // With an order, the edited record may belong elsewhere: it leaves the view and is placed
        // again, and the cursor follows it.
        if (order_) {
            view_.erase(view_.begin() + current_);
            PlaceInView(record, current_);
        }
    } else {
        // The table takes the record before insertBefore_, or at its end when that is null.
        Record* record = table_->AddInserted(std::move(inserting_), insertBefore_);
        PlaceInView(record, insertRow_);
    }
    bof_ = eof_ = false;
}

void TDataSet::Cancel() {
    if (state_ != dsEdit && state_ != dsInsert) return;
    DataEvent(deCheckBrowseMode);
    BeforeCancel(this);
    editValues_.clear();
    inserting_.reset();
    SetState(dsBrowse);
    CursorChanged();
    DataEvent(deDataSetChange);
    AfterCancel(this);
}

void TDataSet::Delete() {
    CheckActive();
    if (state_ == dsInsert) {
        // Deleting the row being inserted only abandons it.
        Cancel();
        return;
    }
    if (view_.empty()) RaiseError("Cannot perform this operation on an empty dataset");
    if (!CanModify()) RaiseError("Cannot modify a read-only dataset");
    DataEvent(deCheckBrowseMode);
    BeforeDelete(this);
    BeforeScroll(this);
    InternalDelete();
    SetState(dsBrowse);
    CursorChanged();
    DataEvent(deDataSetChange);
    AfterDelete(this);
    AfterScroll(this);
}

void TDataSet::InternalDelete() {
    Record* record = view_[current_];
    // The view drops its pointer before the table deletes the record.
    view_.erase(view_.begin() + current_);
    editValues_.clear();
    table_->Delete(*record);
    // The cursor keeps its index, which now shows the next row; deleting the last of 3 rows (index
    // 2) moves it to 1, and an empty view gives -1.
    current_ = std::min(current_, static_cast<int>(view_.size()) - 1);
    bof_ = eof_ = view_.empty();
}

void TDataSet::CheckBrowseMode() {
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (state_ == dsEdit || state_ == dsInsert) {
        UpdateRecord();
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void TDataSet::Refresh() {
    // A pending edit is posted or cancelled before the rows are read again.
    CheckBrowseMode();
    BeforeRefresh(this);
    RefreshRows();
    CursorChanged();
    DataEvent(deDataSetChange);
    AfterRefresh(this);
}

}  // namespace platform
