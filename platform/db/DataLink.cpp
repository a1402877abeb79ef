/*
 * Lets a data-aware control follow a data source: the link registers with its source, turns each
 * DataEvent into its overridable hooks, and keeps active_ and editing_ in step with the source's
 * state. It also keeps a window of BufferCount rows starting at firstRow_ in the dataset's buffer,
 * moved to contain the cursor row, and RecordCount and ActiveRecord are relative to that window.
 * Attaching a source sends the link a deUpdateState itself, so its flags are right before any
 * other event arrives.
 */
#include "platform/db/DataLink.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/PropertyBuilder.h"

#include <algorithm>

namespace platform {

QVR_PUBLISHED(TDataLink, p) {}

TDataLink::~TDataLink() {
    // Leaving the source unregisters the link, so the source no longer calls it after destruction.
    SetDataSource(nullptr);
}

void TDataLink::SetDataSource(TDataSource* dataSource) {
    if (dataSource == dataSource_) return;
    if (dataSource_) dataSource_->RemoveLink(this);
    dataSource_ = dataSource;
    if (dataSource_) dataSource_->AddLink(this);
    // The link recomputes active_ and editing_ for the new source, or for none.
    DataEvent(deUpdateState, nullptr);
}

TDataSet* TDataLink::DataSet() const {
    return dataSource_ ? dataSource_->DataSet() : nullptr;
}

void TDataLink::SetReadOnly(bool readOnly) {
    if (readOnly == readOnly_) return;
    readOnly_ = readOnly;
    UpdateEditing();
}

void TDataLink::SetBufferCount(int count) {
    if (count < 1 || count == bufferCount_) return;
    bufferCount_ = count;
    if (active_) {
        UpdateWindow();
        DataSetChanged();
    }
}

int TDataLink::RecordCount() const {
    if (!active_) return 0;
    // This counts the rows from firstRow_ to the end of the buffer, at most BufferCount: with 10
    // buffer rows, firstRow_ 7 and BufferCount 5 it gives 3.
    return std::clamp(DataSet()->BufferRowCount() - firstRow_, 0, bufferCount_);
}

int TDataLink::ActiveRecord() const {
    return active_ ? DataSet()->ActiveRow() - firstRow_ : 0;
}

void TDataLink::SetActiveRecord(int row) {
    if (active_) DataSet()->SetActiveRow(firstRow_ + row);
}

bool TDataLink::Edit() {
    if (!readOnly_ && dataSource_) dataSource_->Edit();
    // The answer is editing_, which is true only if the link has already seen the edit state by
    // the time the data source returns.
    return editing_;
}

void TDataLink::UpdateRecord() {
    // updating_ makes field and record changes raised by UpdateData skip RecordChanged; the guard
    // clears it even if UpdateData raises.
    updating_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{updating_};
    UpdateData();
}

void TDataLink::UpdateWindow() {
    const TDataSet* dataSet = DataSet();
    const int count = dataSet->BufferRowCount();
    const int current = dataSet->CurrentBufferRow();
    // With 20 buffer rows, BufferCount 5, the cursor at 12 and firstRow_ 0, the first step keeps 0
    // and the clamp raises it to 8, so the window shows rows 8 to 12 with the cursor last.
    firstRow_ = std::min(firstRow_, std::max(0, count - bufferCount_));
    if (current >= 0) firstRow_ = std::clamp(firstRow_, current - bufferCount_ + 1, current);
    firstRow_ = std::max(0, firstRow_);
}

void TDataLink::UpdateEditing() {
    const TDataSetState state = dataSource_ ? dataSource_->State() : dsInactive;
    const bool editing = active_ && !readOnly_ && (state == dsEdit || state == dsInsert || state == dsSetKey);
    if (editing == editing_) return;
    editing_ = editing;
    EditingChanged();
}

void TDataLink::DataEvent(TDataEvent event, TField* field) {
    if (event == deUpdateState) {
        const bool active = dataSource_ && dataSource_->State() != dsInactive;
        if (active != active_) {
            active_ = active;
            // A change between active and inactive restarts the window at the top.
            firstRow_ = 0;
            if (active_) UpdateWindow();
            ActiveChanged();
        }
        UpdateEditing();
        return;
    }
    if (!active_) return;
    switch (event) {
        case deFieldChange:
        case deRecordChange:
            if (!updating_) RecordChanged(field);
            break;
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange:
        case deFieldListChange: {
            const int oldFirst = firstRow_;
            UpdateWindow();
            // The distance is how far the window's first row moved.
            if (event == deDataSetScroll)
                DataSetScrolled(firstRow_ - oldFirst);
            else if (event == deLayoutChange || event == deFieldListChange)
                LayoutChanged();
            else
                DataSetChanged();
            break;
        }
        case deUpdateRecord:
            UpdateRecord();
            break;
        case deCheckBrowseMode:
            CheckBrowseMode();
            break;
        case deFocusControl:
            FocusControl(field);
            break;
        default:
            break;
    }
    // Editing is rechecked after every event, since state changes may arrive with other events.
    UpdateEditing();
}

}  // namespace platform
