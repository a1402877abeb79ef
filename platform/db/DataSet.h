#pragma once
// Datasets: rows in memory, a cursor over them, an editing state machine, fields, events and the
// data links of data-aware controls, as Delphi's TDataSet. Where the rows come from (a provider, a
// local definition, a master's nested column) and how they are ordered is the derived class's part
// (TClientDataSet).
//
// Events fire in Delphi's order: Before* may raise (EAbort ends the operation silently) to stop the
// operation; After* follow a completed one. Scroll events surround every cursor move the user asks
// for; reading another row for display (SetActiveRow) fires none.

#include "platform/core/Variant.h"
#include "platform/db/DbTypes.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/RecordTable.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TDataSet;
class TDataSource;
class TDataSetField;
class TField;
class RecordOrder;

using TDataSetNotifyEvent = Event<"TDataSetNotifyEvent", TDataSet*>;
/// procedure (DataSet: TDataSet; E: EDatabaseError; var Action: TDataAction)
using TDataSetErrorEvent = Event<"TDataSetErrorEvent", TDataSet*, EDatabaseError*, TDataAction&>;

/// A record of a dataset, kept across moves; invalid once the record is gone.
struct TBookmark {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(TBookmark, TBookmark) = default;
};

class TDataSet : public TComponent {
    QVR_CLASS(TDataSet, TComponent)

  public:
    explicit TDataSet(TComponent* owner);
    /// Lets go of its data sources and of persistent fields owned elsewhere. Derived classes close
    /// the dataset in their destructor (their cursor is gone by the time this one runs); closing
    /// while destroying fires no events.
    ~TDataSet() override;

    // ---- opening and state

    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const { return state_; }
    /// A field changed since Edit, Insert or Append.
    bool Modified() const { return modified_; }
    /// Rows may be edited, inserted and deleted.
    virtual bool CanModify() const { return true; }
    bool IsEmpty() const { return RecordCount() == 0 && state_ != dsInsert; }
    /// Calculated fields are recomputed whenever a field changes while editing (default true).
    bool AutoCalcFields() const { return autoCalcFields_; }
    void SetAutoCalcFields(bool value) { autoCalcFields_ = value; }

    // ---- fields

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    /// EListError for a bad index.
    TField* Fields(int index) const;
    /// EDatabaseError "Field 'X' not found" (prefixed by the dataset's name when it has one).
    TField* FieldByName(std::string_view name) const;
    /// nullptr when there is no such field (names ignore case).
    TField* FindField(std::string_view name) const;
    TFieldDefs* FieldDefs() { return &fieldDefs_; }
    const TFieldDefs* FieldDefs() const { return &fieldDefs_; }

    // ---- navigation

    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    /// Moves up to `distance` rows; returns how many it moved. Scroll events fire even at an end
    /// (BeforeScroll always, AfterScroll when the move was possible), as the framework relies on.
    int MoveBy(int distance);
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    /// 1-based position of the active record; 0 without one (and while inserting).
    int RecNo() const;
    void SetRecNo(int recNo);
    /// Rows held (fetched) now.
    int RecordCount() const { return static_cast<int>(view_.size()); }

    TBookmark GetBookmark() const;
    /// EDatabaseError "Record not found" for a bookmark whose record is gone.
    void GotoBookmark(TBookmark bookmark);
    bool BookmarkValid(TBookmark bookmark) const;
    TBookmark Bookmark() const { return GetBookmark(); }
    void SetBookmark(TBookmark bookmark) { GotoBookmark(bookmark); }

    /// Moves to the first held row whose fields (names separated by ';') equal the values (a single
    /// value, or an array for several fields); false, without moving, when none does.
    bool Locate(std::string_view keyFields, const Variant& keyValues, TLocateOptions options = {});
    /// The result fields' values (one, or an array) of the first such row; Null when none. The
    /// cursor does not move.
    Variant Lookup(std::string_view keyFields, const Variant& keyValues, std::string_view resultFields);

    // ---- editing

    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    /// Posts a pending edit (Delphi's CheckBrowseMode); nothing in browse state.
    void CheckBrowseMode();
    /// Lets the data links write pending control texts into the fields.
    void UpdateRecord();
    /// Re-reads the rows (client datasets: from the provider), keeping the position where possible.
    void Refresh();

    // ---- data-aware controls

    /// Controls stop hearing of changes until the matching EnableControls, which tells them once.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    /// Rows a grid can show: the held rows plus the one being inserted.
    int BufferRowCount() const;
    /// Which of those rows is the cursor's; -1 when there is none.
    int CurrentBufferRow() const;
    /// Makes row `row` (of BufferRowCount) the one fields read, without moving the cursor or firing
    /// events; RecNo follows it. -1 returns to the cursor's row.
    void SetActiveRow(int row);
    int ActiveRow() const { return activeRow_ < 0 ? CurrentBufferRow() : activeRow_; }

    // ---- events

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    /// Post failed with a database error: the handler may retry, abort silently or let it fail.
    TDataSetErrorEvent OnPostError;

    // ---- used by fields, data links and nested datasets

