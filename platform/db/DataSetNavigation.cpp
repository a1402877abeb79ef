// The cursor of a dataset: the view of its rows, moving, record numbers, rows for display, bookmarks.
#include "platform/db/DataSet.h"

#include "platform/db/RecordOrder.h"

#include <algorithm>

namespace platform {

// ---- the view

void TDataSet::SetTable(RecordTable* table) {
    table_ = table;
    view_.clear();
    if (table_)
        for (const auto& record : table_->Records())
            if (record->status != usDeleted) view_.push_back(record.get());
    if (order_) order_->Sort(view_);
    // The cursor starts on the first row, or on none (-1) when nothing is shown.
    current_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
}

void TDataSet::AddToView(const std::vector<Record*>& records) {
    if (records.empty()) return;
    const Record* current = CurrentRecord();
    const size_t oldSize = view_.size();
    view_.insert(view_.end(), records.begin(), records.end());
    if (order_) {
        const auto middle = view_.begin() + static_cast<std::ptrdiff_t>(oldSize);
        // Only the new rows are sorted, then merged into the already sorted view; the stable sort
        // keeps equal keys in the order they were read.
        std::stable_sort(middle, view_.end(),
                         [this](const Record* a, const Record* b) { return order_->Compare(*a, *b) < 0; });
        std::inplace_merge(view_.begin(), middle, view_.end(),
                           [this](const Record* a, const Record* b) { return order_->Compare(*a, *b) < 0; });
    }
    // A row being inserted keeps its place among the rows.
    if (state_ == dsInsert)
        insertRow_ = insertBefore_ ? FindInView(insertBefore_->id) : static_cast<int>(view_.size());
    // Rows after the cursor: it is no longer at the end. An empty view gets its first row.
    if (current) {
        // The cursor follows its record, whose index may have changed in the merge.
        current_ = FindInView(current->id);
        eof_ = false;
    } else {
        current_ = 0;
        bof_ = true;
        eof_ = false;
    }
}

void TDataSet::ChangeRows(const std::function<void()>& change) {
    // The view points into the table: remember the cursor's record by id before the change.
    const uint64_t currentId = CurrentRecord() ? CurrentRecord()->id : 0;
    const bool wasBof = bof_;
    // Cleared before the change, since the change may destroy records the view points at.
    view_.clear();
    change();
    RebuildView(currentId, wasBof);
}

void TDataSet::RebuildView(uint64_t keepId, bool wasBof) {
    SetTable(table_);
    // When the remembered record is gone, the first row chosen by SetTable stays.
    const int at = keepId ? FindInView(keepId) : -1;
    if (at >= 0) {
        current_ = at;
        // Bof holds only if it was set and the record is still first.
        bof_ = wasBof && at == 0;
        eof_ = false;
    }
    CursorChanged();
}

void TDataSet::SetOrder(const RecordOrder* order) {
    order_ = order;
    if (Active()) {
        RebuildView(CurrentRecord() ? CurrentRecord()->id : 0, bof_);
        DataEvent(deDataSetChange);
    }
}

Record* TDataSet::CurrentRecord() const {
    return current_ >= 0 && current_ < static_cast<int>(view_.size()) ? view_[current_] : nullptr;
}

void TDataSet::PlaceInView(Record* record, int hint) {
    // With an order, the order decides the place and the hint is ignored.
    const size_t at = order_ ? order_->InsertPosition(view_, *record) : static_cast<size_t>(hint);
    view_.insert(view_.begin() + static_cast<std::ptrdiff_t>(at), record);
    current_ = static_cast<int>(at);
}

int TDataSet::FindInView(uint64_t id) const {
    const auto at =
        std::find_if(view_.begin(), view_.end(), [id](const Record* record) { return record->id == id; });
    return at == view_.end() ? -1 : static_cast<int>(at - view_.begin());
}

// ---- moving

void TDataSet::First() {
    CheckActive();
    CheckBrowseMode();
    BeforeScroll(this);
    current_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    CursorChanged();
    DataEvent(deDataSetChange);
    AfterScroll(this);
}

void TDataSet::Last() {
    CheckActive();
    CheckBrowseMode();
    BeforeScroll(this);
    FetchAllRows();
    // After fetching every row; an empty view leaves the cursor at -1 with both Bof and Eof.
    current_ = static_cast<int>(view_.size()) - 1;
    eof_ = true;
    bof_ = view_.empty();
    CursorChanged();
    DataEvent(deDataSetChange);
    AfterScroll(this);
}

int TDataSet::MoveBy(int distance) {
    CheckActive();
    CheckBrowseMode();
    // BeforeScroll comes first: a handler may fetch more rows when the cursor stands at the end.
    BeforeScroll(this);
    // A zero distance, or a move toward an end already reached, returns 0 with BeforeScroll but no
    // AfterScroll.
    if (!((distance > 0 && !eof_) || (distance < 0 && !bof_))) return 0;
    bof_ = eof_ = false;
    int moved = 0;
    if (view_.empty()) {
        bof_ = eof_ = true;
    } else if (distance > 0) {
        while (moved < distance) {
            // At the last held row the derived class is asked for more; only when it adds none
            // does the cursor stop at Eof. With 3 rows, cursor at 1 and no more to fetch,
            // MoveBy(5) moves 1 and sets Eof.
            if (current_ + 1 >= static_cast<int>(view_.size()) && !FetchMoreRows()) {
                eof_ = true;
                break;
            }
            ++current_;
            ++moved;
        }
    } else {
        // Backward moves count down, so the result is negative.
        while (moved > distance) {
            if (current_ == 0) {
                bof_ = true;
                break;
            }
            --current_;
            --moved;
        }
    }
    CursorChanged();
    DataEvent(deDataSetScroll);
    AfterScroll(this);
    return moved;
}

void TDataSet::ScrollTo(int index) {
    BeforeScroll(this);
    current_ = index;
    bof_ = eof_ = false;
    CursorChanged();
    DataEvent(deDataSetChange);
    AfterScroll(this);
}

int TDataSet::RecNo() const {
    if (!Active()) return 0;
    int row = ActiveRow();
    if (state_ == dsInsert) {
        // The row being inserted has no record number and rows after it shift down one: with
        // insertRow_ 2, buffer row 4 gives RecNo 4.
        if (row == insertRow_) return 0;
        if (row > insertRow_) --row;
    }
    return row + 1;
}

void TDataSet::SetRecNo(int recNo) {
    CheckActive();
    CheckBrowseMode();
    // Out of range, or already on that row, does nothing and fires no events.
    if (recNo < 1 || recNo > RecordCount() || recNo == current_ + 1) return;
    ScrollTo(recNo - 1);
}

// ---- rows for display

int TDataSet::BufferRowCount() const {
    return static_cast<int>(view_.size()) + (state_ == dsInsert ? 1 : 0);
}

int TDataSet::CurrentBufferRow() const {
    return state_ == dsInsert ? insertRow_ : current_;
}

void TDataSet::SetActiveRow(int row) {
    // The cursor's own row is kept as -1, so ActiveRow keeps following the cursor when it moves.
    if (row == CurrentBufferRow()) row = -1;
    if (row >= BufferRowCount()) return;
    activeRow_ = row;
    // Calculated columns are filled for the shown row's values, not the cursor's.
    if (std::vector<Variant>* values = ActiveValues(); values && row >= 0) CalculateFields(*values);
}

// ---- bookmarks

TBookmark TDataSet::GetBookmark() const {
    // The row being inserted has no record yet, so it gives an empty bookmark (id 0).
    const Record* record = state_ == dsInsert ? nullptr : CurrentRecord();
    return TBookmark{record ? record->id : 0};
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const {
    return bookmark && FindInView(bookmark.id) >= 0;
}

void TDataSet::GotoBookmark(TBookmark bookmark) {
    CheckActive();
    CheckBrowseMode();
    // An empty bookmark is never found and raises like a deleted record.
    const int at = bookmark ? FindInView(bookmark.id) : -1;
    if (at < 0) RaiseError("Record not found");
    ScrollTo(at);
}

}  // namespace platform
