#pragma once
// Data sources: what data-aware controls bind to. A data source passes its dataset's notifications
// to its data links and raises OnDataChange, OnStateChange and OnUpdateData; disabled, it passes
// nothing and reports dsInactive.

#include "platform/db/DbTypes.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Event.h"

#include <vector>

namespace platform {

class TDataLink;
class TDataSet;
class TField;

/// procedure (Sender: TObject; Field: TField): Field is the changed field, or nil for the record.
using TDataChangeEvent = Event<"TDataChangeEvent", TObject*, TField*>;

class TDataSource : public TComponent {
    QVR_CLASS(TDataSource, TComponent)

  public:
    explicit TDataSource(TComponent* owner);
    ~TDataSource() override;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Controls may put the dataset into edit state when the user types (default true).
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }
    /// The dataset's state; dsInactive without a dataset or while disabled.
    TDataSetState State() const { return state_; }
    /// Starts editing when AutoEdit allows it and the dataset is browsing.
    void Edit();

    TDataChangeEvent OnDataChange;
    TNotifyEvent OnStateChange;
    TNotifyEvent OnUpdateData;

    // ---- used by datasets and data links

    void DataEvent(TDataEvent event, TField* field);
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);

  protected:
    void Notification(TComponent* component, TOperation operation) override;

  private:
    void UpdateState();
    void NotifyLinks(TDataEvent event, TField* field);

    TDataSet* dataSet_ = nullptr;
    std::vector<TDataLink*> links_;
    TDataSetState state_ = dsInactive;
    bool enabled_ = true;
    bool autoEdit_ = true;
};

/// The grid package's data source; it behaves as TDataSource.
class TwwDataSource : public TDataSource {
    QVR_CLASS(TwwDataSource, TDataSource)

  public:
    explicit TwwDataSource(TComponent* owner) : TDataSource(owner) {}
};

}  // namespace platform
