#pragma once
// Data links: how a data-aware control follows a data source. The link turns the dataset's
// notifications into calls of its overridable hooks and keeps a window of BufferCount rows around
// the cursor, so that a grid can read each row of the window (ActiveRecord) without moving the
// cursor.

#include "platform/db/DbTypes.h"
#include "platform/vcl/Persistent.h"

namespace platform {

class TDataSet;
class TDataSource;
class TField;

class TDataLink : public TPersistent {
    QVR_CLASS(TDataLink, TPersistent)

  public:
    TDataLink() = default;
    /// Leaves its data source.
    ~TDataLink() override;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* dataSource);
    /// The data source's dataset; nullptr without one.
    TDataSet* DataSet() const;
    /// The data source is enabled and its dataset open.
    bool Active() const { return active_; }
    /// The dataset is being edited or inserted.
    bool Editing() const { return editing_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

    /// Rows of the window (a grid's visible rows); 1 by default.
    int BufferCount() const { return bufferCount_; }
    void SetBufferCount(int count);
    /// Rows the window holds now.
    int RecordCount() const;
    /// The window row fields read: the cursor's row unless set; setting it reads another row of the
    /// window without moving the cursor. Put it back when done.
    int ActiveRecord() const;
    void SetActiveRecord(int row);

    /// Puts the dataset into edit state when the link and the data source allow it; whether it edits.
    virtual bool Edit();
    /// Lets the control write its pending text (UpdateData) without hearing its own change.
    void UpdateRecord();

    /// From the data source.
    void DataEvent(TDataEvent event, TField* field);

  protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    /// The window moved by `distance` rows (0 when only the cursor moved inside it).
    virtual void DataSetScrolled(int distance) { DataSetChanged(); }
    virtual void EditingChanged() {}
    virtual void FocusControl(TField* field) {}
    virtual void LayoutChanged() { DataSetChanged(); }
    /// A field (or, for nullptr, the whole record) changed.
    virtual void RecordChanged(TField* field) {}
    virtual void UpdateData() {}

  private:
    void UpdateWindow();
    void UpdateEditing();

    TDataSource* dataSource_ = nullptr;
    int bufferCount_ = 1;
    int firstRow_ = 0;
    bool active_ = false;
    bool editing_ = false;
    bool readOnly_ = false;
    bool updating_ = false;
};

}  // namespace platform
