// Opening a client dataset: from its provider in packets, as a local table, or as a nested dataset.
#include "platform/db/ClientDataSet.h"

#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSetField.h"
#include "platform/db/Field.h"
#include "platform/db/Packet.h"
#include "platform/db/ProviderProtocol.h"
#include "platform/db/RecordOrder.h"
#include "platform/db/RemoteServer.h"
#include "platform/db/WireText.h"
#include "platform/vcl/PropertyBuilder.h"

namespace platform {

// Registers the names and accessors exposed as published properties, objects and events.
QVR_PUBLISHED(TClientDataSet, p) {
    p.Object("RemoteServer", &TClientDataSet::RemoteServer, &TClientDataSet::SetRemoteServer);
    p.Property("ProviderName", &TClientDataSet::ProviderName, &TClientDataSet::SetProviderName);
    p.Property("PacketRecords", &TClientDataSet::PacketRecords, &TClientDataSet::SetPacketRecords);
    p.Property("FetchOnDemand", &TClientDataSet::FetchOnDemand, &TClientDataSet::SetFetchOnDemand);
    p.Property("ReadOnly", &TClientDataSet::ReadOnly, &TClientDataSet::SetReadOnly);
    p.Property("IndexName", &TClientDataSet::IndexName, &TClientDataSet::SetIndexName);
    p.Property("IndexFieldNames", &TClientDataSet::IndexFieldNames, &TClientDataSet::SetIndexFieldNames);
    p.Object("DataSetField", &TClientDataSet::DataSetField, &TClientDataSet::SetDataSetField);
    p.Event("OnReconcileError", &TClientDataSet::OnReconcileError);
}

TClientDataSet::TClientDataSet(TComponent* owner) : TDataSet(owner) {}

TClientDataSet::~TClientDataSet() {
    // Close runs before the nested link is dropped, because SetDataSetField requires the dataset
    // to be inactive.
    Destroying();
    Close();
    SetDataSetField(nullptr);
}

void TClientDataSet::SetRemoteServer(TCustomRemoteServer* server) {
    if (remoteServer_) RemoveFreeNotification(remoteServer_);
    remoteServer_ = server;
    // Registering for free notification lets Notification clear this pointer when the server is
    // destroyed.
    if (remoteServer_) remoteServer_->FreeNotification(this);
}

void TClientDataSet::SetDataSetField(TDataSetField* field) {
    if (field == dataSetField_) return;
    // Relinking is refused while the dataset is open; an unchanged field returns earlier, before
    // this check.
    CheckInactive();
    if (dataSetField_) {
        dataSetField_->SetNestedDataSet(nullptr);
        RemoveFreeNotification(dataSetField_);
    }
    dataSetField_ = field;
    if (dataSetField_) {
        // The link is kept on both sides: the field knows its nested dataset, and this dataset is
        // told when the field is destroyed.
        dataSetField_->SetNestedDataSet(this);
        dataSetField_->FreeNotification(this);
    }
}

void TClientDataSet::Notification(TComponent* component, TOperation operation) {
    TDataSet::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == remoteServer_) remoteServer_ = nullptr;
    if (component == dataSetField_) {
        // The dataset is closed before the pointer is cleared, so a nested dataset never stays
        // open on a field that is gone.
        Close();
        dataSetField_ = nullptr;
    }
}

bool TClientDataSet::CanModify() const {
    // The shared empty table stands in when the master row has no nested rows, and it cannot be
    // edited.
    return !readOnly_ && Table() != &emptyNestedTable_;
}

TClientDataSet* TClientDataSet::Master() const {
    // Returns null when the dataset is not nested or when the owning dataset is not a client
    // dataset.
    return dataSetField_ ? dynamic_cast<TClientDataSet*>(dataSetField_->DataSet()) : nullptr;
}

// ---- opening

void TClientDataSet::OpenCursor() {
    // Three ways to open, tried in order: nested, local creation requested by CreateDataSet, then
    // fetching from the provider.
    if (dataSetField_) {
        OpenNested();
        return;
    }
    if (createLocal_) {
        // The flag is consumed here, so only the Open started by CreateDataSet builds an empty
        // local table.
        createLocal_ = false;
        BindFields();
        ownTable_ = std::make_unique<RecordTable>(CountNestedColumns(FieldDefs()->List()));
        // A local table has no provider, so it is marked complete and no packets are ever
        // requested for it.
        endOfData_ = true;
        ApplyIndex();
        SetTable(ownTable_.get());
        return;
    }
    OpenFromProvider();
}

void TClientDataSet::CloseCursor() {
    // Releases the provider or local table. Nested datasets use their master's tables and never
    // set ownTable_.
    ownTable_.reset();
    endOfData_ = true;
}

void TClientDataSet::CreateDataSet() {
    CheckInactive();
    // With no field definitions, they are built from the existing non-calculated fields, and
    // read-only flags are copied.
    if (FieldDefs()->Count() == 0) {
        for (int i = 0; i < FieldCount(); ++i) {
            const TField* field = Fields(i);
            if (field->IsCalculated()) continue;
            TFieldDef& def =
                FieldDefs()->Add(field->FieldName(), field->DataType(), field->Size(), field->Required());
            def.readOnly = field->ReadOnly();
        }
    }
    createLocal_ = true;
    try {
        Open();
    } catch (...) {
        // The flag is cleared on failure so that a later Open does not build a local table.
        createLocal_ = false;
        throw;
    }
}

void TClientDataSet::EmptyDataSet() {
    CheckActive();
    // Any edit or insert in progress is ended before the rows are cleared.
    Cancel();
    ChangeRows([this] { Table()->Clear(); });
    DataEvent(deDataSetChange);
}

