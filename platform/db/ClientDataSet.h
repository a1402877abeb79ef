#pragma once
// The client dataset: rows fetched in packets from a provider of an application server (RemoteServer
// + ProviderName), kept with a change log and sent back as a delta by ApplyUpdates; or rows of a
// local table made by CreateDataSet; or the rows of a master's nested dataset column (DataSetField).
//
//     TClientDataSet cds(owner);
//     cds.SetRemoteServer(connection);            // a TSocketConnection
//     cds.SetProviderName("pvdMain");
//     cds.DataRequest(Variant::ArrayOf({"MR001='1'", "MR001,MR002"}));
//     cds.Open();                                 // first packet of PacketRecords rows
//     cds.Edit();
//     cds.FieldByName("MR003")->SetAsString("North");
//     cds.Post();
//     if (cds.ApplyUpdates(0) > 0) ...            // refused rows went to OnReconcileError
//
// Searches (Locate, FindKey) cover the rows fetched so far. With FetchOnDemand, moving past the
// fetched rows and Last fetch more; otherwise only GetNextPacket does.

#include "platform/db/DataSet.h"
#include "platform/db/IndexDefs.h"
#include "platform/db/ReconcileError.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class TClientDataSet;
class TCustomRemoteServer;
struct BuiltDelta;
struct ApplyResult;

/// procedure (DataSet: TCustomClientDataSet; E: EReconcileError; UpdateKind: TUpdateKind;
///            var Action: TReconcileAction)
using TReconcileErrorEvent =
    Event<"TReconcileErrorEvent", TClientDataSet*, EReconcileError*, TUpdateKind, TReconcileAction&>;

class TClientDataSet : public TDataSet {
    QVR_CLASS(TClientDataSet, TDataSet)

  public:
    explicit TClientDataSet(TComponent* owner);
    ~TClientDataSet() override;

    // ---- provider

    TCustomRemoteServer* RemoteServer() const { return remoteServer_; }
    void SetRemoteServer(TCustomRemoteServer* server);
    const std::string& ProviderName() const { return providerName_; }
    void SetProviderName(const std::string& name) { providerName_ = name; }
    /// Rows per packet; -1 fetches all rows at once, 0 only the field definitions. Default -1.
    int PacketRecords() const { return packetRecords_; }
    void SetPacketRecords(int count) { packetRecords_ = count < -1 ? -1 : count; }
    /// Fetch more rows when the cursor moves past the fetched ones (default true).
    bool FetchOnDemand() const { return fetchOnDemand_; }
    void SetFetchOnDemand(bool value) { fetchOnDemand_ = value; }
    /// Fetches the next packet; the number of rows it brought (0 once all are fetched).
    int GetNextPacket();
    /// Whether the provider has sent its last row.
    bool AllRowsFetched() const { return endOfData_; }
    /// Hands the provider data before the next open (the framework sends [condition, order]); texts
    /// are sent as wide text. Returns the provider's answer.
    Variant DataRequest(const Variant& data);

    // ---- local data

    /// Opens an empty local table laid out by FieldDefs (or, when those are empty, by the persistent
    /// fields).
    void CreateDataSet();
    /// Removes every row without logging changes.
    void EmptyDataSet();
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool CanModify() const override;

    // ---- change log

    /// Rows with unapplied changes (a master row counts once for the changes in its nested rows).
    int ChangeCount() const;
    bool UpdatesPending() const { return ChangeCount() > 0; }
    /// The change state of the active record.
    TUpdateStatus UpdateStatus() const;
    /// Undoes every unapplied change (a pending edit is cancelled).
    void CancelUpdates();
    /// Accepts every change as applied, without the provider.
    void MergeChangeLog();
    /// The unapplied changes as the delta ApplyUpdates would send (layout in ProviderProtocol.h).
    Variant Delta() const;
    /// Posts a pending edit and sends the delta. Rows the provider applied leave the change log;
    /// refused ones go through OnReconcileError and stay for a retry unless its action says
    /// otherwise. When the refusals exceed `maxErrors` (-1: no limit) the provider applies nothing
    /// and every row stays. A failing call raises and leaves the change log as it was. Returns the
    /// number of refused rows. A nested dataset applies through its master.
    int ApplyUpdates(int maxErrors);

    // ---- indexes

    TIndexDefs* IndexDefs() { return &indexDefs_; }
    /// The active index by name; setting it clears IndexFieldNames.
    const std::string& IndexName() const { return indexName_; }
    void SetIndexName(const std::string& name);
    /// The active order as ascending fields "A;B"; setting it clears IndexName.
    const std::string& IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const std::string& names);
    /// Defines (or redefines) an index; an active one is re-sorted at once.
    void AddIndex(const std::string& name, const std::string& fields, TIndexOptions options = {},
                  const std::string& descFields = "", const std::string& caseInsFields = "");
    /// Removes an index; when it was active the natural order returns.
    void DeleteIndex(const std::string& name);
    /// Moves to the row whose leading index fields equal `keyValues` (binary search on the active
    /// index); false, without moving, when there is none. EDatabaseError without an active index.
    bool FindKey(const std::vector<Variant>& keyValues);
    /// Moves to the first row whose key is not below `keyValues` (the last row when all are).
    void FindNearest(const std::vector<Variant>& keyValues);

    // ---- nested datasets

    TDataSetField* DataSetField() const override { return dataSetField_; }
    /// Binds the dataset to a master's dataset column; the dataset must be closed.
    void SetDataSetField(TDataSetField* field);

    TReconcileErrorEvent OnReconcileError;

  protected:
    void OpenCursor() override;
    void CloseCursor() override;
    bool FetchMoreRows() override;
    void FetchAllRows() override;
    void RefreshRows() override;
    void MasterRecordChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    Variant Server();
    Variant GetRecords(int count, int options);
    void OpenFromProvider();
    void OpenNested();
    void SelectIndex(const std::string& name, const std::string& fieldNames);
    void ApplyIndex();
    std::unique_ptr<RecordOrder> BuildOrder() const;
    std::vector<Variant> IndexKey(const std::vector<Variant>& keyValues) const;
    void AddPacketRows(const Variant& packet);
    void Reconcile(const BuiltDelta& built, ApplyResult& result);
    TClientDataSet* Master() const;

    TCustomRemoteServer* remoteServer_ = nullptr;
    std::string providerName_;
    int packetRecords_ = -1;
    bool fetchOnDemand_ = true;
    bool endOfData_ = true;
    bool readOnly_ = false;
    bool createLocal_ = false;
    std::unique_ptr<RecordTable> ownTable_;
    RecordTable emptyNestedTable_;

    TIndexDefs indexDefs_;
    std::string indexName_;
    std::string indexFieldNames_;
    std::unique_ptr<RecordOrder> indexOrder_;

    TDataSetField* dataSetField_ = nullptr;
};

}  // namespace platform