    /// The field's value in the active record (Null without one), valid until the record or the
    /// value changes.
    const Variant& FieldValue(const TField& field) const;
    /// The field's value as the record was fetched.
    Variant FieldOldValue(const TField& field) const;
    /// Writes an already converted value: checks the state and the read-only flag, runs OnValidate
    /// (which reads the new value), stores it and tells OnChange and the controls.
    void SetFieldValue(TField& field, Variant value);
    /// Fields join and leave the list; the dataset must be closed.
    void AddField(TField* field);
    void RemoveField(TField* field);
    void MoveField(TField* field, int index);
    int IndexOfField(const TField* field) const;
    /// Sends a notification to the data links (held back while controls are disabled).
    void DataEvent(TDataEvent event, TField* field = nullptr);
    void AttachDataSource(TDataSource* dataSource);
    void DetachDataSource(TDataSource* dataSource);
    /// The nested dataset column this dataset shows the rows of; nullptr when it is not nested.
    virtual TDataSetField* DataSetField() const { return nullptr; }
    /// The nested table of `field` in the active record, created when the record has none yet;
    /// nullptr without an active record.
    RecordTable* NestedTable(const TDataSetField& field);

  protected:
    // ---- supplied by the derived class

    /// Fills FieldDefs and the row table (SetTable) and reads the first rows.
    virtual void OpenCursor() = 0;
    virtual void CloseCursor() = 0;
    /// Reads more rows when the cursor goes past the held ones; true when some were added.
    virtual bool FetchMoreRows() { return false; }
    /// Reads every remaining row.
    virtual void FetchAllRows() {}
    /// Re-reads the rows for Refresh.
    virtual void RefreshRows() {}
    /// A nested dataset's master moved to another record (or changed the one it is on).
    virtual void MasterRecordChanged() {}

    // ---- the rows, for the derived class

    RecordTable* Table() const { return table_; }
    /// Shows the rows of `table` in natural order (or `order`), the cursor on the first.
    void SetTable(RecordTable* table);
    /// Adds freshly read records of the table to the view (in order when an order is set); the
    /// cursor stays on its record and is no longer at the end.
    void AddToView(const std::vector<Record*>& records);
    /// Changes the table's rows behind the view (undo, merge, reconcile, emptying), then rebuilds the
    /// view, keeping the cursor's record when it is still there, else going to the first.
    void ChangeRows(const std::function<void()>& change);
    void SetOrder(const RecordOrder* order);
    const std::vector<Record*>& View() const { return view_; }
    /// The record of the cursor; nullptr without one (or while inserting).
    Record* CurrentRecord() const;
    /// Makes `values` the record fields read for a while (a handler inspecting a refused row);
    /// nullptr ends it.
    void SetInspectedValues(std::vector<Variant>* values) { inspected_ = values; }
    /// Column count of records: the field definitions plus calculated fields.
    size_t RecordWidth() const { return recordWidth_; }
    /// Creates default fields or binds persistent ones to FieldDefs; raises for a persistent field
    /// the definitions do not have.
    void BindFields();
    /// Runs OnCalcFields for a record's values when there are calculated fields.
    void CalculateFields(std::vector<Variant>& values);
    [[noreturn]] void RaiseError(const std::string& message) const;
    void CheckActive() const;
    void CheckInactive() const;
    /// Moves the cursor to view row `index` with the scroll events.
    void ScrollTo(int index);
    /// Every cursor change ends here: calculated fields, nested datasets.
    void CursorChanged();
    void SetState(TDataSetState state);

  private:
    struct ScopedTempState;

    std::vector<Variant>* ActiveValues() const;
    std::vector<Variant>& EditBuffer();
    std::vector<Variant>* RowValues(int row) const;
    void ForEachNestedDataSet(const std::function<void(TDataSet&)>& action) const;
    void RebuildView(uint64_t keepId, bool wasBof);
    void DoOpen();
    void DoClose(bool fireEvents);
    void DestroyDefaultFields();
    void BeginInsertAppend(bool append);
    void InternalPost();
    void InternalDelete();
    void CheckRequiredFields();
    void PlaceInView(Record* record, int hint);
    int FindInView(uint64_t id) const;
    int FindRow(std::string_view keyFields, const Variant& keyValues, TLocateOptions options) const;
    void ValidateField(TField& field, const Variant& value);
    /// Runs `operation`; a database error goes to `onError`, whose action decides what follows.
    void CheckOperation(const std::function<void()>& operation, const TDataSetErrorEvent& onError);
    void NotifyLinks(TDataEvent event, TField* field);

    TFieldDefs fieldDefs_;
    std::vector<TField*> fields_;
    std::vector<TDataSource*> dataSources_;
    RecordTable* table_ = nullptr;
    const RecordOrder* order_ = nullptr;
    std::vector<Record*> view_;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    TDataSetState state_ = dsInactive;
    bool modified_ = false;
    bool autoCalcFields_ = true;
    size_t recordWidth_ = 0;
    bool hasCalcFields_ = false;
    bool defaultFields_ = false;

    // Editing: the values being edited, or the record being inserted and where it goes.
    std::vector<Variant> editValues_;
    std::unique_ptr<Record> inserting_;
    int insertRow_ = 0;
    const Record* insertBefore_ = nullptr;

    // Reading a row other than the cursor's.
    int activeRow_ = -1;
    std::vector<Variant>* inspected_ = nullptr;
    std::vector<Variant>* calculating_ = nullptr;
    const TField* validating_ = nullptr;
    const Variant* validatingValue_ = nullptr;

    int disableCount_ = 0;
    TDataSetState disableState_ = dsInactive;
    bool layoutChangedWhileDisabled_ = false;
};

}  // namespace platform