Variant TClientDataSet::Server() {
    // Both a remote server and a provider name are required before any call.
    if (!remoteServer_ || providerName_.empty()) RaiseError("Missing data provider or data packet");
    return remoteServer_->AppServer();
}

Variant TClientDataSet::GetRecords(int count, int options) {
    std::vector<Variant> args{Variant(AnsiToWire(providerName_)), Variant(count), Variant(0),
                              Variant(options)};
    return OleCall(Server(), wire::kGetRecords, args);
}

Variant TClientDataSet::DataRequest(const Variant& data) {
    return OleCall(Server(), wire::kDataRequest, {Variant(AnsiToWire(providerName_)), TextsToWire(data)});
}

void TClientDataSet::OpenFromProvider() {
    // The first request asks for metadata plus a reset, so the provider starts again from its
    // first record.
    const Variant packet = GetRecords(packetRecords_, wire::kWithMetaData | wire::kReset);
    // Elements are indexed from the packet's low bound, so the array needs at least
    // kPacketEndOfData + 1 elements.
    if (!packet.IsArray() || packet.HighBound() - packet.LowBound() < wire::kPacketEndOfData)
        RaiseError("Invalid data packet: not an array of three elements");
    // Field definitions come from the packet's metadata and replace any defined before opening.
    FieldDefs()->SetList(DecodeMetaData(packet[packet.LowBound() + wire::kPacketMetaData]));
    BindFields();
    ownTable_ = std::make_unique<RecordTable>(CountNestedColumns(FieldDefs()->List()));
    ApplyIndex();
    SetTable(ownTable_.get());
    AddPacketRows(packet);
}

void TClientDataSet::AddPacketRows(const Variant& packet) {
    const int low = packet.LowBound();
    std::vector<std::unique_ptr<Record>> records =
        DecodeRows(packet[low + wire::kPacketRows], FieldDefs()->List(), RecordWidth(), *ownTable_);
    const bool endOfData = packet[low + wire::kPacketEndOfData].AsBoolean();
    std::vector<Record*> added;
    added.reserve(records.size());
    for (auto& record : records) added.push_back(ownTable_->AddFetched(std::move(record)));
    endOfData_ = endOfData;
    AddToView(added);
}

int TClientDataSet::GetNextPacket() {
    CheckActive();
    // Nested datasets, fully fetched datasets and a PacketRecords of 0 all fetch nothing and
    // return 0.
    if (dataSetField_ || endOfData_ || packetRecords_ == 0) return 0;
    const Variant packet = GetRecords(packetRecords_, 0);
    if (!packet.IsArray() || packet.HighBound() - packet.LowBound() < wire::kPacketEndOfData)
        RaiseError("Invalid data packet: not an array of three elements");
    const int before = RecordCount();
    AddPacketRows(packet);
    // Counted through RecordCount, so the result is the number of rows that actually became
    // visible.
    const int added = RecordCount() - before;
    if (added > 0) {
        CursorChanged();
        DataEvent(deDataSetChange);
    }
    return added;
}

bool TClientDataSet::FetchMoreRows() {
    return fetchOnDemand_ && !endOfData_ && GetNextPacket() > 0;
}

void TClientDataSet::FetchAllRows() {
    if (!fetchOnDemand_) return;
    // An empty packet also ends the loop, even if the end flag was never set.
    while (!endOfData_ && GetNextPacket() > 0) {
    }
}

void TClientDataSet::RefreshRows() {
    if (dataSetField_) {
        MasterRecordChanged();
        return;
    }
    // A reload would discard unapplied changes, so refreshing raises instead.
    if (ChangeCount() > 0) RaiseError("Must apply updates before refreshing data");
    if (!remoteServer_) return;
    const int recNo = RecNo();
    const int fetched = RecordCount();
    // A negative PacketRecords requests all rows. Otherwise at least as many as already fetched
    // are requested: with PacketRecords 20 and 45 fetched, it requests 45.
    const int count = packetRecords_ < 0 ? wire::kAllRecords : std::max(packetRecords_, fetched);
    const Variant packet = GetRecords(count, wire::kReset);
    if (!packet.IsArray() || packet.HighBound() - packet.LowBound() < wire::kPacketEndOfData)
        RaiseError("Invalid data packet: not an array of three elements");
    // The table is cleared and reattached before the new rows go in.
    ownTable_->Clear();
    SetTable(ownTable_.get());
    AddPacketRows(packet);
    // The cursor returns to its former record number when that record still exists.
    if (recNo > 1 && recNo <= RecordCount()) SetRecNo(recNo);
}

// ---- nested datasets

void TClientDataSet::OpenNested() {
    TClientDataSet* master = Master();
    // A nested dataset takes its structure and rows from its master, so the master must be open.
    if (!master || !master->Active()) RaiseError("Cannot open a nested dataset whose master is closed");
    const std::vector<TFieldDef>& masterDefs = master->FieldDefs()->List();
    // The field definitions are the child definitions stored on the master's definition for this
    // dataset field.
    FieldDefs()->SetList(masterDefs[dataSetField_->FieldSlot()].childDefs);
    BindFields();
    ApplyIndex();
    RecordTable* table = master->NestedTable(*dataSetField_);
    // A master row without nested rows shows the shared empty table.
    SetTable(table ? table : &emptyNestedTable_);
}

void TClientDataSet::MasterRecordChanged() {
    // An edit or insert in progress is cancelled, because the rows it belongs to are about to be
    // replaced.
    if (State() == dsEdit || State() == dsInsert) Cancel();
    RecordTable* table = Master()->NestedTable(*dataSetField_);
    SetTable(table ? table : &emptyNestedTable_);
    CursorChanged();
    DataEvent(deDataSetChange);
}

}  // namespace platform
