/*
 * Creates the main dataset with its source and the colour dataset, and binds cdsMain's events to
 * the module's overridable handlers. On connection it reads the packet size, table, keys and
 * select columns from the broker, then opens both datasets. The handlers stamp audit fields, fetch
 * the next packet when scrolling past the end, pass row changes and posts to the form host, and
 * count the query's rows. Each count is tied to an opening number, so a form that defers it cannot
 * count a newer query by mistake.
 */
#include "framework/data/BaseCD.h"

#include "framework/data/Brokers.h"
#include "framework/data/DisabledControls.h"
#include "framework/data/EventSuspension.h"
#include "framework/kernel/LibStrs.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/AnsiString.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringList.h"

#include <algorithm>
#include <string_view>

namespace framework {

using platform::TDataSet;

QVR_PUBLISHED(TdmBase, p) {}

namespace {

// A program without MAX_RECORD still pages its rows; 0 would fetch field definitions only.
constexpr int kDefaultPacketRecords = 40;

// Packets of 20 with FetchOnDemand off; AfterConnect replaces the packet size before cdsMain
// opens.
platform::TwwClientDataSet* NewPagedDataSet(platform::TComponent* owner, const char* name,
                                            platform::TSocketConnection* connection) {
    auto* dataSet = new platform::TwwClientDataSet(owner);
    dataSet->SetName(name);
    dataSet->SetRemoteServer(connection);
    dataSet->SetFetchOnDemand(false);
    dataSet->SetPacketRecords(20);
    dataSet->SetValidateWithMask(true);
    return dataSet;
}

// The column list of a select text: what follows its first comma, up to FROM, without " AS ".
std::string SelectColumnsOf(const std::string& selectText) {
    // Example: "select k, a as x from t" becomes "A X"; the first column goes with the text before
    // the first comma, and a text without a comma yields an empty list.
    std::string text = platform::AnsiUpperCase(selectText);
    const size_t comma = text.find(',');
    text = comma == std::string::npos ? std::string() : text.substr(comma + 1);
    const size_t from = text.find("FROM");
    if (from != std::string::npos) text.erase(from);
    return ReplaceAll(platform::Trim(text), " AS ", " ", true);
}

}  // namespace

TdmBase::TdmBase(platform::TComponent* owner)
    : TdmRadical(owner),
      digitDefinitions_(std::make_unique<platform::TStringList>()),
      quantityDecimals_(std::make_unique<platform::TStringList>()),
      currencyTargets_(std::make_unique<platform::TStringList>()),
      amountFields_(std::make_unique<platform::TStringList>()) {
    cdsMain = NewPagedDataSet(this, "cdsMain", MIDAS);
    dsMain = new platform::TwwDataSource(this);
    dsMain->SetName("dsMain");
    dsMain->SetDataSet(cdsMain);
    cdsMainColor = NewPagedDataSet(this, "cdsMainColor", MIDAS);
    dsMainColor = new platform::TwwDataSource(this);
    dsMainColor->SetName("dsMainColor");
    BindMainEvents();
}

TdmBase::~TdmBase() {
    // Closing fires no handler of a module half destroyed.
    Destroying();
    // Closes every dataset the module owns, not only the two created here.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* dataSet = dynamic_cast<TDataSet*>(Components(i))) dataSet->Close();
    if (MIDAS->Connected()) MIDAS->Close();
}

void TdmBase::BindMainEvents() {
    // Bound by name, as the form descriptions bind them; overrides of the handlers take effect.
    cdsMain->BeforeOpen = platform::MakeMethod(this, "cdsMainBeforeOpen", &TdmBase::cdsMainBeforeOpen);
    cdsMain->AfterOpen = platform::MakeMethod(this, "cdsMainAfterOpen", &TdmBase::cdsMainAfterOpen);
    cdsMain->AfterEdit = platform::MakeMethod(this, "cdsMainAfterEdit", &TdmBase::cdsMainAfterEdit);
    cdsMain->BeforePost = platform::MakeMethod(this, "cdsMainBeforePost", &TdmBase::cdsMainBeforePost);
    cdsMain->BeforeScroll = platform::MakeMethod(this, "cdsMainBeforeScroll", &TdmBase::cdsMainBeforeScroll);
    cdsMain->AfterScroll = platform::MakeMethod(this, "cdsMainAfterScroll", &TdmBase::cdsMainAfterScroll);
    cdsMain->OnNewRecord = platform::MakeMethod(this, "cdsMainNewRecord", &TdmBase::cdsMainNewRecord);
}

bool TdmBase::IsLocalServer() {
    return MIDAS->Address() == platform::TSocketConnection::kLocalAddress;
}

void TdmBase::SetKeyFields(const std::string& keyFields) {
    if (!platform::SameText(keyFields, keyFields_)) keyFields_ = keyFields;
}

bool TdmBase::IsKeyColumn(const platform::TField& field) const {
    // Fields of other datasets are never key columns; the entry copy counts only while one is set.
    if (field.DataSet() != cdsMain && (!entryCopy_ || field.DataSet() != entryCopy_)) return false;
    // Asked for every field a handler enters (an import: every cell), so the list is read in place.
    // A ',' is never the second byte of a double-byte character.
    std::string_view names = keyFields_;
    // Example: with "MR001, MR002", the second piece " MR002" trims to a match for field MR002; an
    // empty list answers false.
    while (!names.empty()) {
        const size_t comma = std::min(names.find(','), names.size());
        if (platform::SameText(platform::TrimmedView(names.substr(0, comma)), field.FieldName())) return true;
        // The min keeps the prefix removal in range for the last name, which has no comma after
        // it.
        names.remove_prefix(std::min(comma + 1, names.size()));
    }
    return false;
}

void TdmBase::SetMainSelect(const std::string& selectText) {
    SelectColumns = SelectColumnsOf(selectText);
}

void TdmBase::SetDetailSelect(const std::string& selectText) {
    DetailSelectColumns = SelectColumnsOf(selectText);
}

bool TdmBase::AfterConnect() {
    // Example: MaxRecord 100 gives packets of 100; a missing broker or a MaxRecord of 0 gives 40.
    const int packet = Broker && Broker->MaxRecord() > 0 ? Broker->MaxRecord() : kDefaultPacketRecords;
    cdsMain->SetPacketRecords(packet);
    MainTable = Broker ? Broker->ServerValue("M11_TABLE") : std::string();
    SetKeyFields(Broker ? Broker->ServerValue("M11_KEY") : std::string());
    // The select columns are read again only when SYS150 begins with 'Y'; otherwise the earlier
    // values stay.
    if (Broker && Broker->GetSysValue("SYS150").starts_with('Y')) {
        SetMainSelect(Broker->ServerValue("M11_SELECT"));
        SetDetailSelect(Broker->ServerValue("D11_SELECT"));
    }
    cdsMain->Open();
    LabelAuditFields(cdsMain);
    try {
        cdsMainColor->SetPacketRecords(packet);
        // Provider and server are set again on every connection; a failure here leaves only the
        // colour dataset closed.
        cdsMainColor->SetRemoteServer(MIDAS);
        cdsMainColor->SetProviderName("pvdColor");
        cdsMainColor->Open();
    } catch (const platform::Exception&) {
        // Without colour rows the records simply show uncoloured.
    }
    // The result depends on cdsMain alone, whatever happened to the colour dataset.
    return cdsMain->Active();
}

void TdmBase::ShowMainAuditFields(bool show) {
    ShowAuditFields(cdsMain, show);
}

TEditState TdmBase::FormEditState() const {
    // A form host's state wins even when the dataset's own state differs.
    if (FormHost()) return FormHost()->CurrentEditState();
    switch (cdsMain->State()) {
        case platform::dsEdit:
            return esEdit;
        case platform::dsInsert:
            return esInsert;
        default:
            return esBrowse;
    }
}

// ---- events of the main dataset

void TdmBase::cdsMainNewRecord(TDataSet* dataSet) {
    // Audit fields and the module's own initial values are set before FillNullFields runs.
    SetAuditFields(dataSet);
    InitNewRecord();
    FillNullFields(dataSet);
}

void TdmBase::cdsMainBeforeScroll(TDataSet* dataSet) {
    // Fetches only while FetchOnScroll is set, the cursor is at Eof and no edit or insert is open.
    if (!FetchOnScroll || !cdsMain->Eof() || cdsMain->State() != platform::dsBrowse) return;
    DisabledControls controls(*cdsMain);
    // Both scope objects live to the end of the method, so what they hold covers GetNextPacket.
    const EventSuspension stateChange = SuspendNamedEvents(dsMain, {"OnStateChange"});
    cdsMain->GetNextPacket();
}

void TdmBase::cdsMainAfterEdit(TDataSet* dataSet) {
    // Audit fields are stamped only when the form treats the change as an edit.
    if (FormEditState() == esEdit) SetAuditFields(dataSet);
}

void TdmBase::cdsMainAfterScroll(TDataSet* dataSet) {
    if (!FormHost()) return;
    try {
        FormHost()->MainRecordChanged(*cdsMain);
    } catch (const platform::Exception&) {
        // Rights shown for a row are a convenience; scrolling must go on.
    }
}

void TdmBase::cdsMainBeforePost(TDataSet* dataSet) {
    // Abort stops the post when the form host rejects the record.
    if (FormHost() && !FormHost()->CheckRecordBeforePost(*cdsMain)) platform::Abort();
}

void TdmBase::cdsMainAfterOpen(TDataSet* dataSet) {
    ApplyRegisteredFormats();
    // Formats apply on every opening; counting needs a dispatch application server.
    if (!AppServer.IsDispatch()) return;
    ++openings_;
    countPending_ = true;
    // Counting may scan every row the condition selects: a form asks once its first screen shows.
    if (!FormHost() || !FormHost()->CountRecordsLater(openings_)) CountRecordTotal();
}

bool TdmBase::CountRecordsOf(uint32_t opening) {
    // Example: a form that deferred opening 3 after a requery to opening 4 gets false and counts
    // nothing.
    if (!countPending_ || opening != openings_ || !cdsMain->Active()) return false;
    CountRecordTotal();
    return true;
}

void TdmBase::EnsureRecordTotal() {
    if (countPending_ && cdsMain->Active()) CountRecordTotal();
}

void TdmBase::CountRecordTotal() {
    RecordTotal = platform::OleCall(AppServer, "GetRecCount").AsInteger();
    // Cleared only after the call returns, so a failed call leaves the count pending.
    countPending_ = false;
}

}  // namespace framework
